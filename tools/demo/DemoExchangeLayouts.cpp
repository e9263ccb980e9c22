#include "tools/demo/DemoExchangeLayouts.h"

#include "tools/demo/DemoItemLayouts.h"
#include "tools/demo/DemoLayoutKit.h"
#include "tools/demo/DemoLayouts.h"
#include "tools/demo/DemoPlayers.h"

#include <fmt/format.h>

#include <filesystem>

namespace demo {
using namespace layout_kit;
using fixtures::UifElement;

namespace {

constexpr int kSmall = 13;
constexpr int kCell = 36, kIcon = 32;
// Area types of the slot areas: a shop or warehouse page, the bag pane beside it, a loot slot; the trade's
// offer slots (the partner's named from 100 on) and its bag pane, whose count strings start at 200.
constexpr int kPageArea = 3, kPaneArea = 11, kLootArea = 6, kOfferArea = 4, kTradePaneArea = 12;
constexpr int kPartnerBase = 100, kTradePaneCountBase = 200;

// A grid of slot areas with a count string in the corner of each; areas are named from firstArea on,
// count strings from firstString on.
void Grid(std::vector<UifElement>& c, int x, int y, int columns, int slots, int areaType, int firstString,
          int firstArea = 0)
{
    for (int i = 0; i < slots; ++i) {
        const UifRect r = R(x + (i % columns) * kCell, y + (i / columns) * kCell, kIcon, kIcon);
        c.push_back(Area(std::to_string(firstArea + i), r, areaType));
        c.push_back(Text(std::to_string(firstString + i), R(r.left, r.bottom - 12, kIcon, 12), "", 11, kWhite));
    }
}

// The shop and the warehouse share their frame: a page of 24 slots (6 x 4) with its paging above the
// bag pane of 28 slots (7 x 4), the carried gold below.
constexpr int kExchangeW = 7 * kCell + 16, kExchangeH = 4 * kCell + 4 * kCell + 150;
constexpr int kExchangeX = 40, kExchangeY = 60;

std::vector<UifElement> PagedWithPane(int pageCountStrings)
{
    const int x = kExchangeX, y = kExchangeY, gx = x + 8, gy = y + 40;
    std::vector<UifElement> c;
    Grid(c, gx + kCell / 2, gy, 6, 24, kPageArea, pageCountStrings);
    const int py = gy + 4 * kCell + 4;
    c.push_back(Button("btn_page_up", R(gx + 40, py, 40, 22), "<", kSmall));
    c.push_back(Text("string_page", R(gx + 90, py, 60, 22), "1", kSmall, kWhite, kCentred));
    c.push_back(Button("btn_page_down", R(gx + 160, py, 40, 22), ">", kSmall));
    const int by = py + 30;
    Grid(c, gx, by, 7, 28, kPaneArea, 0);
    c.push_back(Text("string_item_name", R(gx, by + 4 * kCell + 6, 84, 20), "0", kSmall, kGold));
    c.push_back(Button("btn_close", R(x + kExchangeW - 34, y + 6, 26, 26), "x", kSmall));
    return c;
}

UifElement ShopLayout()
{
    std::vector<UifElement> c = PagedWithPane(1000); // the stock shows no counts
    // The shop's picture in the title bar, left of the close button; the weight beside the gold.
    const UifRect picture = R(kExchangeX + kExchangeW - 70, kExchangeY + 6, 30, 26);
    for (const char* id : {"img_blacksmith", "img_store", "img_inn"})
        c.push_back(Image(id, picture, "panel"));
    c.push_back(Text("text_weight", R(kExchangeX + 96, kExchangeY + kExchangeH - 34, kExchangeW - 104, 20), "", kSmall, kGrey));
    return Panel("npcshop", R(kExchangeX, kExchangeY, kExchangeW, kExchangeH), std::move(c), "Shop");
}

UifElement WareHouseLayout()
{
    // The carried gold (bottom left) and the stored gold (right of the paging); below them a button
    // that moves gold in and one that takes it out through the count entry.
    std::vector<UifElement> c = PagedWithPane(100);
    const int gx = kExchangeX + 8, py = kExchangeY + 40 + 4 * kCell + 4, ty = kExchangeY + kExchangeH - 34;
    c.push_back(Text("string_wareitem_name", R(gx + 206, py, 54, 22), "0", kSmall, kGold));
    c.push_back(Button("btn_gold", R(gx + 150, ty, 50, 22), "Store", 11));
    c.push_back(Button("btn_gold_warehouse", R(gx + 202, ty, 50, 22), "Take", 11));
    return Panel("warehouse", R(kExchangeX, kExchangeY, kExchangeW, kExchangeH), std::move(c), "Warehouse");
}

UifElement LootLayout()
{
    const int w = 6 * kCell + 16, h = kCell + 56;
    std::vector<UifElement> c;
    for (int i = 0; i < 6; ++i) {
        const UifRect r = R(8 + i * kCell, 40, kIcon, kIcon);
        c.push_back(Area(std::to_string(i), r, kLootArea));
        c.push_back(Text(std::to_string(i), R(r.left, r.bottom - 12, kIcon, 12), "", 11, kWhite));
    }
    c.push_back(Button("btn_close", R(w - 34, 6, 26, 26), "x", kSmall));
    return Panel("loot", R(0, 0, w, h), std::move(c), "Loot");
}

// The player trade: the own offer (12 slots, 6 x 2) with the gold offered, the confirm and gold
// buttons; the partner's offer below with its gold and the mark of its confirmation; the bag pane
// (7 x 4) with the carried gold under it.
UifElement TradeLayout()
{
    const int x = kExchangeX, y = kExchangeY, gx = x + 8, ox = gx + kCell / 2;
    std::vector<UifElement> c;
    const int mine = y + 40;
    Grid(c, ox, mine, 6, 12, kOfferArea, 0);
    const int myMoney = mine + 2 * kCell + 4;
    c.push_back(Text("string_money_my", R(gx, myMoney, 96, 22), "0", kSmall, kGold));
    c.push_back(Button("btn_gold", R(gx + 100, myMoney, 60, 22), "Gold", 11));
    c.push_back(Button("btn_trade_my", R(gx + 166, myMoney, 86, 22), "Confirm", 11));
    const int theirs = myMoney + 30;
    Grid(c, ox, theirs, 6, 12, kOfferArea, kPartnerBase, kPartnerBase);
    const int theirMoney = theirs + 2 * kCell + 4;
    c.push_back(Text("string_money_other", R(gx, theirMoney, 96, 22), "0", kSmall, kGold));
    c.push_back(Button("btn_trade_other", R(gx + 166, theirMoney, 86, 22), "Ready", 11));
    const int pane = theirMoney + 30;
    Grid(c, gx, pane, 7, 28, kTradePaneArea, kTradePaneCountBase);
    const int bottom = pane + 4 * kCell + 6;
    c.push_back(Text("string_money_inv", R(gx, bottom, 150, 20), "0", kSmall, kGold));
    c.push_back(Button("btn_close", R(x + kExchangeW - 34, y + 6, 26, 26), "x", kSmall));
    return Panel("trade", R(x, y, kExchangeW, bottom + 30 - y), std::move(c), "Trade");
}

// The count entry, which the trade's gold entry shares: a prompt, the number, the gold's icon (shown by
// the gold entry only) and OK and Cancel. Its root's name gives it the mouse alone while it is open.
UifElement CountEntryLayout()
{
    const int w = 260, h = 130;
    return Panel(kCountEntryRoot, R(0, 0, w, h),
                 {Text("String_PersonTradeEdit_Msg", R(12, 8, w - 24, 22), "", kSmall, kWhite),
                  Area("area_trade_icon", R(12, 38, kIcon, kIcon)),
                  Edit("edit_trade", R(56, 42, w - 72, 26), false),
                  Button("btn_ok", R(24, h - 42, 96, 30), "OK", kSmall),
                  Button("btn_cancel", R(w - 120, h - 42, 96, 30), "Cancel", kSmall)});
}

// The OK/Cancel box the shop asks its sale confirmation with (and other windows their questions).
UifElement OkCancelLayout()
{
    const int w = 300, h = 130;
    return Panel("okcancel", R(0, 0, w, h),
                 {Text("text_msg", R(12, 12, w - 24, 60), "", kSmall, kWhite, kWrapped),
                  Button("btn_ok", R(40, h - 42, 100, 30), "OK", kSmall),
                  Button("btn_cancel", R(w - 140, h - 42, 100, 30), "Cancel", kSmall)});
}

// The potion: a red flask; the gold: a heap of coins.
fixtures::Picture Icon(bool gold)
{
    fixtures::Picture p(32, 32, 0xFF1C2030u);
    p.VerticalGradient(0, 32, 0xFF2A3044u, 0xFF141824u);
    if (gold) {
        p.Ellipse(12, 20, 8, 5, 0xFFE0B030u, 0.1f);
        p.Ellipse(20, 17, 8, 5, 0xFFF0C840u, 0.1f);
        p.Ellipse(16, 11, 8, 5, 0xFFFFD850u, 0.1f);
    } else {
        p.FillRect(14, 4, 18, 11, 0xFFC8D0DCu);
        p.Ellipse(16, 19, 9, 9, 0xFFC02828u, 0.1f);
    }
    p.Frame(1, 0xFF606C84u);
    return p;
}

} // namespace

std::vector<std::pair<std::string, fixtures::UifElement>> ExchangeLayouts()
{
    return {{kShopLayout, ShopLayout()},
            {kLootLayout, LootLayout()},
            {kWareHouseLayout, WareHouseLayout()},
            {kOkCancelLayout, OkCancelLayout()},
            {kTradeLayout, TradeLayout()},
            {kCountEntryLayout, CountEntryLayout()}};
}

bool WriteExchangeWindows(const DemoContext& ctx, std::string* error)
{
    if (!SaveLayouts(ctx, ExchangeLayouts(), error))
        return false;
    for (const std::int32_t number : {kDemoPotion, kDemoGold}) {
        const std::string name = DemoItemIconPath(number);
        if (!fixtures::SaveTexture(fixtures::PictureTexture(Icon(number == kDemoGold)), ctx.folder / name))
            return Fail(error, name);
    }
    // The potions' use skills show the draught on the hot-key bar, under the name skills' icons take.
    for (const std::int32_t skill : {kDemoHelperPotionSkill, kDemoPotionSkill}) {
        const std::string name = DemoSkillIconPath(skill);
        if (!fixtures::SaveTexture(fixtures::PictureTexture(Icon(false)), ctx.folder / name))
            return Fail(error, name);
    }
    return true;
}

} // namespace demo
