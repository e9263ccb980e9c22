// The clan mantle window: the cloak table, the names of cloak codes, the purchase rules, the colour and
// pattern pages, the purchase and its answer.
#include "R4Base/chr/CR4CPlug_Cloak.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/clan/CUIMantle.h"
#include "client/clan/CUIMantleShop.h"
#include "tests/client/windows/NpcTestKit.h"

#include <functional>
#include <memory>
#include <numbers>

namespace {

using npc_test::Bytes;

// Cloak rows: key, name, price, unused, lowest grade.
std::string CloakTable(const std::vector<std::vector<fixtures::TableCell>>& rows, std::vector<std::int32_t> codes = {6, 7, 5, 5, 2})
{
    // There is one code for each of a row's five cells, in the same order. A caller passes a
    // different list to build a table whose layout the loader has to refuse.
    fixtures::TableWriter w(std::move(codes));
    for (const auto& row : rows)
        w.Row(row);
    return w.Stored();
}

// Key 205 appears twice with different values, so the three rows load as two entries. The lookup
// has to give Royal at 1234567, since Second at 1 would mean that a later row had replaced the
// first.
TEST(CloakTable, LoadsTheFirstRowOfAKeyAndRefusesAnotherLayout)
{
    CR4TableBase<__TABLE_CLOAK> table;
    const std::string good = CloakTable({{std::int64_t{205}, std::string("Royal"), std::int64_t{1234567}, std::int64_t{0}, std::int64_t{3}},
                                         {std::int64_t{205}, std::string("Second"), std::int64_t{1}, std::int64_t{0}, std::int64_t{1}},
                                         {std::int64_t{1}, std::string(), std::int64_t{999}, std::int64_t{0}, std::int64_t{5}}});
    ASSERT_TRUE(table.LoadFromStoredBytes(good.data(), good.size(), "cloak"));
    ASSERT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.Find(205)->szName, "Royal");
    EXPECT_EQ(table.Find(205)->iPrice, 1234567);
    EXPECT_EQ(table.Find(205)->byGrade, 3);

    // Only the first code differs from the accepted list, so the number of columns is right and
    // the key column alone causes the refusal. The failed load also drops the two entries loaded
    // before it, which is why the count is 0 and not 2.
    const std::string wrongKey = CloakTable({{std::int64_t{1}, std::string(), std::int64_t{1}, std::int64_t{0}, std::int64_t{1}}}, {5, 7, 5, 5, 2});
    EXPECT_FALSE(table.LoadFromStoredBytes(wrongKey.data(), wrongKey.size(), "cloak"));
    EXPECT_EQ(table.Count(), 0u);
    // The three codes given match the start of the accepted list, so it is the missing two columns
    // that make the layout wrong.
    const std::string wrongSize = CloakTable({{std::int64_t{1}, std::string(), std::int64_t{1}}}, {6, 7, 5});
    EXPECT_FALSE(table.LoadFromStoredBytes(wrongSize.data(), wrongSize.size(), "cloak"));
}

TEST(CloakTable, NamesOfCloakCodes)
{
    // A code is the pattern times 100 plus the colour: 204 is pattern 2 with colour 4, and 509 is
    // pattern 5 with colour 9. Pattern 0 adds no suffix, as code 1 shows, and -1 stands for no
    // cloak at all.
    const std::pair<int, std::string> cases[] = {{-1, "None"},
                                                 {0, "Basic Mantle"},
                                                 {1, "Black Mantle"},
                                                 {204, "Purple Mantle (Pattern 2)"},
                                                 {205, "Green Mantle (Pattern 2)"},
                                                 {305, "Green Mantle (Pattern 3)"},
                                                 {509, "Light green Mantle (Pattern 5)"}};
    for (const auto& [code, name] : cases)
        EXPECT_EQ(GetMantleName(code), name) << code;
}

// The mantle window holds both the cloak table and the shop, so one member gives the tests
// everything. Each test starts with a player who passes every purchase rule for colour 3, and then
// changes only what it is about.
struct MantleShop : npc_test::Kit {
    void SetUp() override
    {
        Kit::SetUp();
        // The rows cover different needs. Code 0 has an empty name, so the shop must find a name
        // elsewhere; code 3 has its own name and a price long enough for separators. Other codes,
        // such as 4, have no row and are therefore not for sale.
        const std::string rows = CloakTable({{std::int64_t{0}, std::string(), std::int64_t{999}, std::int64_t{0}, std::int64_t{5}},
                                             {std::int64_t{3}, std::string("Crimson"), std::int64_t{1234567}, std::int64_t{0}, std::int64_t{2}},
                                             {std::int64_t{305}, std::string(), std::int64_t{5000}, std::int64_t{0}, std::int64_t{3}}});
        ASSERT_TRUE(mantle.CloakTable().LoadFromStoredBytes(rows.data(), rows.size(), "cloak"));
        // The rows were put into the table directly from memory, so the flag that marks it as
        // loaded is set by hand as well.
        mantle.CloakTableLoaded = true;
        mantle.Init(&manager);
        ASSERT_TRUE(widgets::LoadWidgetTree(mantle, npc_test::Tree("mantle", {0, 0, 100, 60},
                                                                   {{1, "btn_close", {0, 0, 20, 20}},
                                                                    {1, "btn_mantle", {30, 0, 50, 20}}})));
        std::vector<widgets::Widget> controls;
        // Each colour slot is a picture with an area of the same rectangle over it: the picture
        // shows the colour and the area is what gets pressed. Slot 3, for example, spans x from 60
        // to 80.
        for (int i = 0; i < 6; ++i) {
            controls.push_back({4, "img_color" + std::to_string(i), {i * 20, 0, i * 20 + 20, 20}});
            controls.push_back({9, "area_color_" + std::to_string(i), {i * 20, 0, i * 20 + 20, 20}});
        }
        // A pattern slot stacks two pictures, the cloak colour and the pattern, under one area.
        // They are shown and hidden separately, because pattern 0 has a colour but no pattern
        // picture.
        for (int j = 0; j < 4; ++j) {
            controls.push_back({4, "img_backcolor" + std::to_string(j), {j * 20, 30, j * 20 + 20, 50}});
            controls.push_back({4, "img_pattern" + std::to_string(j), {j * 20, 30, j * 20 + 20, 50}});
            controls.push_back({9, "area_pattern_" + std::to_string(j), {j * 20, 30, j * 20 + 20, 50}});
        }
        controls.push_back({9, "area_char", {100, 0, 200, 100}});
        for (const char* id : {"text_grade", "text_item", "text_money", "text_colorpage", "text_patternpage"})
            controls.push_back({6, id, {0, 60, 100, 70}, 0, "face"});
        // All these buttons can share one rectangle because the tests reach them by identifier and
        // never by a mouse position.
        for (const char* id : {"btn_left", "btn_right", "btn_cancel", "btn_purchase", "btn_colorup", "btn_colordown",
                               "btn_patternup", "btn_patterndown"})
            controls.push_back({1, id, {0, 80, 10, 90}});
        shop().Init(&manager);
        ASSERT_TRUE(widgets::LoadWidgetTree(shop(), npc_test::Tree("shop", {0, 0, 200, 200}, controls)));
        // The shop starts hidden so that finding it visible later proves that the button opened
        // it.
        shop().SetVisible(false);
        // A chief of a full clan of grade 2 with gold enough.
        own.m_iClanID = 12;
        own.m_byClanBar = 1;
        own.m_byClanKind = 2;
        // Grade 2 is exactly what the row of code 3 asks for, and the gold below covers its price
        // of 1234567.
        own.m_iClanGrade = 2;
        own.m_iGold = 2000000;
        own.m_iCloakCode = -1;
    }
    CUIMantleShop& shop() { return mantle.Shop(); }
    CR4UIBase* Child(const std::string& id) { return FindChildDeep(&shop(), id); }
    // This cast and the one in Text are unchecked, so the identifier must belong to a control of
    // that kind that SetUp put in the layout.
    CR4UIImage* Image(const std::string& id) { return static_cast<CR4UIImage*>(Child(id)); }
    std::string Text(const std::string& id) { return static_cast<CR4UIString*>(Child(id))->GetString(); }
    void Press(const std::string& id) { shop().ReceiveMessage(Child(id), UIMSG_PRESSED); }
    // Opening goes through the mantle window's own button rather than SetVisible, because this
    // path also sets the starting colour, pattern, pages and rotation.
    void OpenShop() { mantle.ReceiveMessage(mantle.FindChildButton("btn_mantle"), UIMSG_PRESSED); }
    CUIMantle mantle;
};

TEST_F(MantleShop, OpeningStartsFromTheClanCloak)
{
    // A page holds six colours or four patterns, so the page is the choice divided by 6 or by 4.
    // Cloak 509 gives colour 9 on page 9 / 6 = 1 and pattern 5 on page 5 / 4 = 1, while 305 stays
    // on page 0 for both. Without a cloak the shop starts at colour 1 and pattern 0.
    const struct {
        int cloak, colour, pattern, colourPage, patternPage;
    } cases[] = {{-1, 1, 0, 0, 0}, {509, 9, 5, 1, 1}, {305, 5, 3, 0, 0}};
    for (const auto& c : cases) {
        // The shop stays open between the cases, so each opening must replace what the last one
        // left. After 509 both pages are 1, and 305 has to bring them back to 0.
        own.m_iCloakCode = c.cloak;
        OpenShop();
        EXPECT_TRUE(shop().IsVisible());
        EXPECT_EQ(shop().Colour(), c.colour) << c.cloak;
        EXPECT_EQ(shop().Pattern(), c.pattern) << c.cloak;
        EXPECT_EQ(shop().ColourPage(), c.colourPage) << c.cloak;
        EXPECT_EQ(shop().PatternPage(), c.patternPage) << c.cloak;
        EXPECT_EQ(shop().Rotation(), 180.0f);
    }
}

TEST_F(MantleShop, ThePreviewCloakFacesTheTurn)
{
    OpenShop();
    // The preview needs a cloak plug before Render, since the facing is read from that plug at the
    // end.
    own.PreviewModel().SetCloakPlug(std::make_unique<CR4CPlug_Cloak>());
    own.m_iPreviewCloak = shop().ChoiceCode(); // dressed already: the render keeps this plug
    // Turning follows the button's held state in Tick, not a pressed message, so the state is set
    // directly.
    static_cast<CR4UIButton*>(Child("btn_right"))->SetState(UI_STATE_BUTTON_DOWN);
    FrameTime = 0.25f; // 30 degrees at the shop's turn speed
    shop().Tick();
    ASSERT_FLOAT_EQ(shop().Rotation(), 210.0f);
    shop().Render();
    // The shop counts its rotation in degrees and the cloak takes radians: 210 degrees is about
    // 3.665.
    EXPECT_FLOAT_EQ(own.PreviewModel().CloakPlug()->m_Cloak.Facing(), 210.0f * std::numbers::pi_v<float> / 180.0f);
}

TEST_F(MantleShop, PagesShowTheColoursAndPatternsThatExist)
{
    OpenShop();
    Press("btn_colordown");
    Press("btn_colordown"); // kept at the last page
    EXPECT_EQ(shop().ColourPage(), 1);
    EXPECT_EQ(Text("text_colorpage"), "2/2");
    // Colours run from 0 to 9. Page 1 therefore begins at colour 6 and fills four of its six
    // slots, and slot 3 shows 6 + 3 = 9, hence the 09 in the texture name.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Image("img_color" + std::to_string(i))->IsVisible(), i < 4) << i;
    EXPECT_EQ(Image("img_color3")->TextureName(), "Item\\cloak_c_09.dxt");
    // Slot 4 of page 1 would be colour 10: ignored.
    shop().ReceiveMessage(Child("area_color_4"), UIMSG_PRESSED);
    // Colour 1 is the one the shop opened with, so the press on the empty slot changed nothing.
    EXPECT_EQ(shop().Colour(), 1);

    Press("btn_patterndown");
    // Patterns run from 0 to 5. Page 1 begins at pattern 4 and has two slots in use, with slot 1
    // showing pattern 4 + 1 = 5.
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(Image("img_backcolor" + std::to_string(j))->IsVisible(), j < 2) << j;
        EXPECT_EQ(Image("img_pattern" + std::to_string(j))->IsVisible(), j < 2) << j;
    }
    EXPECT_EQ(Image("img_pattern1")->TextureName(), "Item\\cloak_m_05.dxt");
    Press("btn_patternup");
    EXPECT_FALSE(Image("img_pattern0")->IsVisible()); // pattern 0 has no picture
    EXPECT_TRUE(Image("img_backcolor0")->IsVisible());
}

TEST_F(MantleShop, ColourZeroTakesNoPattern)
{
    // Cloak 305 opens the shop with pattern 3, so the choice of colour 0 has a pattern to clear.
    // If it stayed, the choice would be code 300 instead of 0.
    own.m_iCloakCode = 305;
    OpenShop();
    shop().ReceiveMessage(Child("area_color_0"), UIMSG_PRESSED);
    EXPECT_EQ(shop().Colour(), 0);
    EXPECT_EQ(shop().Pattern(), 0);
    shop().ReceiveMessage(Child("area_pattern_2"), UIMSG_PRESSED);
    EXPECT_EQ(shop().Pattern(), 0);
    // The pattern slots stay on view with colour 0; only pressing them has no effect.
    EXPECT_EQ(Image("img_backcolor2")->IsVisible(), true);
    EXPECT_EQ(shop().ChoiceCode(), 0);
    // The row for code 0 has an empty name, so the text falls back to the name derived from the
    // code, while the price still comes from the row.
    EXPECT_EQ(Text("text_item"), "Basic Mantle");
    EXPECT_EQ(Text("text_money"), "999");
}

TEST_F(MantleShop, PurchaseRulesApplyInOrder)
{
    const __TABLE_CLOAK* crimson = mantle.CloakTable().Find(3);
    ASSERT_NE(crimson, nullptr);
    struct Case {
        std::function<void(CPlayerMySelf&)> change;
        std::string reason;
    };
    // Most cases break two rules at once, and the expected reason shows which is checked first:
    // chief, full clan, mantle already worn, grade, then gold. A larger grade number is a lower
    // grade, so 3 fails where the row asks for 2, and 0 does not count as a grade. The price is
    // 1234567, so 1234566 is one short, and -5 must not pass as a huge unsigned number.
    const Case cases[] = {
        {[](CPlayerMySelf&) {}, ""},
        {[](CPlayerMySelf& p) { p.m_iClanID = -1; }, "Only the clan chief can buy a mantle."},
        {[](CPlayerMySelf& p) { p.m_byClanBar = 0; p.m_byClanKind = 1; }, "Only the clan chief can buy a mantle."},
        {[](CPlayerMySelf& p) { p.m_byClanKind = 1; p.m_iCloakCode = 3; }, "Your clan must be promoted to a full clan first."},
        {[](CPlayerMySelf& p) { p.m_iCloakCode = 3; p.m_iClanGrade = 0; }, "Your clan already wears this mantle."},
        {[](CPlayerMySelf& p) { p.m_iClanGrade = 3; p.m_iGold = 0; }, "Your clan grade is too low for this mantle."},
        {[](CPlayerMySelf& p) { p.m_iClanGrade = 0; }, "Your clan grade is too low for this mantle."},
        {[](CPlayerMySelf& p) { p.m_iGold = 1234566; }, "Not enough Talm."},
        {[](CPlayerMySelf& p) { p.m_iGold = -5; }, "Not enough Talm."},
    };
    for (const Case& c : cases) {
        CPlayerMySelf me;
        me.m_iClanID = 12;
        me.m_byClanBar = 1;
        me.m_byClanKind = 2;
        me.m_iClanGrade = 2;
        // The gold equals the price exactly, so the unchanged first case also shows that spending
        // everything is allowed.
        me.m_iGold = 1234567;
        c.change(me);
        // CheckPurchase is static and reads the player from this global. It is pointed back at own
        // before the loop body ends, because me is destroyed there and the pointer would dangle.
        OwnPlayer = &me;
        EXPECT_EQ(CUIMantleShop::CheckPurchase(crimson), c.reason);
        OwnPlayer = &own;
    }
    EXPECT_EQ(CUIMantleShop::CheckPurchase(nullptr), "This mantle is not sold.");
}

TEST_F(MantleShop, APurchaseIsSentOnceUntilItsAnswer)
{
    OpenShop();
    // Going one page down and up again returns to page 0, so slot 3 means colour 3. On page 1 the
    // same slot would be colour 9.
    Press("btn_colordown");
    Press("btn_colorup");
    shop().ReceiveMessage(Child("area_color_3"), UIMSG_PRESSED);
    EXPECT_EQ(Text("text_item"), "Crimson");
    EXPECT_EQ(Text("text_money"), "1,234,567");
    EXPECT_EQ(Text("text_grade"), "Grade 2 or higher");
    Press("btn_purchase");
    Press("btn_purchase");
    // Two presses give one request, because the shop waits for an answer after the first. The last
    // two bytes are the chosen code 3, low byte first.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x3C, 0x41, 3, 0}}));
    EXPECT_TRUE(shop().Waiting());

    // The first argument is the result and the second a cloak code. Result 6 is reported as a
    // refusal and ends the waiting. Result 1 is a success, and its message names cloak 204 from
    // the answer, not the colour 3 still chosen in the shop.
    shop().MsgRecv_Result(6, 3);
    EXPECT_FALSE(shop().Waiting());
    shop().MsgRecv_Result(1, 204);
    ASSERT_EQ(player.messages.size(), 2u);
    EXPECT_EQ(player.messages[0], std::make_pair(std::string("[Mantle] This mantle cannot be bought."), 0xFFE8553Fu));
    EXPECT_EQ(player.messages[1],
              std::make_pair(std::string("[Mantle] Your clan now wears the Purple Mantle (Pattern 2)."), 0xFF4CE070u));

    // Not sold without a row: refused with the reason, nothing sent.
    ClearSent();
    shop().ReceiveMessage(Child("area_color_4"), UIMSG_PRESSED);
    // Colour 4 has no row, yet its name is still shown because it can be derived from the code
    // alone.
    EXPECT_EQ(Text("text_item"), "Purple Mantle");
    Press("btn_purchase");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(player.messages.back(), std::make_pair(std::string("[Mantle] This mantle is not sold."), 0xFFE8553Fu));
    // Escape closes the panel.
    EXPECT_TRUE(shop().HandleKeyDown(UIKEY_ESCAPE));
    EXPECT_FALSE(shop().IsVisible());
}

} // namespace
