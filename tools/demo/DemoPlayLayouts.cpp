#include "tools/demo/DemoPlayLayouts.h"

#include "tools/demo/DemoLayoutKit.h"

namespace demo {
using namespace layout_kit;

namespace {

// One window of play: its layout string, file (below ui), and for a plain layout its title and size
// (a window without a size has a layout of its own elsewhere).
struct PlayWindow {
    int string;
    const char* file;
    const char* title = nullptr;
    int width = 0, height = 0;
};

// Every layout string of play. The head-up display's files are written by DemoHudLayouts.cpp.
constexpr PlayWindow kWindows[] = {
    {1, "demo_cmd.uif"},
    {2, "demo_chat.uif"},
    {3, "demo_msgwnd.uif"},
    {4, "demo_statebar.uif"},
    {5, "demo_various.uif"},
    {6, "demo_state.uif"},
    {7, "demo_clanpage.uif", "", 320, 444},
    {8, "demo_quest.uif"},
    {9, "demo_friends.uif", "", 320, 444},
    {10, "demo_inventory.uif", "Inventory", 520, 560},
    {11, "demo_npcshop.uif", "Shop", 520, 560},
    {12, "demo_loot.uif", "Loot", 300, 160},
    {13, "demo_targetbar.uif"},
    {15, "demo_skilltree.uif", "Skills", 340, 480},
    {16, "demo_hotkey.uif", "", 420, 50},
    {18, "demo_party.uif", "Party", 180, 300},
    {19, "demo_partyboard.uif", "Party board", 500, 400},
    {20, "demo_help.uif"},
    {21, "demo_notice.uif"},
    {27, "demo_itemtooltip.uif", "", 240, 300},
    {28, "demo_trade.uif", "Trade", 520, 560},
    {29, "demo_countentry.uif", "How many?", 260, 130},
    {30, "demo_npcmenu.uif", "Talk", 280, 320},
    {31, "demo_warp.uif", "Travel", 320, 360},
    {33, "demo_repairtip.uif", "", 200, 60},
    {36, "demo_clanlist.uif", "Clans", 420, 420},
    {37, "demo_classchange.uif", "Class change", 320, 220},
    {39, "demo_warehouse.uif", "Warehouse", 520, 560},
    {40, "demo_repoint.uif", "Re-point", 280, 220},
    {41, "demo_repointconfirm.uif", "Re-point", 280, 160},
    {42, "demo_inn.uif", "Inn", 280, 220},
    {43, "demo_clanname.uif", "Clan name", 320, 140},
    {44, "demo_tradeboard.uif", "Trade board", 520, 420},
    {45, "demo_tradeselect.uif", "Sell or buy", 240, 140},
    {46, "demo_tradeedit.uif", "Trade entry", 320, 220},
    {47, "demo_tradememo.uif", "", 300, 140},
    {48, "demo_questmenu.uif", "Quests", 280, 320},
    {49, "demo_questtalk.uif", "Quest", 420, 300},
    {51, "demo_dead.uif", "You have fallen", 320, 150},
    {55, "demo_chat2.uif"},
    {56, "demo_msgwnd2.uif"},
    {57, "demo_itemupgrade.uif", "Upgrade", 320, 420},
    {74, "demo_cmdlist.uif", "Commands", 320, 420},
    {75, "demo_cmdedit.uif", "Command", 320, 140},
    {77, "demo_store.uif"},
    {78, "demo_levelguide.uif", "Level guide", 320, 420},
    {83, "demo_exitmenu.uif"},
    {90, "demo_mantle.uif", "Clan mantle", 260, 140},
    {91, "demo_mantleshop.uif", "Mantle shop", 520, 420},
    {98, "demo_okcancel.uif", "", 300, 130},
    {141, "demo_upgradeselect.uif", "Upgrade", 300, 200},
};

// A framed panel at the top left with a close button in its title strip; an empty title makes a frame
// alone (pages, bars and tooltips, which carry no title).
fixtures::UifElement Plain(const PlayWindow& w)
{
    const std::string id = std::string(w.file).substr(5, std::string(w.file).size() - 9); // demo_<id>.uif
    const std::string title = w.title ? w.title : "";
    if (title.empty())
        return Panel(id, R(0, 0, w.width, w.height), {});
    return Panel(id, R(0, 0, w.width, w.height), {Button("btn_close", R(w.width - 32, 6, 24, 24), "x", 14)}, title);
}

} // namespace

std::vector<std::pair<std::string, fixtures::UifElement>> PlayLayouts()
{
    std::vector<std::pair<std::string, fixtures::UifElement>> out;
    for (const PlayWindow& w : kWindows)
        if (w.width > 0)
            out.emplace_back(w.file, Plain(w));
    return out;
}

const std::map<int, std::string>& PlayLayoutStrings()
{
    static const std::map<int, std::string> strings = [] {
        std::map<int, std::string> m;
        for (const PlayWindow& w : kWindows)
            m[w.string] = std::string("ui\\") + w.file;
        return m;
    }();
    return strings;
}

} // namespace demo
