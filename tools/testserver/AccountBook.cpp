#include "tools/testserver/AccountBook.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace testserver {

namespace {

// Bytes outside the printable range, the blank and '%' become %XX.
std::string Encode(const std::string& s)
{
    std::string out;
    for (const unsigned char c : s) {
        if (c <= 0x20 || c >= 0x7F || c == '%')
            out += fmt::format("%{:02X}", c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

std::optional<std::string> Decode(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size())
            return std::nullopt;
        unsigned value = 0;
        for (int k = 1; k <= 2; ++k) {
            const char h = s[i + k];
            value <<= 4;
            if (h >= '0' && h <= '9')
                value |= unsigned(h - '0');
            else if (h >= 'A' && h <= 'F')
                value |= unsigned(h - 'A' + 10);
            else if (h >= 'a' && h <= 'f')
                value |= unsigned(h - 'a' + 10);
            else
                return std::nullopt;
        }
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Reads an unsigned number no larger than max from the stream.
template <typename T>
bool ReadNumber(std::istringstream& in, T& out, unsigned max)
{
    long long v = -1;
    if (!(in >> v) || v < 0 || v > static_cast<long long>(max))
        return false;
    out = static_cast<T>(v);
    return true;
}

} // namespace

AccountBook::AccountBook(std::filesystem::path file) : m_file(std::move(file)) {}

bool AccountBook::Load(std::string* error)
{
    if (m_file.empty())
        return true;
    std::error_code ec;
    if (!std::filesystem::exists(m_file, ec))
        return true;
    std::ifstream in(m_file, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot read " + m_file.string();
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string kind, id;
        fields >> kind >> id;
        const std::optional<std::string> account = Decode(id);
        bool ok = account && !account->empty();
        if (ok && kind == "account") {
            std::uint8_t nation = 0;
            ok = ReadNumber(fields, nation, 2);
            if (ok)
                m_accounts[*account].nation = nation;
        } else if (ok && kind == "character") {
            unsigned place = 0;
            CharacterEntry c;
            std::string name;
            ok = ReadNumber(fields, place, 2) && ReadNumber(fields, c.race, 255) && ReadNumber(fields, c.classCode, 65535)
                 && ReadNumber(fields, c.level, 255) && ReadNumber(fields, c.face, 255) && ReadNumber(fields, c.hair, 255)
                 && ReadNumber(fields, c.zone, 255) && static_cast<bool>(fields >> name);
            const std::optional<std::string> decoded = ok ? Decode(name) : std::nullopt;
            ok = decoded && !decoded->empty();
            if (ok) {
                c.name = *decoded;
                m_accounts[*account].places[place] = c;
            }
        } else {
            ok = false;
        }
        if (!ok) {
            if (error)
                *error = fmt::format("{}:{}: not an account or character line", m_file.string(), number);
            return false;
        }
    }
    return true;
}

const AccountBook::Account& AccountBook::LogIn(const std::string& id)
{
    const auto [it, made] = m_accounts.try_emplace(id);
    if (made)
        Save();
    return it->second;
}

std::uint8_t AccountBook::ChooseNation(const std::string& id, std::uint8_t nation)
{
    const auto it = m_accounts.find(id);
    if (it == m_accounts.end() || it->second.nation != 0 || (nation != 1 && nation != 2))
        return 0;
    it->second.nation = nation;
    Save();
    return nation;
}

AccountBook::CreateResult AccountBook::Create(const std::string& id, std::uint8_t place, const CharacterEntry& character)
{
    const auto it = m_accounts.find(id);
    if (it == m_accounts.end() || place >= it->second.places.size() || !it->second.places[place].name.empty())
        return NoFreePlace;
    if (character.name.empty() || character.name.size() > kMaxNameBytes)
        return NameRefused;
    for (const auto& [other, account] : m_accounts)
        for (const CharacterEntry& c : account.places)
            if (SameName(c.name, character.name))
                return NameTaken;
    CharacterEntry& stored = it->second.places[place];
    stored = character;
    std::fill(std::begin(stored.items), std::end(stored.items), 0);
    std::fill(std::begin(stored.durability), std::end(stored.durability), 0);
    Save();
    return Created;
}

std::optional<CharacterEntry> AccountBook::Find(const std::string& id, const std::string& name) const
{
    const auto it = m_accounts.find(id);
    if (it == m_accounts.end() || name.empty())
        return std::nullopt;
    for (const CharacterEntry& c : it->second.places)
        if (c.name == name)
            return c;
    return std::nullopt;
}

void AccountBook::Save()
{
    if (m_file.empty())
        return;
    std::ostringstream out;
    out << "# Accounts of wf-testserver: account <id> <nation>; character <id> <place> <race> <class> <level> "
           "<face> <hair> <zone> <name>\n";
    for (const auto& [id, account] : m_accounts) {
        out << "account " << Encode(id) << ' ' << int(account.nation) << '\n';
        for (std::size_t p = 0; p < account.places.size(); ++p) {
            const CharacterEntry& c = account.places[p];
            if (!c.name.empty())
                out << fmt::format("character {} {} {} {} {} {} {} {} {}\n", Encode(id), p, c.race, c.classCode, c.level,
                                   c.face, c.hair, c.zone, Encode(c.name));
        }
    }
    // Written beside and renamed over, so a crash never leaves half a file.
    std::filesystem::path temp = m_file;
    temp += ".new";
    std::error_code ec;
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << out.str();
        file.flush();
        if (!file) {
            m_writeError = "cannot write " + temp.string();
            return;
        }
    }
    std::filesystem::rename(temp, m_file, ec);
    m_writeError = ec ? "cannot replace " + m_file.string() + ": " + ec.message() : std::string();
}

} // namespace testserver
