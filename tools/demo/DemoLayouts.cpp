#include "tools/demo/DemoLayouts.h"

#include "client/app/GameTitle.h"
#include "platform/window/CursorImages.h"
#include "tools/demo/DemoAreas.h"
#include "tools/demo/DemoData.h"
#include "tools/demo/DemoHudLayouts.h"
#include "tools/demo/DemoNpcWindows.h"
#include "tools/demo/DemoPlayLayouts.h"
#include "tools/demo/DemoSkillWindows.h"
#include "tools/demo/DemoSocialWindows.h"
#include "tools/demo/DemoLayoutKit.h"
#include "tools/demo/DemoUpgradeWindows.h"

#include <fmt/format.h>

namespace demo {
using fixtures::UifElement;
using fixtures::UifRect;
using namespace layout_kit;

namespace {

UifElement LogInLayout()
{
    // The procedure centres each group on the view port.
    const int gx = 342, gy = 270;
    UifElement login = Panel("Group_LogIn", R(gx, gy, 340, 234),
                             {Text("label_id", R(gx + 20, gy + 52, 100, 28), "Account"),
                              Edit("Edit_ID", R(gx + 125, gy + 52, 195, 28), false),
                              Text("label_pw", R(gx + 20, gy + 90, 100, 28), "Password"),
                              Edit("Edit_PW", R(gx + 125, gy + 90, 195, 28), true),
                              // The log-in sends nothing, and says nothing, for a longer account or password.
                              Text("hint", R(gx + 20, gy + 122, 300, 40),
                                   "Any account of up to 19 characters and any password of up to 11 will do.", 13,
                                   kGrey, kWrapped),
                              Button("btn_ok", R(gx + 20, gy + 176, 90, 34), "Log in"),
                              Button("btn_option", R(gx + 125, gy + 176, 90, 34), "Settings"),
                              Button("btn_cancel", R(gx + 230, gy + 176, 90, 34), "Quit")},
                             kGameTitle);
    std::vector<UifElement> notices;
    for (int g = 1; g <= 3; ++g) {
        const int h = 96 + g * 70;
        std::vector<UifElement> parts;
        for (int j = 1; j <= g; ++j) {
            parts.push_back(Text(fmt::format("text_notice_name_{:02}", j), R(24, 16 + (j - 1) * 70, 392, 24), "", 18, kGold));
            parts.push_back(Text(fmt::format("text_notice_{:02}", j), R(24, 42 + (j - 1) * 70, 392, 40), "", 16, kWhite, kWrapped));
        }
        parts.push_back(Button("btn_ok", R(175, h - 50, 90, 34), "OK"));
        notices.push_back(Panel(fmt::format("Group_Notice_{}", g), R(0, 0, 440, h), std::move(parts)));
    }
    std::vector<UifElement> list;
    const int lx = 312, ly = 150;
    for (int n = 1; n <= 20; ++n) {
        const int y = ly + 48 + (n - 1) * 24;
        UifElement row = fixtures::UifBase(fmt::format("server_{}", n), R(lx + 34, y, 340, 22));
        row.children.push_back(Text("List_Server", R(lx + 34, y, 220, 22), ""));
        for (int s = 1; s <= 12; ++s)
            row.children.push_back(Image(std::to_string(s), R(lx + 262 + (s - 1) * 9, y + 4, 7, 14), "segment"));
        list.push_back(std::move(row));
        list.push_back(Image(fmt::format("img_arrow{}", n), R(lx + 12, y + 3, 16, 16), "arrow"));
    }
    list.push_back(Button("Btn_Connect", R(lx + 145, ly + 534, 110, 34), "Connect"));
    UifElement servers = Panel("Group_ServerList_01", R(lx, ly, 400, 584), std::move(list), "Choose a server");
    UifElement premium = Text("premium", R(20, 730, 400, 24), "Demo data", 14, kGrey);
    return Screen("login", {premium, servers, notices[0], notices[1], notices[2], login}, "login_bg");
}

UifElement NationLayout()
{
    // The window binds its buttons among its direct children: they stand beside the panel, not in it.
    return Screen("nation",
                  {Panel("nation_panel", R(212, 200, 600, 360),
                         {Text("nation_hint", R(232, 240, 560, 50),
                               "Your account has no nation yet. All its characters belong to\nthe nation you choose.",
                               15, kGrey, kWrapped),
                          Text("nation_rodav", R(252, 424, 220, 62),
                               "The highlands: Stone Giants,\nDune Runners, Ash Sages\nand the Reed Folk.", 13, kGrey, kWrapped),
                          Text("nation_zedorad", R(552, 424, 220, 62),
                               "The coast: Frost Giants, the\nSun Folk and the Moon Folk.", 13, kGrey, kWrapped)},
                         "Choose your nation"),
                   Button("btn_rodav_selection", R(262, 300, 200, 120), "Rodav", 22),
                   Button("btn_elmo_selection", R(562, 300, 200, 120), "Ze Dorad", 22),
                   Button("btn_back", R(457, 500, 110, 34), "Back")},
                  "nation_bg");
}

UifElement CharacterSelectLayout()
{
    // The window places the buttons itself: along the bottom, the back button above them, and the
    // delete button 20 pixels from the top (at the left, away from the frame-rate counter).
    UifElement s = fixtures::UifBase("charselect", R(0, 0, kWidth, kHeight));
    std::vector<UifElement> rest = {
                  // How to play or create, also on a screen of empty places.
                  Image("help_band", R(237, 8, 550, 72), "place"),
                  Text("help", R(249, 12, 526, 66),
                       "Point at the place in the middle to see who sits there. Click it or\npress Enter: its "
                       "character plays, or an empty place creates one.\nThe arrows turn to the other places.",
                       14, kGrey, kWrapped),
                  // Shown only while the mouse is over the middle place, with no band of its own behind it,
                  // which would stand empty the rest of the time.
                  Text("text00", R(162, 612, 700, 30), "", 18, kGold, kCentred),
                  Button("bt_left", R(100, 0, 100, 40), "<", 22),
                  Button("bt_right", R(824, 0, 100, 40), ">", 22),
                  Button("bt_exit", R(457, 0, 110, 40), "Quit"),
                  Button("bt_back", R(457, 0, 110, 34), "Back"),
                  Button("bt_delete", R(20, 0, 110, 34), "Delete")};
    for (auto& e : rest)
        s.children.push_back(std::move(e));
    return s;
}

// The race buttons of each nation, with the text the window gives the button as its tooltip: the label
// is the race's name, with which that text begins.
struct RaceButton {
    const char* id;
    int text;
};
const std::vector<RaceButton>& RaceButtons(int nation)
{
    static const std::vector<RaceButton> rodav = {
        {"btn_race_ka_at", 3211}, {"btn_race_ka_tu", 3216}, {"btn_race_ka_wt", 3218}, {"btn_race_ka_pt", 3214}};
    static const std::vector<RaceButton> zeDorad = {
        {"btn_race_el_ba", 3203}, {"btn_race_el_rm", 3206}, {"btn_race_el_rf", 3204}};
    return nation == 1 ? rodav : zeDorad;
}

std::string RaceName(int text)
{
    const std::string t = DemoText(text);
    return t.substr(0, t.find(':'));
}

// The creation window of one nation: only that nation's race buttons (the window would bind the other
// nation's too, and their presses would do nothing).
UifElement CharacterCreateLayout(int nation)
{
    // Positions are relative to the window, which the procedure centres on the view port.
    std::vector<UifElement> c;
    c.push_back(Text("text_desc", R(40, 10, 700, 54), "", 15, kWhite, kWrapped));
    const std::vector<RaceButton>& races = RaceButtons(nation);
    for (std::size_t i = 0; i < races.size(); ++i)
        c.push_back(Button(races[i].id, R(40 + int(i % 2) * 200, 70 + int(i / 2) * 40, 190, 32), RaceName(races[i].text)));
    const char* classes[] = {"warrior", "rogue", "mage", "priest"};
    const char* classLabels[] = {"Warrior", "Rogue", "Mage", "Priest"};
    for (int i = 0; i < 4; ++i) {
        // The image stands in for a class the race cannot take: greyed, with its name.
        const UifRect r = R(40 + i * 100, 170, 96, 32);
        UifElement image = Image(std::string("img_") + classes[i], r, "button_off");
        image.children.push_back(Text(std::string("img_") + classes[i] + "_label", r, classLabels[i], 16, kGrey, kCentred));
        c.push_back(image);
        c.push_back(Button(std::string("btn_class_") + classes[i], r, classLabels[i]));
    }
    const char* stats[] = {"str", "sta", "dex", "int", "map"};
    const char* statLabels[] = {"Strength", "Stamina", "Dexterity", "Intelligence", "Magic power"};
    for (int i = 0; i < 5; ++i) {
        const int y = 230 + i * 40;
        UifElement area = fixtures::UifBase(std::string("area_") + stats[i], R(40, y, 120, 32));
        area.type = 9;
        c.push_back(area);
        c.push_back(Text(std::string("img_") + stats[i], R(20, y, 16, 32), "*", 16, 0xFFFFE000));
        c.push_back(Text(std::string("label_") + stats[i], R(40, y, 135, 32), statLabels[i]));
        c.push_back(Button(std::string("btn_") + stats[i] + "_left", R(180, y, 32, 32), "-"));
        c.push_back(Text(std::string("text_") + stats[i], R(220, y, 50, 32), "0", 16, kWhite, kCentred));
        c.push_back(Button(std::string("btn_") + stats[i] + "_right", R(280, y, 32, 32), "+"));
    }
    c.push_back(Text("label_bonus", R(40, 440, 170, 32), "Bonus points", 16, kGold));
    c.push_back(Text("text_bonus", R(220, 440, 50, 32), "0", 16, kGold, kCentred));
    // The preview of the character stands in the area.
    for (auto& e : Box("preview_bg", R(460, 70, 280, 380)))
        c.push_back(std::move(e));
    UifElement area = fixtures::UifBase("area_character", R(460, 70, 280, 380));
    area.type = 9;
    c.push_back(area);
    c.push_back(Button("btn_face_left", R(500, 470, 40, 32), "<"));
    c.push_back(Text("label_face", R(550, 470, 100, 32), "Face", 16, kWhite, kCentred));
    c.push_back(Button("btn_face_right", R(660, 470, 40, 32), ">"));
    c.push_back(Button("btn_hair_left", R(500, 510, 40, 32), "<"));
    c.push_back(Text("label_hair", R(550, 510, 100, 32), "Hair", 16, kWhite, kCentred));
    c.push_back(Button("btn_hair_right", R(660, 510, 40, 32), ">"));
    c.push_back(Text("label_name", R(40, 500, 80, 28), "Name"));
    c.push_back(Edit("edit_name", R(120, 500, 200, 28), false));
    // The server takes at most 20 bytes; a longer name comes back as not allowed.
    c.push_back(Text("hint_name", R(120, 530, 320, 20), "Up to 20 letters, digits or _", 13, kGrey));
    c.push_back(Button("btn_create", R(40, 560, 120, 36), "Create"));
    c.push_back(Button("btn_cancel", R(180, 560, 120, 36), "Cancel"));
    return Panel("charcreate", R(0, 0, 780, 620), std::move(c));
}

UifElement MessageBoxLayout()
{
    return Panel("messagebox", R(0, 0, 520, 196),
                 {Text("Text_Title", R(20, 6, 480, 28), "", 18, kGold, kCentred),
                  Text("Text_Message", R(20, 48, 480, 66), "", 16, kWhite, kWrapped),
                  Edit("Edit_Common", R(20, 112, 480, 28), false),
                  Button("Btn_OK", R(215, 148, 90, 34), "OK"),
                  Button("Btn_Yes", R(150, 148, 90, 34), "Yes"),
                  Button("Btn_No", R(280, 148, 90, 34), "No"),
                  Button("Btn_Cancel", R(215, 148, 90, 34), "Cancel")},
                 "");
}

UifElement LoadingLayout()
{
    // The version is put at the screen's top left by the screen itself.
    return Screen("loading",
                  {Text("Text_Version", R(10, 10, 160, 22), "", 16, kGrey),
                   Text("Text_Info", R(262, 600, 500, 30), "Loading...", 20, kWhite, kCentred),
                   Bar("Progress_Loading", R(262, 640, 500, 16), "bar_exp")},
                  "login_bg");
}

UifElement EndingLayout()
{
    return Screen("ending", {Text("text_ending", R(312, 360, 400, 40), "Farewell", 28, kWhite, kCentred)}, "background");
}

UifElement TooltipLayout()
{
    UifElement t = fixtures::UifBase("tooltip", R(0, 0, 200, 24));
    t.type = 10;
    t.face = kFace;
    t.fontHeight = 14;
    return t;
}

UifElement CursorLayout()
{
    UifElement root = fixtures::UifBase("cursor", R(0, 0, 32, 32));
    for (int i = 0; i < platform::kCursorImageCount; ++i)
        root.children.push_back(fixtures::UifImage(fmt::format("Image_Cursor{:02}", i), R(0, 0, 32, 32), 0,
                                                   fmt::format("ui\\cursor\\cursor{:02}.dxt", i)));
    return root;
}

} // namespace

std::vector<std::pair<std::string, UifElement>> DemoLayouts()
{
    std::vector<std::pair<std::string, UifElement>> layouts = {
        {"demo_login.uif", LogInLayout()},         {"demo_nation.uif", NationLayout()},
        {"demo_charselect.uif", CharacterSelectLayout()},
        {"demo_charcreate_ka.uif", CharacterCreateLayout(1)}, {"demo_charcreate_el.uif", CharacterCreateLayout(2)},
        {"demo_messagebox.uif", MessageBoxLayout()}, {"demo_loading.uif", LoadingLayout()},
        {"demo_ending.uif", EndingLayout()},       {"demo_tooltip.uif", TooltipLayout()},
        {"cursor.uif", CursorLayout()},
    };
    for (auto& hud : HudLayouts())
        layouts.push_back(std::move(hud));
    // The plain panels first: a window\'s own layout of the same name, written later, takes their place.
    for (auto& play : PlayLayouts())
        layouts.push_back(std::move(play));
    for (auto& social : SocialLayouts())
        layouts.push_back(std::move(social));
    for (auto& skill : SkillLayouts())
        layouts.push_back(std::move(skill));
    for (auto& upgrade : UpgradeLayouts())
        layouts.push_back(std::move(upgrade));
    for (auto& npc : NpcLayouts())
        layouts.push_back(std::move(npc));
    return layouts;
}

bool SaveLayouts(const DemoContext& ctx, const std::vector<std::pair<std::string, UifElement>>& layouts,
                 std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(ctx.folder / "ui", ec);
    for (const auto& [name, layout] : layouts)
        if (!fixtures::SaveUif(layout, (ctx.folder / "ui" / name).string()))
            return Fail(error, name);
    return true;
}

bool WriteLayouts(const DemoContext& ctx, std::string* error) { return SaveLayouts(ctx, DemoLayouts(), error); }

} // namespace demo
