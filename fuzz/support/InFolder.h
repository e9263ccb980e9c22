#pragma once
// The working directory changed to a folder for as long as the object lives, as a target's game folder is
// the working directory while the game reads it; libFuzzer's own paths stay as they were given. Header-only.
#include <filesystem>

class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(m_previous); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path m_previous;
};
