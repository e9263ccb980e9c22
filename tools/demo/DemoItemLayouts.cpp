#include "tools/demo/DemoItemLayouts.h"

#include "tools/demo/DemoLayoutKit.h"
#include "tools/demo/DemoLayouts.h"
#include "tools/demo/DemoPlayers.h"

#include "R4Base/tables/GameTableRecords.h"
#include "client/base/CGameBase.h"

#include <fmt/format.h>

#include <algorithm>

#include <filesystem>

namespace demo {
using namespace layout_kit;

namespace {

constexpr int kSmall = 13;
constexpr int kCell = 36, kIcon = 32;

// The equipment slots around the character view: (column, row) in cells from the panel's corner.
constexpr int kEquipPlaces[14][2] = {{0, 1}, {2, 0}, {6, 1}, {4, 0}, {0, 2}, {6, 2}, {0, 3},
                                     {6, 0}, {6, 3}, {0, 0}, {0, 4}, {6, 4}, {6, 5}, {0, 5}};

UifElement InventoryLayout()
{
    const int w = 7 * kCell + 16, h = 6 * kCell + 4 * kCell + 132;
    const int x = kWidth - w, y = 10;
    const int gx = x + 8, gy = y + 40;
    std::vector<UifElement> c;
    // Every place shows its frame, empty or not, so that a player sees where a piece of clothing goes.
    const auto frame = [&](const std::string& id, int x, int y) {
        c.push_back(Image(id, R(x - 2, y - 2, kIcon + 4, kIcon + 4), "edit"));
    };
    for (int i = 0; i < 14; ++i) {
        const int x = gx + kEquipPlaces[i][0] * kCell, y = gy + kEquipPlaces[i][1] * kCell;
        frame("slot_back_equip_" + std::to_string(i), x, y);
        c.push_back(Area(std::to_string(i), R(x, y, kIcon, kIcon), 1));
    }
    c.push_back(Area("area_char", R(gx + kCell, gy, 5 * kCell - 4, 6 * kCell - 4)));
    c.push_back(Text("elmo_tarn818", R(gx + kCell, gy, 1, 1), ""));
    const int by = gy + 6 * kCell + 8;
    for (int i = 0; i < 28; ++i) {
        const UifRect r = R(gx + (i % 7) * kCell, by + (i / 7) * kCell, kIcon, kIcon);
        frame("slot_back_bag_" + std::to_string(i), r.left, r.top);
        c.push_back(Area(std::to_string(i), r, 2));
        c.push_back(Text(std::to_string(i), R(r.left, r.bottom - 12, kIcon, 12), "", 11, kWhite));
    }
    const int ty = by + 4 * kCell + 6;
    // The gold at the left, the weight ("Weight 6553.5/6553.5" at the most) beside it.
    c.push_back(Area("area_gold", R(gx, ty, 80, 20)));
    c.push_back(Text("text_gold", R(gx, ty, 80, 20), "0", kSmall, kGold));
    c.push_back(Text("text_weight", R(gx + 84, ty, w - 100, 20), "", kSmall, kGrey));
    c.push_back(Button("btn_close", R(x + w - 34, y + 6, 26, 26), "x", kSmall));
    UifElement confirm = Area("area_samma", R(gx + 40, ty + 26, 172, 60));
    confirm.children = {Image("img_Destroy", R(gx + 40, ty + 26, 172, 60), "panel"),
                        Text("text_Destroy", R(gx + 44, ty + 28, 164, 20), "Destroy this item?", kSmall),
                        Button("btn_Destroy_ok", R(gx + 50, ty + 54, 70, 26), "Destroy", kSmall),
                        Button("btn_Destroy_cancel", R(gx + 132, ty + 54, 70, 26), "Keep", kSmall)};
    c.push_back(std::move(confirm));
    return Panel("inventory", R(x, y, w, h), std::move(c), "Items");
}

UifElement NpcMenuLayout()
{
    const int w = 240, h = 170, x = (kWidth - w) / 2, y = 200;
    return Panel("npcevent", R(x, y, w, h),
                 {Text("Text_Title", R(x + 16, y + 6, w - 32, 26), "", 18, kGold, kCentred),
                  Button("Btn_Sale", R(x + 20, y + 44, w - 40, 30), "Trade"),
                  Button("Btn_Repair", R(x + 20, y + 82, w - 40, 30), "Repair"),
                  Text("Text_Repair", R(x + 20, y + 114, w - 40, 16), "then click a worn item", 11, kGrey, kCentred),
                  Button("btn_close", R(x + 20, y + 134, w - 40, 28), "Leave")});
}

UifElement RepairTooltipLayout()
{
    const int w = 200, h = 92;
    return Panel("repairtooltip", R(0, 0, w, h),
                 {Text("string_title", R(8, 4, w - 16, 20), "0", kSmall, kGold, kCentred),
                  Text("string_repairgold", R(8, 26, w - 16, 20), "0", kSmall),
                  Text("string_dur_max", R(8, 46, w - 16, 20), "0", kSmall, kGrey),
                  Text("string_dur_current", R(8, 66, w - 16, 20), "0", kSmall, kGrey)});
}

UifElement ItemTooltipLayout()
{
    // The box is as wide as its widest text in the first line's font, and the left lines show two spaces before
    // theirs: the name's larger font leaves them that room.
    const int w = 220, lines = 30, nameHeight = 18, h = 8 + nameHeight + 14 * (lines - 1);
    UifElement root = fixtures::UifBase("itemtooltip", R(0, 0, w, h));
    root.children.push_back(Image("mins", R(0, 0, w, h), "panel"));
    root.children.push_back(Text("string_0", R(8, 4, w - 16, nameHeight), "", 15));
    for (int i = 1; i < lines; ++i)
        root.children.push_back(Text(fmt::format("string_{}", i), R(8, 4 + nameHeight + 14 * (i - 1), w - 16, 14), "", 12));
    return root;
}

// A small emblem per item on a dark tile: a blade, a shield, a bow, a coat, trousers, boots and a gem.
fixtures::Picture Icon(int which)
{
    fixtures::Picture p(32, 32, 0xFF1C2030u);
    p.VerticalGradient(0, 32, 0xFF2A3044u, 0xFF141824u);
    const std::uint32_t metal = 0xFFC8D0DCu, wood = 0xFF9A6A3Cu, cloth = 0xFF5070A8u, leather = 0xFF7A5434u;
    switch (which) {
    case 0: p.FillRect(15, 3, 17, 24, metal); p.FillRect(10, 22, 22, 24, wood); p.FillRect(15, 24, 17, 30, wood); break;
    case 1: p.Ellipse(16, 16, 11, 13, metal, 0.1f); p.Ellipse(16, 16, 7, 9, cloth, 0.1f); break;
    case 2: p.FillRect(8, 4, 10, 28, wood); p.FillRect(10, 15, 26, 16, metal); p.FillRect(22, 4, 23, 28, 0xFFE0E0E0u); break;
    case 3: p.FillRect(8, 5, 24, 28, cloth); p.FillRect(4, 6, 8, 18, cloth); p.FillRect(24, 6, 28, 18, cloth); break;
    case 4: p.FillRect(9, 4, 23, 12, leather); p.FillRect(9, 12, 15, 29, leather); p.FillRect(17, 12, 23, 29, leather); break;
    case 6: p.Ellipse(16, 16, 9, 12, 0xFFB040E0u, 0.1f); p.Ellipse(13, 12, 3, 4, 0xFFF0C8FFu, 0.1f); break;
    default: p.FillRect(8, 6, 14, 24, leather); p.FillRect(8, 22, 20, 28, leather); p.FillRect(18, 6, 24, 24, leather); break;
    }
    p.Frame(1, 0xFF606C84u);
    return p;
}

} // namespace

const std::map<int, std::string>& ItemTexts()
{
    static const std::map<int, std::string> texts = {
        {3301, "Trade and repairs"}, {3302, "Trade"},
        {3801, "You have too little gold for that repair."},
        {4524, "Durability {}"}, {4536, "Durability at most {}"},
        // The item tooltip: the kinds of the demo's items, a weapon's reach, the fire of a blade "of fire",
        // and what the shop asks for an item and pays for it.
        {2529, "One-handed sword"}, {2526, "Shield"}, {2511, "Bow"},
        {2505, "Body armour"}, {2504, "Leg armour"}, {2502, "Boots"},
        {4507, "Reach {:.1f} m"}, {4508, "Fire damage +{}"},
        {4523, "Price: {} gold"}, {4552, "Sells for {} gold"},
        {6082, "Repair for {} gold"}, {6084, "Repair"}, {6085, "This cannot be repaired."},
        // The shop, the warehouse, the count entry and the player trade.
        {1701, "At most 9999 at a time."}, {1702, "You have too little gold."},
        {1703, "A slot holds at most 9999."}, {1705, "At most 500 at a time."}, {1706, "A slot holds at most 500."},
        {1708, "The server refused it."}, {2601, "That would be too heavy to carry."},
        {3502, "{}, {} asks you to trade. Trade?"}, {3504, "You are trading already."},
        {6033, "How much gold?"}, {6034, "How many?"}, {6071, "The trade failed."},
        {6072, "{} broke off the trade."}, {6311, "The trade was declined."}, {11500, "Sell {}?"},
        // A weapon's speed, by its swing.
        {4505, "Speed: fast"}, {4502, "Speed: normal"}, {4503, "Speed: slow"}, {4504, "Speed: very slow"},
        {4506, "Speed: extremely slow"},
        // What a pick-up from a body brought.
        {6067, "You picked up {} gold."}, {6069, "You picked up {}."}, {2301, "Your bag is full."},
        {3413, "{} picked up {}."},
    };
    return texts;
}

std::string DemoSkillIconPath(std::int32_t skill) { return fmt::format("ui/skillicon_{:02}_{}.dxt", skill % 100, skill / 100); }

std::string DemoItemIconPath(std::int32_t number)
{
    // The name the game builds from the row's icon number (the item number / 1000, as the rows have it).
    __TABLE_ITEM_BASIC row;
    row.dwID = std::uint32_t(number);
    row.iIconNumber = number / 1000;
    std::string name;
    std::uint8_t part = 255, plug = 255;
    CGameBase::BuildItemFileNames(&row, nullptr, nullptr, &name, part, plug, -1);
    std::replace(name.begin(), name.end(), '\\', '/');
    // One folder for the interface's files: the game finds "UI\\..." in "ui" (names match in any case).
    if (name.compare(0, 3, "UI/") == 0)
        name.replace(0, 3, "ui/");
    return name;
}

std::vector<std::pair<std::string, fixtures::UifElement>> ItemLayouts()
{
    return {{kInventoryLayout, InventoryLayout()},
            {kNpcMenuLayout, NpcMenuLayout()},
            {kRepairTooltipLayout, RepairTooltipLayout()},
            {kItemTooltipLayout, ItemTooltipLayout()}};
}

bool WriteItemWindows(const DemoContext& ctx, std::string* error)
{
    if (!SaveLayouts(ctx, ItemLayouts(), error))
        return false;
    const std::int32_t items[] = {kDemoSword, kDemoShield, kDemoBow, kDemoLongCoat, kDemoTrousers, kDemoBoots, kDemoGem};
    for (int i = 0; i < 7; ++i) {
        const std::string name = DemoItemIconPath(items[i]);
        if (!fixtures::SaveTexture(fixtures::PictureTexture(Icon(i)), ctx.folder / name))
            return Fail(error, name);
    }
    return true;
}

} // namespace demo
