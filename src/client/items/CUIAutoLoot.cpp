/*
 * Chooses which items of an offered bundle to request from the server, and draws the launcher
 * button and panel where the player sets that choice. MsgRecv_AutoLoot passes the items through
 * IsWanted and sends a pick for the wanted ones. Click changes the settings, saves them and, for
 * the main switch, tells the server. Render rebuilds the hit rectangles that the following
 * HandleMouse tests, so what can be clicked is what was last drawn. The filters form one run of
 * types, then rarities, then classes, and keys, labels and row ids must keep that order.
 */
#include "client/items/CUIAutoLoot.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "client/entries/ItemSlot.h"
#include "client/items/ScreenExtent.h"
#include "client/net/Packet.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"
#include "client/skills/OptionIniPath.h"
#include "client/ui/CodeDrawnRects.h"
#include "client/ui/FormatInto.h"
#include "platform/base/Paths.h"
#include "platform/device/RenderDevice.h"
#include "platform/profile/ProfileFile.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kSection = "AutoLoot";
// The opcode is shared by both directions; the second byte tells the messages apart: the switch
// state and a pick go out, a bundle comes in.
constexpr std::uint8_t kOpcode = 0x7E, kSubState = 0x01, kSubBundle = 0x02, kSubPick = 0x03;
constexpr std::uint32_t kGold = 0xFFD9B25A, kLight = 0xFFEDE4D2, kGrey = 0xFF9C9584, kGreen = 0xFF4CE070,
                        kBronze = 0xFF7A5E26, kDark = 0xFF3B3326, kRule = 0x60D9B25A, kHover = 0x30D9B25A;
constexpr std::uint32_t kButtonFlags = 0x1C7;
// A row's click id is its section's base plus its index. The bases lie 100 apart, so the ranges
// cannot meet each other or the button ids 1 to 5.
constexpr int kTypeId = 100, kRarityId = 200, kClassId = 300;

// The names of the filters as the option file's keys and the panel's rows carry them.
constexpr const char* kTypeNames[CUIAutoLoot::TypeCount] = {"Coins",  "Weapons", "Armors", "Accessories",
                                                            "Scrolls", "Potions", "Other"};
// These names and the type names become option-file keys. After a renaming the saved value is no
// longer found and the filter loads as on.
constexpr const char* kRarityNames[CUIAutoLoot::RarityCount] = {"Normal", "Magic",  "Rare",
                                                                "Craft",  "Unique", "Upgrade"};
constexpr const char* kClassLabels[CUIAutoLoot::ClassCount] = {"Low Class", "Middle Class", "High Class"};
constexpr const char* kTypeNotes[CUIAutoLoot::TypeCount] = {
    "Talm", "swords, axes, bows, staffs...", "armor parts, shields", "earrings, necklaces, rings, belts",
    "upgrade, enchant, teleport...", "HP / MP potions, food", "everything else"};
constexpr std::uint32_t kRarityColours[CUIAutoLoot::RarityCount] = {0xFFEDE4D2, 0xFF6E8CFF, 0xFFFFE34A,
                                                                    0xFF4CE070, 0xFFE8A040, 0xFFC77DFF};

// The 16 keys in the order of the filter run.
const std::array<std::string, CUIAutoLoot::FilterCount>& FilterKeys()
{
    // Built once on first use, in filter order: index 0 is "Type_Coins", 7 is "Rarity_Normal" and
    // 13 is "Class_1". The class keys count from 1, unlike the filter index.
    static const std::array<std::string, CUIAutoLoot::FilterCount> keys = [] {
        std::array<std::string, CUIAutoLoot::FilterCount> k;
        std::size_t i = 0;
        for (const char* t : kTypeNames)
            k[i++] = std::string("Type_") + t;
        for (const char* r : kRarityNames)
            k[i++] = std::string("Rarity_") + r;
        for (int c = 1; c <= CUIAutoLoot::ClassCount; ++c)
            k[i++] = fmt::format("Class_{}", c);
        return k;
    }();
    return keys;
}

// Texts drawn every frame, made once.
const std::string kLabelKey = "state_lbl", kHintKey = "state_hint", kStatsKey = "stats", kTipKey = "type_tip";
const std::string kHintOn = "Items from your kills go straight to your bag.";
const std::string kHintOff = "Turn it on to pick up items automatically.";
const std::array<std::string, 3> kSections = {"Item Types", "Rarity (weapons, armors, accessories)",
                                              "Upgrade Class"};
const std::array<std::string, 3> kSectionKeys = {"sec_type", "sec_rarity", "sec_class"};

// "tgl" followed by the row's ID, made once per ID.
const std::string& RowKey(int id)
{
    static const std::array<std::string, CUIAutoLoot::FilterCount> keys = [] {
        std::array<std::string, CUIAutoLoot::FilterCount> k;
        for (int i = 0; i < CUIAutoLoot::TypeCount; ++i)
            k[std::size_t(i)] = "tgl" + std::to_string(kTypeId + i);
        for (int i = 0; i < CUIAutoLoot::RarityCount; ++i)
            k[std::size_t(CUIAutoLoot::TypeCount + i)] = "tgl" + std::to_string(kRarityId + i);
        for (int i = 0; i < CUIAutoLoot::ClassCount; ++i)
            k[std::size_t(CUIAutoLoot::TypeCount + CUIAutoLoot::RarityCount + i)] =
                "tgl" + std::to_string(kClassId + i);
        return k;
    }();
    // The highest base is tested first, because a class id also passes the lower tests. Id 203
    // gives 7 + 203 - 200 = 10. There is no range check, so the id must belong to a row.
    if (id >= kClassId)
        return keys[std::size_t(CUIAutoLoot::TypeCount + CUIAutoLoot::RarityCount + id - kClassId)];
    if (id >= kRarityId)
        return keys[std::size_t(CUIAutoLoot::TypeCount + id - kRarityId)];
    return keys[std::size_t(id - kTypeId)];
}

const std::array<std::string, CUIAutoLoot::FilterCount>& RowLabels()
{
    // Same order as the filters, so Render reads a row's label and its flag with one index.
    static const std::array<std::string, CUIAutoLoot::FilterCount> labels = [] {
        std::array<std::string, CUIAutoLoot::FilterCount> l;
        std::size_t i = 0;
        for (const char* t : kTypeNames)
            l[i++] = t;
        for (const char* r : kRarityNames)
            l[i++] = r;
        for (const char* c : kClassLabels)
            l[i++] = c;
        return l;
    }();
    return labels;
}

std::filesystem::path OptionFile() { return platform::WidenPath(GetOptionIniPath()); }

int ScreenWidth() { return ScreenExtent().x; }
int ScreenHeight() { return ScreenExtent().y; }

bool NameHoldsScroll(const std::string& name)
{
    std::string lower(name);
    // tolower needs an unsigned value, hence the lambda's parameter type. The match ignores case
    // and position, so "Old SCROLL" counts.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("scroll") != std::string::npos;
}

} // namespace

// The filters start switched on, the same default LoadSettings uses for a missing key.
CUIAutoLoot::CUIAutoLoot() { m_Filters.fill(true); }

CUIAutoLoot::~CUIAutoLoot() = default;

void CUIAutoLoot::Init(CR4UIBase* parent)
{
    CR4UIBase::Init(parent);
    m_bPanelOpen = false;
    m_Drag.active = false;
    // Makes Tick report the switch to the server again.
    m_bStateSent = false;
    // Centred across the screen; on a screen narrower than the panel the left edge stays at 0
    // instead of going negative.
    m_iPanelX = std::max(0, (ScreenWidth() - kPanelWidth) / 2);
    m_iPanelY = 110;
}

// Without saved keys auto loot is off and the filters are on. Nothing is sent from here: the
// loaded switch reaches the server through SendState, from Tick or from a click.
void CUIAutoLoot::LoadSettings()
{
    const std::filesystem::path file = OptionFile();
    m_bEnabled = platform::GetPrivateProfileIntA(kSection, "Enabled", 0, file) != 0;
    for (int i = 0; i < FilterCount; ++i)
        m_Filters[std::size_t(i)] =
            platform::GetPrivateProfileIntA(kSection, FilterKeys()[std::size_t(i)].c_str(), 1, file) != 0;
}

void CUIAutoLoot::SaveSettings()
{
    const std::filesystem::path file = OptionFile();
    // A failed write leaves the file as it was; the next change writes every key again.
    platform::WritePrivateProfileStringA(kSection, "Enabled", m_bEnabled ? "1" : "0", file);
    for (int i = 0; i < FilterCount; ++i)
        platform::WritePrivateProfileStringA(kSection, FilterKeys()[std::size_t(i)].c_str(),
                                             m_Filters[std::size_t(i)] ? "1" : "0", file);
}

void CUIAutoLoot::SendState()
{
    const std::uint8_t bytes[3] = {kOpcode, kSubState, std::uint8_t(m_bEnabled ? 1 : 0)};
    // The flag is set only after a successful send, so as long as no state has gone out Tick keeps
    // trying.
    if (ThePlayerHost().Send(bytes, 3))
        m_bStateSent = true;
}

CUIAutoLoot::Type CUIAutoLoot::TypeOf(std::uint32_t itemId)
{
    // Gold is recognised by its item number before the tables are asked, so it needs no row there.
    if (itemId == kGoldItemID)
        return Coins;
    const __TABLE_ITEM_BASIC* basic = nullptr;
    const __TABLE_ITEM_EXT* ext = nullptr;
    FindItemRows(itemId, basic, ext);
    if (!basic)
        return Other;
    const int kind = TableCol::ItemKind(*basic);
    // The name test comes before the other kinds, so an item of kind 60 with "scroll" in its name
    // is sorted under Scrolls, not Armors.
    if (kind == 98 || NameHoldsScroll(TableCol::ItemName(*basic)))
        return Scrolls;
    if (kind == 97)
        return Potions;
    // The first matching range decides: kind 35 is a weapon, 220 an armor, 92 an accessory, and a
    // kind in none of the ranges, such as 5, falls to Other.
    if ((kind >= 11 && kind <= 52) || kind == 70 || kind == 71 || kind == 80 || kind == 100 || kind == 110)
        return Weapons;
    if (kind == 60 || (kind >= 210 && kind <= 240))
        return Armors;
    if (kind >= 91 && kind <= 94)
        return Accessories;
    return Other;
}

// Tests type, rarity and class in that order, and the first filter that is off refuses the item.
// Rarity counts only for weapons, armors and accessories, and class only for the Upgrade rarity,
// so a coin or potion passes on its type alone.
bool CUIAutoLoot::IsWanted(std::uint32_t itemId) const
{
    const Type type = TypeOf(itemId);
    if (!m_Filters[std::size_t(type)])
        return false;
    if (type != Weapons && type != Armors && type != Accessories)
        return true;
    const __TABLE_ITEM_BASIC* basic = nullptr;
    const __TABLE_ITEM_EXT* ext = nullptr;
    // With a row missing the rarity cannot be told, so the type filter's yes stands.
    if (!FindItemRows(itemId, basic, ext))
        return true;
    // A grade past the last known rarity is treated as Normal, which also keeps the index inside
    // the rarity part of the filters.
    int rarity = TableCol::ExtGrade(*ext);
    if (rarity >= RarityCount)
        rarity = Normal;
    if (!m_Filters[std::size_t(TypeCount + rarity)])
        return false;
    if (rarity != Upgrade)
        return true;
    // The item's class and the extension's bonus are added and held to 3. Class 1 with bonus 1
    // gives 2, which reads index 7 + 6 + 2 - 1 = 14, "Middle Class". A sum of 0 has no filter and
    // passes.
    const int cls = std::min(3, TableCol::ItemUpgradeClass(*basic) + TableCol::ExtUpgradeClassBonus(*ext));
    return cls == 0 || m_Filters[std::size_t(TypeCount + RarityCount + cls - 1)];
}

void CUIAutoLoot::MsgRecv_AutoLoot(Packet& packet)
{
    if (packet.ReadUInt8() != kSubBundle)
        return;
    const std::uint32_t bundle = packet.ReadUInt32();
    // The count comes from the packet and is capped before the loop; entries beyond the cap stay
    // unread.
    const int n = std::min<int>(packet.ReadUInt8(), kMaxBundleItems);
    for (int i = 0; i < n; ++i) {
        const std::uint32_t itemId = packet.ReadUInt32();
        // The value is not used, but it must be read to bring the packet to the next item's
        // number.
        packet.ReadInt16();
        // Tested after both reads so that the position stays right. Such items count neither as
        // picked nor as skipped.
        if (!m_bEnabled || itemId == 0)
            continue;
        if (!IsWanted(itemId)) {
            ++m_iSkipped;
            continue;
        }
        // One message goes out per wanted item, with the bundle and item numbers low byte first:
        // bundle 0x01020304 is sent as 04 03 02 01.
        const std::uint8_t bytes[10] = {kOpcode,
                                        kSubPick,
                                        std::uint8_t(bundle),
                                        std::uint8_t(bundle >> 8),
                                        std::uint8_t(bundle >> 16),
                                        std::uint8_t(bundle >> 24),
                                        std::uint8_t(itemId),
                                        std::uint8_t(itemId >> 8),
                                        std::uint8_t(itemId >> 16),
                                        std::uint8_t(itemId >> 24)};
        ThePlayerHost().Send(bytes, 10);
        // Counts requests sent, not items that arrived in the bag.
        ++m_iPicked;
    }
}

void CUIAutoLoot::Tick()
{
    // The main game procedure's host is in place exactly while play runs.
    if (!m_bStateSent && TheMainProcHost().Exists())
        SendState();
    CR4UIBase::Tick();
}

// Id 1 toggles the panel, 2 closes it, 3 flips the main switch, 4 and 5 set or clear the filters,
// and the higher ranges flip one row. Only the main switch is sent to the server, because the
// filters are applied here in IsWanted. An id outside these ranges does nothing.
void CUIAutoLoot::Click(int id)
{
    // Covers the whole run, so "Select all" and "Clear" change the types, rarities and classes
    // together.
    const auto setAll = [this](bool on) {
        m_Filters.fill(on);
        SaveSettings();
    };
    if (id == 1) {
        m_bPanelOpen = !m_bPanelOpen;
    } else if (id == 2) {
        m_bPanelOpen = false;
    } else if (id == 3) {
        m_bEnabled = !m_bEnabled;
        SaveSettings();
        SendState();
        if (m_bEnabled)
            ThePlayerHost().AddMessage("Auto Loot: ON", kGreen);
        else
            ThePlayerHost().AddMessage("Auto Loot: OFF", 0xFFFFFF00);
    } else if (id == 4) {
        setAll(true);
    } else if (id == 5) {
        setAll(false);
    } else if (id >= kTypeId && id < kTypeId + TypeCount) {
        m_Filters[std::size_t(id - kTypeId)] = !m_Filters[std::size_t(id - kTypeId)];
        SaveSettings();
    } else if (id >= kRarityId && id < kRarityId + RarityCount) {
        // Id 204 flips index 7 + 204 - 200 = 11, the "Unique" filter.
        bool& f = m_Filters[std::size_t(TypeCount + id - kRarityId)];
        f = !f;
        SaveSettings();
    } else if (id >= kClassId && id < kClassId + ClassCount) {
        bool& f = m_Filters[std::size_t(TypeCount + RarityCount + id - kClassId)];
        f = !f;
        SaveSettings();
    }
}

std::uint32_t CUIAutoLoot::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint&)
{
    if (!IsVisible())
        return 0;
    SetMousePos(current);
    m_bButtonHover = m_rcButton.Contains(current);
    // The pressed look lasts only while the left button is held down.
    if (!(flags & MOUSE_LBDOWN))
        m_bButtonPressed = false;
    const std::uint32_t done = UI_MOUSEPROC_DONESOMETHING | UI_MOUSEPROC_INREGION;
    // A running drag comes before the hit tests, so the panel keeps following a cursor that has
    // slipped outside it.
    if (m_Drag.Follow(flags, current, m_iPanelX, m_iPanelY, kPanelWidth, kPanelHeight, ScreenWidth(),
                      ScreenHeight()))
        return done;
    // The rectangle keeps its last drawn place after the panel closes, so the open flag has to be
    // tested too.
    const bool inPanel = m_bPanelOpen && m_rcPanel.Contains(current);
    if (!m_bButtonHover && !inPanel)
        return 0;
    if (flags & MOUSE_LBCLICK) {
        if (m_bButtonHover)
            m_bButtonPressed = true;
        const int id = HitTest(current);
        if (id != -1) {
            Click(id);
            return done;
        }
        // Reached only when no hit rectangle took the click, so the panel is dragged by its empty
        // parts and not by its rows or buttons.
        if (inPanel)
            m_Drag.Press(current, m_iPanelX, m_iPanelY);
    }
    // An event with one of the button flags is reported as handled even where nothing reacted; a
    // plain move over the button or panel reports only that it is inside.
    return (flags & kButtonFlags) ? done : UI_MOUSEPROC_INREGION;
}

void CUIAutoLoot::DrawSection(const std::string& key, const std::string& title, int x, int y)
{
    const auto [w, h] = DrawText(key, title, x, y, kGold, true, 9);
    // The rule starts 8 pixels after the title, and its length shrinks with the title's width. A
    // title 60 wide gives a start at x + 68 and a length of 284, so the end is at x + 352 for any
    // title, level with the rule above the bottom buttons.
    FillRectSolid(x + w + 8, y + h / 2, 344 - w, 1, kRule);
}

void CUIAutoLoot::DrawToggleRow(int x, int y, int width, int id, bool on, const std::string& label)
{
    // The whole row is clickable, not just the box, and the hover test uses the same rectangle.
    AddHitRect(id, x, y, width, 22);
    if (IsMouseInRect(x, y, width, 22))
        FillRectSolid(x, y, width, 22, kHover);
    FillRectSolid(x + 3, y + 3, 16, 16, 0xFF000000);
    FillRectGradient(x + 4, y + 4, 14, 14, 0xFF1C1813, 0xFF0A0806);
    DrawRectOutline(x + 4, y + 4, 14, 14, on ? kGold : kBronze);
    if (on)
        FillRectGradient(x + 7, y + 7, 8, 8, 0xFF7CF59A, 0xFF2E9E4C);
    DrawText(RowKey(id), label, x + 26, y + 4, on ? kLight : kGrey, on, 9);
}

// Draws the button first and, if the panel is open, the panel over it. The hit rectangles are
// cleared and entered again on each drawn frame, so after the early return for a closed panel its
// rows can no longer be clicked.
void CUIAutoLoot::Render()
{
    if (!IsVisible() || !EngineDevice)
        return;
    ClearHitRects();

    m_rcButton = GetLauncherButtonRect(3);
    DrawLauncherButton("ui_us\\auto_loot_btn.dxt", m_rcButton, m_bButtonPressed || m_bPanelOpen, m_bButtonHover,
                       m_bEnabled ? "Auto Loot (ON)" : "Auto Loot (OFF)");
    if (m_bEnabled) {
        FillRectSolid(m_rcButton.right - 8, m_rcButton.top + 1, 7, 7, 0xFF000000);
        FillRectSolid(m_rcButton.right - 7, m_rcButton.top + 2, 5, 5, kGreen);
    }
    if (!m_bPanelOpen)
        return;

    const int x = m_iPanelX, y = m_iPanelY;
    // Refreshed from the current position, so the mouse test follows a panel that was dragged.
    m_rcPanel = {x, y, x + kPanelWidth, y + kPanelHeight};
    DrawWindowFrame(x, y, kPanelWidth, kPanelHeight, "AUTO LOOT", "", 2);
    DrawText(kLabelKey, "Auto Loot", x + 14, y + 46, kLight, true, 11);
    DrawButton(3, x + 270, y + 40, 96, 28, m_bEnabled ? "ON" : "OFF", m_bEnabled ? 0xFF2E7D3A : 0xFF6A2A20, true);
    DrawText(kHintKey, m_bEnabled ? kHintOn : kHintOff, x + 14, y + 72, kGrey, false, 9);

    const auto& labels = RowLabels();
    DrawSection(kSectionKeys[0], kSections[0], x + 14, y + 96);
    // Two columns, filled row by row: k = 3 lands in the right column of the second row, at x +
    // 194 and y + 140. The seventh row item ends at y + 210, just above the next section at y +
    // 220.
    for (int k = 0; k < TypeCount; ++k)
        DrawToggleRow(x + 14 + 180 * (k % 2), y + 116 + 24 * (k / 2), 172, kTypeId + k, m_Filters[std::size_t(k)],
                      labels[std::size_t(k)]);
    DrawSection(kSectionKeys[1], kSections[1], x + 14, y + 220);
    for (int k = 0; k < RarityCount; ++k) {
        const int rx = x + 14 + 180 * (k % 2), ry = y + 240 + 24 * (k / 2);
        DrawToggleRow(rx, ry, 172, kRarityId + k, m_Filters[std::size_t(TypeCount + k)],
                      labels[std::size_t(TypeCount + k)]);
        // The colour sample lies inside the row's 172 pixels, so a click on it flips the row as
        // well.
        FillRectSolid(rx + 158, ry + 7, 8, 8, kRarityColours[k]);
    }
    DrawSection(kSectionKeys[2], kSections[2], x + 14, y + 320);
    // The three classes share one line: rows 112 wide at steps of 120 leave gaps of 8 pixels.
    for (int j = 0; j < ClassCount; ++j)
        DrawToggleRow(x + 14 + 120 * j, y + 340, 112, kClassId + j,
                      m_Filters[std::size_t(TypeCount + RarityCount + j)],
                      labels[std::size_t(TypeCount + RarityCount + j)]);
    FillRectSolid(x + 14, y + 374, 352, 1, kRule);
    DrawButton(4, x + 14, y + 382, 90, 22, "Select all", kDark, false);
    DrawButton(5, x + 110, y + 382, 90, 22, "Clear", kDark, false);
    DrawText(kStatsKey, FormatInto(m_szStats, "Picked {}  /  skipped {}", m_iPicked, m_iSkipped), x + 210, y + 386,
             kGrey, false, 9);

    // Runs last so that the note lies over the rows. Only the type rows have notes, and the loop
    // stops at the first one under the cursor.
    for (const HitRect& h : HitRects()) {
        if (h.id < kTypeId || h.id >= kTypeId + TypeCount || !h.rect.Contains(MousePos()))
            continue;
        const std::string_view note = kTypeNotes[h.id - kTypeId];
        const UIPoint p = MousePos();
        // The text is measured first to size the box: 5 pixels are added left and right and 3
        // above and below, so a text of 100 by 12 gets a box of 110 by 18.
        const auto [w, th] = MeasureText(kTipKey, note, false, 9);
        FillRectSolid(p.x + 14, p.y + 16, w + 10, th + 6, 0xE0000000);
        DrawRectOutline(p.x + 14, p.y + 16, w + 10, th + 6, kBronze);
        DrawText(kTipKey, note, p.x + 19, p.y + 19, kLight, false, 9);
        break;
    }
}
