#pragma once
// A fresh folder for one test, removed when the object goes. With chdir set, the working directory
// moves into it for the object's life (for code that works relative to it, as the program does).
#include <filesystem>
#include <string>

class TempDir {
public:
    explicit TempDir(bool chdir = false);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& rel) const { return m_path / rel; }

    // Writes bytes to a file below the folder, creating folders on the way.
    void WriteFile(const std::string& rel, const std::string& bytes) const;
    std::string ReadFile(const std::string& rel) const;

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previousCwd;
};
