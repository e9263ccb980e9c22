#pragma once
// The accounts the test server keeps while it runs: each account's nation and its three character
// places. An account is made at its first game-server log-in, with no nation. Optionally kept in a
// small text file, read at start and written again after every change, so a second run remembers.
// Passwords are never kept: any non-empty password logs in.
//
// File format, one record a line (account and character names percent-encoded, so they hold no
// blank or line break):
//     account <id> <nation>
//     character <id> <place 0..2> <race> <class> <level> <face> <hair> <zone> <name>
// Lines starting with '#' are remarks. Not thread-safe: the server calls it under its own lock.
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
        std::array<CharacterEntry, 3> places; // an empty name: an empty place; items are not kept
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
    // (ignoring ASCII case).
    CreateResult Create(const std::string& id, std::uint8_t place, const CharacterEntry& character);
    // The account's character of that name, when it has one.
    std::optional<CharacterEntry> Find(const std::string& id, const std::string& name) const;

    const std::map<std::string, Account>& Accounts() const { return m_accounts; }
    // The problem of the last write of the file, empty when it went well.
    const std::string& WriteError() const { return m_writeError; }

private:
    void Save();

    std::filesystem::path m_file;
    std::map<std::string, Account> m_accounts;
    std::string m_writeError;
};

} // namespace testserver
