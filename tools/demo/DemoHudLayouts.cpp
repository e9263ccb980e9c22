#include "tools/demo/DemoHudLayouts.h"

#include "tools/demo/DemoLayoutKit.h"

#include <fmt/format.h>

namespace demo {
using namespace layout_kit;

namespace {

constexpr int kSmall = 14; // the font height of the windows' values and lines
constexpr int kPage = 12;  // the state page's, whose rows are many

// A vertical scroll bar: a step button at each end and the track with its thumb between them.
UifElement ScrollBar(const std::string& id, UifRect r)
{
    const int x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
    UifElement s = fixtures::UifBase(id, r);
    s.type = 5;
    UifElement track = fixtures::UifBase(id + "_track", R(x, y + w, w, h - 2 * w));
    track.type = 7;
    track.style = 0x20000; // vertical
    track.children = {Image(id + "_track_bg", R(x, y + w, w, h - 2 * w), "track", 0),
                      Image(id + "_thumb", R(x, y + w, w, 24), "thumb", 1)};
    UifElement up = Button(id + "_up", R(x, y, w, w), "^", 12);
    up.role = 0;
    UifElement down = Button(id + "_down", R(x, y + h - w, w, w), "v", 12);
    down.role = 1;
    s.children = {track, up, down};
    return s;
}

// A label on the left of a row and its value string beside it.
void Row(std::vector<UifElement>& out, const std::string& id, const std::string& label, int x, int y, int labelWidth,
         int valueWidth)
{
    out.push_back(Text(id + "_label", R(x, y, labelWidth, 18), label, kPage, kGrey));
    out.push_back(Text(id, R(x + labelWidth, y, valueWidth, 18), "", kPage));
}

UifElement StateBarLayout()
{
    // One band across the top of the screen, so that the middle shows the world: the bars at the left;
    // right of them, below where the target bar shows (centred at the top), a row of their own for the
    // guide and store buttons and the launcher buttons that line up after them; the minimap (hidden
    // until M) at the right under the buff icons, which line up from the top right corner by themselves.
    // The hot-key bar takes its place under the band's bottom edge. A click anywhere in the band goes to the
    // bar, not to the world below it, so the band is no taller than the bars.
    UifElement root = fixtures::UifBase("statebar", R(0, 0, kWidth, kStateBarHeight));
    for (auto& e : Box("statebar_back", R(0, 0, 262, 78)))
        root.children.push_back(std::move(e));
    const struct {
        const char* label;
        const char* bar;
        const char* text;
        const char* fill;
        int y;
    } bars[] = {{"HP", "Progress_HP", "Text_HP", "bar_hp", 4}, {"MP", "Progress_MSP", "Text_MSP", "bar_mp", 24}};
    for (const auto& b : bars) {
        root.children.push_back(Text(std::string(b.bar) + "_label", R(8, b.y, 36, 18), b.label, kSmall, kGold));
        root.children.push_back(Bar(b.bar, R(44, b.y, 210, 18), b.fill));
        root.children.push_back(Text(b.text, R(44, b.y, 210, 18), "", kSmall, kWhite, kCentred));
    }
    // The trail bars lie under the HP bar; nothing shows them.
    for (const char* trail : {"Progress_HP_slow", "Progress_HP_drop", "Progress_HP_lasting"})
        root.children.push_back(Bar(trail, R(44, 4, 210, 18), "bar_hp"));
    root.children.push_back(Text("Progress_ExpP_label", R(8, 43, 36, 18), "EXP", kSmall, kGold));
    root.children.push_back(Bar("Progress_ExpP", R(44, 44, 210, 12), "bar_exp"));
    root.children.push_back(Bar("Progress_ExpC", R(44, 57, 210, 3), "bar_exp_tenth"));
    root.children.push_back(Text("Text_ExpP", R(44, 42, 210, 16), "", kSmall, kWhite, kCentred));
    root.children.push_back(Text("Text_Position", R(8, 60, 130, 18), "", kSmall, kGrey));
    root.children.push_back(Text("string_fps", R(144, 60, 110, 18), "", kSmall, kGrey));
    root.children.push_back(Text("SystemTime", R(144, 60, 110, 18), "", kSmall, kGrey));
    root.children.push_back(Text("Text_Version", R(268, 2, 90, 18), "", 12, kGrey));

    UifElement map = fixtures::UifBase("Group_MiniMap", R(kMiniMapLeft, 0, kWidth - kMiniMapLeft, kStateBarHeight));
    for (auto& e : Box("minimap_back", R(kMiniMapLeft, 36, kWidth - kMiniMapLeft, 112)))
        map.children.push_back(std::move(e));
    map.children.push_back(Button("Btn_ZoomIn", R(kMiniMapLeft + 4, 40, 24, 17), "+", kSmall));
    map.children.push_back(Button("Btn_ZoomOut", R(kMiniMapLeft + 4, 59, 24, 17), "-", kSmall));
    map.children.push_back(fixtures::UifImage("Img_MiniMap", R(kMiniMapLeft + 32, 40, 104, 104), 0, kDemoMiniMapFile));
    root.children.push_back(std::move(map));
    UifElement guide = Button("btn_quest", R(kLauncherLeft, kLauncherTop, kLauncherWidth, kLauncherHeight), "?", 18);
    guide.tooltip = "Level guide: what to do at your level";
    UifElement store = Button("btn_power", R(kLauncherLeft + kLauncherStep, kLauncherTop, kLauncherWidth, kLauncherHeight), "$", 18);
    store.tooltip = "Store";
    root.children.push_back(std::move(guide));
    root.children.push_back(std::move(store));
    return root;
}

UifElement CommandBarLayout()
{
    // Twelve places: walk and run, sit and stand, invite and leave share theirs (the commands show one
    // of each pair).
    const int x0 = 65, y = 730, w = 72, step = 74;
    const struct {
        const char* id;
        const char* label;
        int place;
    } buttons[] = {{"btn_control", "Menu", 0},     {"btn_walk", "Walk", 1},        {"btn_run", "Run", 1},
                   {"btn_attack", "Attack", 2},    {"btn_sit", "Sit", 3},          {"btn_stand", "Stand", 3},
                   {"btn_character", "Status", 4}, {"btn_inventory", "Items", 5},  {"btn_skill", "Skills", 6},
                   {"btn_option", "Cmd list", 7},  {"btn_camera", "Camera", 8},    {"btn_invite", "Invite", 9},
                   {"btn_disband", "Leave", 9},    {"btn_map", "Map", 10},         {"btn_exit", "Exit", 11}};
    std::vector<UifElement> children;
    for (const auto& b : buttons)
        children.push_back(Button(b.id, R(x0 + 4 + b.place * step, y + 3, w, 30), b.label, kSmall));
    return Panel("cmd", R(x0, y, 12 * step + 6, 36), std::move(children));
}

UifElement TargetBarLayout()
{
    UifElement root = fixtures::UifBase("targetbar", R(470, 40, 300, 46));
    for (auto& e : Box("targetbar_back", R(470, 40, 300, 46)))
        root.children.push_back(std::move(e));
    root.children.push_back(Text("text_target", R(478, 42, 284, 20), "", kSmall, kWhite, kCentred));
    root.children.push_back(Bar("pro_target", R(480, 64, 280, 14), "bar_hp"));
    for (const char* trail : {"Progress_HP_slow", "Progress_HP_drop", "Progress_HP_lasting"})
        root.children.push_back(Bar(trail, R(480, 64, 280, 14), "bar_hp"));
    return root;
}

UifElement ExitMenuLayout()
{
    const int x = 392, y = 250;
    return Panel("exitmenu", R(x, y, 240, 228),
                 {Button("btn_chr", R(x + 20, y + 48, 200, 34), "Character selection"),
                  Button("btn_option", R(x + 20, y + 90, 200, 34), "Settings"),
                  Button("btn_exit", R(x + 20, y + 132, 200, 34), "Quit"),
                  Button("btn_cancel", R(x + 20, y + 180, 200, 34), "Back to the game")},
                 "Leave");
}

// The chat and the message windows stand side by side on the command bar (play places them there), low and
// see-through, so that the world shows above and behind them. Their roots reach 4 pixels lower than
// what they draw: play sets them that far into the command bar.
constexpr int kLogHeight = 164, kLogDrawn = 160;
static_assert(kLogTop == kHeight - 36 - kLogHeight + 4);

UifElement ChatLayout()
{
    const int x = 0, y = kLogTop, w = kChatWidth, h = kLogDrawn;
    std::vector<UifElement> c;
    const struct {
        const char* id;
        const char* label;
        int width;
    } modes[] = {{"btn_normal", "All", 44},   {"btn_private", "Whisper", 72}, {"btn_party_force", "Party", 52},
                 {"btn_clan", "Clan", 48},    {"btn_shout", "Shout", 52},     {"btn_check_normal", "Show", 52}};
    int bx = x + 6;
    for (const auto& m : modes) {
        UifElement b = Button(m.id, R(bx, y + 4, m.width, 20), m.label, kSmall);
        if (std::string(m.id) == "btn_check_normal")
            b.style = 0x20000; // a check button: it keeps its own state
        c.push_back(std::move(b));
        bx += m.width + 4;
    }
    c.push_back(Button("btn_off", R(x + w - 26, y + 4, 20, 20), "x", kSmall));
    c.push_back(Text("text_notice_title", R(x + 8, y + 26, w - 16, 16), "", kSmall, kGold));
    c.push_back(Text("text0", R(x + 8, y + 42, w - 32, 84), "", kSmall));
    c.push_back(ScrollBar("scroll", R(x + w - 22, y + 28, 16, 98)));
    c.push_back(Edit("edit0", R(x + 6, y + h - 30, w - 12, 24), false));
    return GlassPanel("chat", R(x, y, w, kLogHeight), R(x, y, w, h), std::move(c));
}

UifElement FoldedLayout(const std::string& id, UifRect r, const std::string& label)
{
    return Panel(id, r, {Button("btn_on", R(r.left + 3, r.top + 3, r.right - r.left - 6, r.bottom - r.top - 6), label, kSmall)});
}

UifElement MessageWindowLayout()
{
    const int x = kChatWidth, y = kLogTop, w = kMessageWidth, h = kLogDrawn;
    return GlassPanel("msgwnd", R(x, y, w, kLogHeight), R(x, y, w, h),
                      {Text("msgwnd_caption", R(x + 8, y + 4, 200, 18), "Messages", kSmall, kGold),
                       Button("btn_off", R(x + w - 26, y + 4, 20, 20), "x", kSmall),
                       Text("text_message", R(x + 8, y + 26, w - 36, 128), "", kSmall),
                       ScrollBar("scroll", R(x + w - 22, y + 26, 16, 128))});
}

UifElement NoticeLayout()
{
    // The notice packet's handler places the window at the top right of the screen.
    const int x = 0, y = 0, w = 400, h = 300;
    return Panel("notice", R(x, y, w, h),
                 {Text("Text_Notice", R(x + 16, y + 44, w - 52, h - 100), "", kSmall, kWhite, kWrapped),
                  ScrollBar("ScrollBar", R(x + w - 30, y + 44, 16, h - 100)),
                  Button("Btn_Quit", R(x + w / 2 - 50, y + h - 46, 100, 32), "Close")},
                 "Notices");
}

UifElement HelpLayout()
{
    // Low enough that, centred as play puts it, it stands clear of the chat and message windows.
    const int w = kHelpWidth, h = kHelpHeight, x = (kWidth - w) / 2, y = (kHeight - h) / 2;
    static_assert((kHeight + kHelpHeight) / 2 <= kLogTop);
    // The window's three pages (Page Up and Page Down turn them, F10 shows the window again).
    const char* const pages[3][2] = {
        {"Moving",
         "Click the ground to walk there, or hold W or the up arrow. A\n"
         "and D turn; T switches between walking and running.\n\n"
         "Hold the right mouse button and move the mouse to look\naround; the mouse wheel zooms.\n\n"
         "F10 shows this help again."},
        {"Fighting and loot",
         "Click a monster to make it your target, or press Z for the\n"
         "nearest one: its name and health show at the top. Click it\nagain or press R to attack.\n\n"
         "A felled monster may leave loot: right-click its body to open it,\n"
         "then click an item to take it into your bag.\n\n"
         "The number keys use what lies on the hot-key bar."},
        {"People and chat",
         "To talk to someone, first click them to select them, then\n"
         "right-click them while you stand close by, a few steps away. B\nselects the nearest person.\n\n"
         "Enter opens the chat line; Enter again says what you typed.\n"
         "Start a line with @ and a name to whisper, # for your party, $\n"
         "for your clan and ! to shout. Lines starting with / are\ncommands."},
    };
    std::vector<UifElement> c;
    for (int i = 0; i < 3; ++i) {
        UifElement page = fixtures::UifBase(fmt::format("Page{}", i), R(x + 16, y + 44, w - 32, h - 110));
        page.children = {Text(fmt::format("page{}_title", i), R(x + 24, y + 46, w - 48, 24), pages[i][0], 18, kGold),
                         Text(fmt::format("page{}_text", i), R(x + 24, y + 76, w - 48, h - 136), pages[i][1], 15,
                              kWhite, kWrapped)};
        c.push_back(std::move(page));
    }
    c.push_back(Button("Btn_Left", R(x + 16, y + h - 50, 80, 34), "<"));
    c.push_back(Button("Btn_Right", R(x + 104, y + h - 50, 80, 34), ">"));
    c.push_back(Button("Btn_Close", R(x + w - 116, y + h - 50, 100, 34), "Close"));
    return Panel("help", R(x, y, w, h), std::move(c), "Help");
}

UifElement CharacterWindowLayout()
{
    // Opened, the window slides in to x 0 at y 80; the pages lie below the tabs.
    const int x = 0, y = 80, w = 320, h = 480;
    return Panel("various", R(x, y, w, h),
                 {Button("Btn_State", R(x + 8, y + 6, 62, 26), "Status", kSmall),
                  Button("btn_clan", R(x + 74, y + 6, 54, 26), "Clan", kSmall),
                  Button("Btn_Quest", R(x + 132, y + 6, 62, 26), "Quests", kSmall),
                  Button("Btn_Friends", R(x + 198, y + 6, 62, 26), "Friends", kSmall),
                  Button("Btn_Close", R(x + w - 34, y + 6, 26, 26), "x", kSmall)});
}

UifElement StatePageLayout()
{
    const int x = 0, y = 116;
    UifElement page = fixtures::UifBase("state", R(x, y, 320, 444));
    std::vector<UifElement>& c = page.children;
    // The name across the top, then a label and a value a row.
    c.push_back(Text("Text_ID", R(x + 12, y + 4, 296, 20), "", 14, kGold, kCentred));
    const std::pair<const char*, const char*> rows[] = {
        {"Text_Level", "Level"},  {"Text_Class", "Class"},      {"Text_Race", "Race"},
        {"Text_Nation", "Nation"}, {"Text_RealmPoint", "Realm points"}, {"Text_HP", "HP"}, {"Text_MP", "MP"},
        {"Text_Exp", "Experience"}, {"Text_AP", "Attack"}, {"Text_GP", "Defence"}, {"Text_Weight", "Weight"},
        {"Text_BonusPoint", "Free points"}};
    int ry = y + 26;
    for (const auto& [id, label] : rows) {
        Row(c, id, label, x + 12, ry, 100, 204);
        ry += 18;
    }
    ry += 8;
    // The stats with their highlight marks and the buttons that spend a point.
    const struct {
        const char* text;
        const char* button;
        const char* image;
        const char* label;
    } stats[] = {{"Text_Strength", "Btn_Strength", "img_str", "Strength"},
                 {"Text_Stamina", "Btn_Stamina", "img_sta", "Stamina"},
                 {"Text_Dexterity", "Btn_Dexterity", "img_dex", "Dexterity"},
                 {"Text_Intelligence", "Btn_Intelligence", "img_int", "Intelligence"},
                 {"Text_MagicAttack", "Btn_MagicAttack", "img_map", "Magic power"}};
    for (const auto& s : stats) {
        c.push_back(Image(s.image, R(x + 2, ry + 5, 8, 8), "mark"));
        Row(c, s.text, s.label, x + 12, ry, 100, 120);
        c.push_back(Button(s.button, R(x + 240, ry, 24, 18), "+", kSmall));
        ry += 20;
    }
    ry += 8;
    c.push_back(Text("resist_caption", R(x + 12, ry, 296, 18), "Resistances", kPage, kGold));
    ry += 20;
    const std::pair<const char*, const char*> resists[] = {{"Text_RegistFire", "Fire"},   {"Text_RegistCurse", "Curse"},
                                                           {"Text_RegistIce", "Ice"},     {"Text_RegistLightR", "Lightning"},
                                                           {"Text_RegistMagic", "Magic"}, {"Text_RegistPoison", "Poison"}};
    for (int i = 0; i < 6; ++i) {
        const auto& [id, label] = resists[i];
        Row(c, id, label, x + 12 + (i % 2) * 154, ry + (i / 2) * 18, 70, 84);
    }
    return page;
}

UifElement QuestPageLayout()
{
    UifElement page = fixtures::UifBase("quest", R(0, 116, 320, 444));
    page.children = {Text("quest_none", R(12, 130, 296, 40), "No quests yet.", 16, kGrey, kWrapped)};
    return page;
}

} // namespace

std::vector<std::pair<std::string, fixtures::UifElement>> HudLayouts()
{
    return {
        {"demo_statebar.uif", StateBarLayout()},
        {"demo_cmd.uif", CommandBarLayout()},
        {"demo_targetbar.uif", TargetBarLayout()},
        {"demo_exitmenu.uif", ExitMenuLayout()},
        {"demo_chat.uif", ChatLayout()},
        {"demo_chat2.uif", FoldedLayout("chat2", R(0, 700, 90, 24), "Chat")},
        {"demo_msgwnd.uif", MessageWindowLayout()},
        {"demo_msgwnd2.uif", FoldedLayout("msgwnd2", R(914, 700, 110, 24), "Messages")},
        {"demo_notice.uif", NoticeLayout()},
        {"demo_help.uif", HelpLayout()},
        {"demo_various.uif", CharacterWindowLayout()},
        {"demo_state.uif", StatePageLayout()},
        {"demo_quest.uif", QuestPageLayout()},
    };
}

const std::map<int, std::string>& HudTexts()
{
    static const std::map<int, std::string> texts = {
        {2202, kFace},
        // The state page's nation and race names (the races named as the creation's buttons name them).
        {3101, "Ze Dorad"}, {3102, "Rodav"}, {3103, "-"},
        {3602, "Frost Giant"}, {3603, "Sun Folk"}, {3604, "Moon Folk"},
        {3605, "Stone Giant"}, {3606, "Reed Folk"}, {3607, "Dune Runner"}, {3608, "Ash Sage"},
        {3401, "Disband the party?"},
        {3402, "Remove this member from the party?\n"},
        {3403, "Leave the party?"},
        {6605, "Weight "},
        {6609, "Returning to the character selection..."},
        {7632, "Leaving in {} s"},
        {7633, "An attack stopped the leaving."},
        {7634, "Leaving in 10 s; an attack stops it."},
    };
    return texts;
}

} // namespace demo
