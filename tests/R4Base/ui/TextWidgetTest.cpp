/*
 * Checks the text widgets by measuring against a fixed font, 6 pixels per byte and 10 per line, so
 * that expected positions, cuts and wraps can be worked out by hand. Small fixtures load a widget
 * from an in-memory layout, input goes in through mouse calls, messages or a text field, and
 * results are read from widget state, from the messages a recording parent collects or from the
 * draws of a recording device. EngineDevice, FrameTime, the tooltip pointer and the edit's text
 * field are shared globals, so the tests that set them put them back before their local objects go
 * away.
 */
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIList.h"
#include "R4Base/ui/CR4UIScrollBar.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/CR4UITooltip.h"
#include "R4Base/ui/CR4UITrackBar.h"
#include "platform/device/RecordingDevice.h"
#include "platform/textentry/ITextInputField.h"
#include "platform/textentry/SdlTextEntry.h"

#include <SDL.h>
#include "platform/textentry/TextEditModel.h"
#include "tests/R4Base/ui/UiTestSupport.h"
#include "tests/support/FixedFont.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using fixtures::UifElement;

namespace {

const std::string kHan = "\xB0\xA1"; // one two-byte character

// A string of region (0,0)-(w,h) with a fixed 6 x 10 font.
struct StringFixture {
    // Declared before the string so that the fixed font is in place when the string is built and
    // stays until it is destroyed.
    FixedFont::Install fonts;
    CR4UIString str;
    StringFixture(int w, int h, std::uint32_t style)
    {
        str.Init(nullptr);
        str.SetRect({0, 0, w, h});
        str.SetStyle(style);
    }
};

TEST(UiString, SingleLineAlignment)
{
    struct Case {
        std::uint32_t style;
        UIPoint pos;
    };
    // The text is 30 x 10 in a 100 x 40 region. Centred it starts at (100 - 30) / 2 = 35 and (40 -
    // 10) / 2 = 15, and right and bottom aligned at 100 - 30 = 70 and 40 - 10 = 30.
    const Case cases[] = {
        {UISTYLE_STRING_SINGLELINE, {0, 0}},
        {UISTYLE_STRING_SINGLELINE | UISTYLE_STRING_ALIGNCENTER | UISTYLE_STRING_ALIGNVCENTER, {35, 15}},
        {UISTYLE_STRING_SINGLELINE | UISTYLE_STRING_ALIGNRIGHT | UISTYLE_STRING_ALIGNBOTTOM, {70, 30}},
    };
    for (const Case& c : cases) {
        StringFixture f(100, 40, c.style);
        f.str.SetString("abcde"); // 30 x 10
        EXPECT_EQ(f.str.DrawPos(), c.pos) << c.style;
        EXPECT_EQ(f.str.ShownText(), "abcde");
    }
}

TEST(UiString, SingleLineCutNeverSplitsATwoByteCharacter)
{
    StringFixture f(30, 10, UISTYLE_STRING_SINGLELINE | UISTYLE_STRING_ALIGNRIGHT);
    f.str.SetString("ab" + kHan + kHan + "c"); // 6,12,18(=24 after han)... widths 6+6+12+12+6
    EXPECT_EQ(f.str.ShownText(), "ab" + kHan); // 24 fits, the next character would make 36
    // Right alignment would put the 24 pixels that are left at x = 6, but a text that had to be
    // cut starts at the left edge.
    EXPECT_EQ(f.str.DrawPos().x, 0);

    f.str.SetString("abc\ndefghijk"); // too wide: stops at the line feed
    EXPECT_EQ(f.str.ShownText(), "abc");
    // At 200 pixels the 12 bytes, 72 pixels, fit. The text is then not cut, and the line feed
    // stays in it as an ordinary byte.
    f.str.SetRect({0, 0, 200, 10});
    EXPECT_EQ(f.str.ShownText(), "abc\ndefghijk");
}

TEST(UiString, MultiLineStartsAndStartLine)
{
    StringFixture f(100, 40, 0);
    f.str.SetString("ab\ncd");
    // Line starts are byte offsets into the text, and the line feed at offset 2 counts, so the
    // second line begins at 3.
    EXPECT_EQ(f.str.LineStarts(), (std::vector<int>{0, 3}));
    // A single character after the last line feed opens no line of its own, but it still belongs
    // to the shown text.
    f.str.SetString("ab\nc");
    EXPECT_EQ(f.str.LineStarts(), (std::vector<int>{0}));
    EXPECT_EQ(f.str.ShownText(), "ab\nc");

    // Ten lines, four fit: start line 8 shows 8 and 9; 10 changes nothing.
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += std::string(1, char('0' + i)) + "x\n";
    ten += "z";
    // Dropping the last two bytes, the line feed and the z, leaves ten lines with no line feed
    // after the tenth.
    f.str.SetString(ten.substr(0, ten.size() - 2)); // "0x\n...9x"
    ASSERT_EQ(f.str.LineCount(), 10);
    f.str.SetStartLine(8);
    EXPECT_EQ(f.str.ShownText(), "8x\n9x");
    // Valid start lines run from 0 to 9 here, and one past the end is ignored rather than limited
    // to 9.
    f.str.SetStartLine(10);
    EXPECT_EQ(f.str.StartLine(), 8);

    // Wrapping at the width: 100 / 6 = 16 characters per line.
    f.str.SetString(std::string(20, 'w'));
    // 16 characters take 96 pixels and a 17th would make 102, so the second line starts at offset
    // 16.
    EXPECT_EQ(f.str.LineStarts(), (std::vector<int>{0, 16}));
}

TEST(UiString, EmptyTextKeepsPositionAndIntegersPrintPlainly)
{
    StringFixture f(100, 40, UISTYLE_STRING_SINGLELINE | UISTYLE_STRING_ALIGNCENTER);
    f.str.SetStringAsInt(-25);
    EXPECT_EQ(f.str.ShownText(), "-25");
    // The three characters are 18 pixels wide, which centres them at x = 41. Setting an empty text
    // leaves that position as it was instead of moving it to the middle.
    const UIPoint pos = f.str.DrawPos();
    f.str.SetString("");
    EXPECT_EQ(f.str.DrawPos(), pos);
    EXPECT_EQ(f.str.ShownText(), "");
}

TEST(UiString, LayoutTailByVersion)
{
    FixedFont::Install fonts;
    UifElement s = fixtures::UifString("s", {0, 0, 100, 20}, "hi", UISTYLE_STRING_SINGLELINE);
    s.face = "Arial";
    s.fontHeight = 14;
    s.fontFlags = 3;
    s.color = 0xFF112233;
    s.lineSpacing = 4;
    CR4UIString str;
    str.Init(nullptr);
    ASSERT_TRUE(LoadLayout(str, s));
    EXPECT_EQ(str.Font()->Face(), "Arial");
    EXPECT_EQ(str.Font()->Height(), 14);
    EXPECT_EQ(str.Font()->Flags(), 3u);
    EXPECT_EQ(str.Color(), 0xFF112233u);
    EXPECT_EQ(str.LineSpacing(), 4);

    s.face.clear(); // no face: no height and flags, default font stays
    CR4UIString plain;
    plain.Init(nullptr);
    // With the face empty, the height 14 and flags 3 still set in s are not written, so a reader
    // that expected them would take the following bytes for them.
    ASSERT_TRUE(LoadLayout(plain, s, 1098));
    EXPECT_EQ(plain.Font()->Face(), kDefaultStringFace);

    std::string cut = fixtures::WriteUif(s, 1264);
    // The line spacing is the last four bytes of the layout in version 1264, so cutting them off
    // makes the load fail at exactly that field.
    cut.resize(cut.size() - 4); // no line spacing
    CR4UIString missing;
    missing.Init(nullptr);
    LogCapture log;
    LoadFromBytes(missing, cut);
    EXPECT_TRUE(log.Has("CR4UIBase: Failed to load ui\\test.uif for format version 1264 (CR4UIString: expected line spacing, not found)."));
}

TEST(UiString, ClickBeforeDoubleClick)
{
    FixedFont::Install fonts;
    RecordingParent parent;
    auto* str = new CR4UIString();
    str->Init(&parent);
    str->SetRect({0, 0, 10, 10});
    // Both flags arrive in one call and must give two messages, the click first, so that a parent
    // sees the same order as with separate events.
    str->HandleMouse(MOUSE_LBCLICKED | MOUSE_LBDBLCLK, {5, 5}, {5, 5});
    ASSERT_EQ(parent.messages.size(), 2u);
    EXPECT_EQ(parent.messages[0].second, UIMSG_STRING_CLICK);
    EXPECT_EQ(parent.messages[1].second, UIMSG_STRING_DBLCLICK);
}

// A list 40 pixels high, enough for four items of 10 by height alone. The optional scroll bar
// covers x 90 to 100 and carries the track bar as its child.
struct ListFixture {
    FixedFont::Install fonts;
    RecordingParent parent;
    CR4UIList* list = new CR4UIList();
    explicit ListFixture(bool withScroll)
    {
        UifElement layout = fixtures::UifBase("l", {0, 0, 100, 40});
        layout.type = 14;
        if (withScroll) {
            UifElement track = fixtures::UifBase("t", {90, 0, 100, 40});
            track.type = 7;
            UifElement scroll = fixtures::UifBase("s", {90, 0, 100, 40});
            scroll.type = 5;
            scroll.children = {track};
            layout.children = {scroll};
        }
        list->Init(&parent);
        EXPECT_TRUE(LoadLayout(*list, layout));
    }
};

TEST(UiList, ItemsStackFromTheTopAndTheLastFittingOneIsShown)
{
    ListFixture f(false);
    EXPECT_EQ(f.list->AddString("zero"), 0);
    EXPECT_EQ(f.list->AddString("one"), 1);
    EXPECT_EQ(f.list->AddString("two"), 2);
    f.list->AddString("three");
    // Each item is one text line high and as wide as the list, so item 1 covers y 10 to 20.
    EXPECT_EQ(f.list->Item(1)->Region(), (UIRect{0, 10, 100, 20}));
    EXPECT_TRUE(f.list->Item(2)->IsVisible());
    EXPECT_FALSE(f.list->Item(3)->IsVisible()); // its bottom reaches the list's bottom exactly
    std::string text;
    EXPECT_FALSE(f.list->GetString(-1, text));
    EXPECT_TRUE(f.list->GetString(2, text));
    EXPECT_EQ(text, "two");
    // The search is case sensitive and returns null when nothing matches.
    EXPECT_EQ(f.list->FindString("TWO"), nullptr);
    EXPECT_EQ(f.list->FindString("two"), f.list->Item(2));
    EXPECT_TRUE(f.list->SetItemColor(1, 0xFF00FF00));
    EXPECT_EQ(f.list->Item(1)->Color(), 0xFF00FF00u);
    // Four items have the indices 0 to 3, so 4 is the first one refused.
    EXPECT_FALSE(f.list->SetItemColor(4, 0xFF00FF00));
}

TEST(UiList, ScrollPositionSkipsItemsThenResets)
{
    ListFixture f(true);
    for (int i = 0; i < 5; ++i)
        f.list->AddString("item" + std::to_string(i));
    CR4UIScrollBar* scroll = f.list->ScrollBar();
    ASSERT_NE(scroll, nullptr);
    scroll->SetCurrentPos(2);
    // The new position takes effect through this message. The list hides that many items and
    // stacks the rest from the top, here items 2 to 4 from y = 0 to 30.
    f.list->ReceiveMessage(scroll, UIMSG_SCROLL_MOVED);
    EXPECT_FALSE(f.list->Item(0)->IsVisible());
    EXPECT_FALSE(f.list->Item(1)->IsVisible());
    EXPECT_EQ(f.list->Item(2)->Region().top, 0);
    EXPECT_EQ(f.list->Item(2)->Region().right, 90); // up to the scroll bar
    // The same pass sets the position back to 0, so the skip of two items can no longer be read
    // from the scroll bar. The track bar's maximum is the item count, not the number of hidden
    // items.
    EXPECT_EQ(scroll->Pos(), 0);
    EXPECT_FALSE(scroll->IsVisible());
    EXPECT_EQ(scroll->TrackBar()->Max(), 5);
}

TEST(UiList, SelectionByPressAndDoubleClick)
{
    ListFixture f(false);
    f.list->AddString("a");
    f.list->AddString("b");
    // The y of 15 lies in the second item, which covers 10 to 20, so a double click selects the
    // item as well as reporting it.
    EXPECT_EQ(f.list->HandleMouse(MOUSE_LBDBLCLK, {5, 15}, {5, 15}), 0x400001u);
    EXPECT_EQ(f.list->Selection(), 1);
    EXPECT_EQ(f.parent.messages.back().second, UIMSG_LIST_DBLCLICK);
    const std::size_t messages = f.parent.messages.size();
    EXPECT_EQ(f.list->HandleMouse(MOUSE_LBCLICK, {5, 35}, {5, 35}), 4u); // below the items: the base's answer
    EXPECT_EQ(f.list->Selection(), 1);
    EXPECT_EQ(f.parent.messages.size(), messages);
    EXPECT_EQ(f.list->HandleMouse(MOUSE_LBCLICK, {5, 5}, {5, 5}), 0x200001u);
    EXPECT_EQ(f.list->Selection(), 0);
    EXPECT_EQ(f.parent.messages.back().second, UIMSG_LIST_SELECT);
    f.list->SetState(UI_STATE_LIST_DISABLE);
    EXPECT_EQ(f.list->HandleMouse(MOUSE_LBCLICK, {5, 5}, {5, 5}), 0u);
    // The selection is already 0 at this point. It is moved away first, since otherwise the 0
    // after ClearItems would show nothing.
    f.list->SetSelection(5);
    f.list->ClearItems();
    EXPECT_EQ(f.list->Selection(), 0);
    EXPECT_EQ(f.list->ItemCount(), 0);
}

TEST(UiList, OutlineDrawnOnlyForAValidSelection)
{
    wf::gfx::RecordingDevice device;
    // Render draws through this global, so it is set before rendering and cleared at the end,
    // because the device is local to the test.
    EngineDevice = &device;
    ListFixture f(false);
    f.list->AddString("a");
    device.BeginScene();
    f.list->Render();
    // The item's text leaves no entry in the log with the fixed font, so this one draw is the
    // outline. Its five vertices are four corners and the first one again to close the strip.
    ASSERT_EQ(device.Draws().size(), 1u);
    const auto& d = device.Draws()[0];
    EXPECT_EQ(d.type, wf::gfx::PrimitiveType::LineStrip);
    EXPECT_EQ(d.VertexCount(), 5u);
    EXPECT_EQ(d.Diffuse(0), 0xFF00FF00u);
    EXPECT_EQ(d.state.Get(wf::gfx::RenderState::AlphaBlendEnable), 0u);
    // With one item, index 1 is accepted as a selection but matches no item, so no outline is
    // drawn.
    f.list->SetSelection(1);
    device.ClearLog();
    f.list->Render();
    EXPECT_TRUE(device.Draws().empty());
    device.EndScene();
    EngineDevice = nullptr;
}

struct TooltipFixture {
    FixedFont::Install fonts;
    wf::gfx::RecordingDevice device{800, 600};
    TooltipFixture()
    {
        EngineDevice = &device;
        device.SetViewport({0, 0, 800, 600});
        UifElement layout = fixtures::UifBase("tip", {});
        layout.type = 10;
        layout.children = {fixtures::UifString("s", {})};
        // Removes a tooltip that an earlier test may have left, since the pointer is about to be
        // overwritten.
        CR4UIBase::DeleteTooltip();
        CR4UIBase::s_pTooltip = new CR4UITooltip();
        CR4UIBase::s_pTooltip->Init(nullptr);
        EXPECT_TRUE(LoadLayout(*CR4UIBase::s_pTooltip, layout));
        CR4UIBase::s_pTooltip->SetVisible(true);
    }
    ~TooltipFixture()
    {
        // The tooltip goes first, while the device it may draw with is still set.
        CR4UIBase::DeleteTooltip();
        EngineDevice = nullptr;
    }
    CR4UITooltip& tip() { return *CR4UIBase::s_pTooltip; }
    CR4UIString* str() { return tip().StringChild(); }
};

TEST(UiTooltip, ShortTextIsCentredInABoxAboveTheAnchor)
{
    TooltipFixture f;
    // The mouse position becomes the anchor of the box, so it has to be given before the text is
    // set.
    f.tip().HandleMouse(0, {400, 300}, {400, 300});
    CR4UITooltip::SetText("0123456789", 0xFFFFFF00);
    EXPECT_EQ(f.str()->Style(), 0x4900000u);
    // Ten characters measure 60 x 10, and 6 pixels of margin on each side make 72 x 22. The box is
    // centred on x = 400 and ends 10 pixels above y = 300.
    EXPECT_EQ(f.tip().Region().Width(), 72);
    EXPECT_EQ(f.tip().Region().Height(), 22);
    EXPECT_EQ(f.tip().Region().left, 400 - 36);
    EXPECT_EQ(f.tip().Region().bottom, 290);
    EXPECT_EQ(f.str()->Color(), 0xFFFFFF00u);
    EXPECT_TRUE(f.tip().IsTextSet());
}

TEST(UiTooltip, LongTextsWrapAtFiveHundredPixels)
{
    TooltipFixture f;
    FixedFont::charWidth = 40; // 30 bytes measure 1200
    f.tip().HandleMouse(0, {400, 300}, {400, 300});
    CR4UITooltip::SetText(std::string(30, 'x'), 0xFFFFFFFF);
    // The text area is 500 wide plus 12 of margin. At 40 pixels per character 12 fit in a line, so
    // 30 characters need three lines of 12, 12 and 6.
    EXPECT_EQ(f.tip().Region().Width(), 512);
    EXPECT_EQ(f.tip().Region().Height(), 3 * 10 + 12);
    EXPECT_EQ(f.str()->Region().left, f.tip().Region().left + 6);
    EXPECT_EQ(f.str()->Style(), 0x1200000u);

    // Integer division gives 29, so the text measures 24 * 29 = 696. That is more than the 500
    // used for wrapped lines, yet it stays on one line: being wider than 500 is not enough to
    // cause wrapping.
    FixedFont::charWidth = 6 * 700 / 144; // 24 bytes measuring about 700: not wrapped
    // Moving hides the tooltip, and a hidden one ignores SetText. The tick shows it again, and the
    // call with equal points then stands for a mouse at rest.
    f.tip().HandleMouse(0, {400, 301}, {400, 300});
    f.tip().Tick();
    f.tip().HandleMouse(0, {400, 301}, {400, 301});
    CR4UITooltip::SetText(std::string(24, 'y'), 0xFFFFFFFF);
    EXPECT_EQ(f.str()->Style(), 0x4900000u);
}

TEST(UiTooltip, KeptInsideTheViewportAndHiddenByMovement)
{
    TooltipFixture f;
    // The box is 18 + 12 = 30 wide and 22 high, so centred above this anchor it would span x 780
    // to 810 and y -27 to -5. It is pushed back to the right and top edges.
    f.tip().HandleMouse(0, {795, 5}, {795, 5});
    CR4UITooltip::SetText("abc", 0xFFFFFFFF);
    EXPECT_EQ(f.tip().Region().right, 800);
    EXPECT_EQ(f.tip().Region().top, 0);

    // The two points differ, which counts as movement.
    f.tip().HandleMouse(0, {10, 10}, {795, 5});
    EXPECT_FALSE(f.tip().IsVisible());
    const UIRect before = f.tip().Region();
    CR4UITooltip::SetText("other", 0xFFFFFFFF);
    EXPECT_EQ(f.tip().Region(), before);
    // The tick runs with a frame time of 16 milliseconds. The global goes back to 0 right after it
    // so that later ticks do not inherit it.
    FrameTime = 0.016f;
    f.tip().Tick();
    FrameTime = 0.0f;
    EXPECT_TRUE(f.tip().IsVisible());
    EXPECT_FALSE(f.tip().IsTextSet());
    f.device.BeginScene();
    f.tip().Render();
    EXPECT_TRUE(f.device.Draws().empty()); // shown but without text: nothing drawn
    // An empty text counts as no text, so the tooltip stays without anything to draw.
    CR4UITooltip::SetText("", 0xFFFFFFFF);
    EXPECT_FALSE(f.tip().IsTextSet());
    f.tip().HandleMouse(0, {10, 10}, {10, 10});
    CR4UITooltip::SetText("now", 0xFFFFFFFF);
    f.tip().Render();
    ASSERT_EQ(f.device.Draws().size(), 2u); // box fan and the outline lines
    EXPECT_EQ(f.device.Draws()[0].Diffuse(0), 0x80000000u);
    EXPECT_EQ(f.device.Draws()[1].type, wf::gfx::PrimitiveType::LineList);
    f.device.EndScene();
}

// A text-input field on the editor model, as the program's SDL field behaves.
class ModelField : public platform::ITextInputField {
public:
    void SetListener(platform::ITextInputListener* l) override { listener = l; }
    // Does not call the listener, so a text the edit puts into the field does not come back to it
    // as typed input.
    void SetText(const std::string& t) override { model.SetText(t); }
    const std::string& Text() const override { return model.Text(); }
    std::size_t SelectionStart() const override { return model.SelectionStart(); }
    void Focus(int l, int t, int r, int b) override
    {
        focused = true;
        rect = {l, t, r, b};
    }
    void Unfocus() override { focused = false; }
    bool HasFocus() const override { return focused; }
    // Stands for the user typing. The model changes before the listener is told, because the
    // listener reads the new text from the field. A listener must be set beforehand.
    void Type(const std::string& s)
    {
        model.Insert(s);
        listener->OnTextInputChanged();
    }
    platform::TextEditModel model;
    platform::ITextInputListener* listener = nullptr;
    bool focused = false;
    UIRect rect;
};

struct EditFixture {
    FixedFont::Install fonts;
    ModelField field;
    RecordingParent parent;
    // Members are initialised in the order of declaration, and MakeEdit uses the parent and the
    // font, so both edits must stay below those.
    CR4UIEdit* a = MakeEdit("edit_a", {0, 0, 100, 20}, 0);
    CR4UIEdit* b = MakeEdit("edit_b", {0, 30, 100, 50}, 0);
    EditFixture() { CR4UIEdit::SetTextInputField(&field); }
    // The edits share one static field pointer. It is cleared here because the field is a member
    // and is destroyed right after this body.
    ~EditFixture() { CR4UIEdit::SetTextInputField(nullptr); }
    CR4UIEdit* MakeEdit(const std::string& id, fixtures::UifRect r, std::uint32_t style)
    {
        UifElement layout = fixtures::UifBase(id, r);
        layout.type = 8;
        layout.style = style;
        layout.children = {fixtures::UifString("s", r, "", UISTYLE_STRING_SINGLELINE)};
        auto* e = new CR4UIEdit();
        e->Init(&parent);
        EXPECT_TRUE(LoadLayout(*e, layout));
        return e;
    }
};

TEST(UiEdit, MaximumLengthCutsWithoutSplittingCharacters)
{
    EditFixture f;
    struct Case {
        int max;
        std::string text;
        std::string kept;
    };
    // Limits count bytes. With a limit of 3, two double-byte characters keep 2 bytes, as the third
    // would be half a character, while one letter and one such character fill the 3 exactly.
    const Case cases[] = {
        {5, "abcdefg", "abcde"},
        {3, kHan + kHan, kHan},
        {3, "a" + kHan + "b", "a" + kHan},
        {0, "abc", ""},
    };
    for (const Case& c : cases) {
        // Lifts the limit of the previous case before the text is cleared, so that each case
        // starts from the same state.
        f.a->SetMaxLength(0x7FFFFFFF);
        f.a->SetString("");
        f.a->SetMaxLength(c.max);
        f.a->SetString(c.text);
        EXPECT_EQ(f.a->GetString(), c.kept) << c.max << " " << c.text;
    }
    f.a->SetMaxLength(100);
    f.a->SetString("hello");
    // Lowering the limit cuts the present text at once, and raising it later does not bring the
    // lost part back.
    f.a->SetMaxLength(2);
    EXPECT_EQ(f.a->GetString(), "he");
    f.a->SetMaxLength(10);
    EXPECT_EQ(f.a->GetString(), "he");
}

TEST(UiEdit, ATextWiderThanTheFieldScrollsSoThatTheCaretStaysInView)
{
    EditFixture f; // 100 pixels wide, 6 per character: 16 characters fit
    f.a->SetFocus();
    f.field.Type("abcdefghijklmnopqrst");
    const CR4UIString* s = f.a->StringChild();
    EXPECT_EQ(f.a->GetString(), "abcdefghijklmnopqrst");
    // The caret is behind character 20, so the view starts at 20 - 16 = 4, the letter e, and the
    // caret stands at 16 * 6 = 96.
    EXPECT_EQ(s->ShownText(), "efghijklmnopqrst");
    EXPECT_FLOAT_EQ(CR4UIEdit::Caret().v[0].x, 96.0f);

    f.a->SetCaretPos(0);
    EXPECT_EQ(s->ShownText(), "abcdefghijklmnop");
    EXPECT_FLOAT_EQ(CR4UIEdit::Caret().v[0].x, 0.0f);
    f.a->SetCaretPos(10); // in view: nothing moves
    EXPECT_EQ(s->ShownText(), "abcdefghijklmnop");
    EXPECT_FLOAT_EQ(CR4UIEdit::Caret().v[0].x, 60.0f);
    // Position 18 lies beyond the 16 visible characters. The view moves just far enough, to 18 -
    // 16 = 2, which puts the caret at the right end.
    f.a->SetCaretPos(18);
    EXPECT_EQ(s->ShownText(), "cdefghijklmnopqr");
    EXPECT_FLOAT_EQ(CR4UIEdit::Caret().v[0].x, 96.0f);

    // Shorter again: the field fills from the start.
    f.a->SetString("abcdefghijklmnopq");
    // 17 characters are still one too many, so the view starts at 1. The ten characters below fit,
    // and the start goes back to 0.
    EXPECT_EQ(s->ShownText(), "bcdefghijklmnopq");
    f.a->SetString("abcdefghij");
    EXPECT_EQ(s->ShownText(), "abcdefghij");
    EXPECT_FLOAT_EQ(CR4UIEdit::Caret().v[0].x, 60.0f);

    // Two-byte characters (12 pixels) are never cut: 8 of the 9 show, from the second on.
    std::string han;
    for (int i = 0; i < 9; ++i)
        han += kHan;
    f.a->SetString(han);
    // Caret positions are byte offsets, 18 for nine characters. All nine need 108 pixels and eight
    // need 96, so one character, two bytes, is scrolled out.
    f.a->SetCaretPos(int(han.size()));
    EXPECT_EQ(s->ShownText(), han.substr(2));
    EXPECT_FLOAT_EQ(CR4UIEdit::Caret().v[0].x, 96.0f);
}

TEST(UiEdit, PasswordEditShowsAsterisks)
{
    EditFixture f;
    CR4UIEdit* pw = f.MakeEdit("pw", {0, 60, 100, 80}, UISTYLE_EDIT_PASSWORD);
    pw->SetString("abc");
    EXPECT_EQ(pw->GetString(), "abc");
    // The asterisks exist in the string child alone. The edit and the input field keep the real
    // text, which editing needs.
    EXPECT_EQ(pw->StringChild()->GetString(), "***");
    pw->SetFocus();
    EXPECT_EQ(f.field.Text(), "abc");
}

TEST(UiEdit, FocusMovesTheFieldAndTypingReachesTheFocusedEdit)
{
    EditFixture f;
    f.a->SetString("alpha");
    f.b->SetString("beta");
    EXPECT_EQ(f.a->HandleMouse(MOUSE_LBCLICK, {5, 5}, {5, 5}), 5u);
    EXPECT_TRUE(f.a->HasFocus());
    EXPECT_EQ(f.field.Text(), "alpha");
    // One edit has the focus at a time. Taking it also loads this edit's text and region into the
    // shared input field, replacing those of the other edit.
    f.b->SetFocus();
    EXPECT_FALSE(f.a->HasFocus());
    EXPECT_EQ(CR4UIEdit::FocusedEdit(), f.b);
    EXPECT_EQ(f.field.Text(), "beta");
    EXPECT_EQ(f.field.rect, (UIRect{0, 30, 100, 50}));
    f.field.Type("!");
    EXPECT_EQ(f.b->GetString(), "beta!");
    EXPECT_EQ(f.a->GetString(), "alpha");
    EXPECT_EQ(f.b->CaretPos(), 5);
    // Typing appended at the end, so the caret is behind five characters, 5 * 6 = 30.
    EXPECT_FLOAT_EQ(CR4UIEdit::Caret().v[0].x, 30.0f);

    // Enter is reported to the parent with the edit as sender, and the text is neither changed nor
    // cleared.
    f.field.listener->OnTextInputEnter();
    ASSERT_FALSE(f.parent.messages.empty());
    EXPECT_EQ(f.parent.messages.back(), std::make_pair(static_cast<CR4UIBase*>(f.b), UIMSG_EDIT_ENTER));
    EXPECT_EQ(f.b->GetString(), "beta!");

    f.a->SetVisible(false); // hiding another edit leaves the focus alone
    EXPECT_TRUE(f.b->HasFocus());
    // Hiding the focused edit gives up the focus and empties the field, so further typing cannot
    // reach a widget that is not visible.
    f.b->SetVisible(false);
    EXPECT_EQ(CR4UIEdit::FocusedEdit(), nullptr);
    EXPECT_FALSE(f.field.HasFocus());
    EXPECT_EQ(f.field.Text(), "");
}

TEST(UiEdit, SdlTextInputTypesIntoTheFocusedEdit)
{
    FixedFont::Install fonts;
    // The real SDL field takes the place of the model here, so the path from an SDL event through
    // the listener to the edit is covered.
    platform::SdlTextEntry entry;
    CR4UIEdit::SetTextInputField(&entry);
    RecordingParent parent;
    UifElement layout = fixtures::UifBase("edit", {0, 0, 100, 20});
    layout.type = 8;
    layout.children = {fixtures::UifString("s", {0, 0, 100, 20}, "", UISTYLE_STRING_SINGLELINE)};
    auto* edit = new CR4UIEdit();
    edit->Init(&parent);
    ASSERT_TRUE(LoadLayout(*edit, layout));
    edit->SetMaxLength(4);
    edit->SetFocus();
    EXPECT_TRUE(entry.HasFocus());
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "hello", sizeof e.text.text);
    entry.HandleEvent(e);
    // The length limit applies to typed text too: five bytes arrive and four are kept.
    EXPECT_EQ(edit->GetString(), "hell");
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.sym = SDLK_RETURN;
    entry.HandleEvent(enter);
    ASSERT_FALSE(parent.messages.empty());
    EXPECT_EQ(parent.messages.back().second, UIMSG_EDIT_ENTER);
    edit->KillFocus();
    EXPECT_FALSE(entry.HasFocus());
    // The field is local to this test, so the static pointer must be cleared before it is
    // destroyed.
    CR4UIEdit::SetTextInputField(nullptr);
}

TEST(UiEdit, DeletingTheFocusedEditReleasesTheFocus)
{
    EditFixture f;
    f.a->SetFocus();
    // The destructor has to release the static focus, which would otherwise point to freed memory.
    // The fixture's pointer must not be used after this.
    delete f.a;
    EXPECT_EQ(CR4UIEdit::FocusedEdit(), nullptr);
    EXPECT_FALSE(f.field.HasFocus());
}

TEST(UiEdit, CaretIsDrawnOnlyForTheFocusedEdit)
{
    wf::gfx::RecordingDevice device;
    EngineDevice = &device;
    EditFixture f;
    f.a->SetString("ab");
    f.a->SetFocus();
    device.BeginScene();
    // The edit without focus is rendered while the other one holds it, which shows that the shared
    // caret is not drawn by whichever edit renders first.
    f.b->Render();
    EXPECT_TRUE(device.Draws().empty());
    f.a->Render();
    ASSERT_EQ(device.Draws().size(), 1u);
    EXPECT_EQ(device.Draws()[0].type, wf::gfx::PrimitiveType::LineList);
    // Behind two characters the caret is at 2 * 6 = 12.
    EXPECT_FLOAT_EQ(device.Draws()[0].Position(0).x, 12.0f);
    device.EndScene();
    f.a->KillFocus();
    EngineDevice = nullptr;
}

} // namespace
