// Play end to end, the NPCs with menus: the elder's quest menu, its tale and the journey by its warp list; the
// inn keeper's clan founding and the tailor's mantles; the trade and party boards; the death dialog at two
// deaths of one run; the re-point master's skill reset and the level guide.
#include "tests/client/program/PlayFixture.h"
#include "tests/client/program/SkillTreeSpots.h"
#include "tools/demo/DemoNpcData.h"
#include "tools/demo/DemoNpcWindows.h"
#include "tools/testserver/CommandPackets.h"
#include "tools/testserver/PlayNpcMenus.h"
#include "tools/testserver/PlayRevival.h"

#include <array>
#include <cmath>
#include <utility>

using namespace playe2e;
namespace layout = demo::npc_layout;
using testserver::PlayNpcMenus;

namespace {

constexpr std::uint8_t kNpcTalk = 0x20, kQuestMenu = 0x55, kWarpList = 0x4B, kClan = 0x3C;

struct Point {
    int x, y;
};

// A control's middle on the screen, for a window whose top left stands at (left, top).
Point On(int left, int top, const layout::Spot& s) { return {left + s.MidX(), top + s.MidY()}; }
Area AreaOf(int left, int top, const layout::Spot& s) { return {left + s.x, top + s.y, left + s.x + s.w, top + s.y + s.h}; }

// The steps of these cases, over the fixture's driver and its two waits (the test body hands them in): talking to an
// NPC and clicking until the program has acted.
class NpcSteps {
public:
    // rightClick presses and releases the right button at a point, each in a frame of its own after the frame that
    // saw the pointer arrive (a press seen together with the move turns the camera and puts the pointer back).
    NpcSteps(ProgramDriver& driver, std::function<void()> handledAllSent, std::function<fixtures::ScreenshotImage()> screenshot,
             std::function<void(int, int)> rightClick)
        : m_driver(driver), m_handled(std::move(handledAllSent)), m_screenshot(std::move(screenshot)),
          m_rightClick(std::move(rightClick))
    {
        m_driver.Server().Edit([&](testserver::Script& s) { script = s; });
    }

    // Play has been entered: the NPCs' records have come and been handled.
    void Entered()
    {
        ASSERT_TRUE(m_driver.WaitForPacket(kNpcRecords)) << m_driver.Log();
        m_handled();
    }
    std::size_t Talks(std::int16_t npc) const
    {
        std::size_t n = 0;
        for (const Bytes& p : m_driver.PacketsOf(kNpcTalk))
            n += p == testserver::play::NpcTalkFromClient(npc);
        return n;
    }
    // Sets the own character a metre before the NPC and makes the nearest NPC (that one) the target with B, which
    // turns the own character and the view to it.
    void Face(std::int16_t npc)
    {
        const PlayNpcMenus::Place& place = PlayNpcMenus::PlaceOf(npc);
        ASSERT_TRUE(m_driver.Server().SendPacket(
            Role::Game, play::Warp(std::uint16_t(script.selectX + place.dx10), std::uint16_t(script.selectZ + place.dz10 - 10))));
        m_handled();
        m_driver.Key("b");
        m_handled();
    }
    // Right-clicks over the middle of the screen until the talk to the NPC faced reaches the server ([0x20][i16 id]);
    // where it stands on the screen depends on the camera. The point that talked is kept for talking again.
    void TalkTo(std::int16_t npc)
    {
        const std::size_t before = Talks(npc);
        bool again = false;
        ASSERT_TRUE(WaitFor(
            [&] {
                if (std::exchange(again, true))
                    Face(npc);
                for (int y = 560; y >= 192; y -= 32)
                    for (int x = 320; x <= 704; x += 32) {
                        m_rightClick(x, y);
                        if (WaitFor([&] { return Talks(npc) > before; }, 100)) {
                            m_talkedAt = {x, y};
                            return true;
                        }
                    }
                return false;
            },
            120000))
            << m_driver.Log();
        m_handled();
    }
    // Talks to the NPC talked to last, where it stood.
    void TalkAgain(std::int16_t npc)
    {
        const std::size_t before = Talks(npc);
        ASSERT_TRUE(WaitFor(
            [&] {
                m_rightClick(m_talkedAt.x, m_talkedAt.y);
                return WaitFor([&] { return Talks(npc) > before; }, 500);
            },
            20000))
            << m_driver.Log();
        m_handled();
    }
    // Clicks until the server has received more packets of the opcode than before (a click in a frame the program
    // was not ready for is lost; a repeated one is not: the window that took the first is gone).
    void ClickUntilSent(Point p, std::uint8_t opcode)
    {
        const std::size_t before = m_driver.PacketsOf(opcode).size();
        ASSERT_TRUE(WaitFor(
            [&] {
                m_driver.Click(p.x, p.y);
                return m_driver.WaitForPacket(opcode, before + 1, 500);
            },
            20000))
            << m_driver.Log();
        m_handled();
    }
    // As ClickUntilSent, for a button whose window goes at the click and leaves another beneath that takes
    // clicks: a click again comes only after a frame that has seen the one before (the picture's key comes after
    // it), so that two cannot come close enough on a slow machine to make a double click on what lies beneath.
    void ClickSeenUntilSent(Point p, std::uint8_t opcode)
    {
        const std::size_t before = m_driver.PacketsOf(opcode).size();
        ASSERT_TRUE(WaitFor(
            [&] {
                m_driver.Click(p.x, p.y);
                m_screenshot();
                return m_driver.WaitForPacket(opcode, before + 1, 500);
            },
            20000))
            << m_driver.Log();
        m_handled();
    }
    // Clicks until the area looks unlike the picture before.
    void ClickUntilChanged(Point p, Area area, double share = 0.05)
    {
        const fixtures::ScreenshotImage before = m_screenshot();
        ASSERT_TRUE(WaitFor(
            [&] {
                m_driver.Click(p.x, p.y);
                m_handled();
                return ShareDiffering(m_screenshot(), &before, area, 40) > share;
            },
            20000))
            << m_driver.Log();
    }

    testserver::Script script;

private:
    ProgramDriver& m_driver;
    std::function<void()> m_handled;
    std::function<fixtures::ScreenshotImage()> m_screenshot;
    std::function<void(int, int)> m_rightClick;
    Point m_talkedAt{};
};

// The populated zone, standing still so that only what the test does changes the picture.
void StillZone(testserver::Script& s)
{
    s.populatedZone = true;
    s.zoneLife = false;
}

} // namespace

TEST_F(PlayEndToEnd, TheElderTellsItsTaleAndShowsTheWayAndTheOwnCharacterTravelsThere)
{
    driver.Server().Edit(StillZone);
    EnterPlay();
    NpcSteps steps(driver, [this] { HandledAllSent(); }, [this] { return Screenshot(); }, [this](int x, int y) { FrameClick(x, y, 3); });
    ASSERT_NO_FATAL_FAILURE(steps.Entered());
    const testserver::Script& script = steps.script;
    ASSERT_NO_FATAL_FAILURE(steps.Face(PlayNpcMenus::kElder));
    const fixtures::ScreenshotImage scene = Screenshot();
    ASSERT_NO_FATAL_FAILURE(steps.TalkTo(PlayNpcMenus::kElder));

    // The menu: the elder's greeting and its three choices (slots 0, 2 and 3), three rows high, centred.
    const int menuH = layout::QuestMenuH(3);
    const int menuLeft = layout::CentredLeft(layout::kQuestMenuW), menuTop = layout::CentredTop(menuH);
    const Area menu{menuLeft, menuTop, menuLeft + layout::kQuestMenuW, menuTop + menuH};
    const auto row = [&](int r) {
        return On(menuLeft, menuTop + layout::kQuestRowsTop + r * layout::kQuestRowH, layout::kQuestRowText);
    };
    fixtures::ScreenshotImage shown = Screenshot();
    EXPECT_GT(ShareDiffering(shown, &scene, menu, 40), 0.3) << "the quest menu shows";
    // The bottom strip closes the third row: below it the scene again.
    const Area below{menuLeft, menu.bottom + 4, menu.right, menu.bottom + 40};
    EXPECT_LT(ShareDiffering(shown, &scene, below, 40), 0.2) << "the menu is three rows high";
    for (const int text : {demo::kQuestGreeting, std::uint32_t(demo::kQuestChoiceTale), std::uint32_t(demo::kQuestChoiceJourney)})
        EXPECT_EQ(Count(fmt::format("get_from_texts({}) failed", text)), 0u) << text;

    // The first row asks for the tale: [0x55][slot 0]. Its three pages follow one another with OK; after the last
    // the dialogue closes (its place no longer looks like it).
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilSent(row(0), kQuestMenu));
    EXPECT_EQ(driver.PacketsOf(kQuestMenu).back(), (Bytes{kQuestMenu, demo::kQuestSlotTale}));
    const int talkLeft = layout::CentredLeft(layout::kQuestTalkW), talkTop = layout::CentredTop(layout::kQuestTalkH);
    const Area talk = AreaOf(talkLeft, talkTop, layout::kQuestTalkText);
    const Area dialogue{talkLeft, talkTop, talkLeft + layout::kQuestTalkW, talkTop + layout::kQuestTalkH};
    ASSERT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &scene, dialogue, 40) > 0.3; }, 20000))
        << "the dialogue shows";
    for (int page = 1; page < 3; ++page)
        ASSERT_NO_FATAL_FAILURE(steps.ClickUntilChanged(On(talkLeft, talkTop, layout::kQuestTalkOk), talk));
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilChanged(On(talkLeft, talkTop, layout::kQuestTalkOk), dialogue, 0.3));

    // Talking again: the journey stands in the second row and sends its own slot, 2.
    ASSERT_NO_FATAL_FAILURE(steps.TalkAgain(PlayNpcMenus::kElder));
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilSent(row(1), kQuestMenu));
    EXPECT_EQ(driver.PacketsOf(kQuestMenu).back(), (Bytes{kQuestMenu, demo::kQuestSlotJourney}));

    // The warp list offers the old well, selected, with its text; Travel asks for it ([0x4B][i16 id]) and the
    // server's warp takes the own character there.
    const int warpLeft = layout::CentredLeft(layout::kWarpW), warpTop = layout::CentredTop(layout::kWarpH);
    const Area agreement = AreaOf(warpLeft, warpTop, layout::kWarpAgreement);
    ASSERT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), nullptr, agreement, 60) > 0.02; }, 20000))
        << "the destination's text shows";
    const fixtures::ScreenshotImage beforeWarp = Screenshot();
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilSent(On(warpLeft, warpTop, layout::kWarpOk), kWarpList));
    EXPECT_EQ(driver.PacketsOf(kWarpList).back(), (Bytes{kWarpList, std::uint8_t(PlayNpcMenus::kJourney), 0}));
    std::uint16_t x10 = 0, z10 = 0;
    driver.Server().InZone([&](const testserver::PlayZone& zone) {
        x10 = zone.OwnCharacter().x10;
        z10 = zone.OwnCharacter().z10;
    });
    EXPECT_EQ(x10, script.selectX + PlayNpcMenus::kJourneyDX10);
    EXPECT_EQ(z10, script.selectZ + PlayNpcMenus::kJourneyDZ10);
    const Area sky{0, 80, beforeWarp.width, 480};
    EXPECT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &beforeWarp, sky, 40) > 0.2; }, 20000))
        << "the view moves with the own character";
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, AClanFoundedAtTheInnBuysAMantleAtTheTailorAndItsPreviewWearsIt)
{
    // A character of level 20 with the gold for a clan and a mantle.
    driver.Server().Edit([](testserver::Script& s) {
        StillZone(s);
        s.characters[0].level = 20;
        s.startGold = 600000;
    });
    EnterPlay();
    NpcSteps steps(driver, [this] { HandledAllSent(); }, [this] { return Screenshot(); }, [this](int x, int y) { FrameClick(x, y, 3); });
    ASSERT_NO_FATAL_FAILURE(steps.Entered());
    const auto clanCreates = [&] {
        std::size_t n = 0;
        for (const Bytes& p : driver.PacketsOf(kClan))
            n += p.size() >= 2 && p[1] == 0x01;
        return n;
    };

    // The inn keeper's menu: Found a clan opens the name entry (the checks of level, gold and clan pass).
    ASSERT_NO_FATAL_FAILURE(steps.Face(PlayNpcMenus::kInnKeeper));
    ASSERT_NO_FATAL_FAILURE(steps.TalkTo(PlayNpcMenus::kInnKeeper));
    const int innLeft = layout::CentredLeft(layout::kInnW), innTop = layout::CentredTop(layout::kInnH);
    const int nameLeft = layout::CentredLeft(layout::kClanNameW), nameTop = layout::CentredTop(layout::kClanNameH);
    const Area nameEntry{nameLeft, nameTop, nameLeft + layout::kClanNameW, nameTop + layout::kClanNameH};
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilChanged(On(innLeft, innTop, layout::kInnMakeClan), nameEntry, 0.3));
    for (const int text : {6500, 6501, 6503, 6506, 6507})
        EXPECT_EQ(Count(fmt::format("get_from_texts({}) failed", text)), 0u) << text;

    // The name typed, Found asks to confirm the price; Yes sends [0x3C][0x01][u16 length][name]. While the name's
    // field has the focus no screenshot is taken: its key would type into it (what it typed so far is taken back).
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(driver.Key("BackSpace"));
    ASSERT_TRUE(driver.Type("Ravens"));
    HandledAllSent();
    // The message box stands centred; its Yes is where Found was, so a lost click on Found is made again.
    constexpr Point kYes{252 + 195, 286 + 165}, kOk{252 + 260, 286 + 165};
    ASSERT_TRUE(driver.Click(On(nameLeft, nameTop, layout::kClanNameYes).x, On(nameLeft, nameTop, layout::kClanNameYes).y));
    HandledAllSent();
    ASSERT_TRUE(WaitFor([&] { return driver.Click(kYes.x, kYes.y) && WaitFor([&] { return clanCreates() > 0; }, 500); },
                        20000))
        << driver.Log();
    EXPECT_EQ(driver.PacketsOf(kClan).back(), (Bytes{kClan, 0x01, 6, 0, 'R', 'a', 'v', 'e', 'n', 's'}));
    HandledAllSent();
    std::uint32_t gold = 0;
    driver.Server().InZone([&](const testserver::PlayZone& zone) { gold = zone.Gold(); });
    EXPECT_EQ(gold, 100000u) << "founding cost 500,000";
    // The founding's notice box goes with its OK.
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilChanged(kOk, {252, 286, 252 + 520, 286 + 196}, 0.3));

    // The tailor opens the mantle window; its first button the shop, which opens on the black mantle (the clan
    // wears none yet) and shows the own character wearing it.
    ASSERT_NO_FATAL_FAILURE(steps.Face(PlayNpcMenus::kTailor));
    ASSERT_NO_FATAL_FAILURE(steps.TalkTo(PlayNpcMenus::kTailor));
    const int frameLeft = layout::CentredLeft(layout::kMantleW), frameTop = layout::CentredTop(layout::kMantleH);
    const int shopLeft = layout::CentredLeft(layout::kMantleShopW), shopTop = layout::CentredTop(layout::kMantleShopH);
    const Area shop{shopLeft, shopTop, shopLeft + layout::kMantleShopW, shopTop + layout::kMantleShopH};
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilChanged(On(frameLeft, frameTop, layout::kMantleChoose), shop, 0.3));
    const Area preview = AreaOf(shopLeft, shopTop, layout::kMantlePreview);
    const fixtures::ScreenshotImage black = Screenshot();
    EXPECT_GT(ShareDiffering(black, nullptr, preview, 60), 0.02) << "the preview shows the own character";
    EXPECT_GT(ShareDiffering(black, nullptr, AreaOf(shopLeft, shopTop, layout::kMantleMoney), 60), 0.01)
        << "the black mantle's price";

    // Red (colour 3) chosen: its name shows and the preview wears it.
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilChanged(On(shopLeft, shopTop, layout::MantleColour(3)), AreaOf(shopLeft, shopTop, layout::kMantleItem)));
    const auto redIn = [&](const fixtures::ScreenshotImage& shot) {
        int n = 0;
        for (int y = preview.top; y < preview.bottom; ++y)
            for (int x = preview.left; x < preview.right; ++x) {
                const std::size_t at = (std::size_t(y) * std::size_t(shot.width) + std::size_t(x)) * 3;
                n += shot.rgb[at] > 110 && shot.rgb[at + 1] < 70 && shot.rgb[at + 2] < 70;
            }
        return n;
    };
    EXPECT_GT(redIn(Screenshot()), redIn(black) + 200) << "the preview wears the red mantle";
    // Buy sends [0x3C][0x41][i16 cloak 3]; the server takes its price and the clan wears it.
    const std::size_t before = driver.PacketsOf(kClan).size();
    ASSERT_TRUE(WaitFor(
        [&] {
            driver.Click(shopLeft + layout::kMantleBuy.MidX(), shopTop + layout::kMantleBuy.MidY());
            HandledAllSent();
            const auto sent = driver.PacketsOf(kClan);
            return std::any_of(sent.begin() + std::ptrdiff_t(before), sent.end(),
                               [](const Bytes& p) { return p.size() >= 2 && p[1] == 0x41; });
        },
        20000))
        << driver.Log();
    const auto sent = driver.PacketsOf(kClan);
    const auto buy = std::find_if(sent.begin() + std::ptrdiff_t(before), sent.end(),
                                  [](const Bytes& p) { return p.size() >= 2 && p[1] == 0x41; });
    EXPECT_EQ(*buy, (Bytes{kClan, 0x41, 3, 0}));
    driver.Server().InZone([&](const testserver::PlayZone& zone) { gold = zone.Gold(); });
    EXPECT_EQ(gold, 100000u - std::uint32_t(demo::kPlainCloakPrice));
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, TheTradeBoardPostsDeletesAndStartsATradeAndThePartyBoardFindsCompany)
{
    driver.Server().Edit(StillZone);
    EnterPlay();
    NpcSteps steps(driver, [this] { HandledAllSent(); }, [this] { return Screenshot(); }, [this](int x, int y) { FrameClick(x, y, 3); });
    ASSERT_NO_FATAL_FAILURE(steps.Entered());
    constexpr std::uint8_t kPartyBoard = 0x4F, kSeeking = 0x29, kWhisperTo = 0x35, kInvite = 0x2F, kTradeBoard = 0x50,
                           kTrade = 0x30;
    const auto row = [](int left, int top, const layout::Spot& nameCell, int r) {
        return Point{left + nameCell.MidX(), top + layout::kBoardRowsTop + r * layout::kBoardRowH + layout::kBoardRowH / 2};
    };
    // A click on a row's name selects it: the green outline moves there. A click again comes only when the outline
    // has not moved for a while: two clicks close together are a double click, which opens the selected entry's memo.
    // The press and the release come in frames of their own: a row takes the click at the release of a press it saw.
    const auto select = [&](int left, int top, int width, const layout::Spot& nameCell, int r) {
        const int y = top + layout::kBoardRowsTop + r * layout::kBoardRowH;
        const Area outline{left + 8, y - 2, left + width - 8, y + layout::kBoardRowH + 2};
        const fixtures::ScreenshotImage before = Screenshot();
        const Point at = row(left, top, nameCell, r);
        // A click again lands a few pixels beside the one before: where a slow frame let two releases come close
        // together, one place would make them a double click, whose memo then takes every click after it.
        int attempt = 0;
        ASSERT_TRUE(WaitFor(
            [&] {
                FrameClick(at.x + (attempt++ % 2) * 8, at.y);
                HandledAllSent();
                return WaitFor([&] { return ShareDiffering(Screenshot(), &before, outline, 40) > 0.02; }, 2000);
            },
            20000))
            << driver.Log();
    };

    // The inn keeper's Trade board opens its sale side ([0x50][0x04][0x02]).
    ASSERT_NO_FATAL_FAILURE(steps.Face(PlayNpcMenus::kInnKeeper));
    ASSERT_NO_FATAL_FAILURE(steps.TalkTo(PlayNpcMenus::kInnKeeper));
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilSent(On(layout::CentredLeft(layout::kInnW), layout::CentredTop(layout::kInnH), layout::kInnSale),
                         kTradeBoard));
    EXPECT_EQ(driver.PacketsOf(kTradeBoard).back(), (Bytes{kTradeBoard, 0x04, 0x02}));
    const int tradeLeft = layout::CentredLeft(layout::kTradeBoardW), tradeTop = layout::CentredTop(layout::kTradeBoardH);

    // Post: the price's confirmation, then the entry editor; its fields are filled with Tab between them and Post
    // sends [0x50][0x01][kind 2][title][memo][i32 price]. (No screenshot while a field has the focus: its key would
    // type into it.)
    constexpr Point kYes{252 + 195, 286 + 165};
    const int editLeft = layout::CentredLeft(layout::kTradeEditW), editTop = layout::CentredTop(layout::kTradeEditH);
    const Area editor{editLeft, editTop, editLeft + layout::kTradeEditW, editTop + layout::kTradeEditH};
    // Each click waits for its window: a second click where the box's Yes will be, on the board's empty rows,
    // would be a double click there, which opens the selected entry's memo.
    const Area box{252, 286, 252 + 520, 286 + 196};
    const fixtures::ScreenshotImage board = Screenshot();
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilChanged(On(tradeLeft, tradeTop, layout::kTradeAdd), box));
    // The editor stands where the box stood, narrower: the box's left end shows the board again.
    const Area boxEnd{box.left, box.top + 10, editor.left - 10, box.bottom - 10};
    ASSERT_TRUE(WaitFor(
        [&] {
            driver.Click(kYes.x, kYes.y);
            HandledAllSent();
            const fixtures::ScreenshotImage now = Screenshot();
            return ShareDiffering(now, &board, boxEnd, 40) < 0.05 && ShareDiffering(now, &board, editor, 40) > 0.3;
        },
        20000))
        << driver.Log();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(driver.Key("BackSpace"));
    ASSERT_TRUE(driver.Type("Shield"));
    ASSERT_TRUE(driver.Key("Tab"));
    ASSERT_TRUE(driver.Type("350"));
    ASSERT_TRUE(driver.Key("Tab"));
    ASSERT_TRUE(driver.Type("Dented"));
    HandledAllSent();
    ASSERT_NO_FATAL_FAILURE(steps.ClickSeenUntilSent(On(editLeft, editTop, layout::kTradeEditOk), kTradeBoard));
    EXPECT_EQ(driver.PacketsOf(kTradeBoard).back(), (Bytes{kTradeBoard, 0x01, 0x02, 6, 0, 'S', 'h', 'i', 'e', 'l', 'd', 6, 0, 'D',
                                                           'e', 'n', 't', 'e', 'd', 0x5E, 0x01, 0, 0}));
    // The own entry is the page's fourth row now (the demo's three sales first); selected, Delete removes it
    // ([0x50][0x02][kind 2][i16 its number]).
    ASSERT_NO_FATAL_FAILURE(select(tradeLeft, tradeTop, layout::kTradeBoardW, layout::kTradeName, 3));
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilSent(On(tradeLeft, tradeTop, layout::kTradeDelete), kTradeBoard));
    EXPECT_EQ(driver.PacketsOf(kTradeBoard).back(),
              (Bytes{kTradeBoard, 0x02, 0x02, std::uint8_t(PlayNpcMenus::kFirstOwnEntry), 0}));

    // The demo user's sword, selected again by the page the deletion brought: Trade, confirmed, asks to trade with
    // its poster ([0x50][0x05][kind 2][i16 1]); the server's yes starts the player trade with it.
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilChanged(On(tradeLeft, tradeTop, layout::kTradeSale), box));
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilSent(kYes, kTradeBoard));
    EXPECT_EQ(driver.PacketsOf(kTradeBoard).back(), (Bytes{kTradeBoard, 0x05, 0x02, 0x01, 0x00}));
    ASSERT_TRUE(driver.WaitForPacket(kTrade)) << driver.Log();
    const Bytes request = driver.PacketsOf(kTrade).front();
    ASSERT_GE(request.size(), 4u);
    EXPECT_EQ(std::int16_t(request[2] | request[3] << 8), testserver::PlayZone::kDemoUserId) << "the trade asks the poster";
    // (The board has hidden itself for the trade.)

    // The chat command puts the own character on the party board ([0x4F][0x01]); the answer shows the board and
    // the own character seeks ([0x29][0x02][u16 2]).
    ASSERT_TRUE(WaitFor(
        [&] {
            Say("/seekparty");
            return driver.WaitForPacket(kPartyBoard, 1, 2000);
        },
        20000))
        << driver.Log();
    EXPECT_EQ(driver.PacketsOf(kPartyBoard).front(), (Bytes{kPartyBoard, 0x01}));
    ASSERT_TRUE(driver.WaitForPacket(kSeeking)) << driver.Log();
    EXPECT_EQ(driver.PacketsOf(kSeeking).back(), (Bytes{kSeeking, 0x02, 0x02, 0x00}));
    HandledAllSent();
    EXPECT_EQ(Count("get_from_texts(6123) failed"), 0u);

    // The own line comes first; the demo user's line selected, Whisper chooses it as the partner and Invite asks it
    // into a party.
    const int partyLeft = layout::CentredLeft(layout::kPartyBoardW), partyTop = layout::CentredTop(layout::kPartyBoardH);
    ASSERT_NO_FATAL_FAILURE(select(partyLeft, partyTop, layout::kPartyBoardW, layout::kPartyName, 1));
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilSent(On(partyLeft, partyTop, layout::kPartyWhisper), kWhisperTo));
    EXPECT_EQ(driver.PacketsOf(kWhisperTo).back(), (Bytes{kWhisperTo, 0x01, 5, 0, 'R', 'o', 'w', 'a', 'n'}));
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilSent(On(partyLeft, partyTop, layout::kPartyInvite), kInvite));
    EXPECT_EQ(driver.PacketsOf(kInvite).back(), (Bytes{kInvite, 0x01, 5, 0, 'R', 'o', 'w', 'a', 'n'}));
    // Refresh asks for the page shown ([0x4F][0x03][u16 0]).
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilSent(On(partyLeft, partyTop, layout::kPartyRefresh), kPartyBoard));
    EXPECT_EQ(driver.PacketsOf(kPartyBoard).back(), (Bytes{kPartyBoard, 0x03, 0x00, 0x00}));
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, TheOwnCharacterFallsTwiceAndRevivesFromTheDeathDialogOnTheSpotAndThenInTown)
{
    // Level 6: reviving on the spot takes 18 revival stones; the bag holds 20, in two stacks.
    driver.Server().Edit([](testserver::Script& s) {
        StillZone(s);
        s.characters[0].level = 6;
        s.revivalStones = 20;
    });
    EnterPlay();
    NpcSteps steps(driver, [this] { HandledAllSent(); }, [this] { return Screenshot(); }, [this](int x, int y) { FrameClick(x, y, 3); });
    ASSERT_NO_FATAL_FAILURE(steps.Entered());
    const testserver::Script& script = steps.script;

    // The own character walks from where it entered play; where it stops the server keeps as its place.
    const auto moves = [&] { return driver.PacketsOf(0x06); };
    const auto walk = [&](int reportFlag) {
        const std::size_t before = moves().size();
        const auto reported = [&](int flag) {
            const auto all = moves();
            return std::any_of(all.begin() + std::ptrdiff_t(before), all.end(),
                               [flag](const Bytes& m) { return m.size() == 10 && m[9] == flag; });
        };
        ASSERT_TRUE(driver.Xdo({"keydown", "w"}));
        ASSERT_TRUE(WaitFor([&] { return reported(reportFlag); }, 20000)) << driver.Log();
        ASSERT_TRUE(driver.Xdo({"keyup", "w"}));
        ASSERT_TRUE(WaitFor([&] { return reported(0); }, 10000)) << driver.Log();
        HandledAllSent();
    };
    struct Place {
        int x10, z10;
    };
    const auto place = [&] {
        Place p{};
        driver.Server().InZone([&](const testserver::PlayZone& zone) {
            p = {zone.OwnCharacter().x10, zone.OwnCharacter().z10};
        });
        return p;
    };
    const auto apart = [](Place a, Place b) { return std::hypot(double(a.x10 - b.x10), double(a.z10 - b.z10)); };
    const Place town{script.selectX, script.selectZ};
    ASSERT_NO_FATAL_FAILURE(walk(3)); // until its first re-send, 1.5 s on
    const Place fell = place();
    ASSERT_GT(apart(fell, town), 20.0);
    // After a revival a short walk (until its first report) shows where it stands.
    const auto nearer = [&](Place here, Place other) {
        walk(1);
        const Place now = place();
        return apart(now, here) < apart(now, other);
    };

    // The death box stands centred, the dialog below it; the dialog's question comes over the dialog.
    constexpr int kBoxW = 520, kBoxH = 196;
    const int boxLeft = layout::CentredLeft(kBoxW), boxTop = layout::CentredTop(kBoxH);
    const int deadLeft = layout::CentredLeft(layout::kDeadW), deadTop = boxTop + kBoxH + 10;
    const Area deadArea{deadLeft, deadTop, deadLeft + layout::kDeadW, deadTop + layout::kDeadH};
    // (Where the dialog's town line stood: the question is as dark as the windows around it.)
    const Area question = AreaOf(deadLeft, deadTop, layout::kDeadTown);
    const Area all{boxLeft, boxTop, boxLeft + kBoxW, deadTop + kBoxH};
    const Point alive = On(deadLeft, deadTop, layout::kDeadAlive), inTown = On(deadLeft, deadTop, layout::kDeadTown);
    const Point yes{boxLeft + 195, deadTop + 165}, ok{boxLeft + 260, deadTop + 165};
    const auto revivals = [&] { return driver.PacketsOf(kRevival); };
    // A blow fells the own character: the dialog shows. The revival the server answers puts it and the
    // death box away.
    fixtures::ScreenshotImage dialog;
    const auto falls = [&](std::size_t death) {
        const fixtures::ScreenshotImage before = Screenshot();
        ASSERT_TRUE(driver.Server().FellOwnInZone(testserver::PlayZone::kWolf));
        ASSERT_TRUE(WaitFor([&] { return Count("Dead!!!") >= death; }, 20000)) << driver.Log();
        ASSERT_TRUE(WaitForArrival(before, deadArea)) << "the death dialog shows";
        dialog = Screenshot();
        for (const int text : {3701, 6600, 6601})
            EXPECT_EQ(Count(fmt::format("get_from_texts({}) failed", text)), 0u) << text;
    };
    const auto revived = [&](std::size_t times) {
        ASSERT_TRUE(WaitFor([&] { return Count("Receive Regeneration") >= times; }, 20000)) << driver.Log();
        HandledAllSent();
        EXPECT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &dialog, all, 40) > 0.3; }, 20000))
            << "the dialog and the box go";
    };

    // First: on the spot. The question names the 18 stones; Yes sends [0x12][2] and the server takes them.
    ASSERT_NO_FATAL_FAILURE(falls(1));
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilChanged(alive, question, 0.3));
    EXPECT_EQ(Count("get_from_texts(6603) failed"), 0u);
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilSent(yes, kRevival));
    EXPECT_EQ(revivals().back(), (Bytes{kRevival, 0x02}));
    ASSERT_NO_FATAL_FAILURE(revived(1));
    driver.Server().InZone(
        [](const testserver::PlayZone& zone) { EXPECT_EQ(testserver::PlayRevival::Stones(zone.Bag()), 2); });
    EXPECT_TRUE(nearer(fell, town)) << "it stands where it fell";

    // Again: two stones are too few, which its OK says; the town sends [0x12][1] and takes it back to
    // where it entered play.
    const Place second = place();
    ASSERT_NO_FATAL_FAILURE(falls(2));
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilChanged(alive, question, 0.3));
    EXPECT_EQ(Count("get_from_texts(6602) failed"), 0u);
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilChanged(ok, question, 0.3));
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilSent(inTown, kRevival));
    ASSERT_NO_FATAL_FAILURE(revived(2));
    EXPECT_EQ(revivals(), (std::vector<Bytes>{{kRevival, 0x02}, {kRevival, 0x01}}));
    EXPECT_TRUE(nearer(town, second)) << "it stands where it entered play";
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, TheRePointMasterGivesTheSkillPointsBackForItsPriceAndTheLevelGuideShowsTheHintsOfALevel)
{
    // A first-job warrior of level 6 with the server's two free skill points.
    driver.Server().Edit([](testserver::Script& s) {
        StillZone(s);
        s.characters[0].classCode = 105;
        s.characters[0].level = 6;
    });
    EnterPlay();
    NpcSteps steps(driver, [this] { HandledAllSent(); }, [this] { return Screenshot(); }, [this](int x, int y) { FrameClick(x, y, 3); });
    ASSERT_NO_FATAL_FAILURE(steps.Entered());
    constexpr std::uint8_t kClassChange = 0x34, kSkillPoint = 0x32;
    const auto subs = [&](std::uint8_t sub) { return PacketsOf(kClassChange, sub); };

    // Both free points go to tree 5 on the skill tree.
    ASSERT_TRUE(OpenByKey("k", skill_tree::kTree)) << driver.Log();
    const fixtures::ScreenshotImage unspent = Screenshot();
    for (std::size_t point = 1; point <= 2; ++point) {
        FrameClick(skill_tree::TreeButton(5).x, skill_tree::TreeButton(5).y);
        ASSERT_TRUE(WaitFor([&] { return driver.PacketsOf(kSkillPoint).size() >= point; }, 10000)) << driver.Log();
    }
    HandledAllSent();
    const fixtures::ScreenshotImage spent = Screenshot();
    ASSERT_GT(ShareDiffering(spent, &unspent, skill_tree::kFreePoints, 40), 0.03) << "no free point left";
    const fixtures::ScreenshotImage open = Screenshot();
    ASSERT_TRUE(driver.Key("k"));
    ASSERT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &open, skill_tree::kTree, 40) > 0.3; }, 20000));

    // The re-point master's menu: resetting the skill points asks the price ([0x34][0x05][2]), which the
    // confirmation tells; its OK orders the reset ([0x34][0x04]).
    ASSERT_NO_FATAL_FAILURE(steps.Face(PlayNpcMenus::kRePointer));
    ASSERT_NO_FATAL_FAILURE(steps.TalkTo(PlayNpcMenus::kRePointer));
    const int menuLeft = layout::CentredLeft(layout::kRePointW), menuTop = layout::CentredTop(layout::kRePointH);
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilSent(On(menuLeft, menuTop, layout::kRePointSkills), kClassChange));
    EXPECT_EQ(subs(0x05), (std::vector<Bytes>{{kClassChange, 0x05, 0x02}}));
    const int confirmLeft = layout::CentredLeft(layout::kRePointConfirmW),
              confirmTop = layout::CentredTop(layout::kRePointConfirmH);
    const Area price = AreaOf(confirmLeft, confirmTop, layout::kRePointGold);
    EXPECT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), nullptr, price, 60) > 0.02; }, 20000))
        << "the price shows";
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilSent(On(confirmLeft, confirmTop, layout::kRePointOk), kClassChange));
    EXPECT_EQ(subs(0x04), (std::vector<Bytes>{{kClassChange, 0x04}}));
    EXPECT_TRUE(subs(0x03).empty());
    std::uint32_t gold = 0;
    std::array<std::uint8_t, 9> points{};
    driver.Server().InZone([&](const testserver::PlayZone& zone) {
        gold = zone.Gold();
        points = zone.SkillPoints();
    });
    EXPECT_EQ(gold, steps.script.startGold - PlayNpcMenus::kSkillRepointPrice);
    EXPECT_EQ(points, (std::array<std::uint8_t, 9>{2, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The menu closed, the tree shows the server's answer: the points are free again.
    const Area menu{menuLeft, menuTop, menuLeft + layout::kRePointW, menuTop + layout::kRePointH};
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilChanged(On(menuLeft, menuTop, layout::kRePointClose), menu));
    ASSERT_TRUE(OpenByKey("k", skill_tree::kTree)) << driver.Log();
    const fixtures::ScreenshotImage reset = Screenshot();
    EXPECT_GT(ShareDiffering(reset, &spent, skill_tree::kFreePoints, 40), 0.03) << "the free points changed";
    EXPECT_LT(ShareDiffering(reset, &unspent, skill_tree::kFreePoints, 40), 0.01) << "both are free";
    EXPECT_LT(ShareDiffering(reset, &unspent, skill_tree::TreeCount(5), 40), 0.01) << "tree 5 holds none";
    ASSERT_TRUE(driver.Key("k"));
    ASSERT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &reset, skill_tree::kTree, 40) > 0.3; }, 20000));

    // The state bar's Guide button opens the level guide at the right edge, on the hints of the own level
    // for a warrior: three on its first page, the warriors' own on the second.
    const int guideLeft = layout::kLevelGuideLeft, guideTop = layout::kLevelGuideTop;
    const Area guide{guideLeft, guideTop, guideLeft + layout::kLevelGuideW, guideTop + layout::kLevelGuideH};
    const auto title = [&](int slot) { return AreaOf(guideLeft, guideTop, layout::LevelGuideTitle(slot)); };
    const auto titled = [&](const fixtures::ScreenshotImage& shot) {
        std::vector<bool> out;
        for (int slot = 0; slot < 3; ++slot)
            out.push_back(ShareDiffering(shot, nullptr, title(slot), 60) > 0.01);
        return out;
    };
    const auto sameTitles = [&](const fixtures::ScreenshotImage& a, const fixtures::ScreenshotImage& b) {
        for (int slot = 0; slot < 3; ++slot)
            if (ShareDiffering(a, &b, title(slot), 40) > 0.005)
                return false;
        return true;
    };
    const fixtures::ScreenshotImage closed = Screenshot();
    const std::size_t shotsBefore = Count("Screen captured: ");
    FrameClick(GuideButton());
    ASSERT_TRUE(WaitForArrival(closed, guide)) << driver.Log();
    const fixtures::ScreenshotImage level6 = Screenshot();
    EXPECT_EQ(titled(level6), (std::vector<bool>{true, true, true}));
    const Point next = On(guideLeft, guideTop, layout::kLevelGuideNext),
                look = On(guideLeft, guideTop, layout::kLevelGuideCheck);
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilChanged(next, title(1), 0.02));
    const fixtures::ScreenshotImage page2 = Screenshot();
    EXPECT_EQ(titled(page2), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(sameTitles(page2, level6));
    FrameClick(next.x, next.y);
    EXPECT_TRUE(sameTitles(Screenshot(), page2)) << "there is no third page";

    // A level typed and looked up. The level field keeps the focus, so each screenshot's key typed into it:
    // that is taken back first.
    const auto lookUp = [&](const std::string& level) {
        const std::size_t typed = Count("Screen captured: ") - shotsBefore;
        for (std::size_t i = 0; i < typed + 2; ++i)
            ASSERT_TRUE(driver.Key("BackSpace"));
        ASSERT_TRUE(driver.Type(level));
        HandledAllSent();
        FrameClick(look.x, look.y);
        HandledAllSent();
    };
    // Level 11 (the own level + 5 at most): its hints, the warriors' of levels 1 to 10 not among them.
    ASSERT_NO_FATAL_FAILURE(lookUp("11"));
    const fixtures::ScreenshotImage level11 = Screenshot();
    EXPECT_EQ(titled(level11), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(sameTitles(level11, level6));
    FrameClick(next.x, next.y);
    EXPECT_TRUE(sameTitles(Screenshot(), level11)) << "one page";
    // Level 40 is too far ahead: a box says so, and level 11 is looked up.
    const Area box{252, 286, 252 + 520, 286 + 196};
    ASSERT_NO_FATAL_FAILURE(lookUp("40"));
    ASSERT_TRUE(WaitForArrival(level11, box)) << driver.Log();
    EXPECT_EQ(Count("get_from_texts(10100) failed"), 0u);
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilChanged({252 + 260, 286 + 165}, box, 0.3));
    EXPECT_TRUE(sameTitles(Screenshot(), level11));
    ASSERT_NO_FATAL_FAILURE(steps.ClickUntilChanged(On(guideLeft, guideTop, layout::kLevelGuideCancel), guide, 0.3));
    EXPECT_TRUE(driver.Running());
}
