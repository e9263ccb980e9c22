// The demo's layouts with the real fonts: every label shows whole, and the texts the screens put into
// their strings fit them: no text cut short, no word broken across the lines of a message box.
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/EngineUIResources.h"
#include "R4Base/ui/UITextures.h"
#include "platform/device/RecordingDevice.h"
#include "tools/demo/DemoData.h"
#include "tools/demo/DemoExchangeLayouts.h"
#include "tools/demo/DemoItemLayouts.h"
#include "tools/demo/DemoLayouts.h"
#include "tools/demo/DemoSkillWindows.h"

#include "R4Base/tables/GameTableColumns.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using fixtures::UifElement;

namespace {

// The element type of a string in a layout; ForEachString picks elements by it.
constexpr std::int32_t kString = 6;
// The style bit that decides how Misfit judges a string: set, the text must show uncut on its one
// line; clear, it may wrap but must keep its words and its height.
constexpr std::uint32_t kSingleLine = 0x100000;

// Builds single strings out of the demo layouts and measures texts in them, without opening any
// window. The recording device stands in for a real one, while the fonts are the engine's own.
class DemoLayouts : public ::testing::Test {
protected:
    // The device and the UI resources must be in place before StringOf makes its first string,
    // since measuring needs a font.
    void SetUp() override
    {
        EngineDevice = &device;
        InstallEngineUIResources();
    }
    // Takes out the font factory and texture source before the device, so later tests in the same
    // program do not inherit them.
    void TearDown() override
    {
        SetUIFontFactory({});
        SetUITextureSource(nullptr);
        EngineDevice = nullptr;
    }

    // A string set up as the layout loader sets up its element.
    static std::unique_ptr<CR4UIString> StringOf(const UifElement& e)
    {
        // The string has no parent, so its rectangle is the element's region as written in the
        // layout. The two low bits of fontFlags become separate switches: a value of 2 passes
        // false, then true.
        auto s = std::make_unique<CR4UIString>();
        s->Init(nullptr);
        s->SetFont(e.face, e.fontHeight, (e.fontFlags & 1) != 0, (e.fontFlags & 2) != 0);
        s->SetStyle(e.style);
        s->SetRect({e.region.left, e.region.top, e.region.right, e.region.bottom});
        return s;
    }

    // Visits an element before its children, to any depth, so strings nested inside buttons and
    // other controls are reached too.
    static void ForEachString(const UifElement& e, const std::function<void(const UifElement&)>& visit)
    {
        if (e.type == kString)
            visit(e);
        for (const UifElement& c : e.children)
            ForEachString(c, visit);
    }

    static const UifElement& Find(const std::string& layout, const std::string& id)
    {
        // Gathered on the first call and kept for the whole run, which is why Find can return a
        // reference into it.
        static const auto layouts = [] {
            auto all = demo::DemoLayouts();
            for (auto& more : {demo::ItemLayouts(), demo::ExchangeLayouts()})
                all.insert(all.end(), more.begin(), more.end());
            return all;
        }();
        // The search does not stop at a match, so if an identifier occurs twice in a layout the
        // last one visited is returned. A missing string throws with its layout and name, which
        // fails the test instead of passing unnoticed.
        const UifElement* found = nullptr;
        for (const auto& [name, root] : layouts)
            if (name == layout)
                ForEachString(root, [&](const UifElement& e) { found = e.id == id ? &e : found; });
        if (!found)
            throw std::runtime_error(layout + " has no string " + id);
        return *found;
    }

    // Shows text in the string and reports what does not fit.
    static std::string Misfit(const UifElement& e, const std::string& text)
    {
        // An empty result means the text fits; otherwise the result describes the first problem
        // found, and the callers compare it with "" so that the description appears in the
        // failure.
        auto s = StringOf(e);
        s->SetString(text);
        int w = 0, lineHeight = 0;
        // Only the height is used; "Ag" has both a tall letter and one that reaches below the
        // line.
        s->Font()->GetTextExtent("Ag", w, lineHeight);
        if (e.style & kSingleLine)
            return s->ShownText() == text ? "" : "cut to \"" + s->ShownText() + "\"";
        // A line may start after a space or a newline, or on a space. In "one two" a line starting
        // at 4 is fine, as text[3] is a space; one starting at 5 has 't' before it and reports a
        // word broken at "wo".
        for (const int start : s->LineStarts()) {
            const std::size_t at = std::size_t(start);
            if (at > 0 && text[at - 1] != ' ' && text[at - 1] != '\n' && text[at] != ' ')
                return "a word broken at \"" + text.substr(at) + "\"";
        }
        // All lines together must fit the region's height: 3 lines of 14 pixels need 42, so a
        // region 40 high gives "3 lines of 14 pixels in 40".
        const int height = e.region.bottom - e.region.top;
        if (s->LineCount() * lineHeight > height)
            return fmt::format("{} lines of {} pixels in {}", s->LineCount(), lineHeight, height);
        return "";
    }

    // The distinct texts of one column of the demo skills' rows.
    template <typename Get>
    static std::vector<std::string> SkillTexts(Get get)
    {
        // Each text is kept once, in the order of the rows, so a name shared by several skills is
        // measured a single time.
        std::vector<std::string> out;
        for (const __TABLE_UPC_SKILL& s : demo::DemoSkills())
            if (std::find(out.begin(), out.end(), get(s)) == out.end())
                out.push_back(get(s));
        return out;
    }

    wf::gfx::RecordingDevice device;
};

} // namespace

// Checks the texts written in the layouts themselves; strings left empty there are filled by the
// screens and belong to the next test.
TEST_F(DemoLayouts, EveryLabelShowsWhole)
{
    int labels = 0;
    for (const auto& [name, root] : demo::DemoLayouts()) {
        const std::string& layout = name; // a structured binding cannot be captured before clang 16
        ForEachString(root, [&](const UifElement& e) {
            if (e.text.empty())
                return;
            ++labels;
            EXPECT_EQ(Misfit(e, e.text), "") << layout << ": " << e.id;
        });
    }
    // Guards against a pass with nothing checked, as would happen if the walk found no strings or
    // the labels lost their text.
    EXPECT_GT(labels, 40);
}

// Pairs a string of a layout with the texts a screen may put there, mostly long names and large
// numbers, and runs each through Misfit.
TEST_F(DemoLayouts, TheTextsTheScreensShowFitTheirStrings)
{
    // An absent text is reported with its number here, because an empty one would fit any string
    // and hide the gap.
    const auto text = [](int n) {
        const std::string t = demo::DemoText(n);
        EXPECT_FALSE(t.empty()) << n;
        return t;
    };
    struct Case {
        const char* layout;
        const char* string;
        std::vector<std::string> texts;
    };
    // Texts with placeholders are filled before measuring, since the values add to the width. The
    // format strings are known only at run time, hence fmt::runtime.
    std::vector<std::string> messages = {"No server list", fmt::format(fmt::runtime(text(4801)), 1.298, 1.3),
                                         fmt::format(fmt::runtime(text(2905)), "Test Server", 111),
                                         fmt::format(fmt::runtime(text(2906)), "Test Server", 255)};
    for (int n : {1501, 1502, 1601, 1902, 1904, 1905, 1906, 1907, 1908, 1910, 1911, 1912, 1913, 1915, 2902, 2903,
                  2904, 2907, 2908, 3401, 3403, 3701, 4803, 6066, 6120, 6524, 6609})
        messages.push_back(text(n));
    std::vector<std::string> descriptions = {text(6124), text(6125)};
    for (int n = 3201; n <= 3220; ++n)
        descriptions.push_back(text(n));
    // A string may appear in more than one row, as Text_Message does. A new text that a screen
    // shows is covered by adding it to the row of its string or by adding a row.
    const Case cases[] = {
        {"demo_messagebox.uif", "Text_Message", messages},
        {"demo_messagebox.uif", "Text_Title", {text(1901), text(2909), "LogIn Server fail"}},
        {"demo_charselect.uif", "text00",
         {text(1202), fmt::format(fmt::runtime(text(1201)), 60, text(1421), "Wwwwwwwwwwwwwwwwwwww")}},
        {"demo_charcreate_ka.uif", "text_desc", descriptions},
        {"demo_charcreate_el.uif", "text_desc", descriptions},
        {"demo_login.uif", "List_Server", {"Test Server"}},
        {"demo_login.uif", "text_notice_01", {"A local test server."}},
        {"demo_messagebox.uif", "Text_Message", {text(3402) + "Wwwwwwwwwwwwwwwwwwww"}},
        {"demo_statebar.uif", "Text_HP", {"9999999 / 9999999"}},
        {"demo_statebar.uif", "Text_MSP", {"9999999 / 9999999"}},
        {"demo_statebar.uif", "Text_ExpP", {"100.00 %"}},
        {"demo_statebar.uif", "Text_Position", {"2047.9, 2047.9"}},
        {"demo_statebar.uif", "string_fps", {"1000.0"}},
        {"demo_statebar.uif", "Text_Version", {"Ver. 1.298"}},
        {"demo_targetbar.uif", "text_target", {"Wwwwwwwwwwwwwwwwwwww"}},
        {"demo_state.uif", "Text_ID", {"Wwwwwwwwwwwwwwwwwwww"}},
        {"demo_state.uif", "Text_Exp", {"9999999999 / 9999999999"}},
        {"demo_state.uif", "Text_HP", {"9999999 / 9999999"}},
        {"demo_state.uif", "Text_RealmPoint", {"9999999 / 9999999"}},
        {"demo_state.uif", "Text_Weight", {"6553.5/6553.5"}},
        {"demo_inventory.uif", "text_weight", {text(6605) + "6553.5/6553.5"}},
        {"demo_npcshop.uif", "text_weight", {text(6605) + "6553.5/6553.5"}},
        {"demo_npcshop.uif", "string_item_name", {"99,999,999"}},
        {"demo_state.uif", "Text_AP", {"9999(+9999)"}},
        {"demo_state.uif", "Text_Strength", {"255(+255)", "255(-255)"}},
        {"demo_state.uif", "Text_RegistLightR", {"255(+255)"}},
        {"demo_state.uif", "Text_Class", {text(1420), text(1421)}},
        {"demo_state.uif", "Text_Race", {text(3602), text(3607)}},
        {"demo_classchange.uif", "Text_Message", {text(1301), text(1302), text(1303)}},
        {"demo_classchange.uif", "Text_info", {text(1409), text(1412), text(1416), text(1415)}},
        {"demo_clanpage.uif", "Text_ClansName", {"Wwwwwwwwwwwwwwwwwwww"}},
        {"demo_clanpage.uif", "Text_clan_Duty", {text(2714), text(2720), text(2715)}},
        {"demo_clanpage.uif", "Text_clan_MemberCount", {"999 / 999"}},
        {"demo_clanpage.uif", "Text_clan_Page", {"99"}},
        {"demo_friends.uif", "String_Page", {"99"}},
        {"demo_party.uif", "static_name_7_text", {"Wwwwwwwwwwwwwwwwwwww"}},
        {"demo_skilltree.uif", "string_list_0", SkillTexts([](const __TABLE_UPC_SKILL& s) { return TableCol::SkillName(s); })},
        {"demo_skilltree.uif", "string_info", SkillTexts([](const __TABLE_UPC_SKILL& s) { return TableCol::SkillDescription(s); })},
        {"demo_skilltree.uif", "string_skillpoint", {"255"}},
        {"demo_skilltree.uif", "string_7", {"99"}},
        {"demo_skilltree.uif", "string_skill_mp", {fmt::format(fmt::runtime(text(4323)), 999), text(4320)}},
        {"demo_skilltree.uif", "string_skill_point", {fmt::format(fmt::runtime(text(4325)), 99), fmt::format(fmt::runtime(text(4324)), 99)}},
        {"demo_skilltree.uif", "string_skill_item0", {text(4328), text(4303)}},
    };
    for (const Case& c : cases) {
        // A misspelt layout or string name throws in Find. The misfits are only expectations, so
        // one run lists all of them.
        const UifElement& e = Find(c.layout, c.string);
        for (const std::string& t : c.texts)
            EXPECT_EQ(Misfit(e, t), "") << c.layout << ": " << c.string << ": " << t;
    }
    // The message window's lines are its text area wide and break at any character that does not fit:
    // every line of the tips it shows fits whole.
    const UifElement& messageWindow = Find("demo_msgwnd.uif", "text_message");
    int tips = 0;
    for (int n = 5001; n <= 5033; ++n) {
        const std::string tip = demo::DemoText(n);
        // Numbers without a text are allowed in this range: they add nothing to the count and skip
        // the loop below.
        tips += !tip.empty();
        for (std::size_t from = 0; from < tip.size();) {
            // Cuts the tip at its newlines; the last piece has none, so the end falls back to the
            // tip's size. For "ab\ncd" the pieces are 0 to 2 and 3 to 5, then from becomes 6 and
            // the loop ends.
            const std::size_t end = std::min(tip.find('\n', from), tip.size());
            EXPECT_EQ(Misfit(messageWindow, tip.substr(from, end - from)), "") << n;
            from = end + 1;
        }
    }
    EXPECT_GT(tips, 0);
}

// The item tooltip is as wide as its widest text measured in the first line's font, and a left line shows two
// spaces before its text: the widest left line still shows whole in its own string.
TEST_F(DemoLayouts, TheItemTooltipsWidestLeftLineShowsWholeAfterItsIndent)
{
    const auto text = [](int n, auto value) { return fmt::format(fmt::runtime(demo::DemoText(n)), value); };
    const UifElement& first = Find(demo::kItemTooltipLayout, "string_0");
    for (const int i : {1, 3, 29}) {
        // A copy, not a reference, because its width is changed below and the shared layouts must
        // stay as they are.
        UifElement line = Find(demo::kItemTooltipLayout, fmt::format("string_{}", i));
        for (const std::string& t : {text(4536, 150), text(4524, 150), text(4523, "1,200"), text(4552, "1,200"),
                                     demo::DemoText(2526)}) {
            // The line gets exactly the width the first line's font gives the text without its
            // indent. If that is 150 and the left edge is 10, the right edge becomes 160, and text
            // and indent together must fit those 150 pixels in the line's own font.
            line.region.right = line.region.left + StringOf(first)->MeasureTextWidth(t);
            EXPECT_EQ(Misfit(line, "  " + t), "") << i << ": " << t;
        }
    }
}

// Each nation's creation window offers its own races only, each button named as its tooltip names the
// race (the tooltip texts are the window's: Rodav 3211, 3216, 3218, 3214; Ze Dorad 3203, 3206, 3204).
TEST_F(DemoLayouts, EachNationsCreationWindowShowsItsOwnRaces)
{
    // For each creation window, its race buttons and the number of the tooltip text that must name
    // the same race.
    const std::map<std::string, std::map<std::string, int>> expected = {
        {"demo_charcreate_ka.uif",
         {{"btn_race_ka_at", 3211}, {"btn_race_ka_tu", 3216}, {"btn_race_ka_wt", 3218}, {"btn_race_ka_pt", 3214}}},
        {"demo_charcreate_el.uif", {{"btn_race_el_ba", 3203}, {"btn_race_el_rm", 3206}, {"btn_race_el_rf", 3204}}},
    };
    for (const auto& [name, root] : demo::DemoLayouts()) {
        const auto races = expected.find(name);
        if (races == expected.end())
            continue;
        std::map<std::string, int> found;
        for (const UifElement& c : root.children) {
            // True for identifiers that do not begin with "btn_race_": rfind from position 0 can
            // match only at the very start.
            if (c.id.rfind("btn_race_", 0) != 0)
                continue;
            std::string label;
            // The label is the text of the last string inside the button, and stays empty if it
            // holds none.
            ForEachString(c, [&](const UifElement& e) { label = e.text; });
            const auto it = races->second.find(c.id);
            // A button of another nation's race stops the test here, before the missing entry
            // would be dereferenced.
            ASSERT_NE(it, races->second.end()) << name << " shows " << c.id;
            // The tooltip must open with the button's label and a colon, so a label that is only
            // part of the race's name does not pass.
            EXPECT_EQ(demo::DemoText(it->second).rfind(label + ":", 0), 0u) << name << ": " << c.id << " names its race";
            found[c.id] = it->second;
        }
        // Only expected buttons get into found, so a difference here means that one of them is
        // missing from the window.
        EXPECT_EQ(found, races->second) << name;
    }
}
