// wf-fuzz-seeds <folder>: writes the seed inputs of the fuzz targets into <folder>/<target>/, made by our
// own writers: the test server's replies, the fixture writers, and the engine's, the screenshot writer's
// and the settings store's own save functions. The test command runs it before the fuzz targets.
#include "fuzz/seedwriter/SeedFolder.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

void SeedFolder::Write(std::string_view target, std::string_view name, std::string_view bytes) const
{
    const fs::path folder = m_root / target;
    fs::create_directories(folder);
    std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + (folder / name).string());
}

void SeedFolder::Write(std::string_view target, std::string_view name, const std::vector<std::uint8_t>& bytes) const
{
    Write(target, name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string SeedFolder::ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wf-fuzz-seeds <folder>\n");
        return 2;
    }
    try {
        const SeedFolder out{fs::path(argv[1])};
        fs::create_directories(out.Scratch());
        WriteNetSeeds(out);
        WriteProcedureSeeds(out);
        WritePictureSeeds(out);
        WriteLauncherSeeds(out);
        WriteSettingsSeeds(out);
        WriteObjectSeeds(out);
        WriteTableSeeds(out);
        WritePlayerSeeds(out);
        WritePlaySeeds(out);
        WriteWorldSeeds(out);
        WriteBoardSeeds(out);
        WriteWindowStoreSeeds(out);
        WriteGeneratorSeeds(out);
        WritePlayWindowsSeeds(out);
        fs::remove_all(out.Scratch());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wf-fuzz-seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
