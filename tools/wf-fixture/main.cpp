// wf-fixture: writes the game's data files from simple descriptions, for tests, demos and fuzz seeds.
//
//   wf-fixture table <description.txt|-> <out.tbl> [--plain]
//       A data table from a description (see ParseTableDescription in tools/fixtures/TableWriter.h);
//       --plain writes the unscrambled bytes (what the loader parses, and the fuzz seeds).
//   wf-fixture ini <out.ini> <line>...
//       A settings file: "[Section]" starts a section, "Key=Value" sets a key, any other word is
//       written as a line of its own. Example: wf-fixture ini Option.ini [Screen] Width=1024
#include "tools/fixtures/IniWriter.h"
#include "tools/fixtures/TableWriter.h"

#include <cstring>
#include <fstream>
#include <iostream>

namespace {

int Usage()
{
    std::cerr << "usage: wf-fixture table <description|-> <out.tbl> [--plain]\n"
                 "       wf-fixture ini <out.ini> <line>...\n";
    return 2;
}

int WriteTable(int argc, char** argv)
{
    if (argc < 4 || argc > 5 || (argc == 5 && std::strcmp(argv[4], "--plain") != 0))
        return Usage();
    fixtures::TableWriter writer;
    std::string error;
    bool parsed = false;
    if (std::strcmp(argv[2], "-") == 0) {
        parsed = fixtures::ParseTableDescription(std::cin, writer, error);
    } else {
        std::ifstream in(argv[2]);
        if (!in) {
            std::cerr << "wf-fixture: cannot read " << argv[2] << "\n";
            return 1;
        }
        parsed = fixtures::ParseTableDescription(in, writer, error);
    }
    if (!parsed) {
        std::cerr << "wf-fixture: " << argv[2] << ": " << error << "\n";
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary);
    const std::string bytes = argc == 5 ? writer.Plain() : writer.Stored();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << "wf-fixture: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}

int WriteIni(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    fixtures::IniWriter writer;
    for (int i = 3; i < argc; ++i)
        writer.Line(argv[i]);
    if (!writer.Save(argv[2])) {
        std::cerr << "wf-fixture: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    if (std::strcmp(argv[1], "table") == 0)
        return WriteTable(argc, argv);
    if (std::strcmp(argv[1], "ini") == 0)
        return WriteIni(argc, argv);
    return Usage();
}
