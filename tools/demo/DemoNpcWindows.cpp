/*
 * Builds the windows that open around the demo's NPCs, the boards and the death dialog, and writes
 * the data those windows show. NpcLayouts calls one builder per window and pairs each result with
 * its file name; the builders only assemble elements in memory and touch no disk. NpcTexts holds
 * the message strings by number. WriteNpcData saves the quest, help and cloak tables and the cloak
 * textures, taking quest ids, cloak codes and prices from DemoNpcData.h so that they agree with
 * the test server. The mantle shop's layout and the textures share one numbering, so a change to
 * either must be made in both.
 */
#include "tools/demo/DemoNpcWindows.h"

#include "R4Base/tables/GameTableRecords.h"
#include "tools/demo/DemoAreas.h"
#include "tools/demo/DemoLayoutKit.h"
#include "tools/demo/DemoNpcData.h"
#include "tools/fixtures/TableWriter.h"
#include "tools/fixtures/TextureWriter.h"

#include <fmt/format.h>

#include <cmath>
#include <initializer_list>

namespace demo {
namespace fs = std::filesystem;
using namespace layout_kit;
using namespace npc_layout;
using fixtures::UifElement;

namespace {

constexpr int kSmall = 14;

// Spots are constants, so a control's place is kept under one name and turned into a rectangle
// only here.
UifRect At(const Spot& b) { return R(b.x, b.y, b.w, b.h); }

// A string the player clicks, on a button's face.
void ClickableLine(std::vector<UifElement>& c, const std::string& id, const Spot& b)
{
    // The text keeps the plain identifier and the face gets a suffix: "Text_Alive" lies on
    // "Text_Alive_face". Both have the same rectangle, and the face is added before the text.
    c.push_back(Image(id + "_face", At(b), "button"));
    c.push_back(Text(id, At(b), "", kSmall, kWhite, kCentred));
}

// Laid out for a single row: the panel's height is QuestMenuH(1) and the bottom strip starts at
// top + h, right below that row. The panel's own title is empty because Text_Npcname stands in its
// place.
UifElement QuestMenuLayout()
{
    // The title text starts at 42 and is top - 48 high, so it ends 6 above the first row whatever
    // kQuestRowsTop is. kQuestRowText.x counts from the panel's edge, but its y counts from the
    // top of the row.
    const int w = kQuestMenuW, top = kQuestRowsTop, h = kQuestRowH;
    std::vector<UifElement> c{
        Text("Text_Npcname", R(16, 4, w - 60, 28), "", 18, kGold, kLine),
        Button("btn_close", R(w - 32, 6, 24, 24), "x", kSmall),
        Text("Text_Title", R(16, 42, w - 32, top - 48), "", kSmall, kWhite, kWrapped),
        // The row's four patterns: its background, a marker, a button and the choice's text.
        Image("img_menu", R(0, top, w, h), "panel"),
        Image("img_button_menu", R(16, top + 8, 14, 14), "arrow"),
        Button("btn_menu", R(w - 48, top + 4, 36, h - 8), ">", 12),
        Text("Text_Menu", R(kQuestRowText.x, top + kQuestRowText.y, kQuestRowText.w, kQuestRowText.h), "", kSmall, kWhite,
             kLine),
        Image("img_Bottom", R(0, top + h, w, kQuestBottomH), "title"),
    };
    return Panel("questmenu", R(0, 0, w, QuestMenuH(1)), std::move(c), "");
}

// The page's text starts empty, and the panel has no title of its own, so kQuestTalkText has to
// leave room for the close button in the top right corner.
UifElement QuestTalkLayout()
{
    return Panel("questtalk", R(0, 0, kQuestTalkW, kQuestTalkH),
                 {Text("Text_Talk", At(kQuestTalkText), "", kSmall, kWhite, kWrapped),
                  Button("btn_Ok_center", At(kQuestTalkOk), "OK", kSmall),
                  Button("btn_close", R(kQuestTalkW - 32, 6, 24, 24), "x", kSmall)},
                 "");
}

UifElement WarpLayout()
{
    return Panel("warp", R(0, 0, kWarpW, kWarpH),
                 {List("List_Infos", At(kWarpList), 16), Text("Text_Agreement", At(kWarpAgreement), "", 13, kGrey, kWrapped),
                  Button("Btn_Ok", At(kWarpOk), "Travel", kSmall), Button("Btn_Cancel", At(kWarpCancel), "Stay", kSmall)},
                 "Travel");
}

// A menu of buttons under a title: (identifier, place, label) each.
struct MenuButton {
    const char* id;
    Spot at;
    const char* label;
};
// Shared by the inn, re-point and mantle menus. The buttons are added in the order of the list,
// and the finished panel is returned by value, so a caller can still add to its children as
// InnLayout does.
UifElement ButtonMenu(const std::string& id, int w, int h, std::initializer_list<MenuButton> buttons, const std::string& title)
{
    std::vector<UifElement> c;
    for (const MenuButton& b : buttons)
        c.push_back(Button(b.id, At(b.at), b.label, kSmall));
    return Panel(id, R(0, 0, w, h), std::move(c), title);
}

UifElement InnLayout()
{
    // The menu takes only its three choices (a button of any other name would do nothing); Escape leaves it.
    UifElement inn = ButtonMenu("inn", kInnW, kInnH,
                                {{"btn_warehouse", kInnWareHouse, "Warehouse"},
                                 {"btn_makeclan", kInnMakeClan, "Found a clan"},
                                 {"btn_sale", kInnSale, "Trade board"}},
                                "Inn");
    // Added after ButtonMenu has returned because that helper makes buttons only, and this line is
    // plain text that nobody clicks.
    inn.children.push_back(Text("inn_leave", R(20, 166, kInnW - 40, 20), "Esc: leave", 12, kGrey, kCentred));
    return inn;
}

UifElement ClanNameLayout()
{
    return Panel("clanname", R(0, 0, kClanNameW, kClanNameH),
                 {Text("Text_Message", R(16, 42, kClanNameW - 32, 38), "", kSmall, kWhite, kWrapped),
                  Edit("Edit_Clan", At(kClanNameEdit), false), Button("btn_yes", At(kClanNameYes), "Found", kSmall),
                  Button("btn_no", At(kClanNameNo), "Cancel", kSmall)},
                 "Clan name");
}

UifElement ClanListLayout()
{
    // From top to bottom: the list from 44 to 284, its page buttons and Join at 292, the name
    // field with Found at 330, and Disband and Leave from 374 to 404. That leaves 16 below them,
    // so another row needs a larger h.
    const int w = 420, h = 420;
    return Panel("clanlist", R(0, 0, w, h),
                 {List("List_Clans", R(16, 44, w - 32, 240), 16), Button("btn_up", R(16, 292, 30, 26), "<", kSmall),
                  Button("btn_down", R(56, 292, 30, 26), ">", kSmall), Button("Btn_Join", R(w - 116, 292, 100, 26), "Join", kSmall),
                  Edit("Edit_ClanName", R(16, 330, 280, 26), false),
                  Button("Btn_Create", R(w - 116, 330, 100, 26), "Found", kSmall),
                  Button("Btn_Destroy", R(16, 374, 120, 30), "Disband", kSmall),
                  Button("Btn_Withdraw", R(150, 374, 120, 30), "Leave", kSmall),
                  Button("btn_close", R(w - 32, 6, 24, 24), "x", kSmall)},
                 "Clans");
}

UifElement RePointLayout()
{
    return ButtonMenu("repoint", kRePointW, kRePointH,
                      {{"Btn_repoint0", kRePointStats, "Reset stat points"},
                       {"Btn_repoint1", kRePointSkills, "Reset skill points"},
                       {"Btn_close", kRePointClose, "Close"}},
                      "Re-point");
}

UifElement RePointConfirmLayout()
{
    // The label is fixed, while string_gold is empty in the layout and has a line of its own, so
    // the price can change without touching the wording.
    return Panel("repointconfirm", R(0, 0, kRePointConfirmW, kRePointConfirmH),
                 {Text("repoint_price_label", R(16, 42, kRePointConfirmW - 32, 22), "The re-point costs (gold):", kSmall,
                       kGrey, kCentred),
                  Text("string_gold", At(kRePointGold), "", 18, kGold, kCentred), Button("btn_ok", At(kRePointOk), "OK", kSmall),
                  Button("btn_cancel", At(kRePointCancel), "Cancel", kSmall)},
                 "Re-point");
}

UifElement MantleLayout()
{
    // The close button's place is written out here: 24 wide at kMantleW - 32, it ends 8 short of
    // the right edge, as in the other windows with an x in the corner.
    return ButtonMenu("mantle", kMantleW, kMantleH,
                      {{"btn_mantle", kMantleChoose, "Choose a mantle"},
                       {"btn_application", kMantleSymbol, "Register the symbol"},
                       {"btn_close", {kMantleW - 32, 6, 24, 24}, "x"}},
                      "Clan mantle");
}

// Calls fixtures::UifImage directly because texture is the path of a file below Item, whereas
// Image is given short names such as "button" or "panel".
UifElement CloakImage(const std::string& id, const Spot& b, const std::string& texture)
{
    return fixtures::UifImage(id, At(b), 0, texture);
}

// Shows six colours and four patterns at a time. With the ten colours and the five patterns above
// plain of DemoNpcData.h that makes two pages each, hence the "1/2" in both page texts; those are
// literals and do not follow kCloakColours or kCloakPatterns.
UifElement MantleShopLayout()
{
    std::vector<UifElement> c;
    c.push_back(Text("mantle_colours", R(16, 40, 200, 10), "", 10, kGrey));
    // Each tile is an image with an area of the same rectangle on it. Colour numbers start at 0,
    // so tile 0 names texture 00.
    for (int i = 0; i < 6; ++i) {
        c.push_back(CloakImage(fmt::format("img_color{}", i), MantleColour(i), fmt::format("Item\\cloak_c_{:02}.dxt", i)));
        c.push_back(Area(fmt::format("area_color_{}", i), At(MantleColour(i))));
    }
    c.push_back(Button("btn_colorup", R(16, 96, 30, 24), "<", kSmall));
    c.push_back(Text("text_colorpage", R(50, 96, 50, 24), "1/2", kSmall, kWhite, kCentred));
    c.push_back(Button("btn_colordown", R(104, 96, 30, 24), ">", kSmall));
    // Three elements share each tile: a cloth, the pattern over it and the area. The cloth must be
    // added before the pattern, whose clear ground lets it show through. It is colour 01 because
    // colour 0 is sold only plain.
    for (int j = 0; j < 4; ++j) {
        c.push_back(CloakImage(fmt::format("img_backcolor{}", j), MantlePattern(j), "Item\\cloak_c_01.dxt"));
        // Pattern 0 means a plain cloak and has no texture, so tile j names pattern j + 1: tile 0
        // names 01 and tile 3 names 04.
        c.push_back(CloakImage(fmt::format("img_pattern{}", j), MantlePattern(j), fmt::format("Item\\cloak_m_{:02}.dxt", j + 1)));
        c.push_back(Area(fmt::format("area_pattern_{}", j), At(MantlePattern(j))));
    }
    c.push_back(Button("btn_patternup", R(16, 202, 30, 24), "<", kSmall));
    c.push_back(Text("text_patternpage", R(50, 202, 50, 24), "1/2", kSmall, kWhite, kCentred));
    c.push_back(Button("btn_patterndown", R(104, 202, 30, 24), ">", kSmall));
    c.push_back(Text("text_item", At(kMantleItem), "", kSmall, kWhite));
    c.push_back(Text("text_grade", R(16, 274, 270, 22), "", kSmall, kWhite));
    c.push_back(Text("text_money", At(kMantleMoney), "", kSmall, kWhite));
    // The frame is a set of separate line elements moved in one by one; area_char below then
    // covers the same rectangle.
    for (auto& line : FrameLines("mantle_preview", At(kMantlePreview)))
        c.push_back(std::move(line));
    c.push_back(Area("area_char", At(kMantlePreview)));
    c.push_back(Button("btn_left", At(kMantleLeft), "<", kSmall));
    c.push_back(Button("btn_right", At(kMantleRight), ">", kSmall));
    c.push_back(Button("btn_purchase", At(kMantleBuy), "Buy", kSmall));
    c.push_back(Button("btn_cancel", At(kMantleCancel), "Cancel", kSmall));
    return Panel("mantleshop", R(0, 0, kMantleShopW, kMantleShopH), std::move(c), "Mantle shop");
}

// The 23 rows of three cells, "text_00" .. "text_68" (cell c x 23 + r is column c of row r), with a
// heading over each column.
void BoardCells(std::vector<UifElement>& c, const int (&left)[3], const int (&width)[3], const char* const (&headings)[3])
{
    // Cells are numbered down a column before the next begins: row 4 of column 0 is "text_04", row
    // 0 of column 1 is "text_23" and row 22 of column 2 is "text_68". The 23 in the loop and in
    // the number must change together, or identifiers would repeat or leave gaps. A heading starts
    // 20 above the rows and is 18 high, which leaves 2 between them.
    for (int column = 0; column < 3; ++column) {
        c.push_back(Text(fmt::format("board_heading{}", column), R(left[column], kBoardRowsTop - 20, width[column], 18),
                         headings[column], 13, kGold));
        for (int row = 0; row < 23; ++row)
            c.push_back(Text(fmt::format("text_{:02}", column * 23 + row),
                             R(left[column], kBoardRowsTop + row * kBoardRowH, width[column], kBoardRowH), "", 12, kWhite));
    }
}

UifElement PartyBoardLayout()
{
    std::vector<UifElement> c;
    // The first column takes its place from kPartyName and the others are literals: Level from 230
    // to 290, Class from 300 to 500. Moving or widening kPartyName can therefore run into the
    // Level column.
    BoardCells(c, {kPartyName.x, 230, 300}, {kPartyName.w, 60, 200}, {"Name", "Level", "Class"});
    c.push_back(Button("btn_prev", At(kPartyPrev), "<", kSmall));
    c.push_back(Text("text_page", R(50, 460, 42, 26), "1", kSmall, kWhite, kCentred));
    c.push_back(Button("btn_next", At(kPartyNext), ">", kSmall));
    c.push_back(Button("btn_refresh", At(kPartyRefresh), "Refresh", 12));
    c.push_back(Button("btn_register", At(kPartyRegister), "Seek", 12));
    c.push_back(Button("btn_unregister", At(kPartyUnregister), "Stop", 12));
    c.push_back(Button("btn_whisper", At(kPartyWhisper), "Whisper", 12));
    c.push_back(Button("btn_invite", At(kPartyInvite), "Invite", 12));
    c.push_back(Button("btn_close", R(kPartyBoardW - 32, 6, 24, 24), "x", kSmall));
    return Panel("partyboard", R(0, 0, kPartyBoardW, kPartyBoardH), std::move(c), "Party board");
}

UifElement TradeBoardLayout()
{
    std::vector<UifElement> c;
    // The side's badges: the board shows the pair of its side and hides the other.
    c.push_back(Text("img_sell_label", R(16, 6, 120, 24), "", kSmall, kGold));
    // The sell pair and the buy pair stand in the same two rectangles, at 16 and at 30, so with
    // both pairs visible one would cover the other. Two of the identifiers contain a space.
    c.push_back(Image("img_sell", R(16, 8, 12, 20), "bar_hp"));
    c.push_back(Image("img_sell gold", R(30, 8, 12, 20), "button_on"));
    c.push_back(Image("img_buy", R(16, 8, 12, 20), "bar_mp"));
    c.push_back(Image("img_buy gold", R(30, 8, 12, 20), "button"));
    // Offer runs from 170 to 400 and Price from 404 to 544. Only the Poster column follows a
    // constant, kTradeName.
    BoardCells(c, {kTradeName.x, 170, 404}, {kTradeName.w, 230, 140}, {"Poster", "Offer", "Price"});
    c.push_back(Button("btn_page_up", At(kTradePrev), "<", kSmall));
    c.push_back(Text("string_page", R(50, 460, 42, 26), "1", kSmall, kWhite, kCentred));
    c.push_back(Button("btn_page_down", At(kTradeNext), ">", kSmall));
    c.push_back(Button("btn_refresh", At(kTradeRefresh), "Refresh", 12));
    c.push_back(Button("btn_add", At(kTradeAdd), "Post", 12));
    c.push_back(Button("btn_delete", At(kTradeDelete), "Delete", 12));
    c.push_back(Button("btn_whisper", At(kTradeWhisper), "Whisper", 12));
    c.push_back(Button("btn_sale", At(kTradeSale), "Trade", 12));
    c.push_back(Button("btn_exit", R(kTradeBoardW - 32, 6, 24, 24), "x", kSmall));
    return Panel("tradeboard", R(0, 0, kTradeBoardW, kTradeBoardH), std::move(c), "Trade board");
}

UifElement TradeSelectLayout()
{
    const int w = 260, h = 150;
    return Panel("tradeselect", R(0, 0, w, h),
                 {Button("btn_sell", R(30, 46, 200, 26), "Sellers", kSmall), Button("btn_buy", R(30, 78, 200, 26), "Buyers", kSmall),
                  Button("btn_cancel", R(30, 110, 200, 26), "Cancel", kSmall)},
                 "Trade board");
}

UifElement TradeEditLayout()
{
    std::vector<UifElement> c;
    // fields and ids run in parallel: entry i of one belongs to entry i of the other, so a new
    // field needs both, and a higher bound in the loop. The label takes y and height from its edit
    // field and spans 16 to 106, so an edit field should start to the right of that.
    const std::pair<const char*, Spot> fields[] = {{"Title", kTradeEditTitle}, {"Price", kTradeEditPrice}, {"Memo", kTradeEditMemo}};
    const char* ids[] = {"edit_name", "edit_price", "edit_memo"};
    for (int i = 0; i < 3; ++i) {
        const Spot& b = fields[i].second;
        c.push_back(Text(std::string(ids[i]) + "_label", R(16, b.y, 90, b.h), fields[i].first, kSmall, kGrey));
        c.push_back(Edit(ids[i], At(b), false));
    }
    c.push_back(Button("btn_Ok", At(kTradeEditOk), "Post", kSmall));
    c.push_back(Button("btn_Cancel", At(kTradeEditCancel), "Cancel", kSmall));
    return Panel("tradeedit", R(0, 0, kTradeEditW, kTradeEditH), std::move(c), "Trade entry");
}

UifElement TradeMemoLayout()
{
    // The three buttons hang from the bottom edge at h - 42 and Close from the right edge, so they
    // follow a change of kTradeMemoW or kTradeMemoH. The text's height of 80 does not.
    const int w = kTradeMemoW, h = kTradeMemoH;
    return Panel("tradememo", R(0, 0, w, h),
                 {Text("Text_Title", R(16, 44, w - 32, 80), "", kSmall, kWhite, kWrapped),
                  Button("btn_pageup", R(16, h - 42, 40, 28), "<", kSmall), Button("btn_pagedown", R(64, h - 42, 40, 28), ">", kSmall),
                  Button("btn_close", R(w - 116, h - 42, 100, 28), "Close", kSmall)},
                 "Memo");
}

UifElement DeadLayout()
{
    // Both choices are texts on button faces rather than buttons, and both start empty; the layout
    // fixes only their places.
    std::vector<UifElement> c;
    ClickableLine(c, "Text_Alive", kDeadAlive);
    ClickableLine(c, "Text_Town", kDeadTown);
    return Panel("dead", R(0, 0, kDeadW, kDeadH), std::move(c), "You have fallen");
}

UifElement LevelGuideLayout()
{
    std::vector<UifElement> c;
    c.push_back(Text("level_guide_label", R(16, 42, 50, 24), "Level", kSmall, kGrey));
    c.push_back(Text("text_level", R(62, 42, 40, 24), "", kSmall, kGold));
    c.push_back(Edit("edit_level", At(kLevelGuideEdit), false));
    c.push_back(Button("btn_check", At(kLevelGuideCheck), "Look", 12));
    // Three hints fit on a page, each a title and a wrapped text numbered by k. LevelGuideTitle
    // and LevelGuideText must get the same k, or a text would stand under another hint's title.
    for (int k = 0; k < 3; ++k) {
        c.push_back(Text(fmt::format("text_title{}", k), At(LevelGuideTitle(k)), "", kSmall, kGold));
        c.push_back(Text(fmt::format("text_guide{}", k), At(LevelGuideText(k)), "", 13, kWhite, kWrapped));
    }
    // Here btn_down is the "<" at the previous page's place and btn_up the ">" at the next one's.
    // The trade board has them the other way round, with btn_page_up as "<", so the names cannot
    // be carried over from window to window.
    c.push_back(Button("btn_down", At(kLevelGuidePrev), "<", kSmall));
    c.push_back(Text("text_page", R(50, 432, 42, 26), "1", kSmall, kWhite, kCentred));
    c.push_back(Button("btn_up", At(kLevelGuideNext), ">", kSmall));
    c.push_back(Button("btn_cancel", At(kLevelGuideCancel), "Close", kSmall));
    return Panel("levelguide", R(0, 0, kLevelGuideW, kLevelGuideH), std::move(c), "Level guide");
}

// A cloak colour: the cloth with a light fold down its middle and a darker hem.
fixtures::Picture CloakColour(std::uint32_t colour)
{
    // The gradient covers all 32 rows, so the fill colour given here does not survive. The fold is
    // two pixels wide and stops at row 28, where the hem's last four rows begin; fold and hem are
    // drawn after the gradient because it would wipe them out.
    fixtures::Picture p(32, 32, colour);
    p.VerticalGradient(0, 32, fixtures::ScaleArgb(colour, 1.15f), fixtures::ScaleArgb(colour, 0.7f));
    p.FillRect(15, 0, 17, 28, fixtures::ScaleArgb(colour, 1.3f));
    p.FillRect(0, 28, 32, 32, fixtures::ScaleArgb(colour, 0.5f));
    return p;
}

// A cloak pattern in gold on a clear ground: stripes, a chevron, dots, a cross, a diamond.
fixtures::Picture CloakPattern(int pattern)
{
    // Its alpha of 0xE0 is 224 of 255, so a little of the cloth shows through the thread, while
    // the ground's alpha of 0 leaves the cloth as it is.
    constexpr std::uint32_t kGoldThread = 0xE0E0C040u;
    fixtures::Picture p(32, 32, 0x00000000u);
    switch (pattern) {
    case 1:
        // Stripes two rows high start at 4, 12, 20 and 28.
        for (int y = 4; y < 32; y += 8)
            p.FillRect(0, y, 32, y + 2, kGoldThread);
        break;
    case 2:
        // Draws both arms at once from the outer edges inward. At i = 0 they cover rows 8 to 10 in
        // columns 0 and 31; at i = 15 they cover rows 15 to 17 in columns 15 and 16, where they
        // meet in a point facing down.
        for (int i = 0; i < 16; ++i) {
            p.FillRect(i, 8 + i / 2, i + 1, 11 + i / 2, kGoldThread);
            p.FillRect(31 - i, 8 + i / 2, 32 - i, 11 + i / 2, kGoldThread);
        }
        break;
    case 3:
        // Centres fall on 6, 16 and 26 both ways, which gives nine dots.
        for (int y = 6; y < 32; y += 10)
            for (int x = 6; x < 32; x += 10)
                p.Ellipse(float(x), float(y), 2.5f, 2.5f, kGoldThread, 0.2f);
        break;
    case 4:
        p.FillRect(14, 2, 18, 30, kGoldThread);
        p.FillRect(4, 12, 28, 16, kGoldThread);
        break;
    // Pattern 5 comes here, as would a number without a case of its own.
    default:
        for (int y = 0; y < 32; ++y) {
            // half is widest in the middle: 14 at row 16, 11 at rows 13 and 19, 1 at rows 3 and
            // 29. Rows with half above 11, which are 14 to 18, get the clear colour, so the gold
            // stands in an upper and a lower part with an open band between them.
            const int half = 14 - std::abs(y - 16);
            if (half > 0)
                p.FillRect(16 - half, y, 16 + half, y + 1, half > 11 ? 0x00000000u : kGoldThread);
        }
        break;
    }
    return p;
}

// Hints of the level guide: (id, lowest level, highest level, class group, title, text); 100 is every
// class, 0 the warriors' group.
struct Hint {
    // Level ranges may overlap. For a warrior of level 5 hints 1 to 4 all fit, one more than the
    // level guide has places for on a page.
    std::uint32_t id;
    std::int32_t low, high, group;
    const char* title;
    const char* text;
};
// Levels and sums inside the texts are plain words, tied to no constant here, so a change to those
// rules has to be made by hand in the text too.
constexpr Hint kHints[] = {
    {1, 1, 10, 100, "First steps", "Click someone, then right-click them close by to talk. The elder tells of the land."},
    {2, 1, 20, 100, "Fighting", "Press Z to choose the nearest foe, then R to strike it. Hares and boars are good prey."},
    {3, 1, 80, 100, "The inn", "The inn keeper keeps your warehouse and opens the trade board."},
    {4, 1, 10, 0, "Warriors", "A warrior wears a shield in the left hand: it blocks many blows."},
    {5, 11, 30, 100, "Parties", "Put yourself on the party board to find company of your level."},
    {6, 20, 80, 100, "Clans", "From level 20, with 500,000 gold, the inn keeper lets you found a clan."},
    {7, 20, 80, 100, "Mantles", "The tailor dresses the clan of a chief in the mantle the chief buys."},
    {8, 31, 80, 3, "Mages", "Keep your distance: a mage's spells reach far."},
};

} // namespace

// Builds all the windows anew on each call and returns them by value, in the pair form that
// SaveLayouts takes. A new window needs its builder and a line here, under a file name not used
// yet.
std::vector<std::pair<std::string, fixtures::UifElement>> NpcLayouts()
{
    return {
        {"demo_questmenu.uif", QuestMenuLayout()},   {"demo_questtalk.uif", QuestTalkLayout()},
        {"demo_warp.uif", WarpLayout()},             {"demo_inn.uif", InnLayout()},
        {"demo_clanname.uif", ClanNameLayout()},     {"demo_clanlist.uif", ClanListLayout()},
        {"demo_repoint.uif", RePointLayout()},       {"demo_repointconfirm.uif", RePointConfirmLayout()},
        {"demo_mantle.uif", MantleLayout()},         {"demo_mantleshop.uif", MantleShopLayout()},
        {"demo_partyboard.uif", PartyBoardLayout()}, {"demo_tradeboard.uif", TradeBoardLayout()},
        {"demo_tradeselect.uif", TradeSelectLayout()}, {"demo_tradeedit.uif", TradeEditLayout()},
        {"demo_tradememo.uif", TradeMemoLayout()},   {"demo_dead.uif", DeadLayout()},
        {"demo_levelguide.uif", LevelGuideLayout()},
    };
}

// Each {} is a place for a value, filled from left to right: 7612 takes the destination first and
// the price second. A changed text must keep the number and order of its places. Line breaks are
// \n here, unlike the bars of the quest tables. Of two entries with the same number the map would
// keep the first and drop the other without a word.
const std::map<int, std::string>& NpcTexts()
{
    static const std::map<int, std::string> texts = {
        // Classes of the boards.
        {1401, "Warrior"}, {1404, "Mage"}, {1405, "Priest"}, {1407, "Rogue"},
        // Clan founding at the inn, the clan list.
        {1909, "Type a name for the clan first."},
        {2711, "Disband your clan?"},
        {2729, "Leave your clan?"},
        {6506, "Founding the clan costs {} gold.\nFound it?"},
        {6507, "Type the name of your new clan."},
        // The re-point.
        {6086, "The re-point costs {} gold:\nyou have too little."},
        {6087, "The re-point is not allowed now."},
        {6112, "Take off what you wear before the stat points are reset."},
        // The boards.
        {4533, "gold"},
        {6123, "Seeking a party (level {} to {})"},
        {6300, "Put yourself on the party board?"},
        {6301, "Take yourself off the party board?"},
        {6302, "Posting a sale costs {} gold.\nPost it?"},
        {6303, "Asking the poster for a trade\ncosts {} gold. Ask?"},
        {6304, "Posting a purchase costs {} gold.\nPost it?"},
        {6305, "The entry could not be posted."},
        {6306, "You have too little gold for that."},
        {6307, "The entry could not be deleted."},
        {6308, "The trade board is full."},
        {6309, "The poster is not online."},
        {6310, "The trade board cannot be opened now."},
        // The warp list.
        {7612, "Travelling to {} costs {} gold:\nyou have too little."},
        // The death dialog.
        // The box over the death dialog: its OK is the dialog's town choice.
        {3701, "You have fallen. OK takes you back to town;\nthe window below also revives you here."},
        {6600, "Revive in town"},
        {6601, "Revive here (revival stones)"},
        {6602, "You carry too few revival stones."},
        {6603, "Reviving here takes {} revival stones.\nRevive here?"},
        {6604, "Reviving here needs level 6 or more\n(and {} revival stones)."},
        // The level guide.
        {10100, "You may look up at most {} levels\nabove your own."},
    };
    return texts;
}

// Runs in three steps: the quest and help tables, the cloak table, then the textures. The first
// file that cannot be saved ends it with false and a name in error; what was saved before that
// stays on disk.
bool WriteNpcData(const DemoContext& ctx, std::string* error)
{
    const fs::path data = ctx.folder / "Data";
    // The quest texts: a bar is a line break.
    fixtures::TableWriter talk(fixtures::CodesOf<__TABLE_QUEST_TALK>());
    // A row lists its values in the order of the table's columns, whole numbers as std::int64_t
    // and texts as std::string whatever the column's width. The ids come from DemoNpcData.h, so
    // the server can name these rows.
    talk.Row({std::int64_t(kQuestGreeting), std::string("Welcome, traveller.|What brings you to the hill?")});
    talk.Row({std::int64_t(kQuestTale[0]), std::string("Long ago the river ran the other way,|and the hill was an island.")});
    talk.Row({std::int64_t(kQuestTale[1]), std::string("The gate north of here leads|into the old halls.|Mind the lever by the door.")});
    talk.Row({std::int64_t(kQuestTale[2]), std::string("That is all I know.|Come back when you are stronger.")});
    fixtures::TableWriter menu(fixtures::CodesOf<__TABLE_QUEST_MENU>());
    // Only the three choices need rows; the -1 entries of kQuestMenuIds are empty slots. The ids
    // 1, 2 and 3 are not the slots 0, 2 and 3 that the client sends back.
    menu.Row({std::int64_t(kQuestChoiceTale), std::string("Tell me of this land")});
    menu.Row({std::int64_t(kQuestChoiceJourney), std::string("The way to the old well")});
    menu.Row({std::int64_t(kQuestChoiceFarewell), std::string("Farewell")});
    fixtures::TableWriter help(fixtures::CodesOf<__TABLE_HELP>());
    for (const Hint& h : kHints)
        help.Row({std::int64_t(h.id), std::int64_t(h.low), std::int64_t(h.high), std::int64_t(h.group), std::string(h.title),
                  std::string(h.text)});
    // The same rows are saved under both suffixes, so the two sets are identical. The || chain
    // stops at the first table that fails, and the error names the group rather than the one file.
    for (const char* suffix : {"_us.tbl", "_TW.tbl"}) {
        if (!talk.Save(data / (std::string("Quest_Talk") + suffix)) || !menu.Save(data / (std::string("Quest_Menu") + suffix)) ||
            !help.Save(data / (std::string("Help") + suffix)))
            return Fail(error, "the quest and help tables");
    }

    // The cloaks the tailor sells, and their colours and patterns.
    fixtures::TableWriter cloaks(fixtures::CodesOf<__TABLE_CLOAK>());
    // Walks all 60 combinations and keeps 29: ten plain colours, colours 1 to 9 in patterns 1 and
    // 2, and the royal cloak.
    for (int pattern = 0; pattern < kCloakPatterns; ++pattern)
        for (int colour = 0; colour < kCloakColours; ++colour) {
            // Colour 7 in pattern 5 gives 507, the royal cloak. The hundred leaves room for two
            // digits of colour, and DemoCloakSold takes the code apart the same way.
            const std::int32_t code = colour + 100 * pattern;
            // Code 100 is left out because colour 0 has no patterned cloak, and 305 because
            // pattern 3 is not sold.
            if (!DemoCloakSold(code))
                continue;
            const DemoCloak c = DemoCloakOf(code);
            // Price and grade follow from the pattern: code 3 costs 30000 from grade 5, code 102
            // costs 80000 from grade 3, and 507 has its own 1234567 and grade 1.
            cloaks.Row({std::int64_t(code), std::string(c.name), std::int64_t(c.price), std::int64_t(0), std::int64_t(c.grade)});
        }
    if (!cloaks.Save(data / "Cloak.tbl"))
        return Fail(error, "the cloak table");
    // Basic, black, blue, red, purple, green, yellow, dark purple, orange, light green.
    constexpr std::uint32_t kColours[kCloakColours] = {0xFF8A7A5Au, 0xFF262626u, 0xFF1A3A8Au, 0xFF8A1A1Au, 0xFF7A2A9Au,
                                                       0xFF1A6A2Au, 0xFFC8B020u, 0xFF4A1A5Au, 0xFFD06A1Au, 0xFF6AC86Au};
    // The place in kColours is the colour part of a cloak's code, so reordering the list would
    // recolour cloaks already named by code.
    for (int colour = 0; colour < kCloakColours; ++colour) {
        const std::string name = fmt::format("Item/Cloak_C_{:02}.dxt", colour);
        if (!fixtures::SaveTexture(fixtures::PictureTexture(CloakColour(kColours[colour])), ctx.folder / name))
            return Fail(error, name);
    }
    // Starts at 1 because pattern 0 is the bare cloth. Patterns 3 and 4 get textures although no
    // row of the cloak table uses them, since the mantle shop's last two pattern tiles name them.
    for (int pattern = 1; pattern < kCloakPatterns; ++pattern) {
        const std::string name = fmt::format("Item/Cloak_M_{:02}.dxt", pattern);
        if (!fixtures::SaveTexture(fixtures::PictureTexture(CloakPattern(pattern)), ctx.folder / name))
            return Fail(error, name);
    }
    return true;
}

} // namespace demo
