/*
 * Loads window layouts from bytes made in memory and checks the resulting CR4UIBase tree, then its
 * lookup, moving, mouse handling, dialog links and copying. Loading tries format version 1264
 * first and 1098 second; a broken rule throws inside Load, and the loading call logs it and leaves
 * an empty element. In the byte stream an element's children come before its own fields, which
 * decides the order of the handwritten records. Children are put at the front of the list, so a
 * loaded tree runs in reverse file order. Mouse results are bit values compared as plain numbers.
 */
#include "R4Base/ui/CR4UIBase.h"

#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIStatic.h"
#include "R4Base/ui/CR4UIString.h"
#include "tests/R4Base/ui/UiTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tools/fixtures/BinaryWriter.h"

#include <gtest/gtest.h>

using fixtures::UifElement;

namespace {

// The window is 200 by 100 with a title strip 20 high that serves as its drag area. No child but
// the image reaches into that strip, and the button and the text share the row below it.
UifElement Window()
{
    UifElement root = fixtures::UifBase("wnd", {0, 0, 200, 100});
    root.name = "window";
    root.moveRect = {0, 0, 200, 20};
    root.tooltip = "tip";
    UifElement a = fixtures::UifButton("btn_a", {10, 30, 50, 50});
    UifElement b = fixtures::UifImage("img_b", {0, 0, 200, 100});
    UifElement c = fixtures::UifString("str_c", {60, 30, 150, 50}, "hello", 0x100000);
    c.face = "Arial";
    root.children = {a, b, c};
    return root;
}

TEST(UiLoad, BothVersionsGiveTheSameTreeInReverseFileOrder)
{
    for (const std::uint32_t version : {1264u, 1098u}) {
        // A new root and a new log for each version keep the messages of the first load out of the
        // second check.
        CR4UIBase root;
        LogCapture log;
        ASSERT_TRUE(LoadLayout(root, Window(), version)) << version;
        ASSERT_EQ(root.Children().size(), 3u);
        auto it = root.Children().begin();
        EXPECT_EQ((*it++)->ID(), "str_c"); // the last child read is the front-most
        EXPECT_EQ((*it++)->ID(), "img_b");
        EXPECT_EQ((*it++)->ID(), "btn_a");
        EXPECT_EQ(root.Name(), "window");
        EXPECT_EQ(root.Region(), (UIRect{0, 0, 200, 100}));
        EXPECT_EQ(root.Tooltip(), "tip");
        // The identifier in the file is lower case, so this lookup also relies on the comparison
        // ignoring case.
        EXPECT_EQ(root.FindChildString("STR_C")->GetString(), "hello");
        EXPECT_EQ(root.FindChildString("STR_C")->Parent(), &root);
        // 1098 files are tried second: a 1098 file fails first as 1264, then loads.
        EXPECT_EQ(log.Count() > 0, version == 1098u);
    }
}

TEST(UiLoad, ChildCountReadAsInt16PairOrInt32ByVersion)
{
    // The same bytes: 03 00 07 00 are 3 children from 1264 on, and 458755 before.
    fixtures::BinaryWriter w;
    w.NameRecord("").U16(3).U16(7);
    // Each child is a type, a name, an empty child count and then its own fields. The root's own
    // fields follow after the loop because children are stored first.
    for (int i = 0; i < 3; ++i) {
        w.I32(0).NameRecord("").U16(0).U16(0);
        w.I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).U32(0).I32(0).I32(0).I32(0).I32(0);
    }
    w.I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).U32(0).I32(0).I32(0).I32(0).I32(0);
    CR4UIBase root;
    LogCapture log;
    ASSERT_TRUE(LoadFromBytes(root, w.Data()));
    EXPECT_EQ(root.Children().size(), 3u);

    CR4UIBase old;
    old.SetFileName("old.uif");
    FileReader reader;
    reader.OpenMemory(w.Data().data(), w.Size());
    // Calling Load directly skips the retry with another version, so the exception reaches the
    // test instead of the log. Read as one 32-bit number, the count is 7 * 65536 + 3 = 458755, far
    // above the limit of 4096.
    old.SetFormatVersion(1098);
    EXPECT_THROW(old.Load(reader), std::runtime_error);
}

TEST(UiLoad, RefusedFilesLogTheirRuleAndLeaveAnEmptyElement)
{
    // Each case spoils one field of an otherwise valid tree and names the message that has to
    // result. The child indexes in the edits depend on the order of root.children below: button,
    // image, static, string, area, list, edit.
    struct Case {
        const char* what;
        std::function<void(UifElement&)> edit;
        const char* message;
    };
    const Case cases[] = {
        {"child count 4097", [](UifElement& e) { e.forcedChildCount = 4097; }, "CR4UIBase: invalid child count"},
        {"negative child count", [](UifElement& e) { e.forcedChildCount = -2; }, "CR4UIBase: invalid child count"},
        {"child type 13", [](UifElement& e) { e.children[0].type = 13; }, "CR4UIBase: invalid or unhandled UI type"},
        {"tooltip type 10", [](UifElement& e) { e.children[0].type = 10; }, "CR4UIBase: invalid or unhandled UI type"},
        {"id 129 bytes", [](UifElement& e) { e.id = std::string(129, 'x'); }, "CR4UIBase: invalid ID length"},
        {"tooltip 1025 bytes", [](UifElement& e) { e.tooltip = std::string(1025, 't'); }, "CR4UIBase: invalid tooltip length"},
        {"open sound 261", [](UifElement& e) { e.openSound = std::string(261, 's'); }, "CR4UIBase: invalid 'open' sound filename length"},
        {"close sound 261", [](UifElement& e) { e.closeSound = std::string(261, 's'); }, "CR4UIBase: invalid 'close' sound filename length"},
        {"static click 261", [](UifElement& e) { e.children[2].clickSound = std::string(261, 'c'); }, "CR4UIStatic: invalid 'click' sound filename length"},
        {"button on 261", [](UifElement& e) { e.children[0].onSound = std::string(261, 'c'); }, "CR4UIButton: invalid 'on' sound filename length"},
        {"image texture 261", [](UifElement& e) { e.children[1].texture = std::string(261, 'c'); }, "CR4UIImage: invalid texture filename length"},
        {"string face 33", [](UifElement& e) { e.children[3].face = std::string(33, 'f'); }, "CR4UIString: invalid font name length"},
        {"string text 8193", [](UifElement& e) { e.children[3].text = std::string(8193, 'a'); }, "CR4UIString: invalid string length"},
        {"line spacing 129", [](UifElement& e) { e.children[3].lineSpacing = 129; }, "CR4UIString: invalid line spacing size"},
        {"area type 34", [](UifElement& e) { e.children[4].areaType = 34; }, "CR4UIArea: invalid or unsupported area type"},
        {"list face 33", [](UifElement& e) { e.children[5].face = std::string(33, 'f'); }, "CR4UIList: invalid font name length"},
        {"edit typing 261", [](UifElement& e) { e.children[6].typingSound = std::string(261, 'f'); }, "CR4UIEdit: invalid 'typing' sound filename length"},
    };
    for (const Case& c : cases) {
        // The tree is built anew for each case, so the damage done by one edit never reaches the
        // next.
        UifElement root = fixtures::UifBase("root", {0, 0, 10, 10});
        UifElement st = fixtures::UifBase("st", {});
        st.type = 2;
        UifElement area = fixtures::UifBase("ar", {});
        area.type = 9;
        UifElement list = fixtures::UifBase("li", {});
        list.type = 14;
        UifElement edit = fixtures::UifBase("ed", {});
        edit.type = 8;
        // Keep this order in step with the indexes used in the table; a swapped pair would make an
        // edit touch a field its element does not read.
        root.children = {fixtures::UifButton("b", {}), fixtures::UifImage("i", {}), st, fixtures::UifString("s", {}), area, list, edit};
        c.edit(root);
        CR4UIBase element;
        LogCapture log;
        EXPECT_FALSE(LoadLayout(element, root)) << c.what;
        // The first line has to name the broken rule for version 1264. The second appears once no
        // version has worked.
        EXPECT_TRUE(log.Has(std::string("CR4UIBase: Failed to load ui\\test.uif for format version 1264 (") + c.message + ").")) << c.what;
        EXPECT_TRUE(log.Has("CR4UIBase: Failed to load ui\\test.uif - unsupported.")) << c.what;
        // Whatever was read before the error has to be gone again, children and identifier alike.
        // Only the file name survives.
        EXPECT_TRUE(element.Children().empty()) << c.what;
        EXPECT_TRUE(element.ID().empty()) << c.what;
        EXPECT_EQ(element.FileName(), "ui\\test.uif") << c.what;
    }
}

// These are the largest accepted values next to the refused ones above: 128 against 129 for the
// identifier, 1024 against 1025 for the tooltip, 33 against 34 for the area type and 4096 against
// 4097 for the children.
TEST(UiLoad, BoundaryValuesAreAccepted)
{
    UifElement root = fixtures::UifBase(std::string(128, 'i'), {});
    root.tooltip = std::string(1024, 't');
    UifElement area = fixtures::UifBase("ar", {});
    area.type = 9;
    area.areaType = 33;
    root.children = {area};
    CR4UIBase element;
    ASSERT_TRUE(LoadLayout(element, root));
    EXPECT_EQ(element.ID().size(), 128u);

    UifElement many = fixtures::UifBase("many", {});
    many.children.assign(4096, fixtures::UifBase("", {}));
    CR4UIBase big;
    ASSERT_TRUE(LoadLayout(big, many));
    EXPECT_EQ(big.Children().size(), 4096u);
}

TEST(UiLoad, RectanglesAreClampedSoNoArithmeticOverflows)
{
    // The extreme values would overflow an int as soon as a width or an offset is computed, for
    // example hi - lo.
    constexpr std::int32_t lo = INT32_MIN, hi = INT32_MAX;
    UifElement root = fixtures::UifBase("wnd", {lo, lo, hi, hi});
    root.moveRect = {hi, lo, lo, hi};
    UifElement text = fixtures::UifString("str", {lo, lo, hi, hi}, "centred", 0x100000 | 0x800000 | 0x4000000);
    text.face = "Arial";
    UifElement button = fixtures::UifButton("btn", {-5, 7, 40000, -40000});
    button.clickRect = {lo, 3, hi, lo};
    root.children = {text, button};

    CR4UIBase window;
    ASSERT_TRUE(LoadLayout(window, root));
    constexpr int m = kMaxLayoutCoordinate;
    // Each coordinate is limited on its own, so a rectangle can stay inverted, as the move
    // rectangle does with its left side at m and its right side at -m.
    EXPECT_EQ(window.Region(), (UIRect{-m, -m, m, m}));
    EXPECT_EQ(window.MoveRect(), (UIRect{m, -m, -m, m}));
    auto* btn = window.FindChildButton("btn");
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->Region(), (UIRect{-5, 7, m, -m})) << "coordinates inside the range stay as they are";
    EXPECT_EQ(btn->ClickRect(), (UIRect{-m, 3, m, -m}));

    // What windows do with loaded rectangles: centre text, measure, move and place.
    EXPECT_EQ(window.Region().Width(), 2 * m);
    // The move turns the region into (0, -2m, 2m, 0). SetPos then places the corner at (-m, m) and
    // keeps the size of 2m by 2m, giving (-m, m, m, 3m). Moving does not clamp again, so
    // coordinates may pass m here.
    window.MoveBy(m, -m);
    window.SetPos(-m, m);
    EXPECT_EQ(window.Region(), (UIRect{-m, m, m, 3 * m}));
    // The text started with the same clamped rectangle, so equality shows that it followed both
    // moves.
    EXPECT_EQ(window.FindChildString("str")->Region(), window.Region());
}

TEST(UiLoad, FileEndingAfterTheChildrenFailsOnTheIdentifier)
{
    // Name record and a child count of 0 (the same four bytes in both versions), then the end.
    const std::string bytes = fixtures::BinaryWriter().NameRecord("w").I32(0).Data();
    CR4UIBase element;
    LogCapture log;
    EXPECT_FALSE(LoadFromBytes(element, bytes));
    // The identifier is the first field after the children, so both versions stop at the same
    // place and log the same rule.
    EXPECT_TRUE(log.Has("CR4UIBase: Failed to load ui\\test.uif for format version 1264 (CR4UIBase: invalid ID length)."));
    EXPECT_TRUE(log.Has("CR4UIBase: Failed to load ui\\test.uif for format version 1098 (CR4UIBase: invalid ID length)."));
}

TEST(UiLoad, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    // 100000 nested plain elements, built without recursion.
    fixtures::BinaryWriter head;
    const int depth = 100000;
    // Each pass opens one element: an empty name, a count of one child, and the type of that
    // child. The next pass supplies the child itself.
    for (int i = 0; i < depth; ++i)
        head.NameRecord("").U16(1).U16(0).I32(0);
    fixtures::BinaryWriter own;
    own.I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).U32(0).I32(0).I32(0).I32(0).I32(0);
    std::string bytes = head.Data();
    bytes += fixtures::BinaryWriter().NameRecord("").U16(0).U16(0).Data() + own.Data();
    // Own fields come after the children, so each of the opened elements still needs its block
    // here, from the innermost outward.
    for (int i = 0; i < depth; ++i)
        bytes += own.Data();
    CR4UIBase element;
    LogCapture log;
    EXPECT_FALSE(LoadFromBytes(element, bytes));
    EXPECT_TRUE(log.Contains("nested too deeply"));

    // The chain has exactly kMaxDepth levels, d0 included, and has to load. The pointer cur stays
    // valid because each child list receives just one entry and is not grown again after cur
    // points into it.
    UifElement ok = fixtures::UifBase("d0", {});
    UifElement* cur = &ok;
    for (int i = 1; i < CR4UIBase::kMaxDepth; ++i) {
        cur->children.push_back(fixtures::UifBase("d" + std::to_string(i), {}));
        cur = &cur->children.back();
    }
    CR4UIBase allowed;
    EXPECT_TRUE(LoadLayout(allowed, ok));
}

TEST(UiBase, FindChildMatchesTypeAndWholeIdentifierIgnoringCase)
{
    CR4UIBase root;
    UifElement layout = fixtures::UifBase("root", {});
    UifElement st = fixtures::UifBase("btn_ok", {});
    st.type = 2;
    // The near misses are deliberate: a longer identifier, the right identifier on a static, and a
    // button with no identifier. Only the third child fits both type and name.
    layout.children = {fixtures::UifButton("btn_ok2", {}), st, fixtures::UifButton("btn_ok", {}), fixtures::UifButton("", {})};
    ASSERT_TRUE(LoadLayout(root, layout));
    CR4UIButton* found = root.FindChildButton("BTN_OK");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ID(), "btn_ok");
    EXPECT_EQ(found->UIType(), UI_TYPE_BUTTON);
    // An empty search finds nothing, even though a button with an empty identifier exists.
    EXPECT_EQ(root.FindChildButton(""), nullptr);
    EXPECT_EQ(root.FindChildButton("btn_o"), nullptr);
    EXPECT_EQ(root.FindChildString("btn_ok"), nullptr);
}

TEST(UiBase, MoveByMovesChildrenAndOnlyAMoveRectWithArea)
{
    CR4UIBase root;
    ASSERT_TRUE(LoadLayout(root, Window()));
    // A move by nothing reports false, which tells callers that the region did not change.
    EXPECT_FALSE(root.MoveBy(0, 0));
    ASSERT_TRUE(root.MoveBy(5, 7));
    EXPECT_EQ(root.Region(), (UIRect{5, 7, 205, 107}));
    EXPECT_EQ(root.MoveRect(), (UIRect{5, 7, 205, 27}));
    EXPECT_EQ(root.FindChildButton("btn_a")->Region(), (UIRect{15, 37, 55, 57}));
    // The click area is stored in absolute coordinates, so it has to move along with the region or
    // clicks would miss the button.
    EXPECT_EQ(root.FindChildButton("btn_a")->ClickRect(), (UIRect{15, 37, 55, 57}));

    CR4UIBase flat;
    flat.SetRect({0, 0, 10, 10});
    // The width is 0, so this rectangle has no area and SetPos leaves it where it is.
    flat.SetMoveRect({0, 0, 0, 10});
    flat.SetPos(3, 4);
    EXPECT_EQ(flat.Region(), (UIRect{3, 4, 13, 14}));
    EXPECT_EQ(flat.MoveRect(), (UIRect{0, 0, 0, 10}));
}

TEST(UiBase, WindowIsDraggedByItsMoveRectAndDroppedOnRelease)
{
    CR4UIBase root;
    ASSERT_TRUE(LoadLayout(root, Window()));
    // Press in the title (no child there), then move and release over a child.
    EXPECT_EQ(root.HandleMouse(MOUSE_LBCLICK, {100, 5}, {100, 5}), 5u);
    EXPECT_EQ(root.State(), UI_STATE_COMMON_MOVE);
    // The window moves by the difference between the current and the previous point, here (110 -
    // 100, 15 - 5) = (10, 10).
    EXPECT_EQ(root.HandleMouse(MOUSE_LBDOWN, {110, 15}, {100, 5}), 1u);
    EXPECT_EQ(root.Region(), (UIRect{10, 10, 210, 110}));
    // The release ends the drag without moving the window, although the point has jumped. The
    // button now covers (20, 40) to (60, 60), so (30, 45) is over it, yet the dragged window still
    // handles the event itself.
    EXPECT_EQ(root.HandleMouse(MOUSE_LBCLICKED, {30, 45}, {110, 15}), 1u);
    EXPECT_EQ(root.State(), UI_STATE_COMMON_NONE);
    EXPECT_EQ(root.Region(), (UIRect{10, 10, 210, 110}));
}

TEST(UiBase, MouseResultsOfTheBase)
{
    CR4UIBase root;
    root.SetRect({0, 0, 10, 10});
    EXPECT_EQ(root.HandleMouse(0, {10, 10}, {50, 50}), 4u); // edges inside
    // The first point is the current one and the second the previous one. Outside now but inside
    // before gives 12, while outside both times gives 0.
    EXPECT_EQ(root.HandleMouse(0, {11, 5}, {5, 5}), 12u);   // just left
    EXPECT_EQ(root.HandleMouse(0, {20, 5}, {30, 5}), 0u);
    root.SetVisible(false);
    // A hidden element ignores even a point inside its region.
    EXPECT_EQ(root.HandleMouse(0, {5, 5}, {5, 5}), 0u);
}

TEST(UiBase, ChildDialogLinksAndHiding)
{
    RecordingParent owner;
    CR4UIBase dialog;
    dialog.SetVisible(false);
    // The dialog starts hidden so that the call below has to show it as well as link the two
    // elements.
    dialog.ShowAsChildDialog(7, &owner);
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_EQ(owner.ChildDialog(), &dialog);
    EXPECT_EQ(dialog.Owner(), &owner);
    EXPECT_EQ(dialog.ChildDialogCode(), 7);

    // While the dialog is visible the owner's children get no mouse.
    owner.SetRect({0, 0, 100, 100});
    auto* child = new CR4UIStatic();
    child->Init(&owner);
    child->SetRect({0, 0, 50, 50});
    // The click lies inside the child, but the result is the plain one for a point inside the
    // owner, and no message is sent.
    EXPECT_EQ(owner.HandleMouse(MOUSE_LBCLICK, {5, 5}, {5, 5}), 4u);
    EXPECT_TRUE(owner.messages.empty());

    // Hiding the owner hides the dialog and clears the link on both sides. The code returns to -1,
    // so nothing keeps pointing at an element that may be destroyed on its own.
    owner.SetVisible(false);
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_EQ(owner.ChildDialog(), nullptr);
    EXPECT_EQ(dialog.Owner(), nullptr);
    EXPECT_EQ(dialog.ChildDialogCode(), -1);
}

TEST(UiBase, DeepCopyBuildsIndependentChildren)
{
    CR4UIBase source;
    ASSERT_TRUE(LoadLayout(source, Window()));
    CR4UIBase copy;
    copy = source;
    ASSERT_EQ(copy.Children().size(), 3u);
    // Copies land in reverse order (each goes to the front).
    EXPECT_EQ(copy.Children().front()->ID(), "btn_a");
    CR4UIString* s = copy.FindChildString("str_c");
    ASSERT_NE(s, nullptr);
    // The copy must own a separate string whose parent is the copy. A shared child would move with
    // both windows, which the last check would show.
    EXPECT_NE(s, source.FindChildString("str_c"));
    EXPECT_EQ(s->GetString(), "hello");
    EXPECT_EQ(s->Parent(), &copy);
    EXPECT_EQ(copy.MoveRect(), source.MoveRect());
    copy.MoveBy(1, 1);
    EXPECT_EQ(source.FindChildButton("btn_a")->Region(), (UIRect{10, 30, 50, 50}));
}

} // namespace
