/*
 * Gives engine objects a common way to load from and save to disk under a name kept relative to
 * the base path. Loading resolves the stored name, opens the file and hands it to the virtual
 * LoadWithVersions, which by default makes one call to Load. Failures inside Load, whether
 * returned or thrown, end in LoadFromFile, which releases the object and returns false.
 * LoadWithVersionList is the variant that tries several format versions on the same open file.
 */
#include "R4Base/base/CR4BaseFileAccess.h"

#include "R4Base/base/BasePath.h"
#include "R4Base/files/FileReader.h"
#include "R4Base/files/FileWriter.h"
#include "R4Base/log/CLogWriter.h"
#include "platform/base/Dbcs.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"

#include <stdexcept>

void CR4BaseFileAccess::Release()
{
    m_szFileName.clear();
    m_iLOD = 0;
    CR4Base::Release();
}

void CR4BaseFileAccess::SetFileName(const std::string& fileName)
{
    std::string lower = fileName;
    if (!lower.empty())
        platform::DbcsLowerInPlace(lower);
    // An absolute name below the base path loses that prefix: with the base "c:\game\" (8
    // characters), "C:\Game\Misc\a.dat" is stored as "misc\a.dat". A name shorter than the base
    // cannot contain it.
    if (BasePath.empty() || BasePath.size() > lower.size()) {
        m_szFileName = lower;
        return;
    }
    if (lower.find(BasePath) == std::string::npos) {
        m_szFileName = lower;
        return;
    }
    // The base path may occur anywhere; what is cut is always the first BasePath.size() characters.
    m_szFileName = lower.substr(BasePath.size());
}

std::string CR4BaseFileAccess::FullPath() const
{
    const std::string& n = m_szFileName;
    if (n.find(':') != std::string::npos || n.find("\\\\") != std::string::npos ||
        n.find("//") != std::string::npos || (!n.empty() && n.front() == '/'))
        return n;
    return BasePath + n;
}

bool CR4BaseFileAccess::LoadFromFile(const std::string& fileName)
{
    SetFileName(fileName);
    return LoadFromFile();
}

bool CR4BaseFileAccess::LoadFromFile()
{
    if (m_szFileName.empty()) {
        CLogWriter::Write("Can't open file (read)");
        return false;
    }
    const std::string fullPath = FullPath();
    FileReader file;
    if (!file.Open(platform::WidenPath(fullPath))) {
        CLogWriter::Write(fullPath + " - Can't open file (read)");
        return false;
    }
    try {
        if (LoadWithVersions(file)) {
            file.Close();
            return true;
        }
        // Release drops whatever was half loaded. The base version also clears the file name, so
        // another attempt has to supply the name again; a file that could not be opened leaves it
        // in place.
        Release();
        return false;
    } catch (const std::exception& e) {
        CLogWriter::Write(fullPath + " - Failed to read file (" + e.what() + ")");
        Release();
        return false;
    }
}

bool CR4BaseFileAccess::LoadWithVersions(File& file) { return Load(file); }

bool CR4BaseFileAccess::Load(File& file)
{
    std::int32_t length = 0;
    if (!file.Read(&length, sizeof length))
        throw std::runtime_error("CR4BaseFileAccess: failed to load length, EOF");
    // The cast lets one comparison catch negative lengths too: -1 becomes 4294967295, far above
    // 256. It must come before the resize below.
    if (static_cast<std::uint32_t>(length) > MaxNameLength)
        throw std::runtime_error("CR4BaseFileAccess: invalid length");
    // An empty record leaves m_szName as it was.
    if (length == 0)
        return true;
    m_szName.resize(static_cast<std::size_t>(length));
    std::int64_t read = 0;
    file.Read(m_szName.data(), length, &read);
    // After a short read the name is already resized but only partly filled; returning false makes
    // the callers here release it.
    return read == length;
}

bool CR4BaseFileAccess::SaveToFile(const std::string& fileName)
{
    SetFileName(fileName);
    return SaveToFile();
}

bool CR4BaseFileAccess::SaveToFile()
{
    if (m_szFileName.empty()) {
        platform::ShowMessageBox(m_szName + " Can't open file (write) - NULL String", "File Open Error");
        return false;
    }
    const std::string fullPath = FullPath();
    FileWriter file;
    if (!file.Create(platform::WidenPath(fullPath))) {
        platform::ShowMessageBox(fullPath + " - Can't open file(write)", "File Handle error");
        return false;
    }
    Save(file);
    file.Close();
    return true;
}

bool CR4BaseFileAccess::Save(File& file)
{
    const auto length = static_cast<std::int32_t>(m_szName.size());
    file.Write(&length, sizeof length);
    if (length > 0)
        file.Write(m_szName.data(), length);
    return true;
}

bool CR4BaseFileAccess::LoadWithVersionList(File& file, const char* className)
{
    const std::int64_t start = file.Tell();
    // Release clears m_szFileName between tries, so this copy is what the log lines and the
    // restored name come from.
    const std::string fileName = m_szFileName;
    for (const std::uint32_t version : {1264u, 1098u}) {
        // Set before Load so that an override can branch on it. After a success it stays at the
        // version that worked.
        m_iFileFormatVersion = version;
        try {
            if (Load(file))
                return true;
            WriteLog("{}: Failed to load {} for format version {} (Load() failed).", className, fileName, version);
        } catch (const std::runtime_error& e) {
            WriteLog("{}: Failed to load {} for format version {} ({}).", className, fileName, version, e.what());
        }
        Release();
        AfterFailedVersion();
        m_szFileName = fileName;
        // Goes back to where this call began, which need not be the start of the file, so that the
        // next version reads the same bytes.
        file.Seek(start, FILE_BEGIN_ORIGIN);
    }
    WriteLog("{}: Failed to load {} - unsupported.", className, fileName);
    return false;
}
