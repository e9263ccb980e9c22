/*
 * Runs a text editing model through tables of key steps, then runs the SDL-facing entry built
 * around it through hand-made events. Positions are byte offsets into text kept in a code page
 * where one character can take two bytes, while SDL delivers UTF-8 that the entry converts. The
 * table test builds a fresh model and clipboard for each row, so rows cannot affect each other.
 * The event test keeps one entry throughout, and each of its steps depends on the text left by the
 * step before.
 */
#include "platform/textentry/TextEditModel.h"

#include "platform/textentry/SdlTextEntry.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::EditKey;

// Keeps the clipboard in a plain string, so the tests leave the desktop's clipboard alone and can
// read the result directly. The model is given its address, so it is declared before the model and
// destroyed after it.
class HeldClipboard : public platform::IClipboard {
public:
    void SetText(const std::string& t) override { text = t; }
    std::string GetText() override { return text; }
    std::string text;
};

// Each is one character but moves the caret by two, so "a" + H1 + "b" has length 4 and valid caret
// places 0, 1, 3 and 4.
const std::string H1 = "\xB0\xA1"; // two-byte characters
const std::string H2 = "\xB0\xA2";

// One step of a key sequence: typed text, or a key (with Shift), or a selection.
struct Step {
    // Type uses only text; the other two kinds use only key, and ShiftKey passes true as the
    // second argument of ApplyKey.
    enum Kind { Type, Key, ShiftKey } kind;
    std::string text;
    EditKey key = EditKey::Left;
};
Step T(std::string s) { return {Step::Type, std::move(s)}; }
Step K(EditKey k) { return {Step::Key, {}, k}; }
Step S(EditKey k) { return {Step::ShiftKey, {}, k}; }

struct Case {
    const char* name;
    std::string start;
    std::vector<Step> steps;
    std::string text;
    // Caret and selection are byte offsets. Without a selection, both ends equal the caret; with
    // one, the caret may sit at either end, as after Shift+Home on "abc": caret 0, selection 0 to
    // 3.
    std::size_t caret;
    std::size_t selStart, selEnd;
    int changes;
    std::string clipboard;
};

TEST(TextEditModel, KeySequences)
{
    // In the "help!" row the caret goes from 5 to 3, selecting "lo"; typing "p!" then replaces it
    // as a single change and leaves the caret at 5. In the paste row End drops the selection at 2,
    // so the copied "ac" is added and not swapped in.
    const Case cases[] = {
        {"typing appends", "", {T("ab"), T("c")}, "abc", 3, 3, 3, 2, ""},
        {"left then insert", "abc", {K(EditKey::Left), T("X")}, "abXc", 3, 3, 3, 1, ""},
        {"home and end", "abc", {K(EditKey::Home), T("<"), K(EditKey::End), T(">")}, "<abc>", 5, 5, 5, 2, ""},
        {"backspace at start does nothing", "abc", {K(EditKey::Home), K(EditKey::Backspace)}, "abc", 0, 0, 0, 0, ""},
        {"delete at end does nothing", "abc", {K(EditKey::Delete)}, "abc", 3, 3, 3, 0, ""},
        {"backspace removes a whole two-byte character", "a" + H1, {K(EditKey::Backspace)}, "a", 1, 1, 1, 1, ""},
        {"delete removes a whole two-byte character", H1 + H2, {K(EditKey::Home), K(EditKey::Delete)}, H2, 0, 0, 0, 1, ""},
        {"arrows step over two-byte characters", "a" + H1 + "b", {K(EditKey::Left), K(EditKey::Left)}, "a" + H1 + "b", 1, 1, 1, 0, ""},
        {"right steps over two-byte characters", H1 + "b", {K(EditKey::Home), K(EditKey::Right)}, H1 + "b", 2, 2, 2, 0, ""},
        {"shift selection then typing replaces", "hello", {S(EditKey::Left), S(EditKey::Left), T("p!")}, "help!", 5, 5, 5, 1, ""},
        {"shift home selects to start", "abc", {S(EditKey::Home)}, "abc", 0, 0, 3, 0, ""},
        {"left collapses a selection to its start", "abcd", {S(EditKey::Left), S(EditKey::Left), K(EditKey::Left)}, "abcd", 2, 2, 2, 0, ""},
        {"select all and copy", "abc", {K(EditKey::SelectAll), K(EditKey::Copy)}, "abc", 3, 0, 3, 0, "abc"},
        {"cut removes the selection", "abcd", {S(EditKey::Left), S(EditKey::Left), K(EditKey::Cut)}, "ab", 2, 2, 2, 1, "cd"},
        {"cut without selection does nothing", "ab", {K(EditKey::Cut)}, "ab", 2, 2, 2, 0, ""},
        {"paste inserts at the caret", "ac", {K(EditKey::Left), K(EditKey::SelectAll), K(EditKey::Copy), K(EditKey::End), K(EditKey::Paste)}, "acac", 4, 4, 4, 1, "ac"},
        {"backspace removes the selection only", "abcd", {K(EditKey::Home), K(EditKey::Right), S(EditKey::Right), K(EditKey::Backspace)}, "acd", 1, 1, 1, 1, ""},
        {"line feeds and tabs never enter", "", {T("a\nb\tc\r")}, "abc", 3, 3, 3, 1, ""},
        {"a lone lead byte at the end is dropped", "", {T("a\xB0")}, "a", 1, 1, 1, 1, ""},
    };
    for (const Case& c : cases) {
        HeldClipboard clip;
        platform::TextEditModel model(&clip);
        // Leaves the caret at the end of the text, which the rows rely on: Delete straight after
        // "abc" finds nothing to remove.
        model.SetText(c.start);
        int changes = 0;
        // Set after the start text, so only the changes made by the steps are counted.
        model.SetChangeCallback([&] { ++changes; });
        for (const Step& s : c.steps) {
            if (s.kind == Step::Type)
                model.Insert(s.text);
            else
                model.ApplyKey(s.key, s.kind == Step::ShiftKey);
        }
        EXPECT_EQ(model.Text(), c.text) << c.name;
        EXPECT_EQ(model.Caret(), c.caret) << c.name;
        EXPECT_EQ(model.SelectionStart(), c.selStart) << c.name;
        EXPECT_EQ(model.SelectionEnd(), c.selEnd) << c.name;
        EXPECT_EQ(changes, c.changes) << c.name;
        EXPECT_EQ(clip.text, c.clipboard) << c.name;
    }
}

TEST(TextEditModel, SelectSnapsIntoWholeCharacters)
{
    platform::TextEditModel model;
    model.SetText("a" + H1 + "b");
    // The start moves back from 2 to 1, the lead byte of H1, and the end is cut from 99 to the
    // text length 4. A selection that began at 2 would split the character.
    model.Select(2, 99); // 2 is the trail byte of H1
    EXPECT_EQ(model.SelectionStart(), 1u);
    EXPECT_EQ(model.SelectionEnd(), 4u);
    EXPECT_EQ(model.SelectedText(), H1 + "b");
}

class RecordingListener : public platform::ITextInputListener {
public:
    void OnTextInputChanged() override { events.push_back("change"); }
    void OnTextInputEnter() override { events.push_back("enter"); }
    void OnTextInputKey() override { events.push_back("key"); }
    std::vector<std::string> events;
};

// Only the key code and modifiers are filled in; the scancode stays zero, so the entry has to
// decide by key code.
SDL_Event KeyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

// The event holds its text in a fixed array, so the copy is cut to fit and still ends in a zero
// byte.
SDL_Event TextInput(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
}

TEST(SdlTextEntry, EventsDriveTheModelOnlyWhileFocused)
{
    HeldClipboard clip;
    platform::SdlTextEntry entry(&clip);
    RecordingListener listener;
    entry.SetListener(&listener);
    // Without focus the entry reports the event as not handled and keeps its text empty.
    EXPECT_FALSE(entry.HandleEvent(TextInput("x")));
    EXPECT_EQ(entry.Text(), "");

    entry.Focus(10, 10, 110, 30);
    EXPECT_TRUE(entry.HandleEvent(TextInput("ab")));
    // Left puts the caret between "a" and "b", so Backspace removes "a" and leaves "b".
    EXPECT_TRUE(entry.HandleEvent(KeyDown(SDLK_LEFT)));
    EXPECT_TRUE(entry.HandleEvent(KeyDown(SDLK_BACKSPACE)));
    EXPECT_EQ(entry.Text(), "b");
    // Forgets the events from the typing above, so the comparison below covers Return and Tab
    // alone.
    listener.events.clear();
    EXPECT_TRUE(entry.HandleEvent(KeyDown(SDLK_RETURN)));
    // Tab is reported as handled, yet it adds no character and tells the listener nothing.
    EXPECT_TRUE(entry.HandleEvent(KeyDown(SDLK_TAB)));
    EXPECT_EQ(entry.Text(), "b");
    EXPECT_EQ(listener.events, std::vector<std::string>{"enter"});

    // Text from the input method arrives as UTF-8 and is kept in the code page; what it cannot hold is dropped.
    entry.HandleEvent(KeyDown(SDLK_a, KMOD_LCTRL));
    // Replaces the "b" that Ctrl+A selected. The first three bytes are one character that becomes
    // H1; the four-byte character after it has no place in the code page.
    entry.HandleEvent(TextInput("\xEA\xB0\x80\xF0\x9F\x98\x80"));
    EXPECT_EQ(entry.Text(), H1);
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    SDL_strlcpy(editing.edit.text, "\xEA\xB0\x80", sizeof editing.edit.text);
    // The unfinished composition is kept apart from the text: the cut below puts a single H1 on
    // the clipboard, not two.
    entry.HandleEvent(editing);
    EXPECT_EQ(entry.Composition(), H1);

    entry.HandleEvent(KeyDown(SDLK_a, KMOD_LCTRL));
    entry.HandleEvent(KeyDown(SDLK_x, KMOD_LCTRL));
    EXPECT_EQ(entry.Text(), "");
    EXPECT_EQ(clip.text, H1);
    // Shift+Insert pastes, bringing back what Ctrl+X cut.
    entry.HandleEvent(KeyDown(SDLK_INSERT, KMOD_LSHIFT));
    EXPECT_EQ(entry.Text(), H1);
    EXPECT_FALSE(entry.HandleEvent(KeyDown(SDLK_F1)));

    entry.Unfocus();
    EXPECT_FALSE(entry.HasFocus());
    EXPECT_TRUE(entry.Composition().empty());
}

} // namespace
