#pragma once
// Where the seed writer puts its files: <root>/<target>/<name>. A file that cannot be written ends the
// writer with an error, so the fuzz stage never runs on a silently missing seed set.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class SeedFolder {
public:
    explicit SeedFolder(std::filesystem::path root) : m_root(std::move(root)) {}

    void Write(std::string_view target, std::string_view name, std::string_view bytes) const;
    void Write(std::string_view target, std::string_view name, const std::vector<std::uint8_t>& bytes) const;
    // A scratch folder below the root for writers that only write files; removed at the end.
    std::filesystem::path Scratch() const { return m_root / ".scratch"; }
    static std::string ReadFile(const std::filesystem::path& path);

private:
    std::filesystem::path m_root;
};

// One writer per family of targets.
void WriteNetSeeds(const SeedFolder& out);
void WriteProcedureSeeds(const SeedFolder& out);
void WritePictureSeeds(const SeedFolder& out);
void WriteLauncherSeeds(const SeedFolder& out);
void WriteSettingsSeeds(const SeedFolder& out);
void WriteObjectSeeds(const SeedFolder& out);
void WriteTableSeeds(const SeedFolder& out);
void WritePlayerSeeds(const SeedFolder& out);
void WritePlaySeeds(const SeedFolder& out);
void WriteWorldSeeds(const SeedFolder& out);
void WriteBoardSeeds(const SeedFolder& out);
void WriteWindowStoreSeeds(const SeedFolder& out);
void WriteGeneratorSeeds(const SeedFolder& out);
void WritePlayWindowsSeeds(const SeedFolder& out);
