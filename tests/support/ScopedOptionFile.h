#pragma once
// A game folder in a temporary directory, put in place as the base path for the object's life (the one
// before comes back after), so that the windows' settings go to its Option.ini; with reading and writing
// one key of a section of that file.
#include "R4Base/base/BasePath.h"
#include "platform/profile/ProfileFile.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <string>

class ScopedOptionFile {
public:
    explicit ScopedOptionFile(std::string section) : m_section(std::move(section))
    {
        std::filesystem::create_directories(m_dir.Path() / "Game");
        SetBasePath((m_dir.Path() / "Game").string());
    }
    ~ScopedOptionFile()
    {
        BasePath = m_savedBase;
        BasePathAsGiven = m_savedAsGiven;
    }
    ScopedOptionFile(const ScopedOptionFile&) = delete;
    ScopedOptionFile& operator=(const ScopedOptionFile&) = delete;

    std::filesystem::path File() const { return m_dir.Path() / "Game" / "Option.ini"; }
    // The key's value in the section, or "<missing>".
    std::string Written(const char* key) const
    {
        return platform::GetPrivateProfileString(m_section, key, "<missing>", File());
    }
    bool Put(const char* key, const char* value, const char* section = nullptr) const
    {
        return platform::WritePrivateProfileStringA(section ? section : m_section.c_str(), key, value, File());
    }

private:
    std::string m_savedBase = BasePath;
    std::string m_savedAsGiven = BasePathAsGiven;
    TempDir m_dir;
    std::string m_section;
};
