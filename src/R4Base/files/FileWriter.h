#pragma once
// Writable File through C standard I/O. It tracks a logical size, which a seek past the end moves
// ahead of what is on disk (the physical size); Flush brings the file up to the logical size.
#include "R4Base/files/File.h"

#include <cstdio>

class FileWriter final : public File {
public:
    FileWriter() = default;
    ~FileWriter() override;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Opens an existing file for reading and writing ("rb+"); the stream starts at the beginning.
    bool Open(const std::filesystem::path& path) override;
    // Creates or truncates the file ("wb"); folders on the way are matched without regard to case.
    bool Create(const std::filesystem::path& path) override;
    bool Read(void*, std::int64_t, std::int64_t* read = nullptr) override;
    bool Write(const void* src, std::int64_t count, std::int64_t* written = nullptr) override;
    bool Seek(std::int64_t offset, int origin) override;
    void Flush() override;
    bool Close() override;

    std::int64_t PhysicalSize() const { return m_physicalSize; }

private:
    std::FILE* m_stream = nullptr;
    std::int64_t m_physicalSize = 0;
};
