/*
 * Server replies fill a product list and a balance, and Render paints the shop from them anew in
 * each visible frame. Painting also registers the clickable rectangles that HandleMouse tests
 * later, so a click refers to what the last frame showed. Ids link the two sides: 10 to 14 are
 * tabs, 30 and 31 scroll arrows, 32 and 33 the confirmation's buttons, 1000 plus index a Buy
 * button, 3000 plus index a card. A purchase runs from a Buy click to ConfirmIndex, then to a
 * packet with Busy set, until a reply clears Busy. While ConfirmIndex is not -1, the tabs, cards
 * and scrolling do not respond.
 */
#include "client/items/CUIPowerUpStore.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "client/base/CGameBase.h"
#include "client/entries/ItemSlot.h"
#include "client/net/Packet.h"
#include "client/players/PlayerHost.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CodeDrawnRects.h"
#include "client/ui/FormatInto.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kGold = 0xFFD9B25A, kLight = 0xFFEDE4D2, kGrey = 0xFF9C9584, kAmount = 0xFFFFD34A,
                        kRed = 0xFFE8553F, kGreen = 0xFF4CE070, kBronze = 0xFF7A5E26, kDark = 0xFF3B3326,
                        kGreenButton = 0xFF2E7D3A, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
constexpr std::uint8_t kOpcode = 0x6A;
constexpr int kEscape = 1;
// Right and bottom texture coordinate of the icons: 45/64 of the width and height is drawn, the
// rest of the texture is cut off.
constexpr float kIconUV = 0.703125f;

// Texts drawn every frame, made once.
const std::string kInfo1 = "Items go straight";
const std::string kInfo2 = "into your inventory.";
const std::string kInfo3 = "Check bag space first!";
const std::string kHint = "GM: +wr <amount> [character]";

struct CategoryText {
    std::string tab;
    std::string info;
};
// Indexed by m_iCategory, so the order has to match the category numbers the server sends; entry 0
// is the unfiltered tab.
const CategoryText kCategoryTexts[CUIPowerUpStore::kCategories] = {
    {"All Items", "Everything in the store"},
    {"Premium", "Premium services"},
    {"Power-Up Scrolls", "Stat, defense, HP and attack scrolls"},
    {"Potions & Food", "Speed and recovery"},
    {"Special", "Rare and useful items"},
};

// Folds just A to Z, so the result does not depend on the locale. The length test comes first and
// keeps the loop inside both strings.
bool SameIdIgnoringCase(const std::string& a, const char* b)
{
    const std::size_t n = std::char_traits<char>::length(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// A child is tested before its own descendants, and its whole subtree before its next sibling, so
// the first match in that order wins. The parent itself is not tested; null means no match.
CR4UIBase* FindDepthFirst(const CR4UIBase& parent, const char* id)
{
    for (CR4UIBase* child : parent.Children()) {
        if (SameIdIgnoringCase(child->ID(), id))
            return child;
        if (CR4UIBase* found = FindDepthFirst(*child, id))
            return found;
    }
    return nullptr;
}

void Send(std::initializer_list<std::uint8_t> bytes)
{
    ThePlayerHost().Send(bytes.begin(), int(bytes.size()));
}

} // namespace

std::string FormatPremiumAmount(std::uint32_t amount)
{
    const std::string digits = std::to_string(amount);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one with 6
        // left and one with 3 left, giving "1,234,567 WR". The test i > 0 keeps 123456 from
        // starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out + " WR";
}

CUIPowerUpStore::CUIPowerUpStore() = default;

CUIPowerUpStore::~CUIPowerUpStore() = default;

void CUIPowerUpStore::Release()
{
    CR4UIBase::Release();
    // It points into the child tree that the base has just released; with null, ContentRect falls
    // back to the window's own region.
    m_pWebArea = nullptr;
}

bool CUIPowerUpStore::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    // The search needs the children, which exist only once the base has loaded the layout.
    FindWebArea();
    return true;
}

void CUIPowerUpStore::FindWebArea() { m_pWebArea = FindDepthFirst(*this, "area_web"); }

void CUIPowerUpStore::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUIPowerUpStore::SetStatus(std::string text, std::uint32_t color)
{
    Status = std::move(text);
    StatusColor = color;
}

void CUIPowerUpStore::Open()
{
    ConfirmIndex = -1;
    // Products of an earlier opening stay in the list and are drawn meanwhile; Busy keeps their
    // Buy buttons from acting until ReadList clears it.
    Busy = true;
    SetStatus("Connecting to the Power Up Store...", kGrey);
    SetVisible(true);
    Send({kOpcode, 0x01});
}

void CUIPowerUpStore::Close()
{
    if (!IsVisible())
        return;
    SetVisible(false);
    Send({kOpcode, 0x02});
}

bool CUIPowerUpStore::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code == UIMSG_PRESSED && sender && SameIdIgnoringCase(sender->ID(), "btn_close"))
        Close();
    // The parent hears of the message whether or not it closed the store.
    if (Parent())
        Parent()->ReceiveMessage(sender, code);
    return true;
}

bool CUIPowerUpStore::HandleKeyDown(int key)
{
    if (key != kEscape)
        return false;
    // Escape goes back one step at a time: the first press drops an open confirmation, the next
    // closes the store.
    if (ConfirmIndex != -1)
        ConfirmIndex = -1;
    else
        Close();
    return true;
}

bool CUIPowerUpStore::HandleMouseWheel(int delta)
{
    // The wheel is swallowed here, so the grid behind the confirmation stays still.
    if (ConfirmIndex != -1)
        return true;
    // One call moves one row however large delta is, upwards when it is positive. The upper limit
    // is the one the last DrawStore worked out.
    m_iScrollRow = std::clamp(m_iScrollRow + (delta > 0 ? -1 : 1), 0, m_iMaxScrollRow);
    return true;
}

// --- packets ---

void CUIPowerUpStore::MsgRecv_PowerUpStore(Packet& packet)
{
    // The first byte picks the reply: 1 the product list, 3 the result of a purchase, 5 the
    // balance alone. Other values are ignored.
    switch (packet.ReadUInt8()) {
    case 1: ReadList(packet); break;
    case 3: {
        // The fields are read in packet order: result byte, balance, item id. The balance is taken
        // over whatever the result was.
        const int result = packet.ReadUInt8();
        Busy = false;
        m_dwBalance = packet.ReadUInt32();
        const std::uint32_t itemId = packet.ReadUInt32();
        // The reply names an item rather than a product, so the name is looked up in the list;
        // this text stands in when no product has that item.
        std::string name = "the item";
        for (const PowerUpProduct& p : m_Products)
            if (p.itemId == itemId)
                name = p.name; // the last product with the item names it
        switch (result) {
        case 1: SetStatus(fmt::format("{} was put into your inventory.", name), kGreen); break;
        case 2: SetStatus("Not enough Wyrmcoin.", kRed); break;
        case 3: SetStatus("Your inventory is full.", kRed); break;
        case 4: SetStatus("You are carrying too much weight.", kRed); break;
        case 7: SetStatus("You can't shop right now (trading or dead).", kRed); break;
        default: SetStatus("The purchase failed. Please try again.", kRed); break;
        }
        // Has to follow the switch, which has just set the text and colour that are repeated here.
        ThePlayerHost().AddMessage("[PUS] " + Status, StatusColor);
        break;
    }
    // Busy is left alone, so a purchase still waiting for its reply stays pending.
    case 5:
        m_dwBalance = packet.ReadUInt32();
        ThePlayerHost().AddMessage("[PUS] Wyrmcoin: " + FormatPremiumAmount(m_dwBalance), kAmount);
        break;
    default: break;
    }
}

// Replaces the whole list. The loop ends at the announced count or when the packet runs out,
// whichever comes first, and a count of zero or less leaves the list empty.
void CUIPowerUpStore::ReadList(Packet& packet)
{
    m_bLoaded = true;
    Busy = false;
    m_dwBalance = packet.ReadUInt32();
    m_Products.clear();
    const int n = packet.ReadInt16();
    for (int i = 0; i < n && packet.Remaining() > 0; ++i) {
        PowerUpProduct p;
        // An entry takes 14 bytes (2+1+1+4+2+4). All of them are read before the table lookup may
        // skip the product, or the next entry would start in the middle of this one.
        p.productId = packet.ReadInt16();
        p.category = packet.ReadUInt8();
        p.badge = packet.ReadUInt8();
        p.itemId = packet.ReadUInt32();
        p.count = packet.ReadInt16();
        p.price = packet.ReadUInt32();
        const __TABLE_ITEM_BASIC* basic = nullptr;
        const __TABLE_ITEM_EXT* ext = nullptr;
        FindItemRows(p.itemId, basic, ext);
        if (!basic)
            continue; // not in the item table: left out
        p.name = TableCol::ItemName(*basic);
        p.description = TableCol::ItemDescription(*basic);
        // Without an extension row the product is still listed, with an empty icon file name.
        if (ext) {
            std::uint8_t part = 0, plug = 0;
            CGameBase::BuildItemFileNames(basic, ext, nullptr, &p.iconFile, part, plug, -1);
        }
        m_Products.push_back(std::move(p));
    }
    SetStatus("Welcome to the Power Up Store!", kGold);
}

// --- mouse ---

const std::vector<std::size_t>& CUIPowerUpStore::GetVisibleProducts()
{
    // The vector is reused, so the returned reference shows new contents after the next call. With
    // category 2 selected and products of categories 1, 2, 4, 2 it holds 1 and 3.
    m_Visible.clear();
    for (std::size_t i = 0; i < m_Products.size(); ++i)
        if (m_iCategory == 0 || m_Products[i].category == m_iCategory)
            m_Visible.push_back(i);
    return m_Visible;
}

void CUIPowerUpStore::Click(int id)
{
    // The confirmation is modal: ids other than its two buttons fall through to the return and
    // change nothing.
    if (ConfirmIndex != -1) {
        if (id == 32) {
            // Tested again because a new list may have arrived since the Buy click, leaving the
            // index past the end, and Busy may have been set.
            if (ConfirmIndex >= 0 && std::size_t(ConfirmIndex) < m_Products.size() && !Busy) {
                const PowerUpProduct& p = m_Products[std::size_t(ConfirmIndex)];
                // Compared with the last balance received; a price equal to it passes. On failure
                // no packet is sent.
                if (p.price > m_dwBalance) {
                    SetStatus("Not enough Wyrmcoin.", kRed);
                } else {
                    const auto product = std::uint16_t(p.productId);
                    // The product id travels low byte first: 0x0123 is sent as 6A 03 23 01.
                    Send({kOpcode, 0x03, std::uint8_t(product & 0xFF), std::uint8_t(product >> 8)});
                    // Blocks a second purchase until the result, or a new list, arrives.
                    Busy = true;
                    SetStatus("Processing your purchase...", kGrey);
                }
            }
            // The confirmation closes whether or not a request went out.
            ConfirmIndex = -1;
        } else if (id == 33) {
            ConfirmIndex = -1;
        }
        return;
    }
    if (id >= 10 && id <= 14) {
        m_iCategory = id - 10;
        // The new category may have fewer rows, so the view starts again at the top.
        m_iScrollRow = 0;
    } else if (id == 30) {
        m_iScrollRow = std::max(0, m_iScrollRow - 1);
    } else if (id == 31) {
        // The index counts in m_Products, not in the filtered view, so it stays right when the
        // category changes. Id 1005 asks about product 5.
        m_iScrollRow = std::min(m_iMaxScrollRow, m_iScrollRow + 1);
    } else if (id >= 1000 && std::size_t(id - 1000) < m_Products.size() && !Busy) {
        ConfirmIndex = id - 1000;
    }
}

std::uint32_t CUIPowerUpStore::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    if (!IsVisible())
        return 0;
    // Stored before any click is handled, since the next frame takes hover and tooltip position
    // from it.
    SetMousePos(current);
    if ((flags & MOUSE_LBCLICK) && IsIn(current)) {
        const int id = HitTest(current);
        // Ids from 3000 up are card bodies, which have no click action; such a click goes on to
        // the base like one that hit nothing.
        if (id >= 0 && id < 3000) {
            Click(id);
            return UI_MOUSEPROC_DONESOMETHING | UI_MOUSEPROC_INREGION;
        }
    }
    return CR4UIBase::HandleMouse(flags, current, previous);
}

// --- drawing ---

UIRect CUIPowerUpStore::ContentRect() const
{
    if (m_pWebArea)
        return m_pWebArea->Region();
    const UIRect& r = Region();
    return {r.left + 10, r.top + 30, r.right - 10, r.bottom - 10};
}

void CUIPowerUpStore::Render()
{
    if (!IsVisible())
        return;
    // Drawing registers the rectangles again; without this, controls that are no longer shown
    // would still take clicks.
    ClearHitRects();
    CR4UIBase::Render();
    if (EngineDevice)
        DrawStore();
}

void CUIPowerUpStore::DrawStore()
{
    const UIRect c = ContentRect();
    const int L = c.left, T = c.top, R = c.right, B = c.bottom, W = R - L, H = B - T;
    FillRectGradient(L, T, W, H, 0xFF1A140C, 0xFF07060A);
    FillRectGradient(L, T, W, 46, 0xFF5A4220, 0xFF231909);
    FillRectSolid(L, T + 44, W, 2, kGold);
    DrawText("pus_title", "POWER UP STORE", L + 14, T + 8, kGold, true, 16);
    DrawText("pus_sub", "Wyrmfall", L + 16, T + 29, kGrey, false, 9);

    m_szBalance = FormatPremiumAmount(m_dwBalance);
    // Measured first because the amount is aligned to the right. With a width of 70 the text runs
    // from R-88 to R-18 and its box from R-96 to R-10, which leaves 8 pixels on either side.
    const auto [bw, bh] = MeasureText("pus_bal", m_szBalance, true, 12);
    DrawText("pus_bal_label", "Wyrmcoin", R - bw - 18, T + 6, kGrey, false, 9);
    FillRectSolid(R - bw - 26, T + 21, bw + 16, bh + 4, 0x80000000);
    DrawRectOutline(R - bw - 26, T + 21, bw + 16, bh + 4, kBronze);
    DrawText("pus_bal", m_szBalance, R - bw - 18, T + 23, kAmount, true, 12);

    for (int i = 0; i < kCategories; ++i) {
        const int tx = L + 8, ty = T + 54 + 34 * i;
        const bool selected = i == m_iCategory;
        DrawTab(10 + i, tx, ty, 134, 30, selected);
        if (selected)
            FillRectSolid(tx, ty, 3, 30, kGold);
        static const std::string keys[] = {"pus_tab0", "pus_tab1", "pus_tab2", "pus_tab3", "pus_tab4"};
        DrawText(keys[i], kCategoryTexts[i].tab, L + 18, T + 62 + 34 * i, selected ? kGold : kLight, selected, 9);
    }
    // The box ends at T+324 and is left out when that would reach the status bar, which starts at
    // B-30.
    if (T + 324 < B - 30) {
        FillRectSolid(L + 8, T + 234, 134, 90, 0x60000000);
        DrawRectOutline(L + 8, T + 234, 134, 90, 0x60D9B25A);
        const int category = std::clamp(m_iCategory, 0, kCategories - 1);
        DrawText("pus_info", kCategoryTexts[category].info, L + 14, T + 242, kGrey, false, 9);
        DrawText("pus_info1", kInfo1, L + 14, T + 268, kLight, false, 9);
        DrawText("pus_info2", kInfo2, L + 14, T + 284, kLight, false, 9);
        DrawText("pus_info3", kInfo3, L + 14, T + 300, kGrey, false, 9);
    }

    const std::vector<std::size_t>& visible = GetVisibleProducts();
    // The 164 pixels are taken by the tabs and the scroll bar. With W 800 and H 500 there are
    // 636/222 = 2 columns and 424/100 = 4 rows, and cards are (636-16)/2 = 310 wide. The minimum
    // of 1 keeps a small window from dividing by zero below.
    const int columns = std::max(1, (W - 164) / 222);
    const int rows = std::max(1, (H - 76) / 100);
    const int cardWidth = (W - 164 - 8 * columns) / columns;
    // Rounds up, so a part-filled last row counts: 11 products in 2 columns make 6 rows, and with
    // 4 in view the last scroll row is 2.
    const int totalRows = (int(visible.size()) + columns - 1) / columns;
    m_iMaxScrollRow = std::max(0, totalRows - rows);
    // Clamped in each drawing because the category, the list or the window size may have changed,
    // and SetScrollRow stores its value unchecked.
    m_iScrollRow = std::clamp(m_iScrollRow, 0, m_iMaxScrollRow);
    // DrawProductCard sets it again while the grid is drawn, so the tooltip has to come after the
    // loop.
    m_iHovered = -1;
    for (int j = 0; j < rows; ++j)
        for (int k = 0; k < columns; ++k) {
            // Counts row by row from the first scrolled row: 2 columns, scroll row 1, j 0 and k 1
            // give entry 3.
            const std::size_t v = std::size_t(k + columns * (j + m_iScrollRow));
            if (v >= visible.size())
                break;
            DrawProductCard(visible[v], L + 150 + k * (cardWidth + 8), T + 54 + 100 * j, cardWidth);
        }
    if (!m_bLoaded)
        DrawText("pus_loading", "Loading...", L + 160, T + 64, kGrey, false, 9);

    if (m_iMaxScrollRow >= 1) {
        DrawButton(30, R - 16, T + 54, 14, 16, "^", kDark, false);
        DrawButton(31, R - 16, B - 46, 14, 16, "v", kDark, false);
        FillRectSolid(R - 12, T + 72, 6, H - 120, 0x40FFFFFF);
        // The thumb's share of the track equals the share of rows in view, at least 16 pixels.
        // With H 500, 4 of 6 rows give 380*4/6 = 253; the 127 pixels left are its travel, so
        // scroll row 1 of 2 puts it 63 down. The condition above keeps the divisor m_iMaxScrollRow
        // at 1 or more.
        const int thumb = std::max(16, (H - 120) * rows / std::max(1, totalRows));
        FillRectSolid(R - 12, T + 72 + (H - 120 - thumb) * m_iScrollRow / m_iMaxScrollRow, 6, thumb, kGold);
    }

    FillRectSolid(L, B - 30, W, 1, 0x60D9B25A);
    FillRectSolid(L, B - 29, W, 29, 0x80000000);
    DrawTextFitted("pus_status", Status, L + 12, B - 22, W - 220, StatusColor, false, 9);
    DrawText("pus_hint", kHint, R - 190, B - 22, 0xFF5E584C, false, 9);

    // Comes last so that it lies over the grid, and it takes the place of the tooltip.
    if (ConfirmIndex >= 0 && std::size_t(ConfirmIndex) < m_Products.size())
        DrawPurchaseConfirm(c);
    else if (m_iHovered >= 0 && !m_Products[std::size_t(m_iHovered)].description.empty())
        DrawProductTooltip(m_Products[std::size_t(m_iHovered)]);
}

void CUIPowerUpStore::DrawProductCard(std::size_t index, int x, int y, int w)
{
    const PowerUpProduct& p = m_Products[index];
    const int i = int(index);
    // Behind an open confirmation no card lights up, which also leaves m_iHovered at -1.
    const bool hovered = ConfirmIndex == -1 && IsMouseInRect(x, y, w, 92);
    if (hovered)
        m_iHovered = i;
    AddHitRect(3000 + i, x, y, w, 92);
    FillRectSolid(x - 1, y - 1, w + 2, 94, kBlack);
    FillRectGradient(x, y, w, 92, hovered ? 0xFF3A2E1A : 0xFF261E12, 0xFF0E0B07);
    DrawRectOutline(x, y, w, 92, hovered ? kGold : kBronze);
    FillRectSolid(x + 7, y + 9, 48, 48, kBlack);
    FillRectGradient(x + 8, y + 10, 46, 46, 0xFF1C1813, 0xFF0A0806);
    DrawSprite(p.iconFile, x + 8, y + 10, 46, 46, 0.0f, 0.0f, kIconUV, kIconUV, kWhite);

    // Two texts are kept per product, the count at index*2 and the price after it; index 3 needs a
    // size of 8. The vector has to grow before the references below are taken, since resizing
    // could leave them dangling.
    if (m_CardTexts.size() < (index + 1) * 2)
        m_CardTexts.resize((index + 1) * 2);
    std::string& count = m_CardTexts[index * 2];
    std::string& price = m_CardTexts[index * 2 + 1];
    if (p.count > 1)
        DrawText(fmt::format("pus_c{}", i), FormatInto(count, "x{}", p.count), x + 10, y + 42, kWhite, true, 9);
    if (p.badge == 1 || p.badge == 2) {
        const char* word = p.badge == 1 ? "NEW" : "HOT";
        FillRectSolid(x + w - 36, y + 4, 32, 14, p.badge == 1 ? 0xFF2E9E4C : 0xFFC8321E);
        const std::string key = fmt::format("pus_b{}", i);
        // The word is centred in the 32 pixel badge: a width of 20 leaves 6 on either side.
        const int bw = MeasureText(key, word, true, 8).first;
        DrawText(key, word, x + w - 36 + (32 - bw) / 2, y + 5, kWhite, true, 8);
    }
    // The width ends the name at x+w-40, 4 pixels before the badge.
    DrawTextFitted(fmt::format("pus_n{}", i), p.name, x + 64, y + 10, w - 104, kLight, true, 9);
    // Changes the colours alone. The Buy button still opens the confirmation, and Click does the
    // refusing.
    const bool tooDear = p.price > m_dwBalance;
    price = FormatPremiumAmount(p.price);
    DrawText(fmt::format("pus_p{}", i), price, x + 64, y + 32, tooDear ? kRed : kAmount, true, 9);
    DrawButton(1000 + i, x + w - 72, y + 62, 64, 22, "Buy", tooDear ? 0xFF4A3A30 : kGreenButton, true);
}

void CUIPowerUpStore::DrawProductTooltip(const PowerUpProduct& p)
{
    const auto [nw, nh] = MeasureText("pus_tip_name", p.name, true, 9);
    const auto [dw, dh] = MeasureText("pus_tip_desc", p.description, false, 9);
    const int m = std::max(nw, dw);
    const int height = nh + dh + 14;
    const UIPoint& cursor = MousePos();
    const int screenWidth = EngineDevice ? int(EngineDevice->GetViewport().width) : 0;
    int bx = cursor.x + 16;
    // The box would end at cursor.x + m + 32. If that passes the screen's edge it goes to the left
    // and ends 8 pixels before the cursor: with m 200, a screen of 1024 and the cursor at 900,
    // 1132 is too far, so it spans 676 to 892.
    if (cursor.x + m + 32 > screenWidth)
        bx = cursor.x - m - 24;
    FillRectSolid(bx, cursor.y + 18, m + 16, height, 0xF0000000);
    DrawRectOutline(bx, cursor.y + 18, m + 16, height, kBronze);
    DrawText("pus_tip_name", p.name, bx + 8, cursor.y + 23, kGold, true, 9);
    DrawText("pus_tip_desc", p.description, bx + 8, cursor.y + nh + 26, kLight, false, 9);
}

void CUIPowerUpStore::DrawPurchaseConfirm(const UIRect& c)
{
    // The index is not tested here; DrawStore calls this only when it lies within the list.
    const PowerUpProduct& p = m_Products[std::size_t(ConfirmIndex)];
    FillRectSolid(c.left, c.top, c.right - c.left, c.bottom - c.top, 0x90000000);
    const int x = (c.left + c.right - 320) / 2, y = (c.top + c.bottom - 150) / 2;
    FillRectSolid(x - 2, y - 2, 324, 154, kBlack);
    FillRectGradient(x, y, 320, 150, 0xF2241C12, 0xF20C0A07);
    DrawRectOutline(x, y, 320, 150, kGold);
    FillRectGradient(x, y, 320, 26, 0xFF4A3818, 0xFF1E160A);
    DrawText("pus_cf_title", "Purchase", x + 10, y + 6, kGold, true, 9);
    DrawSprite(p.iconFile, x + 14, y + 38, 40, 40, 0.0f, 0.0f, kIconUV, kIconUV, kWhite);
    DrawTextFitted("pus_cf_name", p.name, x + 64, y + 40, 246, kLight, true, 9);
    DrawText("pus_cf_price", FormatInto(m_szPrice, "Price: {}", FormatPremiumAmount(p.price)), x + 64, y + 60, kAmount,
             false, 9);
    // The amounts are unsigned, so a plain 500 - 800 would wrap to 4294966996; 0 is shown instead.
    const std::uint32_t after = p.price > m_dwBalance ? 0u : m_dwBalance - p.price;
    DrawText("pus_cf_after", FormatInto(m_szAfter, "Balance after: {}", FormatPremiumAmount(after)), x + 64, y + 78,
             kGrey, false, 9);
    DrawButton(32, x + 50, y + 114, 100, 26, "Buy", kGreenButton, true);
    DrawButton(33, x + 170, y + 114, 100, 26, "Cancel", 0xFF6A2A20, true);
}
