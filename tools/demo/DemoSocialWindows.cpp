/*
 * Builds four window layouts as element trees, holds the texts that go with them and paints small
 * pictures in code. Children's rectangles are in the same coordinates as their page's, so each
 * already includes the page's corner. SocialLayouts pairs the finished trees with file names, and
 * the UIs table has to name the same files. WriteSocialArt paints its pictures into one list in
 * memory and only then saves them. Layouts and art meet only in names: the clan page asks for
 * clan_grade1 to clan_grade5, which the art writes under ui/demo.
 */
#include "tools/demo/DemoSocialWindows.h"

#include "tools/demo/DemoAreas.h"
#include "tools/demo/DemoLayoutKit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace demo {
namespace fs = std::filesystem;
using namespace layout_kit;

namespace {

// The text size of most labels and buttons here; headings use 16 and small hints 12.
constexpr int kSmall = 14;
// The character window's pages lie below its tabs.
constexpr int kPageX = 0, kPageY = 116, kPageW = 320, kPageH = 444;

// One row of paging under a list: back, the page number, forward, and a refresh at the right.
void PagingRow(std::vector<UifElement>& c, int y, const char* up, const char* page, const char* down, const char* refresh)
{
    // The callers pass the element names because the two pages name their buttons differently. y
    // already includes the page's corner, while x is taken from kPageX here. The refresh button
    // ends at 228 + 80 = 308, the right edge of the friends list above it.
    c.push_back(Button(up, R(kPageX + 12, y, 30, 24), "<", kSmall));
    c.push_back(Text(page, R(kPageX + 46, y, 40, 24), "1", kSmall, kWhite, kCentred));
    c.push_back(Button(down, R(kPageX + 90, y, 30, 24), ">", kSmall));
    c.push_back(Button(refresh, R(kPageX + 228, y, 80, 24), "Refresh", kSmall));
}

UifElement ClanPageLayout()
{
    // The page's corner is added to every child by hand: moving the page means changing kPageX and
    // kPageY, not the single rectangles.
    const int x = kPageX, y = kPageY;
    UifElement page = fixtures::UifBase("clan", R(x, y, kPageW, kPageH));
    std::vector<UifElement>& c = page.children;
    c.push_back(Text("Text_ClansName", R(x + 12, y + 6, 296, 22), "", kSmall, kGold));
    // One grade picture a grade, all at one place; the page shows the own clan's.
    for (int g = 0; g < 5; ++g)
        c.push_back(Image(fmt::format("image_grade{:02}", g), R(x + 256, y + 30, 52, 24), fmt::format("clan_grade{}", g + 1)));
    c.push_back(Text("clan_duty_label", R(x + 12, y + 30, 84, 18), "Duty", kSmall, kGrey));
    c.push_back(Text("Text_clan_Duty", R(x + 96, y + 30, 156, 18), "", kSmall));
    c.push_back(Text("clan_count_label", R(x + 12, y + 48, 84, 18), "Members", kSmall, kGrey));
    c.push_back(Text("Text_clan_MemberCount", R(x + 96, y + 48, 156, 18), "0", kSmall));
    // The member rows: duty, name, level and class side by side, ten a page.
    const struct {
        // The list's element name; its heading gets the same name with _heading added.
        const char* list;
        const char* heading;
        // left counts from the page's corner. Each column begins 4 pixels after the one before it
        // ends: 12 + 72 = 84, so the name starts at 88.
        int left, width;
    } columns[] = {{"List_clan_Grade", "Duty", 12, 72},
                   {"List_clan_ChrID", "Name", 88, 112},
                   {"List_clan_Level", "Lv", 204, 28},
                   {"List_clan_Job", "Class", 236, 76}};
    // One member is spread over four separate lists, so all four need the same top and height for
    // their rows to line up. At 200 pixels for ten rows, a row has 20. The lists end at y + 294,
    // just above the paging row at y + 300.
    for (const auto& col : columns) {
        c.push_back(Text(std::string(col.list) + "_heading", R(x + col.left, y + 74, col.width, 18), col.heading, kSmall, kGold));
        c.push_back(List(col.list, R(x + col.left, y + 94, col.width, 200)));
    }
    PagingRow(c, y + 300, "btn_clan_up", "Text_clan_Page", "btn_clan_down", "btn_clan_refresh");
    c.push_back(Button("btn_Clan_party", R(x + 12, y + 334, 96, 26), "Invite", kSmall));
    c.push_back(Button("btn_clan_whisper", R(x + 112, y + 334, 96, 26), "Whisper", kSmall));
    // The chief's buttons, shown by the own duty.
    c.push_back(Button("btn_clan_admit", R(x + 12, y + 368, 96, 26), "Admit", kSmall));
    // The buttons of both rows share a grid: 96 wide, a new one every 100 pixels from 12, so the
    // third ends at 308.
    c.push_back(Button("btn_clan_Appoint", R(x + 112, y + 368, 96, 26), "Appoint", kSmall));
    c.push_back(Button("btn_clan_Remove", R(x + 212, y + 368, 96, 26), "Remove", kSmall));
    return page;
}

UifElement FriendsPageLayout()
{
    const int x = kPageX, y = kPageY;
    UifElement page = fixtures::UifBase("friends", R(x, y, kPageW, kPageH));
    std::vector<UifElement>& c = page.children;
    c.push_back(Text("friends_heading", R(x + 12, y + 6, 296, 20), "Friends", 16, kGold));
    c.push_back(List("List_Friends", R(x + 12, y + 30, 296, 200)));
    // The list ends at y + 230, which leaves 6 pixels before the paging row, as on the clan page.
    PagingRow(c, y + 236, "Btn_Page_Up", "String_Page", "Btn_Page_Down", "Btn_Refresh");
    c.push_back(Button("Btn_Add", R(x + 12, y + 270, 96, 26), "Add", kSmall));
    c.push_back(Button("Btn_Delete", R(x + 112, y + 270, 96, 26), "Remove", kSmall));
    c.push_back(Button("Btn_Whisper", R(x + 212, y + 270, 96, 26), "Whisper", kSmall));
    c.push_back(Button("Btn_Party", R(x + 12, y + 302, 96, 26), "Invite", kSmall));
    c.push_back(Text("friends_hint", R(x + 12, y + 340, 296, 80),
                     "Green: online, red: in a party,\ngrey: offline. Your list is kept\non this computer.",
                     12, kGrey, kWrapped));
    return page;
}

UifElement PartyLayout()
{
    // Eight rows of a name, an HP bar and an MP bar; the set-up puts the window at the top right.
    constexpr int kRowH = 44, kW = 270;
    // The 4 extra pixels are the margin above the first row: row r starts at 4 + 44 * r, so row 7
    // starts at 312 and its area ends at 350 of 356.
    UifElement root = fixtures::UifBase("party", R(0, 0, kW, 8 * kRowH + 4));
    for (int r = 0; r < 8; ++r) {
        const int y = 4 + r * kRowH;
        UifElement name = fixtures::UifBase(fmt::format("static_name_{}", r), R(6, y, kW - 12, 16));
        name.type = 2;
        // The text is a child of the name element and fills the same rectangle; its name is the
        // parent's with _text added.
        name.children = {Text(fmt::format("static_name_{}_text", r), R(6, y, kW - 12, 16), "", 12)};
        root.children.push_back(std::move(name));
        // One rectangle for all four HP bars of a row, so that they cover each other exactly
        // whichever is shown.
        const UifRect hp = R(6, y + 18, kW - 12, 10);
        root.children.push_back(Bar(fmt::format("progress_hp_{}", r), hp, "bar_hp"));
        // The marker of status 1 in the HP bar's place; the other two follow the HP bar unseen.
        root.children.push_back(Bar(fmt::format("progress_hp_{}_drop", r), hp, "bar_exp"));
        root.children.push_back(Bar(fmt::format("progress_hp_{}_slow", r), hp, "bar_hp"));
        root.children.push_back(Bar(fmt::format("progress_hp_{}_lasting", r), hp, "bar_hp"));
        root.children.push_back(Bar(fmt::format("progress_mp_{}_curse", r), R(6, y + 30, kW - 12, 6), "bar_mp"));
        // The area encloses the row's name and bars, which end at y + 36. With 38 of the 44 pixels
        // used, 6 stay free between two rows' areas, so the areas never overlap.
        UifElement area = fixtures::UifBase(fmt::format("Area_{}", r), R(4, y, kW - 8, 38));
        area.type = 9;
        root.children.push_back(std::move(area));
    }
    return root;
}

UifElement ClassChangeLayout()
{
    const int w = 340, h = 180;
    // OK is centred at 110 to 230 and so overlaps both Promote (40 to 160) and Not now (180 to
    // 300): it cannot be shown together with them without covering them.
    return Panel("classchange", R(0, 0, w, h),
                 {Text("Text_Message", R(16, 44, w - 32, 44), "", kSmall, kWhite, kWrapped),
                  Text("Text_info", R(16, 92, w - 32, 20), "", 16, kGold, kCentred),
                  Text("Text_Waring", R(16, 114, w - 32, 18), "A class change cannot be undone.", 12, kGrey, kCentred),
                  Button("Btn_Class", R(40, 136, 120, 30), "Promote", kSmall),
                  Button("Btn_Cancel", R(w - 160, 136, 120, 30), "Not now", kSmall),
                  Button("Btn_Ok", R((w - 120) / 2, 136, 120, 30), "OK", kSmall)},
                 "Class change");
}

// A strip of six 32-pixel cells (first nation normal, pressed, hovered, then the second nation's) with
// the button's picture in the 28 x 28 middle of each.
template <typename Draw>
fixtures::Picture LauncherStrip(Draw draw)
{
    // The six cells take 192 of the 256 pixels; the rest of the strip stays transparent.
    fixtures::Picture p(256, 32, 0x00000000u);
    for (int cell = 0; cell < 6; ++cell) {
        const int x0 = cell * 32, y0 = 2;
        // The state is the cell modulo 3 and the nation is which half of the strip it lies in.
        // Cell 4 gives 4 % 3 = 1, so it is the second nation's pressed button, lit by 1.35. Only
        // the background is lit; the border and the drawing keep their colours in every state.
        const float light = cell % 3 == 1 ? 1.35f : cell % 3 == 2 ? 1.2f : 1.0f;
        const std::uint32_t top = cell < 3 ? 0xFF5A2A1Eu : 0xFF1E3A5Au, bottom = cell < 3 ? 0xFF2A120Cu : 0xFF0C1A2Au;
        // Dividing by 27, the last row's number, makes the blend run from exactly 0 to exactly 1
        // over the 28 rows.
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 28; ++x)
                p.At(x0 + x, y0 + y) = fixtures::ScaleArgb(fixtures::MixArgb(top, bottom, float(y) / 27.0f), light);
        // The border goes over the background and under the drawing. Each step sets one pixel on
        // each of the four edges.
        for (int i = 0; i < 28; ++i)
            for (const auto& [x, y] : {std::pair{i, 0}, std::pair{i, 27}, std::pair{0, i}, std::pair{27, i}})
                p.At(x0 + x, y0 + y) = 0xFFD9B25Au;
        // draw gets the corner of the 28 x 28 square and has to keep its offsets within 0 to 27,
        // or it would paint into the next cell.
        draw(p, x0, y0);
    }
    return p;
}

// A medallion of the grade's colour; the monthly ones carry a white dot in the middle.
fixtures::Picture GradeSymbol(std::uint32_t colour, bool monthly)
{
    // The centre is 15.5 because a 32-pixel side has its middle between pixels 15 and 16. Up to
    // radius 12 the grade's colour shows, then a dark rim up to 15.5, and the corners stay
    // transparent.
    fixtures::Picture p(32, 32, 0x00000000u);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float d = std::hypot(float(x) - 15.5f, float(y) - 15.5f);
            if (d < 15.5f)
                p.At(x, y) = d < 12.0f ? (monthly && d < 4.0f ? 0xFFFFFFFFu : colour) : 0xFF201810u;
        }
    return p;
}

} // namespace

std::vector<std::pair<std::string, fixtures::UifElement>> SocialLayouts()
{
    return {
        {"demo_clanpage.uif", ClanPageLayout()},
        {"demo_friends.uif", FriendsPageLayout()},
        {"demo_party.uif", PartyLayout()},
        {"demo_classchange.uif", ClassChangeLayout()},
    };
}

const std::map<int, std::string>& SocialTexts()
{
    // Built on the first call and kept, so the returned reference stays valid. The four master
    // class names each stand under two numbers; a change of wording has to be made at both.
    static const std::map<int, std::string> texts = {
        {1301, "Your class cannot be changed now."},
        {1302, "You do not meet the conditions\nof a class change yet."},
        {1303, "You can become a master of your\nclass. Change it now?"},
        {1409, "Blade Master"}, {1412, "Shadow Rogue"}, {1416, "Archmage"}, {1415, "High Priest"},
        {1402, "Blade Master"}, {1408, "Shadow Rogue"}, {1406, "Archmage"}, {1403, "High Priest"},
        {2714, "Chief"}, {2715, "Member"}, {2716, "Recruit"}, {2717, "Officer"}, {2718, "Veteran"},
        {2719, "None"}, {2720, "Vice chief"},
    };
    return texts;
}

bool WriteSocialArt(const DemoContext& ctx, std::string* error)
{
    // The error code keeps create_directories from throwing, and it is not looked at: a folder
    // that could not be made shows up when a picture is saved into it.
    std::error_code ec;
    for (const char* dir : {"ui_us", "symbol_us", "ui/demo"})
        fs::create_directories(ctx.folder / dir, ec);
    std::vector<std::pair<std::string, fixtures::Picture>> pictures;
    // The drop finder's chest and the rankings' podium.
    pictures.emplace_back("ui_us/drop_info_btn.dxt", LauncherStrip([](fixtures::Picture& p, int x, int y) {
        p.FillRect(x + 6, y + 9, x + 22, y + 14, 0xFF9A6A30u);
        p.FillRect(x + 6, y + 15, x + 22, y + 22, 0xFF8A5C26u);
        p.FillRect(x + 6, y + 14, x + 22, y + 15, 0xFFD9B25Au);
        // The lock comes last because it lies over the lid, the band and the body.
        p.FillRect(x + 13, y + 13, x + 16, y + 17, 0xFFFFE08Au);
    }));
    pictures.emplace_back("ui_us/rankings_btn.dxt", LauncherStrip([](fixtures::Picture& p, int x, int y) {
        p.FillRect(x + 5, y + 13, x + 11, y + 23, 0xFFE6E6E6u);
        // The three steps share the base line y + 23 and differ only in their tops, the middle one
        // the highest.
        p.FillRect(x + 11, y + 7, x + 17, y + 23, 0xFFFFD34Au);
        p.FillRect(x + 17, y + 16, x + 23, y + 23, 0xFFC8A07Au);
    }));
    // The hunting helper's crossed blades.
    pictures.emplace_back("ui_us/wf_helper_btn.dxt", LauncherStrip([](fixtures::Picture& p, int x, int y) {
        // Small squares step down along two diagonals, one from the left and one from the right.
        // They meet at i = 7, where 6 + 7 = 20 - 7 = 13, and the green stud is painted over that
        // crossing afterwards.
        for (int i = 0; i < 16; ++i) {
            p.FillRect(x + 6 + i, y + 6 + i, x + 8 + i, y + 8 + i, 0xFFE6E6E6u);
            p.FillRect(x + 20 - i, y + 6 + i, x + 22 - i, y + 8 + i, 0xFFE6E6E6u);
        }
        p.FillRect(x + 12, y + 12, x + 16, y + 16, 0xFF4CE070u);
    }));
    // The automatic loot's bag.
    pictures.emplace_back("ui_us/auto_loot_btn.dxt", LauncherStrip([](fixtures::Picture& p, int x, int y) {
        p.Ellipse(float(x + 14), float(y + 17), 7.5f, 6.5f, 0xFF9A6A30u, 0.2f);
        p.FillRect(x + 11, y + 7, x + 18, y + 11, 0xFF8A5C26u);
        p.FillRect(x + 10, y + 11, x + 19, y + 12, 0xFFD9B25Au);
    }));
    const std::uint32_t gradeColours[6] = {0xFFFFD34Au, 0xFFE6E6E6u, 0xFFFF6A4Au, 0xFF6AA8FFu, 0xFF6EE07Au, 0xFFC8A07Au};
    for (int g = 1; g <= 6; ++g) {
        // Plain symbols get the numbers 20 to 25 and monthly ones 30 to 35: grade 3 is written as
        // s_0_22_0 and s_0_32_0, both in the third colour.
        pictures.emplace_back(fmt::format("symbol_us/s_0_{}_0.dxt", 20 + g - 1), GradeSymbol(gradeColours[g - 1], false));
        pictures.emplace_back(fmt::format("symbol_us/s_0_{}_0.dxt", 30 + g - 1), GradeSymbol(gradeColours[g - 1], true));
    }
    // The clan grades: one gold pip a grade, the first grade the most.
    for (int g = 1; g <= 5; ++g) {
        fixtures::Picture p(64, 32, 0xFF1A140Cu);
        p.Frame(1, 0xFF7A5E26u);
        // Grade 1 gets 5 pips and grade 5 gets 1. Five is also what fits: the last pip is centred
        // at 8 + 4 * 12 = 56 and reaches 60.5 of the 64 pixels.
        const int pips = 6 - g;
        for (int i = 0; i < pips; ++i)
            p.Ellipse(float(8 + i * 12), 16, 4.5f, 4.5f, 0xFFFFD34Au, 0.2f);
        pictures.emplace_back(fmt::format("ui/demo/clan_grade{}.dxt", g), p);
    }
    // The first picture that cannot be saved ends the work and is named in the error; those saved
    // before it stay on disk.
    for (const auto& [name, picture] : pictures)
        if (!fixtures::SaveTexture(fixtures::PictureTexture(picture), ctx.folder / name))
            return Fail(error, name);
    return true;
}

} // namespace demo
