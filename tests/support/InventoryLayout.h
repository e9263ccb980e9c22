#pragma once
// The inventory's layout for its tests and benchmark: 14 equipment areas in a row, 28 bag areas in four
// rows of seven with their count strings, the character area, the destroy confirmation with its image and
// two buttons, the gold and weight texts and the close button, in a 600 x 600 window. Header-only.
#include "R4Base/ui/UITypes.h"
#include "client/entries/UIIconCodes.h"
#include "tools/fixtures/UifWriter.h"

#include <string>
#include <utility>

namespace inventory_layout {

constexpr int kEquipment = 14, kBag = 28;

constexpr UIPoint EquipCentre(int i) { return {10 + 40 * i + 16, 26}; }
constexpr UIPoint BagCentre(int i) { return {10 + 40 * (i % 7) + 16, 100 + 40 * (i / 7) + 16}; }
constexpr UIPoint kCharArea{100, 400};
constexpr UIPoint kConfirmArea{350, 340};

inline fixtures::UifElement Child(std::int32_t type, const std::string& id, fixtures::UifRect r,
                                  std::int32_t areaType = 0)
{
    fixtures::UifElement e = fixtures::UifBase(id, r);
    e.type = type;
    e.clickRect = r;
    e.areaType = areaType;
    if (type == 1)
        e.style = 0x10000; // a plain push button
    return e;
}

inline fixtures::UifElement Layout()
{
    fixtures::UifElement root = fixtures::UifBase("base_inventory", {0, 0, 600, 600});
    auto add = [&](fixtures::UifElement e) { root.children.insert(root.children.begin(), std::move(e)); };
    for (int i = 0; i < kEquipment; ++i)
        add(Child(9, std::to_string(i), {10 + 40 * i, 10, 42 + 40 * i, 42}, AreaTypeEquipment));
    for (int i = 0; i < kBag; ++i) {
        const fixtures::UifRect r{10 + 40 * (i % 7), 100 + 40 * (i / 7), 42 + 40 * (i % 7), 132 + 40 * (i / 7)};
        add(Child(9, std::to_string(i), r, AreaTypeBag));
        add(Child(6, std::to_string(i), r));
    }
    add(Child(9, "area_char", {10, 300, 210, 500}));
    fixtures::UifElement confirm = Child(9, "area_samma", {300, 300, 400, 400});
    confirm.children = {Child(4, "img_Destroy", {300, 300, 400, 380}), Child(1, "btn_Destroy_ok", {300, 380, 350, 400}),
                        Child(1, "btn_Destroy_cancel", {350, 380, 400, 400})};
    add(confirm);
    add(Child(6, "text_gold", {400, 500, 500, 520}));
    add(Child(6, "text_weight", {400, 520, 500, 540}));
    add(Child(1, "btn_close", {560, 0, 600, 20}));
    return root;
}

// The item tooltip's layout: 30 lines 12 pixels apart from y = 6 over the background "mins".
inline fixtures::UifElement TooltipLayout()
{
    fixtures::UifElement root = fixtures::UifBase("base_itemtooltip", {0, 0, 200, 380});
    root.children.push_back(Child(4, "mins", {0, 0, 200, 380}));
    for (int i = 0; i < 30; ++i) {
        fixtures::UifElement s = Child(6, "string_" + std::to_string(i), {8, 6 + 12 * i, 192, 18 + 12 * i});
        s.face = "face";
        root.children.insert(root.children.begin(), s);
    }
    return root;
}

} // namespace inventory_layout
