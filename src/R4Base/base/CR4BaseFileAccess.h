#pragma once
// An engine object loaded from and saved to one of the engine's own file formats: the file name,
// the format version and the protocol of opening, loading, saving and failing. Derived classes add
// their own Load (and Save) bodies; formats that open with the object-name record call the base
// Load first.
//
// Object-name record (little-endian): int32 length L (0..256), then L bytes of name, no terminator.
#include "R4Base/base/CR4Base.h"

#include <cstdint>
#include <string>

class File;

class CR4BaseFileAccess : public CR4Base {
public:
    static constexpr std::uint32_t DefaultFormatVersion = 1298;
    static constexpr std::uint32_t MaxNameLength = 256;

    CR4BaseFileAccess() { m_dwType |= OBJ_BASE_FILEACCESS; }
    ~CR4BaseFileAccess() override = default;

    void Release() override;

    // Sets the file name and loads it; see LoadFromFile().
    virtual bool LoadFromFile(const std::string& fileName);
    // Picks the format version and calls Load; the base only calls Load once.
    virtual bool LoadWithVersions(File& file);
    // Reads the object-name record into the name. Throws std::runtime_error on a broken length.
    virtual bool Load(File& file);
    virtual bool SaveToFile(const std::string& fileName);
    // Writes to the stored file name; true when the file could be created, whatever Save returned.
    virtual bool SaveToFile();
    // Writes the object-name record; always true.
    virtual bool Save(File& file);

    // Lower-cases the name and makes it relative to BasePath when BasePath occurs in it.
    void SetFileName(const std::string& fileName);
    // Loads from the stored file name; false and one log line on every failure, no exception.
    bool LoadFromFile();

    const std::string& FileName() const { return m_szFileName; }
    std::uint32_t FormatVersion() const { return m_iFileFormatVersion; }
    void SetFormatVersion(std::uint32_t version) { m_iFileFormatVersion = version; }
    int LOD() const { return m_iLOD; }
    void SetLOD(int lod) { m_iLOD = lod; }

    // The path a stored name is opened at: unchanged when it is absolute (a colon, "\\\\", "//" or a
    // leading '/'), else BasePath followed by the name.
    std::string FullPath() const;

protected:
    // The versioned load used by formats that exist in versions 1264 and 1098: tries each in turn,
    // logging with the given class name prefix ("CR4UIBase", "CR4Terrain", "CR4ShapeMgr").
    bool LoadWithVersionList(File& file, const char* className);
    // Called by LoadWithVersionList after a failed try has released the object and before the next
    // try: objects that make resources on creation (fonts, buffers) make them again here.
    virtual void AfterFailedVersion() {}

    std::string m_szFileName;
    std::uint32_t m_iFileFormatVersion = DefaultFormatVersion;
    int m_iLOD = 0;
};
