/*
 * Translates game codes into displayed texts, derives item file names from table rows and formats
 * numbers. The text lookups first narrow the code to its low byte or to 16 bits, then search a
 * constant table for a text number and pass that to GetText. Item names take a slot code, which
 * selects extension and result, and a number, which is split into underscore-separated groups. The
 * functions keep no state between calls; the tables are constant.
 */
#include "client/base/CGameBase.h"

#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/texts/Texts.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// One table row: a game code and the number of its text for GetText.
struct CodeText {
    int code;
    int text;
};

// Class codes of the second and third digit group (the low byte of the code).
constexpr CodeText kClassTexts[] = {
    {101, 1420}, {201, 1420}, {102, 1418}, {202, 1418}, {103, 1421}, {203, 1421}, {104, 1417}, {204, 1417},
    {105, 1409}, {106, 1411}, {107, 1412}, {108, 1414}, {109, 1416}, {110, 1413}, {111, 1415}, {112, 1410},
    {205, 1402}, {206, 1407}, {207, 1408}, {208, 1401}, {209, 1406}, {210, 1405}, {211, 1403}, {212, 1404},
};

constexpr CodeText kItemKindTexts[] = {
    {11, 2514}, {21, 2529}, {22, 2530}, {31, 2507}, {32, 2508}, {41, 2520}, {42, 2521}, {51, 2527},
    {52, 2522}, {60, 2526}, {70, 2510}, {71, 2511}, {80, 2512}, {91, 2515}, {92, 2501}, {93, 2524},
    {94, 2509}, {95, 2513}, {96, 2518}, {97, 2523}, {98, 2525}, {100, 2519}, {110, 2528}, {120, 2506},
    {130, 2517}, {210, 2505}, {220, 2504}, {230, 2502}, {240, 2503},
};

constexpr CodeText kRaceTexts[] = {
    {1, 3605}, {2, 3607}, {3, 3608}, {4, 3606}, {11, 3602}, {12, 3603}, {13, 3604},
};

// Scans the table from the front and returns the first row with this code, or null. The tables are
// short and need no sorted order. The pointer refers to the constant table itself, so it stays
// valid.
template <std::size_t N>
const CodeText* FindCode(const CodeText (&table)[N], int code)
{
    for (const CodeText& e : table)
        if (e.code == code)
            return &e;
    return nullptr;
}

// N as its four name groups: N / 10000000, (N / 1000) mod 10000, (N / 10) mod 100, N mod 10.
std::string NumberGroups(std::int32_t n, int secondGroupOffset)
{
    // 12345678 gives 1_2345_67_8, and with an offset of 100 it gives 1_2445_67_8. The offset is
    // added after the modulo, so it does not carry into the first group. The widths are minimums,
    // padded with zeros.
    return fmt::format("{:01}_{:04}_{:02}_{:01}", n / 10000000, (n / 1000) % 10000 + secondGroupOffset,
                       (n / 10) % 100, n % 10);
}

} // namespace

bool CGameBase::GetTextByClass(int classCode, std::string& out)
{
    // Higher bits are ignored: 357 is 0x165, so it is looked up as 101 and gets text 1420.
    const int code = classCode & 0xFF;
    // Codes 1 to 12 have consecutive texts, 1304 to 1315, and need no table.
    if (code >= 1 && code <= 12) {
        out = GetText(1303 + code);
        return true;
    }
    if (const CodeText* e = FindCode(kClassTexts, code)) {
        out = GetText(e->text);
        return true;
    }
    out = "Unknown Class";
    return false;
}

std::int8_t CGameBase::GetClassGroup(int classCode)
{
    // Codes that differ by 100, such as 105 and 205, share a group. Codes 1 to 12 have a name in
    // GetTextByClass but no group here, so they give 100.
    switch (classCode & 0xFF) {
    case 101: case 105: case 106: case 201: case 205: case 206: return 0;
    case 102: case 107: case 108: case 202: case 207: case 208: return 1;
    case 103: case 109: case 110: case 203: case 209: case 210: return 2;
    case 104: case 111: case 112: case 204: case 211: case 212: return 3;
    default: return 100;
    }
}

bool CGameBase::GetTextByItemKind(int itemKind, std::string& out)
{
    const CodeText* e = FindCode(kItemKindTexts, static_cast<std::int16_t>(itemKind));
    if (!e)
        return false;
    out = GetText(e->text);
    return true;
}

bool CGameBase::IsWeaponKind(int itemKind)
{
    switch (itemKind) {
    case 11: case 21: case 22: case 31: case 32: case 41: case 42:
    case 51: case 52: case 70: case 71: case 80: case 110: case 130:
        return true;
    default:
        return false;
    }
}

bool CGameBase::GetTextByRace(int raceCode, std::string& out)
{
    if (const CodeText* e = FindCode(kRaceTexts, raceCode & 0xFF)) {
        out = GetText(e->text);
        return true;
    }
    // Unlike GetTextByItemKind, a failed lookup still fills out, so a caller that ignores the
    // result has a text to show.
    out = GetText(3103);
    return false;
}

int CGameBase::BuildItemFileNames(const __TABLE_ITEM_BASIC* basic, const __TABLE_ITEM_EXT* ext, std::string* model,
                                  std::string* icon, std::uint8_t& partIndex, std::uint8_t& plugKind, int raceOverride)
{
    // The outputs get their empty values before the check of basic, so no early return leaves old
    // names or indices with the caller.
    partIndex = 255;
    plugKind = 255;
    if (model)
        model->clear();
    if (icon)
        icon->clear();
    if (!basic)
        return 255;

    const auto slot = static_cast<std::int8_t>(basic->bySlot);
    const char* extension = "";
    int result = 255;
    bool isPart = false;
    // The part index does not follow the slot order: slot 7 is part 5, while slots 8 and 9 are
    // parts 3 and 4. A slot not listed keeps result 255 and an empty extension, but its names are
    // still built below.
    switch (slot) {
    case 2: case 4: extension = ".r4cplug"; plugKind = 1; result = 1; break;
    case 0: case 1: case 3: extension = ".r4cplug"; plugKind = 0; result = 1; break;
    case 5: extension = ".r4cpart"; partIndex = 0; result = 2; isPart = true; break;
    case 6: extension = ".r4cpart"; partIndex = 1; result = 2; isPart = true; break;
    case 7: extension = ".r4cpart"; partIndex = 5; result = 2; isPart = true; break;
    case 8: extension = ".r4cpart"; partIndex = 3; result = 2; isPart = true; break;
    case 9: extension = ".r4cpart"; partIndex = 4; result = 2; isPart = true; break;
    case 10: case 11: case 12: case 13: case 14: case 15: extension = ".dxt"; result = 3; break;
    case 16: extension = ".dxt"; result = 9; break;
    case 17: extension = ".dxt"; result = 10; break;
    default: break;
    }

    // A non-zero number in the ext row replaces the basic one; zero means that ext does not change
    // it. Model and icon are decided separately.
    const std::int32_t modelNumber = (ext && ext->iModelNumber != 0) ? ext->iModelNumber : basic->iModelNumber;
    const std::int32_t iconNumber = (ext && ext->iIconNumber != 0) ? ext->iIconNumber : basic->iIconNumber;
    // The basic row decides whether there is a model name at all. Only body parts are shifted by
    // race; plugs and textures ignore raceOverride.
    if (model && basic->iModelNumber != 0) {
        const int offset = (isPart && raceOverride != -1) ? raceOverride : 0;
        *model = "Item\\" + NumberGroups(modelNumber, offset) + extension;
    }
    if (icon)
        *icon = "UI\\ItemIcon_" + NumberGroups(iconNumber, 0) + ".dxt";
    return result;
}

std::string CGameBase::FormatThousands(std::int64_t value)
{
    // The magnitude in unsigned arithmetic, so the most negative value has one too.
    const std::uint64_t magnitude = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when a multiple of three digits remains: in 1234567 that is
        // at i = 1 and i = 4, giving 1,234,567. The test i > 0 keeps 123 from starting with a
        // comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string CGameBase::RemoveCommas(const std::string& text)
{
    std::string out = text;
    out.erase(std::remove(out.begin(), out.end(), ','), out.end());
    return out;
}
