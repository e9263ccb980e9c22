/*
 * Builds the element trees of two upgrade windows from the position constants in the header, and
 * paints the small pictures that go with them. UpgradeLayouts returns each tree under its file
 * name and writes nothing itself, while WriteUpgradeWindows saves only pictures, so a caller needs
 * both. The image name upgrade_fail in the item window's failure frames matches the picture file
 * saved by WriteUpgradeWindows, and the two must be changed together. The numbered ids (slots,
 * counts, materials, frames) count from 0.
 */
#include "tools/demo/DemoUpgradeWindows.h"

#include "tools/demo/DemoItemLayouts.h"
#include "tools/demo/DemoLayoutKit.h"
#include "tools/demo/DemoPlayers.h"

#include <fmt/format.h>

#include <filesystem>

namespace demo {
namespace fs = std::filesystem;
using namespace layout_kit;

namespace {

constexpr int kSmall = 13;
// Both results have this many frames, so the ids run from img_s_load_0 to img_s_load_18 and
// likewise for img_f_load.
constexpr int kFrames = 19;

UifElement UpgradeSelectLayout()
{
    const int w = kUpgradeSelectWidth, x = kUpgradeChoiceX, y = kUpgradeChoiceY, step = kUpgradeChoiceStep;
    const int cw = kUpgradeChoiceWidth, ch = kUpgradeChoiceHeight;
    // The extra 6 pixels set Leave apart from the choices: the buttons start at 44, 82 and 126,
    // and the last ends at 156 within the height of 170.
    return Panel("upgradeselect", R(0, 0, w, kUpgradeSelectHeight),
                 {Button("upgrade_1", R(x, y, cw, ch), "Upgrade an item", kSmall),
                  Button("upgrade_2", R(x, y + step, cw, ch), "Upgrade a ring", kSmall),
                  Button("btn_close", R(x, y + 2 * step + 6, cw, ch), "Leave", kSmall)},
                 "Upgrade");
}

// A slot's dark back, a little larger than its area.
UifElement Back(const std::string& id, int x, int y, int size)
{
    // Two pixels of margin on each side. A 24 pixel material gets a 28 pixel back, exactly the
    // step between materials, so neighbouring backs touch without overlapping; a wider margin
    // would make them overlap.
    return Image(id, R(x - 2, y - 2, size + 4, size + 4), "edit");
}

UifElement ItemUpgradeLayout()
{
    const int w = kItemUpgradeWidth, icon = kUpgradeIcon, ty = kUpgradeTargetY;
    std::vector<UifElement> c;
    c.push_back(Button("btn_close", R(w - 32, 6, 24, 24), "x", 14));
    // The item to upgrade, an arrow, the result.
    c.push_back(Text("upgrade_item_label", R(kUpgradeTargetX - 16, ty - 20, 64, 16), "Item", 11, kGrey, kCentred));
    c.push_back(Text("upgrade_result_label", R(kUpgradeResultX - 16, ty - 20, 64, 16), "Result", 11, kGrey, kCentred));
    c.push_back(Back("upgrade_back", kUpgradeTargetX, ty, icon));
    c.push_back(Area("a_upgrade", R(kUpgradeTargetX, ty, icon, icon)));
    c.push_back(Image("upgrade_arrow", R(128, ty + 6, 44, 20), "arrow"));
    c.push_back(Back("result_back", kUpgradeResultX, ty, icon));
    c.push_back(Area("a_result", R(kUpgradeResultX, ty, icon, icon)));
    // The covers close over both while the result plays, and slide apart at its end; the frames below fill
    // a bar, green after a success and red after a failure.
    c.push_back(Image("img_cover_01", R(24, ty - 6, w - 48, 22), "panel"));
    // The second cover begins where the first ends: with ty at 60 they span 54 to 76 and 76 to 98,
    // which hides the backs at 58 to 94 completely.
    c.push_back(Image("img_cover_02", R(24, ty + 16, w - 48, 22), "panel"));
    for (int i = 0; i < kFrames; ++i) {
        // Every frame starts at the same left edge and is longer than the one before. Multiplying
        // before the integer division keeps the steps even and makes the last one exact: 252 * 1 /
        // 19 gives 13 pixels for frame 0, and 252 * 19 / 19 the full 252 for frame 18.
        const UifRect bar = R(24, ty + 42, (w - 48) * (i + 1) / kFrames, 6);
        c.push_back(Image(fmt::format("img_s_load_{}", i), bar, "segment"));
        c.push_back(Image(fmt::format("img_f_load_{}", i), bar, "upgrade_fail"));
    }
    // The materials.
    c.push_back(Text("upgrade_material_label", R(kUpgradeMaterialX, kUpgradeMaterialY - 20, 120, 16), "Materials", 11, kGrey));
    for (int i = 0; i < 9; ++i) {
        const int x = kUpgradeMaterialX + kUpgradeMaterialStep * i;
        c.push_back(Back(fmt::format("material_back_{}", i), x, kUpgradeMaterialY, kUpgradeMaterial));
        c.push_back(Area(fmt::format("a_m_{}", i), R(x, kUpgradeMaterialY, kUpgradeMaterial, kUpgradeMaterial)));
    }
    // The bag's copies, with their counts.
    c.push_back(Text("upgrade_bag_label", R(kUpgradePaneX, kUpgradePaneY - 20, 120, 16), "Bag", 11, kGrey));
    for (int i = 0; i < 28; ++i) {
        // The remainder gives the column and the quotient the row: slot 8 is column 1 of row 1, at
        // 54, 218. The 7 here and the 28 above make four rows, which the gold line's position
        // relies on.
        const int x = kUpgradePaneX + kUpgradePaneStep * (i % 7), y = kUpgradePaneY + kUpgradePaneStep * (i / 7);
        c.push_back(Area(fmt::format("a_slot_{}", i), R(x, y, icon, icon)));
        c.push_back(Text(fmt::format("s_count_{}", i), R(x, y + icon - 12, icon, 12), "", 11));
    }
    // Just below the four rows: 180 + 152 + 4 = 336, so the 20 pixel line ends at 356, above the
    // buttons at 366.
    const int gy = kUpgradePaneY + 4 * kUpgradePaneStep + 4;
    c.push_back(Text("text_gold", R(kUpgradePaneX, gy, 150, 20), "0", kSmall, kGold));
    c.push_back(Button("btn_ok", R(kUpgradeOkX, kUpgradeButtonsY, kUpgradeButtonWidth, kUpgradeButtonHeight), "Upgrade", kSmall));
    c.push_back(Button("btn_cancel", R(kUpgradeCancelX, kUpgradeButtonsY, kUpgradeButtonWidth, kUpgradeButtonHeight), "Clear", kSmall));
    return Panel("itemupgrade", R(0, 0, w, kItemUpgradeHeight), std::move(c), "Upgrade");
}

// The blessing stone: a grey pebble with a light mark; the spirit shard: a blue crystal.
fixtures::Picture MaterialIcon(bool shard)
{
    fixtures::Picture p(32, 32, 0xFF1C2030u);
    p.VerticalGradient(0, 32, 0xFF2A3044u, 0xFF141824u);
    // Later fills paint over earlier ones, so the highlight comes last in both icons, and the
    // frame is drawn after either.
    if (shard) {
        p.FillRect(13, 4, 19, 28, 0xFF50A0F0u);
        p.FillRect(10, 10, 22, 22, 0xFF3070D0u);
        p.FillRect(15, 7, 17, 14, 0xFFD0F0FFu);
    } else {
        p.Ellipse(16, 17, 11, 9, 0xFF8C8C94u, 0.1f);
        p.FillRect(14, 12, 18, 22, 0xFFF0E8C8u);
        p.FillRect(11, 15, 21, 18, 0xFFF0E8C8u);
    }
    p.Frame(1, 0xFF606C84u);
    return p;
}

} // namespace

std::vector<std::pair<std::string, fixtures::UifElement>> UpgradeLayouts()
{
    return {{kUpgradeSelectLayout, UpgradeSelectLayout()}, {kItemUpgradeLayout, ItemUpgradeLayout()}};
}

const std::map<int, std::string>& UpgradeTexts()
{
    // Built once at the first call and kept for the whole run, so the returned reference stays
    // valid.
    static const std::map<int, std::string> texts = {
        {6700, "The upgrade succeeded."},
        {6701, "The upgrade failed: the item is lost."},
        {6702, "That item cannot be upgraded."},
        {6703, "Those materials do not fit that item."},
        {6704, "The upgrade cannot be done now."},
        {6705, "Upgrade the item with the chosen materials? A failed upgrade destroys it."},
    };
    return texts;
}

bool WriteUpgradeWindows(const DemoContext& ctx, std::string* error)
{
    // The error code keeps create_directories from throwing; its value is not read, and a folder
    // that cannot be used shows up as a failed save below.
    std::error_code ec;
    fs::create_directories(ctx.folder / "ui" / "demo", ec);
    fixtures::Picture fail(8, 16, 0xFF000000u);
    fail.VerticalGradient(0, 16, 0xFFE07060u, 0xFF802018u);
    if (!fixtures::SaveTexture(fixtures::PictureTexture(fail), ctx.folder / "ui" / "demo" / "upgrade_fail.dxt"))
        return Fail(error, "the failure frames' picture");
    // The first icon that cannot be saved ends the work, with its path as the reason.
    for (const std::int32_t number : {kDemoBlessingStone, kDemoSpiritShard}) {
        const std::string name = DemoItemIconPath(number);
        if (!fixtures::SaveTexture(fixtures::PictureTexture(MaterialIcon(number == kDemoSpiritShard)), ctx.folder / name))
            return Fail(error, name);
    }
    return true;
}

} // namespace demo
