/*
 * Writes a file through a C stream while keeping its own cursor and logical size. Seek may go past
 * the end, which raises the logical size alone until Flush extends the file; Close and the
 * destructor flush before closing the stream. Open keeps the existing contents and Create drops
 * them, and both close an earlier stream first.
 */
#include "R4Base/files/FileWriter.h"

#include "platform/base/Paths.h"

FileWriter::~FileWriter()
{
    if (m_stream) {
        Flush();
        std::fclose(m_stream);
        m_stream = nullptr;
    }
}

bool FileWriter::Open(const std::filesystem::path& path)
{
    Close();
    const std::filesystem::path real = platform::ResolveExisting(path);
    m_stream = std::fopen(real.c_str(), "rb+");
    if (!m_stream)
        return false;
    m_path = real;
    m_open = true;
    std::int64_t length = 0;
    // The length is found by seeking to the end; if it can't be told, it counts as 0.
    if (std::fseek(m_stream, 0, SEEK_END) == 0) {
        const long end = std::ftell(m_stream);
        length = end < 0 ? 0 : end;
    }
    std::fseek(m_stream, 0, SEEK_SET);
    m_size = length;
    m_physicalSize = length;
    return true;
}

bool FileWriter::Create(const std::filesystem::path& path)
{
    Close();
    const std::filesystem::path real = platform::ResolveForCreate(path);
    m_stream = std::fopen(real.c_str(), "wb");
    if (!m_stream)
        return false;
    m_path = real;
    m_open = true;
    m_size = 0;
    m_physicalSize = 0;
    m_cursor = 0;
    return true;
}

bool FileWriter::Read(void*, std::int64_t, std::int64_t* read)
{
    if (read)
        *read = 0;
    return false;
}

bool FileWriter::Write(const void* src, std::int64_t count, std::int64_t* written)
{
    if (written)
        *written = 0;
    if (!src)
        return false;
    if (count == 0)
        return true;
    if (!m_stream || count < 0)
        return false;
    // The block is written as one item, so a result of 1 means all its bytes were taken. Zero
    // bytes would give 0 items, which is why that case returned earlier.
    if (std::fwrite(src, static_cast<std::size_t>(count), 1, m_stream) != 1) {
        // Keep the stream where the cursor says, whatever part of the block reached it.
        std::fseek(m_stream, m_cursor, SEEK_SET);
        return false;
    }
    m_cursor += count;
    if (written)
        *written = count;
    if (m_cursor > m_size) {
        m_size = m_cursor;
        m_physicalSize = m_cursor;
    }
    return true;
}

bool FileWriter::Seek(std::int64_t offset, int origin)
{
    if (!m_open || !m_stream)
        return false;
    std::int64_t base;
    switch (origin) {
    case FILE_BEGIN_ORIGIN: base = 0; break;
    case FILE_CURRENT_ORIGIN: base = m_cursor; break;
    case FILE_END_ORIGIN: base = m_size; break;
    default: return false;
    }
    // A target before the start or beyond the 64-bit range is refused, and the cursor then stays
    // where it was.
    if ((offset < 0 && base < -offset) || (offset > 0 && base > INT64_MAX - offset))
        return false;
    const std::int64_t target = base + offset;
    m_cursor = target;
    if (m_cursor > m_size)
        m_size = m_cursor;
    // The stream's own end may lag the logical size, so seek it to the absolute target.
    std::fseek(m_stream, static_cast<long>(target), SEEK_SET);
    return true;
}

void FileWriter::Flush()
{
    if (!m_stream)
        return;
    if (std::fflush(m_stream) != 0)
        return;
    // After a seek from a 100 byte file to 500, one byte written at offset 499 makes the file 500
    // long.
    if (m_physicalSize < m_size) {
        const char zero = 0;
        if (std::fseek(m_stream, static_cast<long>(m_size - 1), SEEK_SET) == 0 &&
            std::fwrite(&zero, 1, 1, m_stream) == 1) {
            m_physicalSize = m_size;
            std::fflush(m_stream);
        }
        // The stream goes back to the cursor, or the next write would land at the end.
        std::fseek(m_stream, static_cast<long>(m_cursor), SEEK_SET);
    }
}

bool FileWriter::Close()
{
    if (!m_stream)
        return false;
    // Flush needs the open stream, so it comes first. Size and path can still be read after
    // closing.
    Flush();
    std::fclose(m_stream);
    m_stream = nullptr;
    m_cursor = 0;
    m_open = false;
    return true;
}
