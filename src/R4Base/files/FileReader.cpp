/*
 * Serves a whole file or a caller's buffer as bytes read through a cursor. Open maps the file and
 * OpenMemory borrows the memory; both set the same data pointer, size and cursor, so Read and Seek
 * work alike on either. Both close what was open first, so a failed open leaves the reader closed.
 */
#include "R4Base/files/FileReader.h"

#include "platform/base/Paths.h"

#include <boost/interprocess/file_mapping.hpp>
#include <boost/interprocess/mapped_region.hpp>
#include <cstring>

namespace bip = boost::interprocess;

// Unix has no sharing modes: another process may read, write or delete the file while it is mapped,
// as the reader allows on Windows, so the open needs no retry.
struct FileReader::Mapping {
    // Members are destroyed in reverse order, so the region is unmapped before the file is closed.
    bip::file_mapping file;
    bip::mapped_region region;
};

FileReader::FileReader() = default;

FileReader::~FileReader() { Close(); }

bool FileReader::Open(const std::filesystem::path& path)
{
    Close();
    try {
        const std::filesystem::path real = platform::ResolveExisting(path);
        // Zero bytes can't be mapped, so an empty file is refused here. The error code keeps these
        // checks from throwing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(real, ec) || std::filesystem::file_size(real, ec) == 0 || ec)
            return false;
        auto mapping = std::make_unique<Mapping>();
        mapping->file = bip::file_mapping(real.c_str(), bip::read_only);
        mapping->region = bip::mapped_region(mapping->file, bip::read_only);
        if (mapping->region.get_size() == 0)
            return false;
        // The members are set only once the mapping has succeeded.
        m_data = static_cast<const std::byte*>(mapping->region.get_address());
        m_size = static_cast<std::int64_t>(mapping->region.get_size());
        m_mapping = std::move(mapping);
        m_path = real;
        m_open = true;
        m_cursor = 0;
        return true;
    } catch (const std::exception&) {
        m_mapping.reset();
        m_data = nullptr;
        m_size = 0;
        return false;
    }
}

bool FileReader::OpenMemory(const void* data, std::size_t size)
{
    Close();
    if (!data || size == 0)
        return false;
    m_data = static_cast<const std::byte*>(data);
    m_size = static_cast<std::int64_t>(size);
    m_cursor = 0;
    m_path.clear();
    m_open = true;
    return true;
}

bool FileReader::Read(void* dst, std::int64_t count, std::int64_t* read)
{
    if (read)
        *read = 0;
    if (!dst)
        return false;
    // Zero bytes succeed even on a closed reader, but a null buffer has already failed.
    if (count == 0)
        return true;
    if (!m_open || count < 0)
        return false;
    // With 10 bytes left, a request for 16 copies 10 and is true; the next one is false.
    const std::int64_t n = std::min(count, m_size - m_cursor);
    if (n <= 0)
        return false;
    std::memcpy(dst, m_data + m_cursor, static_cast<std::size_t>(n));
    m_cursor += n;
    if (read)
        *read = n;
    return true;
}

bool FileReader::Write(const void*, std::int64_t, std::int64_t* written)
{
    if (written)
        *written = 0;
    return false;
}

bool FileReader::Seek(std::int64_t offset, int origin)
{
    if (!m_open)
        return false;
    std::int64_t base;
    switch (origin) {
    case FILE_BEGIN_ORIGIN: base = 0; break;
    case FILE_CURRENT_ORIGIN: base = m_cursor; break;
    case FILE_END_ORIGIN: base = m_size; break;
    default: return false;
    }
    // Overflow-safe: the target must lie within [0, size].
    if ((offset > 0 && base > m_size - offset) || (offset < 0 && base < -offset))
        return false;
    // Landing exactly on the size is allowed. With size 100 and cursor 90, an offset of 10 passes,
    // and 11 fails since 90 > 89.
    m_cursor = base + offset;
    return true;
}

bool FileReader::Close()
{
    if (!m_open)
        return false;
    // Borrowed memory is only forgotten, not freed. The path keeps its last value.
    m_mapping.reset();
    m_data = nullptr;
    m_size = 0;
    m_cursor = 0;
    m_open = false;
    return true;
}
