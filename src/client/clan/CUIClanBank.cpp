/*
 * Draws the clan bank and handles its clicks. Render rebuilds the hit rectangles each frame,
 * HandleMouse looks a press up among them, and Click turns the id it finds into an action. A put
 * or take only sends a request: m_Slots stays as it is until MsgRecv_ClanBank reads the server's
 * reply, which also sets the status line and the right to take. The ids passed while drawing and
 * the ranges tested in Click therefore have to agree: 1 to 3 for buttons, from 100 for bag cells,
 * from 200 for bank cells.
 */
#include "client/clan/CUIClanBank.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/Clock.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "client/base/CGameBase.h"
#include "client/character/CUIClanPage.h"
#include "client/character/CUIVarious.h"
#include "client/entries/ItemSlot.h"
#include "client/items/CUIInventory.h"
#include "client/net/Packet.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CodeDrawnRects.h"
#include "client/ui/FormatInto.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kGold = 0xFFD9B25A, kLight = 0xFFEDE4D2, kGrey = 0xFF9C9584, kRed = 0xFFE8553F,
                        kGreen = 0xFF4CE070, kBronze = 0xFF7A5E26, kDark = 0xFF3B3326;
constexpr std::uint8_t kClan = 0x3C, kBank = 0x48;
constexpr std::uint32_t kButtonFlags = 0x1C7;
constexpr int kBagSlots = 28;
// One entry of a reply: slot (1), item id (4), durability (2) and count (2). It must match the
// reads in MsgRecv_ClanBank.
constexpr int kEntryBytes = 9;
constexpr const char* kNoRight = "Only the clan leader and the assistants can take items out.";

// Texts drawn every frame, made once.
const std::string kInventoryTitle = "YOUR INVENTORY - click to put in";
const std::string kSubtitleTake = "Leader / assistant: click an item to take it";
const std::string kSubtitlePut = "Members put items in - the leader and assistants take them out";

// Zero without a render device, so callers need no check of their own.
int ScreenWidth() { return EngineDevice ? int(EngineDevice->GetViewport().width) : 0; }
int ScreenHeight() { return EngineDevice ? int(EngineDevice->GetViewport().height) : 0; }

// The inventory's bag entry i, or null.
const ItemSlot* BagEntry(int i)
{
    const CUIInventory* inventory = TheMainProcHost().Windows().inventory;
    // Null stands for a missing inventory window, an index outside the bag and an empty cell
    // alike; callers test the entry only.
    return inventory && i >= 0 && i < kBagSlots ? inventory->bag[std::size_t(i)] : nullptr;
}

// Cell keys made once, so a frame builds none.
const std::string& CellKey(char kind, int i)
{
    static const std::vector<std::string> bag = [] {
        std::vector<std::string> k;
        for (int n = 0; n < kBagSlots; ++n)
            k.push_back("cb_i" + std::to_string(n));
        return k;
    }();
    static const std::vector<std::string> bank = [] {
        std::vector<std::string> k;
        for (int n = 0; n < CUIClanBank::kSlots; ++n)
            k.push_back("cb_b" + std::to_string(n));
        return k;
    }();
    return kind == 'i' ? bag[std::size_t(i)] : bank[std::size_t(i)];
}

} // namespace

CUIClanBank::CUIClanBank() = default;

CUIClanBank::~CUIClanBank() = default;

void CUIClanBank::Init(CR4UIBase* parent)
{
    CR4UIBase::Init(parent);
    // A screen 1024 wide gives (1024 - 770) / 2 = 127. One narrower than the window, or a missing
    // device, would give a negative value, so the left edge stops at 0.
    m_iX = std::max(0, (ScreenWidth() - kWidth) / 2);
    m_iY = 90;
}

void CUIClanBank::InitWindow(CR4UIBase* parent)
{
    Init(parent ? parent : UIManager);
    // The control's own region stays one pixel in size; HandleMouse and Render work from m_iX,
    // m_iY and the rectangles stored while drawing. It must stay visible even when the bank is
    // closed, since both return at once otherwise and the launcher button would go too.
    SetRect({0, 0, 1, 1});
    SetStyle(UISTYLE_INDEPENDENT);
    SetVisible(true);
}

void CUIClanBank::SetStatus(const char* text, std::uint32_t color)
{
    m_szStatus = text;
    m_crStatus = color;
}

std::string CUIClanBank::GetItemName(std::uint32_t itemId)
{
    const __TABLE_ITEM_BASIC* basic = nullptr;
    const __TABLE_ITEM_EXT* ext = nullptr;
    FindItemRows(itemId, basic, ext);
    if (!basic)
        return fmt::format("Item {}", itemId);
    // The test for an empty name lets a grade 4 row without one fall back to the basic row's name
    // instead of showing a blank.
    if (ext && TableCol::ExtGrade(*ext) == 4 && !TableCol::ExtName(*ext).empty())
        return TableCol::ExtName(*ext);
    return TableCol::ItemName(*basic);
}

const std::string& CUIClanBank::GetIconFileName(std::uint32_t itemId) { return m_Icons.Get(itemId); }

// The header is action, result, right to take and entry count. The right is updated by every
// reply, refusals included.
void CUIClanBank::MsgRecv_ClanBank(Packet& packet)
{
    const int action = packet.ReadUInt8();
    const int result = packet.ReadUInt8();
    m_bMayTake = packet.ReadUInt8() != 0;
    const int n = packet.ReadInt16();
    // Result 2 leaves the slots as they were. Any other result replaces them all, so a slot the
    // reply does not list becomes empty, and a zero or negative count empties the whole bank.
    if (result != 2) {
        m_Slots = {};
        // Whole entries only: the zeros read past the end would empty slot 0.
        for (int i = 0; i < n && packet.Remaining() >= std::size_t(kEntryBytes); ++i) {
            const int slot = packet.ReadUInt8();
            ClanBankSlot entry;
            entry.itemId = packet.ReadUInt32();
            entry.durability = packet.ReadInt16();
            entry.count = packet.ReadInt16();
            // An entry with a slot number of 96 or more is dropped only after its nine bytes have
            // been read, so the next entry still starts at the right place.
            if (slot < kSlots)
                m_Slots[std::size_t(slot)] = entry;
        }
        m_bLoaded = true;
    }
    switch (result) {
    case 1:
        // The action values are the ones Click sends: 2 for a put, 3 for a take.
        SetStatus(action == 2 ? "Put into the clan bank." : action == 3 ? "Taken from the clan bank." : "", kGreen);
        break;
    case 2: SetStatus("You are not in a clan.", kRed); break;
    case 3: SetStatus(kNoRight, kRed); break;
    case 4: SetStatus("The clan bank is full.", kRed); break;
    case 5: SetStatus("Your inventory is full.", kRed); break;
    case 6: SetStatus("This item can not be put into the clan bank.", kRed); break;
    default: SetStatus("That did not work, try again.", kRed); break;
    }
}

bool CUIClanBank::SendRequest(const std::uint8_t* bytes, int length)
{
    // Stamped before the send and for every request, so a failed send, an opening or a refresh
    // also holds back the puts and takes that follow it.
    m_dwLastRequest = GetTickMilliseconds();
    return ThePlayerHost().Send(bytes, length);
}

// Render relies on this check before it uses the character window's region without testing the
// pointer again.
bool CUIClanBank::LauncherShown() const
{
    const CUIVarious* various = TheMainProcHost().Windows().various;
    return various && various->IsVisible() && various->ClanPage() && various->ClanPage()->IsVisible();
}

// Closing sends nothing and keeps the slots, so a reopened window shows the earlier contents until
// the new reply arrives.
void CUIClanBank::ToggleOpen()
{
    m_bOpen = !m_bOpen;
    if (!m_bOpen)
        return;
    SetStatus("Loading the clan bank...", kGrey);
    static constexpr std::uint8_t open[3] = {kClan, kBank, 0x01};
    SendRequest(open, 3);
}

void CUIClanBank::Click(int id)
{
    static constexpr std::uint8_t open[3] = {kClan, kBank, 0x01};
    if (id == 1) {
        ToggleOpen();
        return;
    }
    if (id == 2) {
        m_bOpen = false;
        return;
    }
    if (id == 3) {
        SendRequest(open, 3);
        return;
    }
    // Buttons 1 to 3 have returned by now, so the gap holds back item clicks only. Across a wrap,
    // a request at 0xFFFFFF00 and a click at 0x00000064 give a difference of 0x164, or 356 ms, and
    // the click is dropped.
    if (GetTickMilliseconds() - m_dwLastRequest < kRequestGapMs)
        return;
    // The item id goes out low byte first: 0x01020304 becomes 04 03 02 01. Slot indexes end at 27
    // for the bag and 95 for the bank, so one byte holds them.
    const auto request = [&](std::uint8_t action, int slot, std::uint32_t itemId) {
        const std::uint8_t bytes[8] = {kClan,
                                       kBank,
                                       action,
                                       std::uint8_t(slot),
                                       std::uint8_t(itemId),
                                       std::uint8_t(itemId >> 8),
                                       std::uint8_t(itemId >> 16),
                                       std::uint8_t(itemId >> 24)};
        SendRequest(bytes, 8);
    };
    if (id >= 100 && id < 100 + kBagSlots) {
        const ItemSlot* entry = BagEntry(id - 100);
        // An entry lacking either table row is not offered to the bank.
        if (!entry || !entry->basic || !entry->ext)
            return;
        request(0x02, id - 100, entry->ItemID());
        SetStatus("Putting it into the clan bank...", kGrey);
    } else if (id >= 200 && id < 200 + kSlots) {
        const ClanBankSlot& slot = m_Slots[std::size_t(id - 200)];
        if (slot.itemId == 0)
            return;
        // Uses the right given by the last reply, so a member without it gets the answer without a
        // request.
        if (!m_bMayTake) {
            SetStatus(kNoRight, kRed);
            return;
        }
        request(0x03, id - 200, slot.itemId);
        SetStatus("Taking it from the clan bank...", kGrey);
    }
}

std::uint32_t CUIClanBank::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint&)
{
    if (!IsVisible())
        return 0;
    SetMousePos(current);
    const std::uint32_t done = UI_MOUSEPROC_DONESOMETHING | UI_MOUSEPROC_INREGION;
    // Comes before the region tests, so a drag that Follow handles goes on even when the pointer
    // is outside the window.
    if (m_Drag.Follow(flags, current, m_iX, m_iY, kWidth, kHeight, ScreenWidth(), ScreenHeight()))
        return done;
    // Both rectangles keep their last drawn values, so each is used only while its button or
    // window is showing.
    const bool onLauncher = LauncherShown() && LauncherTakes(m_rcLauncher, current);
    const bool inWindow = m_bOpen && m_rcWindow.Contains(current);
    if (!onLauncher && !inWindow)
        return 0;
    if (flags & MOUSE_LBCLICK) {
        const int id = HitTest(current);
        if (id != -1) {
            Click(id);
            return done;
        }
        // Reached only when no hit rectangle took the press, so pressing a button or an item never
        // starts a drag.
        if (inWindow)
            m_Drag.Press(current, m_iX, m_iY);
    }
    return (flags & kButtonFlags) ? done : UI_MOUSEPROC_INREGION;
}

void CUIClanBank::DrawSlot(const std::string& key, std::uint32_t itemId, const std::string& icon, int count, int x,
                           int y, bool hovered)
{
    FillRectSolid(x, y, 34, 34, hovered ? kGold : 0xFF000000);
    FillRectGradient(x + 1, y + 1, 32, 32, 0xFF1C1813, 0xFF0A0806);
    if (itemId == 0)
        return;
    DrawSprite(icon, x, y, 34, 34, 0.0f, 0.0f, 0.703125f, 0.703125f, 0xFFFFFFFF);
    if (count > 1) {
        FormatInto(m_szCount, "{}", count);
        // The count is measured first so that it can end 2 pixels from the cell's right edge and 1
        // from its bottom, whatever its number of digits.
        const auto [w, h] = MeasureText(key, m_szCount, true, 8);
        DrawText(key, m_szCount, x + 34 - 2 - w, y + 34 - 1 - h, kLight, true, 8);
    }
}

void CUIClanBank::Render()
{
    if (!IsVisible() || !EngineDevice)
        return;
    // The rectangles of the previous frame must go first, or items and buttons no longer drawn
    // could still be clicked.
    ClearHitRects();
    m_rcLauncher = {};
    if (LauncherShown()) {
        const UIRect& c = TheMainProcHost().Windows().various->Region();
        const int bx = (c.left + c.right - 120) / 2, by = c.bottom + 4;
        DrawButton(1, bx, by, 120, 24, m_bOpen ? "Close Clan Bank" : "Clan Bank", m_bOpen ? kBronze : kDark, false);
        m_rcLauncher = {bx, by, bx + 120, by + 24};
    }
    if (!m_bOpen)
        return;
    const int x = m_iX, y = m_iY;
    m_rcWindow = {x, y, x + kWidth, y + kHeight};
    DrawWindowFrame(x, y, kWidth, kHeight, "CLAN BANK",
                    m_bMayTake ? kSubtitleTake
                               : kSubtitlePut,
                    2);
    bool tipSet = false;
    // Returns whether the pointer is on this filled cell, and if so writes the tip line; tipSet
    // tells the end of Render that the text belongs to this frame.
    const auto hoverTip = [&](std::uint32_t itemId, int count, int cx, int cy) {
        if (itemId == 0 || !IsMouseInRect(cx, cy, 34, 34))
            return false;
        const std::string name = GetItemName(itemId);
        if (count >= 2)
            FormatInto(m_szTip, "{}  x{}", name, count);
        else
            m_szTip = name;
        tipSet = true;
        return true;
    };

    DrawText("cb_inv", kInventoryTitle, x + 14, y + 40, kGold, true, 8);
    for (int i = 0; i < kBagSlots; ++i) {
        // Seven columns by four rows, 38 pixels apart: entry 9 is column 2, row 1, at x + 90, y +
        // 100.
        const int cx = x + 14 + 38 * (i % 7), cy = y + 62 + 38 * (i / 7);
        const ItemSlot* entry = BagEntry(i);
        const std::uint32_t itemId = entry ? entry->ItemID() : 0;
        const bool hovered = entry && hoverTip(itemId, entry->count, cx, cy);
        static const std::string none;
        DrawSlot(CellKey('i', i), itemId, entry ? entry->iconFile : none, entry ? entry->count : 0, cx, cy, hovered);
        if (itemId != 0)
            AddHitRect(100 + i, cx, cy, 34, 34);
    }
    int used = 0;
    for (const ClanBankSlot& s : m_Slots)
        used += s.itemId != 0 ? 1 : 0;
    DrawText("cb_bank", FormatInto(m_szCounter, "CLAN BANK  {}/{}", used, kSlots), x + 300, y + 40, kGold, true, 8);
    FillRectSolid(x + 294, y + 58, 1, 306, kBronze);
    for (int j = 0; j < kSlots; ++j) {
        const ClanBankSlot& s = m_Slots[std::size_t(j)];
        // Twelve columns by eight rows: slot 30 is column 6, row 2, at x + 528, y + 138.
        const int cx = x + 300 + 38 * (j % 12), cy = y + 62 + 38 * (j / 12);
        const bool hovered = hoverTip(s.itemId, s.count, cx, cy);
        if (s.itemId == 0) {
            DrawSlot(CellKey('b', j), 0, {}, 0, cx, cy, false);
            continue;
        }
        DrawSlot(CellKey('b', j), s.itemId, GetIconFileName(s.itemId), s.count, cx, cy, hovered);
        AddHitRect(200 + j, cx, cy, 34, 34);
    }
    // With no item under the pointer the previous tip must not linger; dots stand in until the
    // first contents have arrived.
    if (!tipSet) {
        if (m_bLoaded)
            m_szTip.clear();
        else
            m_szTip = "...";
    }
    FillRectSolid(x + 14, y + 366, 742, 1, kBronze);
    DrawTextFitted("cb_tip", m_szTip, x + 14, y + 372, 642, kLight, true, 9);
    DrawTextFitted("cb_status", m_szStatus, x + 14, y + 390, 642, m_crStatus, false, 9);
    DrawButton(3, x + 670, y + 374, 86, 26, "Refresh", kDark, false);
}
