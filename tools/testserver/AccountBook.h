#pragma once
// The accounts the test server keeps while it runs: each account's nation and its three character
// places, with what each character kept of its play (CharacterProgress). An account is made at its first
// game-server log-in, with no nation. Optionally kept in a small text file, read at start and written again
// after every change, so a second run remembers; each write goes to a new file beside it that then
// replaces the old one, so that a crash or an interrupt in the middle of a write leaves the last whole file.
// Passwords are never kept: any non-empty password logs in.
//
// File format, one record a line (account and character names percent-encoded, so they hold no
// blank or line break):
//     account <id> <nation>
//     character <id> <place 0..2> <race> <class> <level> <face> <hair> <zone> <name>
//     progress <id> <place> <played 0|1> <exp> <exp needed> <gold> <x10> <z10> <y10> <hp> <stat points> <5 stats>
//              <5 stats as created> <9 skill points> <stored gold>             (on one line)
//     item <id> <place> <wear|bag|ware> <slot> <item> <durability> <count>
// A progress or item line follows the character line of its place. A character without a progress line
// (a file of an earlier version) starts as a new one with the start stats. Lines starting with '#' are
// remarks. Not thread-safe: the server calls it under its own lock.
#include "tools/testserver/CharacterProgress.h"
#include "tools/testserver/TestServer.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace testserver {

class AccountBook {
public:
    struct Account {
        std::uint8_t nation = 0; // 0 none chosen, 1 or 2
        // An empty name: an empty place. The items of an entry are what its character wears, as the list
        // shows them.
        std::array<CharacterEntry, 3> places;
        std::array<CharacterProgress, 3> progress; // of the character in the same place
    };

    // Answers of the creation request; the client shows the text of each code.
    enum CreateResult : std::uint8_t { Created = 0, NoFreePlace = 1, NameTaken = 2, NameRefused = 3 };
    // The longest character name taken, in bytes (the demo's creation window says so).
    static constexpr std::size_t kMaxNameBytes = 20;

    // file empty: the accounts live in memory only.
    explicit AccountBook(std::filesystem::path file = {});

    // Reads the file when there is one (a missing file is an empty book). False with the reason for an
    // unreadable file or a bad line; the lines before it are kept.
    bool Load(std::string* error);

    // The account, made with no nation when it is new.
    const Account& LogIn(const std::string& id);
    // Gives the account its nation: the nation (1 or 2) when it had none, 0 when refused (unknown
    // account, a nation already chosen, or a value other than 1 and 2).
    std::uint8_t ChooseNation(const std::string& id, std::uint8_t nation);
    // Puts a new character into the account's place, unless the place is out of range or taken, the
    // name is empty or longer than kMaxNameBytes, or another character of any account has the same name
    // (ignoring ASCII case). Its stats are the ones chosen (none: the start stats, with points to spend);
    // the items of the entry are not taken.
    CreateResult Create(const std::string& id, std::uint8_t place, const CharacterEntry& character,
                        const std::array<std::uint8_t, 5>* stats = nullptr);
    // The account's character of that name, when it has one.
    std::optional<CharacterEntry> Find(const std::string& id, const std::string& name) const;
    // What that character kept of its play (nullptr: no such character).
    const CharacterProgress* Progress(const std::string& id, const std::string& name) const;
    // Keeps what the character has now: the level, class and zone of now into its entry (with what it wears
    // in the entry's items), the rest as its progress. Writes the file when anything changed; false when the
    // account has no character of that name.
    bool Keep(const std::string& id, const std::string& name, const CharacterEntry& now, const CharacterProgress& progress);

    const std::map<std::string, Account>& Accounts() const { return m_accounts; }
    // The problem of the last write of the file, empty when it went well.
    const std::string& WriteError() const { return m_writeError; }

private:
    void Save();
    // The place of the account's character of that name, or -1.
    int PlaceOf(const std::string& id, const std::string& name) const;

    std::filesystem::path m_file;
    std::map<std::string, Account> m_accounts;
    std::string m_writeError;
};

} // namespace testserver
