#pragma once
// The engine's one file interface. Every loader reads through a File and never learns whether it
// got a memory-mapped reader or a writer. Paths are real file-system paths; a narrow name from data
// is turned into one with platform::WidenPath. Opening resolves the name without regard to case.
// No operation logs or throws: every failure is a false result, and the caller logs.
#include <cstdint>
#include <filesystem>

class File {
public:
    virtual ~File() = default;

    virtual bool Open(const std::filesystem::path& path) = 0;
    virtual bool Create(const std::filesystem::path& path) = 0;
    // Copies up to count bytes; the out-count tells how many. See the implementations for the
    // result when fewer bytes than asked remain.
    virtual bool Read(void* dst, std::int64_t count, std::int64_t* read = nullptr) = 0;
    virtual bool Write(const void* src, std::int64_t count, std::int64_t* written = nullptr) = 0;
    // origin: 0 from the start, 1 from the cursor, 2 from the end.
    virtual bool Seek(std::int64_t offset, int origin) = 0;
    virtual void Flush() = 0;
    virtual bool Close() = 0;

    std::int64_t Tell() const { return m_cursor; }
    std::int64_t Size() const { return m_size; }
    std::int64_t Remaining() const { return m_size > m_cursor ? m_size - m_cursor : 0; }
    bool IsOpen() const { return m_open; }
    const std::filesystem::path& Path() const { return m_path; }

protected:
    std::int64_t m_cursor = 0;
    std::int64_t m_size = 0;
    std::filesystem::path m_path;
    bool m_open = false;
};

enum : int { FILE_BEGIN_ORIGIN = 0, FILE_CURRENT_ORIGIN = 1, FILE_END_ORIGIN = 2 };
