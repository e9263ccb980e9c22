#include "client/items/CR4UIIcon.h"
#include "client/items/CR4UIWndBase.h"
#include "client/items/ItemSlot.h"

#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIString.h"
#include "tests/support/WidgetTree.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using widgets::Widget;

TEST(ItemSlot, CloneCopiesTheEntryAndGivesItsIconANewOneUnderTheOtherWindow)
{
    __TABLE_ITEM_BASIC basic{};
    basic.dwID = 120050000;
    ItemSlot plain;
    plain.iconFile = "UI\\ItemIcon_1_2005_00_0.dxt";
    plain.basic = &basic;
    plain.count = 7;
    plain.durability = 130;

    std::unique_ptr<ItemSlot> copy(plain.Clone(nullptr));
    EXPECT_EQ(copy->icon, nullptr) << "an entry without an icon is copied without one";
    EXPECT_EQ(copy->iconFile, plain.iconFile);
    EXPECT_EQ(copy->basic, &basic);
    EXPECT_EQ(copy->ext, nullptr);
    EXPECT_EQ(copy->count, 7);
    EXPECT_EQ(copy->durability, 130);

    CR4UIBase source, target;
    auto* icon = new CR4UIIcon();
    icon->Init(&source);
    icon->SetUVRect({0, 0, 0.703125f, 0.703125f});
    icon->SetStyle(0x110 | UISTYLE_ICON_CERTIFICATION_NEED);
    icon->SetVisibleQuiet(false);
    plain.icon = icon;

    std::unique_ptr<ItemSlot> withIcon(plain.Clone(&target));
    ASSERT_NE(withIcon->icon, nullptr);
    EXPECT_NE(withIcon->icon, icon);
    EXPECT_EQ(withIcon->icon->Parent(), &target);
    EXPECT_EQ(target.Children().size(), 1u);
    EXPECT_EQ(source.Children().size(), 1u) << "the copied entry's icon stays where it was";
    EXPECT_EQ(withIcon->icon->UIType(), UI_TYPE_ICON);
    EXPECT_EQ(withIcon->icon->TextureName(), plain.iconFile);
    EXPECT_EQ(withIcon->icon->UVRect(), icon->UVRect());
    EXPECT_EQ(withIcon->icon->Style(), icon->Style());
    EXPECT_FALSE(withIcon->icon->IsVisible());
    EXPECT_EQ(withIcon->count, 7);
    // The new icon belongs to the target window and goes with it.
}

TEST(IconWindowBase, FindsSlotAreasAndStringsByTheDecimalTextOfTheIndex)
{
    CR4UIWndBase window;
    ASSERT_TRUE(widgets::LoadWidgetTree(window, widgets::WidgetTree("base_icon", {0, 0, 300, 300},
                                                                    {
                                                                        {9, "0", {0, 0, 10, 10}, 2},
                                                                        {9, "-1", {10, 0, 20, 10}, 2},
                                                                        {9, "0", {20, 0, 30, 10}, 3},
                                                                        {9, "00", {30, 0, 40, 10}, 2},
                                                                        {9, "1", {40, 0, 50, 10}, 6},
                                                                        {6, "0", {0, 20, 50, 30}},
                                                                        {6, "12", {0, 40, 50, 50}},
                                                                    })));
    EXPECT_EQ(window.WndKind(), WndKindNone);
    struct Case {
        UIAreaType type;
        int index;
        int left; // of the area found; -1: none
    };
    const Case cases[] = {
        {AreaTypeBag, 0, 0},  {AreaTypeBag, -1, 10}, {AreaTypeStore, 0, 20},
        {AreaTypeBag, 1, -1}, {AreaTypeLoot, 1, 40}, {AreaTypeStore, -1, -1},
    };
    for (const Case& c : cases) {
        CR4UIArea* area = window.GetChildAreaByIndex(c.type, c.index);
        if (c.left < 0) {
            EXPECT_EQ(area, nullptr) << c.type << " " << c.index;
        } else {
            ASSERT_NE(area, nullptr) << c.type << " " << c.index;
            EXPECT_EQ(area->Region().left, c.left) << c.type << " " << c.index;
        }
    }
    ASSERT_NE(window.GetChildStringByIndex(12), nullptr);
    EXPECT_EQ(window.GetChildStringByIndex(12)->Region().top, 40);
    EXPECT_EQ(window.GetChildStringByIndex(1), nullptr) << "an area named 1 is no string";

    window.InitIconWnd(WndKindWareHouse);
    EXPECT_EQ(window.WndKind(), WndKindWareHouse);
}

TEST(IconWindowBase, ClearingHighlightsTouchesOnlyTheIconsStyleBit)
{
    CR4UIWndBase window;
    auto* icon = new CR4UIIcon();
    icon->Init(&window);
    icon->SetStyle(0x110 | UISTYLE_ICON_HIGHLIGHT | UISTYLE_ICON_NO_DURABILITY);
    auto* other = new CR4UIBase();
    other->Init(&window);
    other->SetStyle(UISTYLE_ICON_HIGHLIGHT);
    window.ClearIconHighlights();
    EXPECT_EQ(icon->Style(), 0x110u | UISTYLE_ICON_NO_DURABILITY);
    EXPECT_EQ(other->Style(), UISTYLE_ICON_HIGHLIGHT);
}

} // namespace
