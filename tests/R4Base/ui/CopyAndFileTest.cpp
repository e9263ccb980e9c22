/*
 * Builds widget trees in memory or in temporary layout files and checks what survives when they
 * are copied or loaded. The copy test assigns one loaded tree to another and then looks for
 * pointers that still lead back to the source. The tooltip test works on the shared static
 * CR4UIBase::s_pTooltip, so its steps depend on their order and it ends by deleting that object.
 */
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIList.h"
#include "R4Base/ui/CR4UIProgress.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/CR4UITooltip.h"
#include "tests/R4Base/ui/UiTestSupport.h"
#include "tests/support/FixedFont.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using fixtures::UifElement;

namespace {

TEST(UiCopy, WidgetsBindTheirOwnCopiedParts)
{
    FixedFont::Install fonts;
    UifElement layout = fixtures::UifBase("wnd", {0, 0, 100, 100});
    UifElement button = fixtures::UifButton("btn", {0, 0, 20, 20});
    button.children = {fixtures::UifImage("n", {0, 0, 20, 20}, 0), fixtures::UifImage("on", {0, 0, 20, 20}, 2)};
    UifElement progress = fixtures::UifBase("hp", {0, 30, 100, 40});
    progress.type = 3;
    progress.children = {fixtures::UifImage("bg", {0, 30, 100, 40}, 0), fixtures::UifImage("bar", {0, 30, 100, 40}, 1)};
    UifElement list = fixtures::UifBase("list", {0, 50, 100, 100});
    list.type = 14;
    layout.children = {button, progress, list};
    CR4UIBase source;
    ASSERT_TRUE(LoadLayout(source, layout));
    source.FindChildProgress("hp")->SetRange(0, 10);
    source.FindChildProgress("hp")->SetValue(5);
    CR4UIList* srcList = source.FindChildList("list");
    srcList->AddString("first");
    srcList->AddString("second");
    // Index 1 is chosen because a list starts with selection 0, so a selection that was not copied
    // would show.
    srcList->SetSelection(1);

    CR4UIBase copy;
    copy = source;
    CR4UIButton* b = copy.FindChildButton("btn");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, source.FindChildButton("btn"));
    ASSERT_NE(b->StateImage(2), nullptr);
    // A copied part has to name the copied button as its parent. If it kept the source's pointer,
    // it would refer to a widget outside its own tree.
    EXPECT_EQ(b->StateImage(2)->Parent(), b);
    EXPECT_EQ(b->ClickRect(), (UIRect{0, 0, 20, 20}));

    CR4UIProgress* p = copy.FindChildProgress("hp");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Bar()->Parent(), p);
    EXPECT_FLOAT_EQ(p->Value(), 5.0f);
    EXPECT_EQ(p->Max(), 10);

    CR4UIList* l = copy.FindChildList("list");
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->ItemCount(), 2);
    EXPECT_EQ(l->Item(0)->GetString(), "first");
    EXPECT_EQ(l->Item(1)->GetString(), "second");
    EXPECT_EQ(l->Item(0)->Parent(), l);
    EXPECT_EQ(l->Selection(), 1);
    srcList->ClearItems();
    EXPECT_EQ(l->ItemCount(), 2); // nothing of the copy refers to the source's items
}

TEST(UiTooltip, CreatedFromALayoutFileAndReplaced)
{
    FixedFont::Install fonts;
    TempDir dir;
    UifElement layout = fixtures::UifBase("tip", {});
    layout.type = 10;
    layout.children = {fixtures::UifString("s", {})};
    ASSERT_TRUE(fixtures::SaveUif(layout, (dir / "tooltip.uif").string()));
    // An empty path is refused before any tooltip exists, so the static pointer is still null.
    EXPECT_FALSE(CR4UIBase::CreateTooltip(""));
    EXPECT_EQ(CR4UIBase::s_pTooltip, nullptr);
    ASSERT_TRUE(CR4UIBase::CreateTooltip((dir / "tooltip.uif").string()));
    ASSERT_NE(CR4UIBase::s_pTooltip, nullptr);
    EXPECT_NE(CR4UIBase::s_pTooltip->StringChild(), nullptr);
    EXPECT_FALSE(CR4UIBase::s_pTooltip->IsVisible());
    // A missing file still gives a tooltip (the load result is not looked at), empty.
    LogCapture log;
    // This second call replaces the tooltip made above. The missing string child proves that,
    // since the first tooltip had one.
    ASSERT_TRUE(CR4UIBase::CreateTooltip((dir / "missing.uif").string()));
    EXPECT_EQ(CR4UIBase::s_pTooltip->StringChild(), nullptr);
    // There is no string child to write to here, and the call has to cope with that.
    CR4UITooltip::SetText("nothing happens", 0xFFFFFFFF);
    CR4UIBase::DeleteTooltip();
}

} // namespace
