/*
 * Drives the message boxes from posting to answer with a capturing host in place of the game. Post
 * fills a box that the manager finds by its text, then keys or mouse go through the manager, and
 * the answer comes out as packets or named calls recorded by the host. The behaviour code picks
 * the action and the button style picks which buttons can give an answer. An answered box is
 * hidden with its text and code reset, and it stays in the manager until a later post drops it.
 * The last test covers the separate OK/Cancel dialog, which reports to an owner instead of the
 * host.
 */
#include "client/ui/CUIMessageBox.h"

#include "R4Base/files/FileReader.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "client/ui/CUIMsgBoxOkCancel.h"
#include "platform/base/MessageBox.h"
#include "tests/support/CaptureMessageBoxHost.h"
#include "tests/support/FixedFont.h"
#include "tests/support/LogCapture.h"
#include "tools/fixtures/UifWriter.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// OK and Cancel share one rectangle in the middle, while Yes and No sit side by side, so the style
// has to decide which of the overlapping buttons is visible. A mouse test relies on the Yes
// rectangle, x 60 to 120 and y 110 to 140.
std::string BoxLayout()
{
    fixtures::UifElement root = fixtures::UifBase("msgbox", {0, 0, 300, 150});
    fixtures::UifElement edit = fixtures::UifBase("Edit_Common", {10, 80, 290, 100});
    edit.type = 8;
    edit.children = {fixtures::UifString("s", {10, 80, 290, 100})};
    // The title's name is in capitals and the others are in small letters, so the accessors work
    // here just if binding ignores case.
    root.children = {fixtures::UifString("text_message", {10, 30, 290, 70}, "", 0),
                     fixtures::UifString("TEXT_TITLE", {10, 5, 290, 25}, "", 0),
                     fixtures::UifButton("btn_ok", {120, 110, 180, 140}),
                     fixtures::UifButton("btn_yes", {60, 110, 120, 140}),
                     fixtures::UifButton("btn_no", {180, 110, 240, 140}),
                     fixtures::UifButton("btn_cancel", {120, 110, 180, 140}),
                     edit};
    return fixtures::WriteUif(root);
}

// The post sequence the procedures use: create or reuse, fill, show, focus, drop hidden others.
CUIMessageBox* Post(CUIMessageBoxManager& mgr, const std::string& text, const std::string& title, int style,
                    std::int8_t code)
{
    // The text is the key of a box. An unhidden or hidden box with the same text is taken again
    // without loading the layout a second time.
    CUIMessageBox* box = mgr.Find(text);
    if (!box) {
        box = mgr.Create(text);
        const std::string bytes = BoxLayout();
        FileReader reader;
        reader.OpenMemory(bytes.data(), bytes.size());
        box->Init(nullptr);
        box->SetFileName("ui\\msgbox.uif");
        EXPECT_TRUE(box->LoadWithVersions(reader));
    }
    // These setters run for a reused box too. An answer empties the text and sets the behaviour to
    // 0, so a box shown again without them would be blank and do nothing.
    box->SetText(text);
    box->SetTitle(title);
    box->SetButtonStyle(style);
    box->SetBehavior(code);
    box->SetVisible(true);
    mgr.SetFocusedBox(box);
    // This comes after the box is shown and focused. Pointers to other boxes that are hidden by
    // now must not be used after a Post, because those boxes are deleted here.
    mgr.DeleteHiddenExcept(box);
    return box;
}

// Members are destroyed in reverse order, so the manager and its boxes go first, while the host
// and the fonts they point to still exist.
struct BoxFixture {
    FixedFont::Install fonts;
    CaptureMessageBoxHost host;
    CUIMessageBoxManager mgr;
    BoxFixture() { mgr.SetHost(&host); }
};

TEST(MessageBox, ControlsBindIgnoringCaseAndStylesPickButtons)
{
    BoxFixture f;
    CUIMessageBox* box = Post(f.mgr, "hello", "title", CUIMessageBox::STYLE_YESNO, 0);
    ASSERT_NE(box->BtnYes(), nullptr);
    ASSERT_NE(box->EditCommon(), nullptr);
    EXPECT_TRUE(box->BtnYes()->IsVisible());
    EXPECT_TRUE(box->BtnNo()->IsVisible());
    EXPECT_FALSE(box->BtnOk()->IsVisible());
    EXPECT_EQ(box->TextMessage()->GetString(), "hello");
    // A style with no meaning of its own falls back to a lone OK button, so the player can still
    // close the box.
    box->SetButtonStyle(99);
    EXPECT_TRUE(box->BtnOk()->IsVisible());
    EXPECT_FALSE(box->BtnCancel()->IsVisible());
}

TEST(MessageBox, SameTextReusesItsBox)
{
    BoxFixture f;
    CUIMessageBox* a = Post(f.mgr, "same", "one", CUIMessageBox::STYLE_OK, 0);
    // The first box is still visible when the same text is posted again. It keeps its identity,
    // but title, style and code are replaced, and STYLE_YESNO reads back as 4, the number used in
    // later tests.
    CUIMessageBox* b = Post(f.mgr, "same", "two", CUIMessageBox::STYLE_YESNO, 5);
    EXPECT_EQ(a, b);
    EXPECT_EQ(f.mgr.Boxes().size(), 1u);
    EXPECT_EQ(b->TextTitle()->GetString(), "two");
    EXPECT_EQ(b->ButtonStyle(), 4);
    EXPECT_EQ(b->Behavior(), 5);
}

TEST(MessageBox, AnswersSendTheirPackets)
{
    struct Case {
        std::int8_t code;
        int style;
        int key; // answered by key
        std::vector<Bytes> packets;
        std::vector<std::string> calls;
    };
    // Each row is one posted box and one key. With code 5 and style 4, Enter sends 2F 02 01 and
    // Escape sends 2F 02 00, so the last byte carries the answer. Code 11 sends a packet for Enter
    // and nothing for Escape. Code 14 has no action at all, yet its box must still close and reset
    // like the others.
    const Case cases[] = {
        {5, 4, UIKEY_RETURN, {{0x2F, 0x02, 0x01}}, {}},
        {5, 4, UIKEY_ESCAPE, {{0x2F, 0x02, 0x00}}, {}},
        {10, 4, UIKEY_RETURN, {{0x3C, 0x05}}, {}},
        {11, 4, UIKEY_RETURN, {{0x3C, 0x03}}, {}},
        {11, 4, UIKEY_ESCAPE, {}, {}},
        {3, 0, UIKEY_RETURN, {{0x12, 0x01}}, {}},
        {1, 0, UIKEY_ESCAPE, {}, {"release sound", "quit 0"}},
        {6, 4, UIKEY_RETURN, {}, {"party leave"}},
        {12, 6, UIKEY_ESCAPE, {}, {"cancel trade 2"}},
        {13, 4, UIKEY_RETURN, {}, {"accept trade 0"}},
        {13, 4, UIKEY_ESCAPE, {}, {"cancel trade 0"}},
        {15, 4, UIKEY_ESCAPE, {}, {"clan join 0"}},
        {16, 4, UIKEY_RETURN, {}, {"board register"}},
        {17, 4, UIKEY_RETURN, {}, {"board unregister"}},
        {14, 4, UIKEY_RETURN, {}, {}},
    };
    for (const Case& c : cases) {
        // A new fixture for each row keeps the host's packet and call lists from carrying over
        // into the next comparison.
        BoxFixture f;
        CUIMessageBox* box = Post(f.mgr, "question", "", c.style, c.code);
        EXPECT_TRUE(f.mgr.HandleKeyDown(c.key)) << int(c.code);
        EXPECT_EQ(f.host.packets, c.packets) << int(c.code);
        EXPECT_EQ(f.host.calls, c.calls) << int(c.code);
        EXPECT_FALSE(box->IsVisible()) << int(c.code);
        // The reset matters for reuse: a leftover code could repeat the action of an earlier
        // question.
        EXPECT_EQ(box->Behavior(), 0) << int(c.code);
        EXPECT_EQ(box->TextMessage()->GetString(), "") << int(c.code);
    }
}

TEST(MessageBox, PacketsThatCarryGameValues)
{
    BoxFixture f;
    f.host.hasEventObject = true;
    // The value is sent as four bytes, lowest first, after the opcode 33: 0x1234 becomes 34 12 00
    // 00.
    f.host.eventObject = 0x1234;
    Post(f.mgr, "event", "", 4, 7);
    f.mgr.HandleKeyDown(UIKEY_RETURN);
    // The name is longer than the packet allows. Of its 25 letters 20 are sent, and the two length
    // bytes 20, 0 give the shortened length, not 25.
    f.host.clanName = std::string(25, 'c');
    Post(f.mgr, "clan", "", 4, 9);
    f.mgr.HandleKeyDown(UIKEY_RETURN);
    ASSERT_EQ(f.host.packets.size(), 2u);
    EXPECT_EQ(f.host.packets[0], (Bytes{0x33, 0x34, 0x12, 0x00, 0x00}));
    Bytes clan{0x3C, 0x01, 20, 0};
    clan.insert(clan.end(), 20, 'c');
    EXPECT_EQ(f.host.packets[1], clan);

    // Regeneration is asked once.
    LogCapture log;
    Post(f.mgr, "dead", "", 0, 3);
    f.mgr.HandleKeyDown(UIKEY_RETURN);
    Post(f.mgr, "dead", "", 0, 3);
    f.mgr.HandleKeyDown(UIKEY_RETURN);
    // The two packets from above and one from the first answer make 3. The second Enter on the
    // same question adds neither a packet nor a log line.
    EXPECT_EQ(f.host.packets.size(), 3u);
    EXPECT_EQ(f.host.regeneration, 2);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Send Regeneration"});
}

TEST(MessageBox, MousePressAndReleaseOnYesAnswers)
{
    BoxFixture f;
    CUIMessageBox* box = Post(f.mgr, "party?", "", 4, 5);
    // This point is inside the Yes button and outside the OK and Cancel rectangle, which begins at
    // x 120.
    const UIPoint yes{80, 120};
    EXPECT_EQ(f.mgr.HandleMouse(MOUSE_LBCLICK, yes, yes), 7u); // a child took it
    // The press alone must not answer; the packet goes out on the release that follows.
    EXPECT_TRUE(f.host.packets.empty());
    f.mgr.HandleMouse(MOUSE_LBCLICKED, yes, yes);
    EXPECT_EQ(f.host.packets, (std::vector<Bytes>{{0x2F, 0x02, 0x01}}));
    EXPECT_FALSE(box->IsVisible());
    // The button has to leave its pressed state when the box hides, or a reused box would come up
    // with Yes still drawn as pressed.
    EXPECT_EQ(box->BtnYes()->State(), UI_STATE_BUTTON_NORMAL);
    EXPECT_EQ(f.mgr.HandleMouse(MOUSE_LBCLICK, yes, yes), 0u); // hidden boxes take nothing
}

TEST(MessageBox, KeysOtherThanEscapeAndMainEnterAreNotAnswers)
{
    BoxFixture f;
    CUIMessageBox* box = Post(f.mgr, "q", "", 4, 5);
    // The keypad Enter is a key code of its own. Returning false leaves it free for whoever
    // handles keys next, and the question stays open.
    EXPECT_FALSE(f.mgr.HandleKeyDown(UIKEY_NUMPADENTER));
    EXPECT_TRUE(box->IsVisible());
    EXPECT_TRUE(f.host.packets.empty());
    // Escape answers a box of style 4 or 6 in the table above, but style 2 leaves the key
    // unhandled.
    box->SetButtonStyle(2);
    EXPECT_FALSE(box->HandleKeyDown(UIKEY_ESCAPE));
}

TEST(MessageBox, PressOnAnyOtherChildHidesWithoutAction)
{
    BoxFixture f;
    CUIMessageBox* box = Post(f.mgr, "q", "", 4, 5);
    // The message is given straight to the box with the text as its sender. Code 5 would send a
    // packet for Yes as well as for No, so an empty list shows that this press counts as neither.
    EXPECT_TRUE(box->ReceiveMessage(box->TextMessage(), UIMSG_PRESSED));
    EXPECT_FALSE(box->IsVisible());
    EXPECT_TRUE(f.host.packets.empty());
    // A message without a sender is reported as not handled.
    EXPECT_FALSE(box->ReceiveMessage(nullptr, UIMSG_PRESSED));
}

TEST(MessageBox, SettingsProgramMissingSaysSoInsteadOfQuitting)
{
    BoxFixture f;
    platform::ClearHeadlessMessageBoxes();
    Post(f.mgr, "options", "", 4, 18);
    f.mgr.HandleKeyDown(UIKEY_RETURN);
    // No quit; the starter tells the player why, so the box adds no second message of its own.
    EXPECT_EQ(f.host.calls, std::vector<std::string>{"settings"});
    EXPECT_TRUE(platform::HeadlessMessageBoxes().empty());

    // The host keeps adding to this list, so it is emptied before the second round.
    f.host.calls.clear();
    f.host.hasSettingsProgram = true;
    Post(f.mgr, "options", "", 4, 18);
    f.mgr.HandleKeyDown(UIKEY_RETURN);
    // The order counts: the settings program is started first, and the game quits after that start
    // has succeeded.
    EXPECT_EQ(f.host.calls, (std::vector<std::string>{"settings", "quit 0"}));
}

TEST(MessageBox, HidingTheFocusedBoxFocusesTheGreatestVisibleText)
{
    BoxFixture f;
    Post(f.mgr, "A", "", 0, 0);
    Post(f.mgr, "B", "", 0, 0);
    // This box has the focus as the last one posted, although its text sorts before A and B.
    CUIMessageBox* c = Post(f.mgr, "0", "", 0, 0);
    EXPECT_EQ(f.mgr.FocusedBox(), c);
    f.mgr.HandleKeyDown(UIKEY_RETURN);
    // With "0" hidden, A and B remain visible, and B is the greater text.
    EXPECT_EQ(f.mgr.FocusedBox(), f.mgr.Find("B"));
    // A later post drops hidden boxes.
    Post(f.mgr, "D", "", 0, 0);
    // The hidden box "0" outlived its answer and went with the post of D, which leaves A, B and D.
    EXPECT_EQ(f.mgr.Find("0"), nullptr);
    EXPECT_EQ(f.mgr.Boxes().size(), 3u);
}

TEST(MessageBox, EditFieldShownTakesTheFocus)
{
    BoxFixture f;
    CUIMessageBox* box = Post(f.mgr, "name?", "", 4, 0);
    box->ShowEdit(true);
    EXPECT_TRUE(box->EditCommon()->HasFocus());
    f.mgr.HandleKeyDown(UIKEY_ESCAPE);
    EXPECT_FALSE(box->EditCommon()->IsVisible());
    // The focused edit is shared by all windows. If it still named the hidden field, typed keys
    // would have a target the player can't see.
    EXPECT_EQ(CR4UIEdit::FocusedEdit(), nullptr);
}

TEST(MsgBoxOkCancel, EscapeReportsCancelToTheOwner)
{
    // The owner is declared before the dialog and so outlives it, which matters because the dialog
    // is given its address.
    class Owner : public CR4UIBase {
    public:
        void OnChildDialogResult(int code, int result) override { results.emplace_back(code, result); }
        std::vector<std::pair<int, int>> results;
    } owner;
    fixtures::UifElement root = fixtures::UifBase("dlg", {0, 0, 100, 50});
    // The rectangles are empty because this test uses keys and direct messages, never a mouse
    // position.
    root.children = {fixtures::UifButton("BTN_OK", {}), fixtures::UifButton("btn_cancel", {}), fixtures::UifString("text_msg", {})};
    const std::string bytes = fixtures::WriteUif(root);
    CUIMsgBoxOkCancel dlg;
    FileReader reader;
    reader.OpenMemory(bytes.data(), bytes.size());
    ASSERT_TRUE(dlg.LoadWithVersions(reader));
    // The first number is handed back unchanged with the result, so one owner can tell several
    // dialogs apart. Here 42 comes back with 2 for Cancel, and 7 later comes back with 1 for OK.
    dlg.ShowAsChildDialog(42, &owner);
    // Unlike the message box, this dialog does not take Enter as an answer and stays open.
    EXPECT_FALSE(dlg.HandleKeyDown(UIKEY_RETURN));
    EXPECT_TRUE(dlg.IsVisible());
    EXPECT_TRUE(dlg.HandleKeyDown(UIKEY_ESCAPE));
    EXPECT_EQ(owner.results, (std::vector<std::pair<int, int>>{{42, 2}}));
    EXPECT_FALSE(dlg.IsVisible());
    // The owner lets go of the dialog once the result is in, and the same object can then be shown
    // again under another code.
    EXPECT_EQ(owner.ChildDialog(), nullptr);
    dlg.ShowAsChildDialog(7, &owner);
    dlg.ReceiveMessage(dlg.BtnOk(), UIMSG_PRESSED);
    EXPECT_EQ(owner.results.back(), std::make_pair(7, 1));
}

} // namespace
