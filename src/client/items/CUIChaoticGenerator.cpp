/*
 * Runs the generator window: the player picks an item in the bag, sees its possible results, marks
 * those to be sold, and asks the server to break one or more. A click goes from HandleMouse
 * through the hit rectangles of the last drawn frame to Click, which changes settings, the source
 * or the page, or sends a request. Answers arrive in MsgRecv_ChaoticGenerator, which fills the
 * accepted ids, the results per source and the log that DrawWindow reads on each frame. The
 * opening message must come first, because it delivers the accepted ids and the NPC id that a
 * break request carries.
 */
#include "client/items/CUIChaoticGenerator.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/Clock.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "client/base/CGameBase.h"
#include "client/clan/CUIClanBank.h"
#include "client/entries/ItemSlot.h"
#include "client/items/CCountableItemEditDlg.h"
#include "client/items/CUIInventory.h"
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
#include <array>
#include <string_view>

namespace {

constexpr const char* kSection = "ChaoticGenerator";
// The opcode starts both outgoing requests. Sub-codes 5 and 6 serve in both directions, for the
// request and for its answer, while 4 is handled here on receipt.
constexpr std::uint8_t kOpcode = 0x5B, kSubOpen = 4, kSubBreak = 5, kSubResults = 6;
constexpr std::uint32_t kGold = 0xFFD9B25A, kLight = 0xFFEDE4D2, kGrey = 0xFF9C9584, kGreen = 0xFF4CE070,
                        kRed = 0xFFE8553F, kBronze = 0xFF7A5E26, kDark = 0xFF3B3326;
constexpr std::uint32_t kButtonFlags = 0x1C7;
// DrawWindow lays these out as 4 rows of 7, and the hit ids 100 to 127 stand for them.
constexpr int kBagSlots = 28;
constexpr std::size_t kKeyNameBytes = 16384, kValueBytes = 4096;

constexpr const char* kNoneLeft = "You have none of it left.";
constexpr const char* kNotTaken = "The generator does not take this item.";
constexpr const char* kPickSource = "Click a gem or a fragment in your inventory.";

// Texts drawn every frame, made once.
const std::string kInventoryTitle = "YOUR INVENTORY - click a gem";
const std::string kGoTo = "THE ITEMS GO TO", kLastItems = "LAST ITEMS";
const std::string kPickLine1 = "Click a gem or a fragment in your inventory", kPickLine2 = "to see what it can give.";

std::filesystem::path OptionFile() { return platform::WidenPath(GetOptionIniPath()); }

int ScreenWidth() { return ScreenExtent().x; }
int ScreenHeight() { return ScreenExtent().y; }

// Gives null for a missing inventory, an index outside the bag or an empty slot. An entry can also
// lack its basic row, so callers test that before they ask for the item id.
const ItemSlot* BagEntry(int i)
{
    const CUIInventory* inventory = TheMainProcHost().Windows().inventory;
    return inventory && i >= 0 && i < kBagSlots ? inventory->bag[std::size_t(i)] : nullptr;
}

// Font keys of the cells and rows, made once.
const std::string& CellKey(char kind, int i)
{
    // The function-local static is filled on the first call and not changed afterwards, so the
    // returned references stay valid. Kinds other than 'i' and 'l' select the row keys. The index
    // is not checked and must lie within the count used for that kind.
    static const std::array<std::vector<std::string>, 3> keys = [] {
        std::array<std::vector<std::string>, 3> k;
        for (int n = 0; n < kBagSlots; ++n)
            k[0].push_back("cg_i" + std::to_string(n));
        for (int n = 0; n < CUIChaoticGenerator::kLogSize; ++n)
            k[1].push_back("cg_l" + std::to_string(n));
        for (int n = 0; n < CUIChaoticGenerator::kRowsPerPage; ++n)
            k[2].push_back("cg_r" + std::to_string(n));
        return k;
    }();
    return keys[kind == 'i' ? 0 : kind == 'l' ? 1 : 2][std::size_t(i)];
}

// Writes the low byte first: 0x1234 becomes 34 12. PutU32 builds on this, so its low half goes out
// before its high half.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    PutU16(out, std::uint16_t(v));
    PutU16(out, std::uint16_t(v >> 16));
}

const char* WhereName(const ChaoticLogEntry& e)
{
    return e.Sold() ? "sold" : e.where == 1 ? "warehouse" : "inventory";
}

} // namespace

// Adds up all stacks of the item in the bag; warehouse stock does not count. An occupied slot
// counts as at least one, so two slots with counts 0 and 5 give 6.
int CountItemInBag(std::uint32_t itemId)
{
    const CUIInventory* inventory = TheMainProcHost().Windows().inventory;
    if (!inventory)
        return 0;
    int owned = 0;
    for (const ItemSlot* entry : inventory->bag)
        if (entry && entry->basic && entry->ItemID() == itemId)
            owned += std::max(1, entry->count);
    return owned;
}

// Appends the last decimal digit of the id as the upgrade level, so an id ending in 7 gets "
// (+7)". The suffix is left out when no basic row was found, the count kind is not 0, the digit is
// 0, or the name already contains a plus sign.
std::string GetGeneratorItemName(std::uint32_t itemId)
{
    std::string name = CUIClanBank::GetItemName(itemId);
    const __TABLE_ITEM_BASIC* basic = nullptr;
    const __TABLE_ITEM_EXT* ext = nullptr;
    FindItemRows(itemId, basic, ext);
    if (basic && TableCol::ItemCountKind(*basic) == 0 && itemId % 10 != 0 && name.find('+') == std::string::npos)
        name += fmt::format(" (+{})", itemId % 10);
    return name;
}

std::string FormatCoins(std::int64_t value) { return CGameBase::FormatThousands(value); }

CUIChaoticGenerator::CUIChaoticGenerator() = default;

CUIChaoticGenerator::~CUIChaoticGenerator() = default;

// Centres the window horizontally; on a screen narrower than the window the left edge stays at 0.
// The source, the cached results and the log are not reset here.
void CUIChaoticGenerator::Init(CR4UIBase* parent)
{
    CR4UIBase::Init(parent);
    m_iX = std::max(0, (ScreenWidth() - kWidth) / 2);
    m_iY = 80;
    m_bOpen = false;
    m_Drag.active = false;
}

void CUIChaoticGenerator::LoadSettings()
{
    const std::filesystem::path file = OptionFile();
    // Any stored number other than 1, like a missing entry, means the inventory.
    m_eDestination = platform::GetPrivateProfileIntA(kSection, "Dest", 0, file) == 1 ? ChaoticToWarehouse
                                                                                     : ChaoticToInventory;
    // Without this, marks already in memory would be merged with those from the file.
    m_SoldMarks.clear();
    std::string names(kKeyNameBytes, '\0');
    // A null key asks for the names of all keys in the section, each ended by a zero byte, because
    // the sources that have marks are not known beforehand.
    const std::size_t n = platform::GetPrivateProfileStringA(kSection, nullptr, "", names.data(), names.size(), file);
    names.resize(n);
    std::string value(kValueBytes, '\0');
    for (std::size_t at = 0; at < names.size();) {
        // The string stops at the next zero byte, and the step below skips the name and that byte:
        // after "Dest" at 0 the next name starts at 5.
        const std::string key(names.c_str() + at);
        at += key.size() + 1;
        // Other keys, such as "Dest", share the section. What follows the four characters "Off_"
        // is the source id.
        if (key.size() <= 3 || key.compare(0, 4, "Off_") != 0)
            continue;
        const std::int32_t source = LeadingNumber(key.substr(4));
        const std::size_t length =
            platform::GetPrivateProfileStringA(kSection, key.c_str(), "", value.data(), value.size(), file);
        // The view is limited to the length just read, since the buffer is reused and may still
        // hold the tail of a longer earlier value.
        std::string_view rest(value.data(), length);
        // Takes one piece per pass. The last piece has no comma, so it runs to the end of the text
        // and the loop leaves after handling it. Repeated ids collapse in the set.
        for (;;) {
            const std::size_t comma = rest.find(',');
            // Ids are positive: a piece that is no number, 0 or below names no item.
            const std::int32_t id = LeadingNumber(std::string(rest.substr(0, comma)));
            if (id > 0 && source > 0)
                m_SoldMarks[std::uint32_t(source)].insert(std::uint32_t(id));
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
    }
}

// Writes the destination and one "Off_<source>" key per source, its marked ids joined by commas.
// LoadSettings reads the same form, so the two have to change together.
void CUIChaoticGenerator::SaveSettings()
{
    const std::filesystem::path file = OptionFile();
    // A failed write leaves the file as it was; the next change writes the section again.
    platform::WritePrivateProfileStringA(kSection, "Dest", m_eDestination == ChaoticToWarehouse ? "1" : "0", file);
    std::string value;
    for (const auto& [source, marks] : m_SoldMarks) {
        const std::string key = fmt::format("Off_{}", source);
        if (marks.empty()) {
            // A null value deletes the key. Leaving it untouched would bring the old marks back at
            // the next load.
            platform::WritePrivateProfileStringA(kSection, key.c_str(), nullptr, file);
            continue;
        }
        value.clear();
        for (std::uint32_t id : marks) {
            if (!value.empty())
                value += ',';
            value += std::to_string(id);
        }
        platform::WritePrivateProfileStringA(kSection, key.c_str(), value.c_str(), file);
    }
}

void CUIChaoticGenerator::SetStatus(std::string text, std::uint32_t color)
{
    m_szStatus = std::move(text);
    m_crStatus = color;
}

// Null means that no source is picked or that its answer has not come yet, which DrawWindow shows
// as loading. A list that arrived empty is not null.
const std::vector<ChaoticResult>* CUIChaoticGenerator::SourceResults() const
{
    const auto it = m_Results.find(m_dwSource);
    return m_dwSource != 0 && it != m_Results.end() ? &it->second : nullptr;
}

// Sends one break request for the current source and then blocks further ones until the answer
// arrives or Render lets the wait expire. The bag is counted afresh here, so callers may pass a
// count that is too high.
void CUIChaoticGenerator::RequestBreak(int count)
{
    if (m_dwSource == 0 || m_bBusy)
        return;
    const int owned = CountItemInBag(m_dwSource);
    if (owned < 1) {
        SetStatus(kNoneLeft, kRed);
        return;
    }
    // Asking for 5 with 3 owned gives 3. The early return above guarantees an upper bound of at
    // least 1, which std::clamp needs.
    count = std::clamp(count, 1, std::min(owned, kMaxBreak));

    static const std::set<std::uint32_t> none;
    // Looks the source up without creating an entry for it; the shared empty set stands in when
    // nothing is marked.
    const auto marksIt = m_SoldMarks.find(m_dwSource);
    const std::set<std::uint32_t>& marks = marksIt == m_SoldMarks.end() ? none : marksIt->second;
    // The set is ordered, so when there are more marks than the limit, those with the lowest ids
    // are sent.
    const int n = std::min<int>(int(marks.size()), kMaxSoldMarks);
    std::vector<std::uint8_t> bytes;
    // The fixed part takes 13 bytes: opcode 1, sub-code 1, NPC 2, source 4, count 2, destination
    // 1, number of marks 2. Three marks make 25 bytes in all.
    bytes.reserve(13 + 4 * std::size_t(n));
    bytes.push_back(kOpcode);
    bytes.push_back(kSubBreak);
    PutU16(bytes, std::uint16_t(m_iNpcId));
    PutU32(bytes, m_dwSource);
    PutU16(bytes, std::uint16_t(count));
    bytes.push_back(std::uint8_t(m_eDestination));
    PutU16(bytes, std::uint16_t(n));
    int put = 0;
    for (auto it = marks.begin(); put < n; ++it, ++put)
        PutU32(bytes, *it);
    // Without a connection nothing is sent and nothing waits for an answer.
    if (!ThePlayerHost().Send(bytes.data(), int(bytes.size())))
        return;
    // Set only after a successful send; otherwise the buttons would stay blocked for an answer
    // that cannot come.
    m_bBusy = true;
    m_dwBusySince = GetTickMilliseconds();
    SetStatus(count == 1 ? std::string("Breaking ...") : fmt::format("Breaking {} ...", count), kGrey);
}

// Handles the three kinds of message by sub-code and ignores others. The reads follow the packet
// layout, so their order must not change. The list loops also stop when too few bytes remain for a
// whole record, whatever count was announced.
void CUIChaoticGenerator::MsgRecv_ChaoticGenerator(std::uint8_t sub, Packet& packet)
{
    if (sub == kSubOpen) {
        m_iNpcId = packet.ReadInt16();
        m_Accepted.clear();
        // The list of accepted ids may be absent. The set then stays empty and ClickBagEntry
        // refuses every item.
        if (packet.Remaining() >= 2) {
            const int n = packet.ReadInt16();
            for (int i = 0; i < n && packet.Remaining() >= 4; ++i)
                m_Accepted.insert(packet.ReadUInt32());
        }
        m_bOpen = true;
        m_bBusy = false;
        // A source still in the bag stays picked when the window is opened again; one that is used
        // up is dropped, and the hint to pick an item returns.
        if (m_dwSource != 0 && CountItemInBag(m_dwSource) < 1)
            m_dwSource = 0;
        SetStatus(m_dwSource == 0 ? kPickSource : "", kGrey);
    } else if (sub == kSubResults) {
        const std::uint32_t source = packet.ReadUInt32();
        const int n = packet.ReadInt16();
        std::vector<ChaoticResult> list;
        // A record takes 10 bytes: item id 4, chance 2, price 4.
        for (int i = 0; i < n && packet.Remaining() >= 10; ++i) {
            ChaoticResult r;
            r.itemId = packet.ReadUInt32();
            r.chance = packet.ReadInt16();
            r.sellPrice = packet.ReadInt32();
            list.push_back(r);
        }
        // Puts the likeliest results first; results with equal chances keep the order in which the
        // server sent them.
        std::stable_sort(list.begin(), list.end(),
                         [](const ChaoticResult& a, const ChaoticResult& b) { return a.chance > b.chance; });
        // Stored under the source named in the packet, not the one picked now, so a late answer
        // for an earlier pick cannot replace the list on display.
        m_Results[source] = std::move(list);
    } else if (sub == kSubBreak) {
        // Any answer ends the wait, including a refusal.
        m_bBusy = false;
        const int result = packet.ReadUInt8();
        const std::uint32_t source = packet.ReadUInt32();
        const int broken = packet.ReadInt16();
        const std::int32_t coins = packet.ReadInt32();
        const int n = packet.ReadInt16();
        std::vector<ChaoticLogEntry> entries;
        int counts[3] = {0, 0, 0};
        for (int i = 0; i < n && packet.Remaining() >= 5; ++i) {
            ChaoticLogEntry e;
            e.itemId = packet.ReadUInt32();
            e.where = packet.ReadUInt8();
            ++counts[e.Sold() ? 2 : e.where];
            entries.push_back(e);
        }
        // Each entry goes to the front, so a packet with A then B leaves B, A, followed by older
        // ones. The cut below then drops the oldest.
        for (const ChaoticLogEntry& e : entries)
            m_Log.insert(m_Log.begin(), e);
        if (m_Log.size() > std::size_t(kLogSize))
            m_Log.resize(kLogSize);

        // Stays empty when nothing was broken. The cases below rely on that to tell a partial
        // success from a plain failure.
        std::string summary;
        if (broken == 1 && entries.size() == 1) {
            const ChaoticLogEntry& e = entries.front();
            summary = e.Sold() ? fmt::format("{} - sold for {} coins.", GetGeneratorItemName(e.itemId),
                                                 FormatCoins(coins))
                                   : fmt::format("{} - into your {}.", GetGeneratorItemName(e.itemId),
                                                 e.where == 1 ? "warehouse" : "inventory");
        } else if (broken >= 1) {
            summary = fmt::format("Broke {}x {}: {} inventory, {} warehouse, {} sold ({} coins).", broken,
                                  GetGeneratorItemName(source), counts[0], counts[1], counts[2], FormatCoins(coins));
        }
        switch (result) {
        case 1: SetStatus(summary, kGreen); break;
        case 2:
            // The items can run out partway through a request. What was broken before that is
            // still reported as a success.
            if (summary.empty())
                SetStatus(kNoneLeft, kRed);
            else
                SetStatus(summary, kGreen);
            break;
        case 3: SetStatus("You have to stand at the Chaotic Generator.", kRed); break;
        case 4: {
            const char* full =
                m_eDestination == ChaoticToWarehouse ? "Your warehouse is full." : "Your inventory is full.";
            // When some items were broken before space ran out, their summary comes before the
            // reason for stopping.
            SetStatus(summary.empty() ? std::string(full) : summary + " " + full, kRed);
            break;
        }
        case 5: SetStatus(kNotTaken, kRed); break;
        default: SetStatus("That did not work, try again.", kRed); break;
        }
    }
}

// Makes a bag item the source if the generator accepts it, and asks for its results unless they
// are already cached. Until an answer has come, clicking the same item again repeats the query.
void CUIChaoticGenerator::ClickBagEntry(int i)
{
    const ItemSlot* entry = BagEntry(i);
    if (!entry || !entry->basic)
        return;
    const std::uint32_t itemId = entry->ItemID();
    if (!m_Accepted.count(itemId)) {
        SetStatus(kNotTaken, kRed);
        return;
    }
    if (itemId != m_dwSource) {
        m_dwSource = itemId;
        // The old offset could lie beyond the end of a shorter list and leave the page blank.
        m_iScroll = 0;
        SetStatus("", kGrey);
    }
    if (!m_Results.count(itemId)) {
        // The id goes out low byte first, as in PutU32: 0x01020304 is sent as 04 03 02 01.
        const std::uint8_t query[6] = {kOpcode,
                                       kSubResults,
                                       std::uint8_t(itemId),
                                       std::uint8_t(itemId >> 8),
                                       std::uint8_t(itemId >> 16),
                                       std::uint8_t(itemId >> 24)};
        ThePlayerHost().Send(query, 6);
    }
}

// The ids are those DrawWindow registers: single controls below 100, bag cells from 100, and
// result rows from 200, so a new control needs an id outside these ranges.
void CUIChaoticGenerator::Click(int id)
{
    const std::vector<ChaoticResult>* results = SourceResults();
    if (id == 1) {
        m_bOpen = false;
    } else if (id == 2 || id == 3) {
        m_eDestination = id == 2 ? ChaoticToInventory : ChaoticToWarehouse;
        SaveSettings();
    } else if (id == 4) {
        RequestBreak(1);
    } else if (id == 5) {
        // The whole stock is passed on; RequestBreak lowers it to its limit.
        RequestBreak(CountItemInBag(m_dwSource));
    } else if (id == 6 || id == 7) {
        if (!results)
            return;
        // "Keep all" leaves an empty set in the map on purpose: SaveSettings deletes the stored
        // key only for a source it still finds there.
        std::set<std::uint32_t>& marks = m_SoldMarks[m_dwSource];
        marks.clear();
        if (id == 7)
            for (const ChaoticResult& r : *results)
                marks.insert(r.itemId);
        SaveSettings();
    } else if (id == 8) {
        m_iScroll = std::max(0, m_iScroll - kRowsPerPage);
    } else if (id == 9) {
        // Moves on only if at least one result lies beyond the current page.
        if (results && m_iScroll + kRowsPerPage < int(results->size()))
            m_iScroll += kRowsPerPage;
    } else if (id >= 100 && id < 100 + kBagSlots) {
        ClickBagEntry(id - 100);
    } else if (id >= 200 && id < 1200) {
        if (!results || std::size_t(id - 200) >= results->size())
            return;
        // The row id counts from the start of the whole list, not of the page, so the scroll
        // offset is not added here.
        const std::uint32_t itemId = (*results)[std::size_t(id - 200)].itemId;
        std::set<std::uint32_t>& marks = m_SoldMarks[m_dwSource];
        // Toggles the mark: erase returns 0 when the id was not in the set, and only then is it
        // inserted.
        if (!marks.erase(itemId))
            marks.insert(itemId);
        SaveSettings();
    }
}

// Returns which part of the mouse event the window used. It relies on the rectangles of the last
// drawn frame, so a window that was just opened reacts once it has been drawn.
std::uint32_t CUIChaoticGenerator::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint&)
{
    if (!IsVisible() || !m_bOpen)
        return 0;
    SetMousePos(current);
    const std::uint32_t done = UI_MOUSEPROC_DONESOMETHING | UI_MOUSEPROC_INREGION;
    // Comes before the region test, because the pointer may leave the window during a drag.
    if (m_Drag.Follow(flags, current, m_iX, m_iY, kWidth, kHeight, ScreenWidth(), ScreenHeight()))
        return done;
    if (!m_rcWindow.Contains(current))
        return 0;
    if (flags & MOUSE_LBCLICK) {
        const int id = HitTest(current);
        if (id >= 0) {
            Click(id);
            return done;
        }
        // A click that hits no control is offered to the drag helper.
        m_Drag.Press(current, m_iX, m_iY);
    }
    // Events with one of these flags are consumed over the window; plain movement is only reported
    // as being inside.
    return (flags & kButtonFlags) ? done : UI_MOUSEPROC_INREGION;
}


// Draws a frame, the icon and, from 2 items up, the count. Id 0 gives an empty cell. The key
// belongs to the count text, so each cell visible at the same time needs its own.
void CUIChaoticGenerator::DrawItemCell(const std::string& key, std::uint32_t itemId, int count, int x, int y,
                                       int size, bool highlighted, bool dimmed)
{
    FillRectSolid(x, y, size, size, highlighted ? kGold : 0xFF000000);
    FillRectGradient(x + 1, y + 1, size - 2, size - 2, 0xFF1C1813, 0xFF0A0806);
    if (itemId == 0)
        return;
    DrawSprite(m_Icons.Get(itemId), x, y, size, size, 0.0f, 0.0f, 0.703125f, 0.703125f,
               dimmed ? 0xFF505050 : 0xFFFFFFFF);
    if (count > 1) {
        FormatInto(m_szCount, "{}", count);
        // The measured size aligns the number to the lower right: in a 34 pixel cell a text 10
        // wide starts at x + 22.
        const auto [w, h] = MeasureText(key, m_szCount, true, 8);
        DrawText(key, m_szCount, x + size - 2 - w, y + size - 1 - h, dimmed ? kGrey : kLight, true, 8);
    }
}

void CUIChaoticGenerator::Render()
{
    if (!IsVisible() || !EngineDevice)
        return;
    if (!m_bOpen) {
        // Empties the window rectangle, so no stale area remains while the window is closed.
        m_rcWindow = {};
        return;
    }
    // A lost answer would otherwise block breaking for good. The check sits in the drawing code,
    // so the wait expires only while the open window is being drawn.
    if (m_bBusy && GetTickMilliseconds() - m_dwBusySince > kBusyTimeoutMs)
        m_bBusy = false;
    // DrawWindow registers its areas anew on every frame; without clearing, those of earlier
    // frames and positions would remain.
    ClearHitRects();
    DrawWindow();
}

// Draws the window from the current state and registers the clickable areas along the way. Cells
// and rows under the pointer write the tip text as they are drawn, so the tip line has to be drawn
// after them.
void CUIChaoticGenerator::DrawWindow()
{
    const int x = m_iX, y = m_iY;
    m_rcWindow = {x, y, x + kWidth, y + kHeight};
    m_szTip.clear();
    DrawWindowFrame(x, y, kWidth, kHeight, "CHAOTIC GENERATOR", "Break gems and fragments into a random item", 1);

    // The bag.
    DrawText("cg_inv", kInventoryTitle, x + 14, y + 40, kGold, true, 8);
    for (int i = 0; i < kBagSlots; ++i) {
        // Cells are 34 pixels wide at a spacing of 38. Cell 9 is column 2, row 1, and so lies at x
        // + 90, y + 100.
        const int cx = x + 14 + 38 * (i % 7), cy = y + 62 + 38 * (i / 7);
        const ItemSlot* entry = BagEntry(i);
        const std::uint32_t itemId = entry && entry->basic ? entry->ItemID() : 0;
        const bool accepted = itemId != 0 && m_Accepted.count(itemId) != 0;
        const bool hovered = itemId != 0 && IsMouseInRect(cx, cy, 34, 34);
        const int count = entry ? entry->count : 0;
        DrawItemCell(CellKey('i', i), itemId, count, cx, cy, 34, hovered && accepted, itemId != 0 && !accepted);
        // The outline starts 2 pixels outside the cell and is 38 wide, so it surrounds the 34
        // pixel cell without covering it.
        if (itemId != 0 && itemId == m_dwSource)
            DrawRectOutline(x + 12 + 38 * (i % 7), y + 60 + 38 * (i / 7), 38, 38, kGreen);
        if (itemId == 0)
            continue;
        // Items that are not accepted are clickable too, so that ClickBagEntry can say why nothing
        // happens.
        AddHitRect(100 + i, cx, cy, 34, 34);
        if (hovered) {
            if (count >= 2)
                FormatInto(m_szTip, "{}  x{}", GetGeneratorItemName(itemId), count);
            else
                m_szTip = GetGeneratorItemName(itemId);
        }
    }

    // Where kept items go.
    DrawText("cg_goto", kGoTo, x + 14, y + 224, kGold, true, 8);
    const bool toWarehouse = m_eDestination == ChaoticToWarehouse;
    DrawButton(2, x + 14, y + 242, 130, 24, toWarehouse ? "Inventory" : "> Inventory <", toWarehouse ? kDark : kBronze,
               false);
    DrawButton(3, x + 150, y + 242, 130, 24, toWarehouse ? "> Warehouse <" : "Warehouse", toWarehouse ? kBronze : kDark,
               false);

    // The last items received.
    DrawText("cg_last", kLastItems, x + 14, y + 276, kGold, true, 8);
    for (int k = 0; k < int(m_Log.size()) && k < kLogSize; ++k) {
        const ChaoticLogEntry& e = m_Log[std::size_t(k)];
        const int cx = x + 14 + 29 * k, cy = y + 294;
        const bool hovered = IsMouseInRect(cx, cy, 26, 26);
        DrawItemCell(CellKey('l', k), e.itemId, 1, cx, cy, 26, hovered, e.Sold());
        // The cell's key is free for the "$", since a count of 1 draws no text.
        if (e.Sold())
            DrawText(CellKey('l', k), "$", x + 16 + 29 * k, y + 295, kGold, true, 8);
        if (hovered)
            FormatInto(m_szTip, "{} - {}", GetGeneratorItemName(e.itemId), WhereName(e));
    }

    FillRectSolid(x + 291, y + 40, 1, 342, kBronze);
    const int X = x + 302;
    // Can be 0 with a source still picked, after the last one was broken. The results stay visible
    // and the break buttons turn dark.
    const int owned = m_dwSource != 0 ? CountItemInBag(m_dwSource) : 0;
    if (m_dwSource == 0) {
        DrawText("cg_pick1", kPickLine1, X, y + 80, kGrey, false, 9);
        DrawText("cg_pick2", kPickLine2, X, y + 98, kGrey, false, 9);
    } else {
        DrawTextFitted("cg_source", FormatInto(m_szText, "{}   (you have {})", GetGeneratorItemName(m_dwSource), owned),
                       X, y + 40, 360, kGold, true, 9);
        const std::vector<ChaoticResult>* results = SourceResults();
        if (!results) {
            DrawText("cg_loading", "Loading ...", X, y + 68, kGrey, false, 9);
        } else {
            DrawText("cg_h_keep", "KEEP", X, y + 58, kGrey, true, 7);
            DrawText("cg_h_chance", "CHANCE", x + 544, y + 58, kGrey, true, 7);
            DrawText("cg_h_sold", "SOLD FOR", x + 598, y + 58, kGrey, true, 7);
            static const std::set<std::uint32_t> none;
            const auto marksIt = m_SoldMarks.find(m_dwSource);
            const std::set<std::uint32_t>& marks = marksIt == m_SoldMarks.end() ? none : marksIt->second;
            const int number = int(results->size());
            // The last page may hold fewer rows than fit.
            const int rows = std::min(number - m_iScroll, kRowsPerPage);
            for (int r = 0; r < rows; ++r) {
                const int k = m_iScroll + r;
                const ChaoticResult& res = (*results)[std::size_t(k)];
                const bool sold = marks.count(res.itemId) != 0;
                const int Y = y + 70 + 26 * r;
                const bool hovered = IsMouseInRect(X, Y, 360, 24);
                if (hovered)
                    FillRectSolid(X, Y, 360, 24, 0x30D9B25A);
                else if (r % 2 == 1)
                    FillRectSolid(X, Y, 360, 24, 0x14FFFFFF);
                FillRectSolid(x + 306, y + 75 + 26 * r, 14, 14, 0xFF000000);
                DrawRectOutline(x + 306, y + 75 + 26 * r, 14, 14, sold ? kRed : kGreen);
                // A filled box means the item is kept; a marked one shows an empty red box.
                if (!sold)
                    FillRectSolid(x + 309, y + 78 + 26 * r, 8, 8, kGreen);
                DrawItemCell(CellKey('r', r), res.itemId, 1, x + 326, y + 71 + 26 * r, 22, false, sold);
                const std::string name = GetGeneratorItemName(res.itemId);
                const std::uint32_t nameColour = sold ? kGrey : kLight;
                const std::string& rowKey = CellKey('r', r);
                DrawTextFitted(rowKey + "n", name, x + 354, y + 75 + 26 * r, 184, nameColour, false, 9);
                // The chance comes in hundredths of a percent: 1234 is shown as 12.34%.
                DrawText(rowKey + "c", FormatInto(m_szText, "{:.2f}%", res.chance / 100.0), x + 544,
                         y + 75 + 26 * r, nameColour, false, 9);
                DrawText(rowKey + "p", FormatCoins(res.sellPrice), x + 598, y + 75 + 26 * r, sold ? kGold : kGrey,
                         false, 9);
                // Uses the index in the whole list, which Click needs to find the result on later
                // pages.
                AddHitRect(200 + k, X, Y, 360, 24);
                if (hovered && sold)
                    FormatInto(m_szTip, "{}: sold automatically for {} coins - click to keep it", name,
                               FormatCoins(res.sellPrice));
                else if (hovered)
                    FormatInto(m_szTip, "{}: kept - click to sell it automatically ({} coins)", name,
                               FormatCoins(res.sellPrice));
            }
            DrawButton(6, X, y + 360, 90, 22, "Keep all", kDark, false);
            DrawButton(7, x + 398, y + 360, 90, 22, "Sell all", kDark, false);
            if (number > kRowsPerPage) {
                // The page count is rounded up: 22 results give 2, 23 give 3.
                DrawText("cg_page", FormatInto(m_szText, "{}/{}", m_iScroll / kRowsPerPage + 1, (number + 10) / 11),
                         x + 562, y + 364, kGrey, false, 9);
                DrawButton(8, x + 598, y + 360, 30, 22, "<", kDark, false);
                DrawButton(9, x + 632, y + 360, 30, 22, ">", kDark, false);
            }
        }
    }

    FillRectSolid(x + 14, y + 384, 648, 1, kBronze);
    DrawTextFitted("cg_tip", m_szTip, x + 14, y + 390, 398, kLight, true, 9);
    DrawTextFitted("cg_status", m_szStatus, x + 14, y + 410, 398, m_crStatus, false, 9);
    // Affects only the colour. The buttons stay clickable, and RequestBreak makes the same checks
    // itself.
    const bool ready = m_dwSource != 0 && !m_bBusy && owned >= 1;
    DrawButton(4, x + 426, y + 394, 110, 30, "Break 1", ready ? kBronze : kDark, false);
    // Shows the number one request can really break, not the whole stock.
    DrawButton(5, x + 542, y + 394, 120, 30, FormatInto(m_szText, "Break all ({})", std::min(owned, kMaxBreak)),
               ready ? kBronze : kDark, false);
}
