#pragma once
// Reads a settings file of [section] headers and key=value lines once and answers integer queries.
// Section and key names compare without regard to ASCII case. Nothing is ever written to the file.
//
// Lines: trailing blanks are cut; a line with '=' is a key (text before the first '=', trailing
// blanks cut) and value (text after it, leading blanks cut); a line without '=' holding '[' and a
// later ']' starts the section named between the first '[' and the last ']'; any other line is
// invalid and makes every key line up to the next valid header ignored. There are no comments.
// Keys before the first header belong to the section with the empty name; later duplicates win.
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>

class CIniFile {
public:
    // Reads the file (name resolved without regard to case), adding to and overriding what earlier
    // loads read. False when it cannot be opened; the contents are then unchanged.
    bool Load(const std::filesystem::path& path);
    // Reads settings lines from a stream the same way (Load's body; also what the fuzz target feeds).
    void Read(std::istream& in);
    // The value converted as atol does (leading blanks, optional sign, digits up to the first other
    // character; none gives 0). A missing section or key stores the default and returns it.
    int GetInt(const std::string& section, const std::string& key, int defaultValue);
    // Sets the value, creating the section when missing. Always true.
    bool SetString(const std::string& section, const std::string& key, const std::string& value);

    const std::filesystem::path& Path() const { return m_path; }

private:
    // Case-folding order: characters compared after tolower; a prefix sorts first.
    struct NoCaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using Keys = std::map<std::string, std::string, NoCaseLess>;

    std::filesystem::path m_path;
    std::map<std::string, Keys, NoCaseLess> m_sections;
};
