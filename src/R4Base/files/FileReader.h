#pragma once
// Read-only File over a memory mapping of the whole file. Reads are copies out of the mapping.
// A reader can also serve bytes already in memory (OpenMemory), so a loader can parse a buffer
// (an unscrambled table, a test fixture) without a file.
#include "R4Base/files/File.h"

#include <cstddef>
#include <memory>

class FileReader final : public File {
public:
    FileReader();
    ~FileReader() override;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Maps an existing file. An empty, missing or unreadable file gives false; nothing is logged.
    bool Open(const std::filesystem::path& path) override;
    // Serves size bytes at data, which the caller keeps alive until Close.
    bool OpenMemory(const void* data, std::size_t size);
    bool Create(const std::filesystem::path&) override { return false; }
    // Copies min(count, bytes left); false when nothing is left (and for a null buffer); a short
    // read is still true.
    bool Read(void* dst, std::int64_t count, std::int64_t* read = nullptr) override;
    bool Write(const void*, std::int64_t, std::int64_t* written = nullptr) override;
    bool Seek(std::int64_t offset, int origin) override;
    void Flush() override {}
    bool Close() override;

    // The mapped bytes (null when closed); valid until Close. For readers that parse in place.
    const std::byte* Data() const { return m_data; }

private:
    struct Mapping;
    std::unique_ptr<Mapping> m_mapping;
    const std::byte* m_data = nullptr;
};
