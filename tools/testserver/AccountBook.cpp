/*
 * Keeps accounts and their characters in a map and mirrors the map in a text file. Load fills the
 * map line by line; after that the map is what counts, and LogIn, ChooseNation, Create and Keep
 * change it and call Save, which writes the whole book anew. Save and Load have to agree on the
 * order of fields and lines. A failed write does not undo the change in memory: it is left in
 * m_writeError until the next write replaces it.
 */
#include "tools/testserver/AccountBook.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <span>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace testserver {

namespace {

// Bytes outside the printable range, the blank and '%' become %XX.
std::string Encode(const std::string& s)
{
    std::string out;
    // Read as unsigned, so a byte above 0x7F formats as two digits. '%' is escaped too, which lets
    // Decode take each '%' as the start of an escape: "a b%" becomes "a%20b%25".
    for (const unsigned char c : s) {
        if (c <= 0x20 || c >= 0x7F || c == '%')
            out += fmt::format("%{:02X}", c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

// Undoes Encode; nothing comes back when a '%' is not followed by two hexadecimal digits. Digits
// of either case are taken, so a file edited by hand may use both.
std::optional<std::string> Decode(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both digits must lie inside the string: "%4" has size 2 and is refused at i = 0, while
        // "%41" has size 3 and passes.
        if (i + 2 >= s.size())
            return std::nullopt;
        unsigned value = 0;
        for (int k = 1; k <= 2; ++k) {
            const char h = s[i + k];
            // Each round moves the earlier digit up by four bits: "%4A" gives 4, then 4 * 16 + 10
            // = 74, the letter J.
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

// Compares without regard to the case of A to Z only; other bytes, such as those of accented
// letters in UTF-8, must match exactly. The result does not depend on the locale.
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

// Reads a number from min to max from the stream.
template <typename T>
bool ReadNumber(std::istringstream& in, T& out, long long max, long long min = 0)
{
    // Read as long long first, because a stream would read a std::uint8_t target as one character,
    // not as a number. The range is checked before the cast, so out changes only when the value
    // fits.
    long long v = -1;
    if (!(in >> v) || v < min || v > max)
        return false;
    out = static_cast<T>(v);
    return true;
}

// Stops at the first bad number; the elements before it are already filled, so callers read into a
// temporary.
template <typename T, std::size_t N>
bool ReadNumbers(std::istringstream& in, std::array<T, N>& out, long long max)
{
    for (T& v : out)
        if (!ReadNumber(in, v, max))
            return false;
    return true;
}

// The areas of the item lines.
constexpr const char* kAreas[] = {"wear", "bag", "ware"};

// Gives a view into p, not a copy: writing through it changes p, and it must not outlive p. The
// numbers are the positions in kAreas, so the two have to keep the same order.
std::span<world::SlotDesc> Area(CharacterProgress& p, int area)
{
    switch (area) {
    case 0: return p.equipment;
    case 1: return p.bag;
    default: return p.ware;
    }
}

// The list shows what a character wears: its head, upper body, legs, hands and feet, in the list's own order of
// the eight items.
void ShowWorn(CharacterEntry& entry, const CharacterProgress& p)
{
    // Item i of the list comes from equipment slot kWornSlot[i], so item 5 shows slot 10. At -1 a
    // default SlotDesc is shown, which also clears whatever the entry held there.
    constexpr int kWornSlot[8] = {1, 4, -1, -1, -1, 10, 12, 13};
    for (int i = 0; i < 8; ++i) {
        const world::SlotDesc worn = kWornSlot[i] >= 0 ? p.equipment[std::size_t(kWornSlot[i])] : world::SlotDesc{};
        entry.items[i] = std::int32_t(worn.itemId);
        entry.durability[i] = worn.durability;
    }
}

} // namespace

AccountBook::AccountBook(std::filesystem::path file) : m_file(std::move(file)) {}

// Belongs before the calls that can save: Save writes only what is in memory, so a log-in of a new
// account before loading would replace the file with a book lacking its old accounts.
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
    // Counts blank lines and remarks as well, so the number in the error message is the line's
    // place in the file.
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // The file is opened as binary, so a line ending of CR and LF leaves the CR here; it would
        // otherwise stick to the last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string kind, id;
        fields >> kind >> id;
        const std::optional<std::string> account = Decode(id);
        // A line without an id leaves id empty, which decodes to an empty name and is refused
        // here, whatever its kind.
        bool ok = account && !account->empty();
        if (ok && kind == "account") {
            std::uint8_t nation = 0;
            ok = ReadNumber(fields, nation, 2);
            // Sets the nation alone, so characters already read for this account stay.
            if (ok)
                m_accounts[*account].nation = nation;
        } else if (ok && kind == "character") {
            unsigned place = 0;
            CharacterEntry c;
            std::string name;
            // The fields go into a local entry first, so a line that breaks off halfway leaves the
            // book as it was. A good one makes the account if no account line came before it.
            ok = ReadNumber(fields, place, 2) && ReadNumber(fields, c.race, 255) && ReadNumber(fields, c.classCode, 65535)
                 && ReadNumber(fields, c.level, 255) && ReadNumber(fields, c.face, 255) && ReadNumber(fields, c.hair, 255)
                 && ReadNumber(fields, c.zone, 255) && static_cast<bool>(fields >> name);
            const std::optional<std::string> decoded = ok ? Decode(name) : std::nullopt;
            ok = decoded && !decoded->empty();
            if (ok) {
                c.name = *decoded;
                m_accounts[*account].places[place] = c;
                // Starts the place afresh, so progress and item lines read earlier for it are
                // lost; this is why they have to follow the character line.
                m_accounts[*account].progress[place] = CharacterProgress::Created();
            }
        } else if (ok && (kind == "progress" || kind == "item")) {
            unsigned place = 0;
            ok = ReadNumber(fields, place, 2);
            // Looked up with find rather than [], so a stray progress or item line does not make
            // an account. An empty name means that no character line has filled the place.
            const auto it = m_accounts.find(*account);
            ok = ok && it != m_accounts.end() && !it->second.places[place].name.empty();
            if (ok && kind == "progress") {
                CharacterProgress p;
                // The order must be that of the progress line in Save, with z10 ahead of y10. Only
                // y10 may be negative.
                ok = ReadNumber(fields, p.played, 1) && ReadNumber(fields, p.exp, 0xFFFFFFFFll) &&
                     ReadNumber(fields, p.expNeeded, 0xFFFFFFFFll) &&
                     ReadNumber(fields, p.gold, 0xFFFFFFFFll) && ReadNumber(fields, p.x10, 65535) &&
                     ReadNumber(fields, p.z10, 65535) && ReadNumber(fields, p.y10, 32767, -32768) &&
                     ReadNumber(fields, p.hp, 32767) && ReadNumber(fields, p.statPoints, 255) &&
                     ReadNumbers(fields, p.stats, 255) && ReadNumbers(fields, p.baseStats, 255) &&
                     ReadNumbers(fields, p.skillPoints, 255) && ReadNumber(fields, p.storedGold, 0xFFFFFFFFll);
                if (ok) {
                    // The items come on their own lines after it.
                    CharacterProgress& kept = it->second.progress[place];
                    // p is new and knows nothing of items, so those already read are carried over
                    // before p replaces the kept progress.
                    p.equipment = kept.equipment;
                    p.bag = kept.bag;
                    p.ware = kept.ware;
                    kept = p;
                }
            } else if (ok) {
                std::string area;
                fields >> area;
                const auto known = std::find_if(std::begin(kAreas), std::end(kAreas), [&](const char* a) { return area == a; });
                ok = known != std::end(kAreas);
                std::span<world::SlotDesc> slots;
                if (ok)
                    slots = Area(it->second.progress[place], int(known - std::begin(kAreas)));
                std::size_t slot = 0;
                world::SlotDesc item;
                // For an unknown area ok is already false and the check stops there, so the upper
                // limit of -1 from the empty span is not used. Otherwise the last valid slot is
                // size - 1.
                ok = ok && ReadNumber(fields, slot, (long long)(slots.size()) - 1) &&
                     ReadNumber(fields, item.itemId, 0xFFFFFFFFll) && ReadNumber(fields, item.durability, 32767, -32768) &&
                     ReadNumber(fields, item.count, 32767, -32768);
                if (ok) {
                    slots[slot] = item;
                    // Refreshes the list entry at once, as the character line holds no worn items.
                    ShowWorn(it->second.places[place], it->second.progress[place]);
                }
            }
        } else {
            ok = false;
        }
        if (!ok) {
            if (error)
                *error = fmt::format("{}:{}: not an account, character, progress or item line", m_file.string(), number);
            return false;
        }
    }
    return true;
}

// Saves only when the account is new, so a repeated log-in costs no write. The reference stays
// good while the book lives, since a std::map does not move its elements and the book removes
// none; later changes show through it.
const AccountBook::Account& AccountBook::LogIn(const std::string& id)
{
    const auto [it, made] = m_accounts.try_emplace(id);
    if (made)
        Save();
    return it->second;
}

std::uint8_t AccountBook::ChooseNation(const std::string& id, std::uint8_t nation)
{
    // All refusals come before the change, so they neither touch the account nor write the file. A
    // nation once chosen is final here.
    const auto it = m_accounts.find(id);
    if (it == m_accounts.end() || it->second.nation != 0 || (nation != 1 && nation != 2))
        return 0;
    it->second.nation = nation;
    Save();
    return nation;
}

AccountBook::CreateResult AccountBook::Create(const std::string& id, std::uint8_t place, const CharacterEntry& character,
                                              const std::array<std::uint8_t, 5>* stats)
{
    // The order of the checks decides the answer: a taken place is reported before a bad name, and
    // a bad name before a taken one.
    const auto it = m_accounts.find(id);
    if (it == m_accounts.end() || place >= it->second.places.size() || !it->second.places[place].name.empty())
        return NoFreePlace;
    if (character.name.empty() || character.name.size() > kMaxNameBytes)
        return NameRefused;
    // Searches the places of all accounts, this one included. Empty places cannot match, because
    // the new name is known not to be empty.
    for (const auto& [other, account] : m_accounts)
        for (const CharacterEntry& c : account.places)
            if (SameName(c.name, character.name))
                return NameTaken;
    CharacterEntry& stored = it->second.places[place];
    // Copies the whole entry and then clears the item fields, so what the request claimed to wear
    // does not enter the list.
    stored = character;
    std::fill(std::begin(stored.items), std::end(stored.items), 0);
    std::fill(std::begin(stored.durability), std::end(stored.durability), 0);
    it->second.progress[place] = CharacterProgress::Created(stats);
    Save();
    return Created;
}

// Matches the name exactly, case included, unlike the check in Create. An empty name is turned
// away first, since it would match an empty place.
int AccountBook::PlaceOf(const std::string& id, const std::string& name) const
{
    const auto it = m_accounts.find(id);
    if (it == m_accounts.end() || name.empty())
        return -1;
    for (std::size_t p = 0; p < it->second.places.size(); ++p)
        if (it->second.places[p].name == name)
            return int(p);
    return -1;
}

// The pointer leads into the book itself, so a later Keep for this character changes what it
// points to.
const CharacterProgress* AccountBook::Progress(const std::string& id, const std::string& name) const
{
    const int place = PlaceOf(id, name);
    return place < 0 ? nullptr : &m_accounts.at(id).progress[std::size_t(place)];
}

bool AccountBook::Keep(const std::string& id, const std::string& name, const CharacterEntry& now,
                       const CharacterProgress& progress)
{
    const int place = PlaceOf(id, name);
    if (place < 0)
        return false;
    // PlaceOf has just found the account, so at() cannot throw.
    Account& a = m_accounts.at(id);
    CharacterEntry& entry = a.places[std::size_t(place)];
    CharacterProgress& kept = a.progress[std::size_t(place)];
    // Leaves without writing when nothing differs, so repeated calls with the same state do not
    // each cost a full write and a wait for the disk. Other fields of now, such as the name or
    // face, are not compared or taken.
    if (kept == progress && entry.level == now.level && entry.classCode == now.classCode && entry.zone == now.zone)
        return true;
    entry.level = now.level;
    entry.classCode = now.classCode;
    entry.zone = now.zone;
    // Must come before ShowWorn, which reads the new equipment from kept.
    kept = progress;
    ShowWorn(entry, kept);
    Save();
    return true;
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
    // The whole text is built in memory first, so its full length is known when the write is
    // checked.
    std::ostringstream out;
    out << "# Accounts of wf-testserver: account <id> <nation>; character <id> <place> <race> <class> <level> "
           "<face> <hair> <zone> <name>; progress and item lines of each character after it\n";
    // An account's line comes first, then each character with its progress and items below it, the
    // order that Load requires.
    for (const auto& [id, account] : m_accounts) {
        out << "account " << Encode(id) << ' ' << int(account.nation) << '\n';
        for (std::size_t p = 0; p < account.places.size(); ++p) {
            const CharacterEntry& c = account.places[p];
            if (c.name.empty())
                continue;
            out << fmt::format("character {} {} {} {} {} {} {} {} {}\n", Encode(id), p, c.race, c.classCode, c.level,
                               c.face, c.hair, c.zone, Encode(c.name));
            const CharacterProgress& k = account.progress[p];
            out << fmt::format("progress {} {} {} {} {} {} {} {} {} {} {} {} {} {} {}\n", Encode(id), p, int(k.played),
                               k.exp, k.expNeeded, k.gold, k.x10, k.z10, k.y10, k.hp, k.statPoints, fmt::join(k.stats, " "),
                               fmt::join(k.baseStats, " "), fmt::join(k.skillPoints, " "), k.storedGold);
            // Area hands out a changeable view, and the account is const here, so the slots are
            // read from a copy.
            CharacterProgress items = k;
            for (int area = 0; area < 3; ++area) {
                const std::span<world::SlotDesc> slots = Area(items, area);
                for (std::size_t slot = 0; slot < slots.size(); ++slot)
                    if (slots[slot] != world::SlotDesc{})
                        out << fmt::format("item {} {} {} {} {} {} {}\n", Encode(id), p, kAreas[area], slot,
                                           slots[slot].itemId, slots[slot].durability, slots[slot].count);
            }
        }
    }
    // Written beside and renamed over, so a crash never leaves half a file.
    std::filesystem::path temp = m_file;
    // The name is extended, not moved elsewhere: the new file lies in the same folder, so the
    // rename stays within one file system.
    temp += ".new";
    std::error_code ec;
    // The new file's bytes are on the disk before it replaces the old one.
    const std::string text = out.str();
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    // The steps build on each other: fwrite fills the buffer, fflush passes it to the system and
    // fsync waits for the disk. The first failure ends the chain, and a null file skips it.
    const bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0 &&
                         ::fsync(::fileno(file)) == 0;
    if (file)
        std::fclose(file);
    if (!written) {
        // Returning here leaves the old file in place, while the book in memory keeps the change;
        // the next Save tries again with everything.
        m_writeError = "cannot write " + temp.string();
        return;
    }
    std::filesystem::rename(temp, m_file, ec);
    // Success stores an empty string, which clears the message of an earlier failure.
    m_writeError = ec ? "cannot replace " + m_file.string() + ": " + ec.message() : std::string();
}

} // namespace testserver
