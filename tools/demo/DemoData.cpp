#include "tools/demo/DemoData.h"

#include "R4Base/tables/GameTableRecords.h"
#include "platform/window/CursorImages.h"
#include "tools/demo/DemoCharacters.h"
#include "tools/demo/DemoOutdoorZone.h"
#include "tools/fixtures/TableWriter.h"
#include "tools/fixtures/TextureWriter.h"
#include "tools/fixtures/UifWriter.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <vector>

namespace demo {
namespace fs = std::filesystem;
using fixtures::UifElement;
using fixtures::UifRect;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
const char* const kFace = "Liberation Sans";

const std::map<int, std::string>& Texts()
{
    static const std::map<int, std::string> texts = {
        {1201, "Level {} {} {}"},
        {1417, "Priest"}, {1418, "Rogue"}, {1420, "Warrior"}, {1421, "Mage"},
        {1202, "Empty place: click to create a character"},
        {1501, "Deleting characters is not available here."},
        {1502, "Do you want to quit?"},
        {1601, "The connection to the server was closed."},
        {1901, "Character creation"},
        {1902, "Error 4: the server refused the character."},
        {1904, "Choose a class."},
        {1905, "Type a name."},
        {1906, "The name holds a character that is not allowed."},
        {1907, "That name is already taken."},
        {1908, "Choose a race."},
        {1910, "Error 8: the server refused the character."},
        {1911, "There is no free place for a new character."},
        {1912, "That name is not allowed."},
        {1913, "Spend all bonus points first."},
        {1915, "The character could not be created."},
        {2902, "Your account was in use; the old session was closed. Log in again."},
        {2903, "The account is not known. Do you want to register one?"},
        {2904, "The account is not known."},
        {2905, "Cannot connect to {} (error {})."},
        {2906, "The game server {} refused the log-in ({})."},
        {2907, "The account is blocked."},
        {2908, "The log-in failed."},
        {2909, "Log-in"},
        {3201, "Magic power"}, {3202, "Dexterity"}, {3203, "Barbarian"}, {3204, "Female"},
        {3205, "Mage"}, {3206, "Male"}, {3207, "Priest"}, {3208, "Rogue"}, {3209, "Warrior"},
        {3210, "Intelligence"}, {3211, "Arch tuarek"}, {3212, "Mage"}, {3213, "Priest"},
        {3214, "Puri tuarek"}, {3215, "Rogue"}, {3216, "Tuarek"}, {3217, "Warrior"},
        {3218, "Wrinkle tuarek"}, {3219, "Strength"}, {3220, "Stamina"},
        {4801, "Client version {:.3f} does not match the server's {:.3f}."},
        {4803, "The client version does not match the server's."},
        {6066, "The server refused the character."},
        {6120, "The account is not allowed to log in now."},
        {6124, "Choose a race and a class for your Rodav character."},
        {6125, "Choose a race and a class for your Ze Dorad character."},
        {6524, "Start the settings program?"},
    };
    return texts;
}

using fixtures::CodesOf;

// A texture of one colour (A8R8G8B8).
bool SolidTexture(const fs::path& path, std::uint32_t argb)
{
    fixtures::TextureSpec spec = fixtures::MakeTexture(4, 4, 21, false);
    std::string pixels;
    for (int i = 0; i < 16; ++i)
        for (int b = 0; b < 4; ++b)
            pixels.push_back(char((argb >> (8 * b)) & 0xFF));
    spec.levels = {pixels};
    return fixtures::SaveTexture(spec, path);
}

bool CursorTexture(const fs::path& path, int index)
{
    const platform::CursorImage img = platform::MakeCursorImage(index);
    fixtures::TextureSpec spec = fixtures::MakeTexture(platform::CursorImage::kSize, platform::CursorImage::kSize, 21, false);
    std::string pixels;
    for (std::uint32_t p : img.argb)
        for (int b = 0; b < 4; ++b)
            pixels.push_back(char((p >> (8 * b)) & 0xFF));
    spec.levels = {pixels};
    return fixtures::SaveTexture(spec, path);
}

UifRect R(int x, int y, int w, int h)
{
    return {x, y, x + w, y + h};
}

UifElement Image(const std::string& id, UifRect r, const std::string& texture, int role = 0)
{
    return fixtures::UifImage(id, r, role, "ui\\demo\\" + texture + ".dxt");
}

UifElement Text(const std::string& id, UifRect r, const std::string& text, int height = 16,
                std::uint32_t colour = 0xFFFFFFFF, std::uint32_t style = 0x100000 | 0x200000 | 0x4000000)
{
    UifElement e = fixtures::UifString(id, r, text, style);
    e.face = kFace;
    e.fontHeight = height;
    e.color = colour;
    return e;
}

UifElement Button(const std::string& id, UifRect r, const std::string& label)
{
    UifElement b = fixtures::UifButton(id, r);
    b.children = {Image(id + "_normal", r, "button", 0), Image(id + "_down", r, "button_down", 1),
                  Image(id + "_on", r, "button_on", 2), Image(id + "_off", r, "button_off", 3)};
    if (!label.empty())
        b.children.push_back(Text(id + "_label", r, label, 16, 0xFFFFFFFF, 0x100000 | 0x800000 | 0x4000000));
    return b;
}

UifElement Edit(const std::string& id, UifRect r, bool password)
{
    UifElement e = fixtures::UifBase(id, r);
    e.type = 8;
    e.style = password ? 0x10000000u : 0u;
    e.children = {Image(id + "_bg", r, "edit"), Text(id + "_text", R(r.left + 6, r.top, r.right - r.left - 12, r.bottom - r.top), "")};
    return e;
}

UifElement Group(const std::string& id, UifRect r, std::vector<UifElement> children)
{
    UifElement g = fixtures::UifBase(id, r);
    g.children.push_back(Image(id + "_panel", r, "panel"));
    for (auto& c : children)
        g.children.push_back(std::move(c));
    return g;
}

UifElement Screen(const std::string& id, std::vector<UifElement> children, const std::string& background = "background")
{
    UifElement s = fixtures::UifBase(id, R(0, 0, kWidth, kHeight));
    s.children.push_back(Image(id + "_bg", R(0, 0, kWidth, kHeight), background));
    for (auto& c : children)
        s.children.push_back(std::move(c));
    return s;
}

UifElement LogInLayout()
{
    const int gx = 362, gy = 300;
    UifElement login = Group("Group_LogIn", R(gx, gy, 300, 190),
                             {Text("title", R(gx + 20, gy + 10, 260, 24), "Wyrmfall", 20),
                              Text("label_id", R(gx + 20, gy + 50, 80, 28), "Account"),
                              Edit("Edit_ID", R(gx + 100, gy + 50, 180, 28), false),
                              Text("label_pw", R(gx + 20, gy + 90, 80, 28), "Password"),
                              Edit("Edit_PW", R(gx + 100, gy + 90, 180, 28), true),
                              Button("btn_ok", R(gx + 20, gy + 140, 80, 32), "Log in"),
                              Button("btn_option", R(gx + 110, gy + 140, 80, 32), "Settings"),
                              Button("btn_cancel", R(gx + 200, gy + 140, 80, 32), "Quit")});
    std::vector<UifElement> notices;
    for (int g = 1; g <= 3; ++g) {
        const int h = 80 + g * 70;
        std::vector<UifElement> parts;
        for (int j = 1; j <= g; ++j) {
            parts.push_back(Text(fmt::format("text_notice_name_{:02}", j), R(20, 10 + (j - 1) * 70, 360, 24), "", 18, 0xFFFFE080));
            parts.push_back(Text(fmt::format("text_notice_{:02}", j), R(20, 36 + (j - 1) * 70, 360, 40), ""));
        }
        parts.push_back(Button("btn_ok", R(160, h - 44, 80, 32), "OK"));
        notices.push_back(Group(fmt::format("Group_Notice_{}", g), R(0, 0, 400, h), std::move(parts)));
    }
    std::vector<UifElement> list;
    const int lx = 312, ly = 150;
    list.push_back(Text("list_title", R(lx + 20, ly + 8, 360, 24), "Choose a server", 18));
    for (int n = 1; n <= 20; ++n) {
        const int y = ly + 40 + (n - 1) * 24;
        UifElement row = fixtures::UifBase(fmt::format("server_{}", n), R(lx + 30, y, 360, 22));
        row.children.push_back(Text("List_Server", R(lx + 30, y, 200, 22), ""));
        for (int s = 1; s <= 12; ++s)
            row.children.push_back(Image(std::to_string(s), R(lx + 240 + (s - 1) * 10, y + 4, 8, 14), "segment"));
        list.push_back(std::move(row));
        list.push_back(Image(fmt::format("img_arrow{}", n), R(lx + 10, y + 4, 14, 14), "arrow"));
    }
    list.push_back(Button("Btn_Connect", R(lx + 150, ly + 530, 100, 32), "Connect"));
    UifElement servers = Group("Group_ServerList_01", R(lx, ly, 400, 580), std::move(list));
    UifElement premium = Text("premium", R(20, 730, 400, 24), "Demo data", 14, 0xFFA0A0A0);
    return Screen("login", {premium, servers, notices[0], notices[1], notices[2], login});
}

UifElement NationLayout()
{
    return Screen("nation", {Text("title", R(312, 200, 400, 30), "Choose your nation", 24),
                             Button("btn_rodav_selection", R(262, 300, 200, 120), "Rodav"),
                             Button("btn_elmo_selection", R(562, 300, 200, 120), "Ze Dorad"),
                             Button("btn_back", R(462, 500, 100, 32), "Back")});
}

UifElement CharacterSelectLayout()
{
    UifElement s = fixtures::UifBase("charselect", R(0, 0, kWidth, kHeight));
    s.children = {Text("text00", R(312, 620, 400, 30), "", 18, 0xFFFFFFFF, 0x100000 | 0x800000 | 0x4000000),
                  Button("bt_left", R(100, 0, 100, 40), "<"),
                  Button("bt_right", R(824, 0, 100, 40), ">"),
                  Button("bt_exit", R(462, 0, 100, 40), "Quit"),
                  Button("bt_back", R(462, 0, 100, 32), "Back"),
                  Button("bt_delete", R(900, 0, 100, 32), "Delete")};
    s.children.insert(s.children.begin(), Image("charselect_bg", R(312, 330, 400, 330), "place"));
    return s;
}

UifElement CharacterCreateLayout()
{
    std::vector<UifElement> c;
    c.push_back(Text("text_desc", R(40, 20, 720, 28), ""));
    const char* races1[] = {"btn_race_ka_at", "btn_race_ka_tu", "btn_race_ka_wt", "btn_race_ka_pt"};
    const char* races2[] = {"btn_race_el_ba", "btn_race_el_rm", "btn_race_el_rf"};
    const char* raceLabels1[] = {"Arch", "Tuarek", "Wrinkle", "Puri"};
    const char* raceLabels2[] = {"Barbarian", "Male", "Female"};
    for (int i = 0; i < 4; ++i)
        c.push_back(Button(races1[i], R(40 + i * 90, 70, 84, 32), raceLabels1[i]));
    for (int i = 0; i < 3; ++i)
        c.push_back(Button(races2[i], R(40 + i * 90, 110, 84, 32), raceLabels2[i]));
    const char* classes[] = {"warrior", "rogue", "mage", "priest"};
    for (int i = 0; i < 4; ++i) {
        c.push_back(Image(std::string("img_") + classes[i], R(40 + i * 90, 170, 84, 32), "button_off"));
        c.push_back(Button(std::string("btn_class_") + classes[i], R(40 + i * 90, 170, 84, 32), classes[i]));
    }
    const char* stats[] = {"str", "sta", "dex", "int", "map"};
    for (int i = 0; i < 5; ++i) {
        const int y = 230 + i * 40;
        UifElement area = fixtures::UifBase(std::string("area_") + stats[i], R(40, y, 120, 32));
        area.type = 9;
        c.push_back(area);
        c.push_back(Text(std::string("img_") + stats[i], R(20, y, 16, 32), "*", 16, 0xFFFFE000));
        c.push_back(Text(std::string("label_") + stats[i], R(40, y, 120, 32), stats[i]));
        c.push_back(Button(std::string("btn_") + stats[i] + "_left", R(170, y, 32, 32), "-"));
        c.push_back(Text(std::string("text_") + stats[i], R(210, y, 50, 32), "0"));
        c.push_back(Button(std::string("btn_") + stats[i] + "_right", R(270, y, 32, 32), "+"));
    }
    c.push_back(Text("label_bonus", R(40, 440, 120, 32), "Bonus"));
    c.push_back(Text("text_bonus", R(210, 440, 50, 32), "0"));
    c.push_back(Button("btn_face_left", R(420, 470, 40, 32), "<"));
    c.push_back(Text("label_face", R(470, 470, 80, 32), "Face"));
    c.push_back(Button("btn_face_right", R(560, 470, 40, 32), ">"));
    c.push_back(Button("btn_hair_left", R(420, 510, 40, 32), "<"));
    c.push_back(Text("label_hair", R(470, 510, 80, 32), "Hair"));
    c.push_back(Button("btn_hair_right", R(560, 510, 40, 32), ">"));
    UifElement area = fixtures::UifBase("area_character", R(420, 70, 300, 380));
    area.type = 9;
    c.push_back(area);
    c.push_back(Text("label_name", R(40, 500, 80, 28), "Name"));
    c.push_back(Edit("edit_name", R(120, 500, 200, 28), false));
    c.push_back(Button("btn_create", R(40, 560, 120, 36), "Create"));
    c.push_back(Button("btn_cancel", R(180, 560, 120, 36), "Cancel"));
    UifElement root = Group("charcreate", R(0, 0, 780, 620), std::move(c));
    return root;
}

UifElement MessageBoxLayout()
{
    return Group("messagebox", R(0, 0, 420, 170),
                 {Text("Text_Title", R(20, 10, 380, 24), "", 18, 0xFFFFE080),
                  Text("Text_Message", R(20, 44, 380, 60), "", 16, 0xFFFFFFFF, 0x200000),
                  Edit("Edit_Common", R(20, 100, 380, 24), false),
                  Button("Btn_OK", R(170, 124, 80, 32), "OK"),
                  Button("Btn_Yes", R(110, 124, 80, 32), "Yes"),
                  Button("Btn_No", R(230, 124, 80, 32), "No"),
                  Button("Btn_Cancel", R(170, 124, 80, 32), "Cancel")});
}

UifElement LoadingLayout()
{
    return Screen("loading", {Text("text_loading", R(312, 600, 400, 30), "Loading...", 20)});
}

UifElement EndingLayout()
{
    return Screen("ending", {Text("text_ending", R(312, 360, 400, 40), "Farewell", 28)});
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

bool Fail(std::string* error, const std::string& what)
{
    if (error)
        *error = "cannot write " + what;
    return false;
}

} // namespace

std::string DemoText(int number)
{
    const auto it = Texts().find(number);
    return it == Texts().end() ? std::string() : it->second;
}

bool WriteDemoData(const fs::path& folder, const DemoOptions& options, std::string* error)
{
    std::error_code ec;
    fs::create_directories(folder / "Data", ec);
    fs::create_directories(folder / "ui" / "demo", ec);
    fs::create_directories(folder / "ui" / "cursor", ec);

    fixtures::TableWriter texts(CodesOf<__TABLE_TEXTS>());
    for (const auto& [n, t] : Texts())
        texts.Row({std::int64_t(n), t});
    if (!texts.Save(folder / "Data" / "Texts_us.tbl") || !texts.Save(folder / "Data" / "Texts_TW.tbl"))
        return Fail(error, "the texts table");

    // Both nations' rows name the same layouts.
    std::map<int, std::string> columns = {
        {23, "ui\\demo_charcreate.uif"}, {24, "ui\\demo_charselect.uif"}, {25, "ui\\demo_tooltip.uif"},
        {26, "ui\\demo_messagebox.uif"}, {27, "ui\\demo_loading.uif"}, {39, "ui\\demo_ending.uif"},
        {53, "ui\\demo_loading.uif"},    {54, "ui\\demo_loading.uif"},   {118, "ui\\demo_login.uif"},
        {129, "ui\\demo_nation.uif"},
    };
    fixtures::TableWriter uis(CodesOf<__TABLE_UI_RESRC>());
    for (int nation = 1; nation <= 2; ++nation) {
        std::vector<fixtures::TableCell> row{std::int64_t(nation)};
        for (int c = 1; c <= 144; ++c) {
            const auto it = columns.find(c);
            row.emplace_back(std::in_place_type<std::string>, it == columns.end() ? std::string() : it->second);
        }
        uis.Row(row);
    }
    if (!uis.Save(folder / "Data" / "UIs_us.tbl") || !uis.Save(folder / "Data" / "UIs_TW.tbl"))
        return Fail(error, "the UIs table");

    // Base statistics and bonus points per race and class.
    fixtures::TableWriter newChr(CodesOf<__TABLE_NEW_CHR>());
    const std::pair<int, int> pairs[] = {{1, 101}, {2, 102}, {2, 104}, {3, 103}, {4, 104}, {11, 201},
                                         {12, 201}, {12, 202}, {12, 203}, {12, 204}, {13, 201}, {13, 202},
                                         {13, 203}, {13, 204}};
    for (auto [race, klass] : pairs) {
        const int line = klass % 100 - 1;
        const int base[4][5] = {{65, 65, 60, 50, 50}, {60, 60, 70, 50, 50}, {50, 60, 60, 70, 60}, {60, 60, 50, 70, 50}};
        newChr.Row({std::int64_t(race * 10000 + klass), std::string("demo"), std::int64_t(base[line][0]),
                    std::int64_t(base[line][1]), std::int64_t(base[line][2]), std::int64_t(base[line][3]),
                    std::int64_t(base[line][4]), std::int64_t(10)});
    }
    if (!newChr.Save(folder / "Data" / "NewChrValue.tbl"))
        return Fail(error, "the new-character table");

    const std::pair<const char*, std::uint32_t> textures[] = {
        {"background", 0xFF182840u}, {"panel", 0xE0304060u},      {"button", 0xFF4868A0u},
        {"button_down", 0xFF304878u}, {"button_on", 0xFF6088C8u}, {"button_off", 0xFF505058u},
        {"edit", 0xFF101820u},       {"segment", 0xFF40C060u},    {"arrow", 0xFFE0C040u},
        {"place", 0x60A0A0C0u},
    };
    for (auto [name, colour] : textures)
        if (!SolidTexture(folder / "ui" / "demo" / (std::string(name) + ".dxt"), colour))
            return Fail(error, name);
    for (int i = 0; i < platform::kCursorImageCount; ++i)
        if (!CursorTexture(folder / "ui" / "cursor" / fmt::format("cursor{:02}.dxt", i), i))
            return Fail(error, "the cursor textures");

    const std::pair<const char*, UifElement> layouts[] = {
        {"demo_login.uif", LogInLayout()},         {"demo_nation.uif", NationLayout()},
        {"demo_charselect.uif", CharacterSelectLayout()}, {"demo_charcreate.uif", CharacterCreateLayout()},
        {"demo_messagebox.uif", MessageBoxLayout()}, {"demo_loading.uif", LoadingLayout()},
        {"demo_ending.uif", EndingLayout()},       {"demo_tooltip.uif", TooltipLayout()},
        {"cursor.uif", CursorLayout()},
    };
    for (const auto& [name, layout] : layouts)
        if (!fixtures::SaveUif(layout, (folder / "ui" / name).string()))
            return Fail(error, name);

    if (!WriteDemoCharacters(folder, error))
        return false;
    if (!WriteDemoOutdoorZone(folder, error))
        return false;

    std::ofstream option(folder / "Option.ini", std::ios::binary);
    option << "[ViewPort]\r\nWidth=" << kWidth << "\r\nHeight=" << kHeight << "\r\nColorDepth=32\r\n"
           << "[Screen]\r\nWindowMode=1\r\nVSyncEnabled=0\r\nMaxFPS=" << options.maxFps << "\r\n"
           << "[Cursor]\r\nWindowCursor=" << (options.softwareCursor ? 0 : 1) << "\r\n"
           << "[Sound]\r\nBgm=" << (options.sound ? 1 : 0) << "\r\nEffect=" << (options.sound ? 1 : 0) << "\r\n"
           << "[Network]\r\nLogInPort=" << options.loginPort << "\r\nGamePort=" << options.gamePort << "\r\n";
    if (!option)
        return Fail(error, "Option.ini");
    std::ofstream server(folder / "Server.ini", std::ios::binary);
    server << "[Join]\r\nRegistration site=http://127.0.0.1/\r\n[Server]\r\nCount=1\r\nIP0=127.0.0.1\r\n";
    if (!server)
        return Fail(error, "Server.ini");
    return true;
}

} // namespace demo
