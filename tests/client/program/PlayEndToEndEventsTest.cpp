// Play end to end, the windows drawn by code that talk to the server: the events window opens from its launcher
// button beside the state bar, lists the server's events with the server's clock and registers for one; the store
// opens from the state bar's Store button, lists its products and buys one after its confirmation; and the clan bank,
// opened under the character window's clan page by the clan's chief, takes an item from the bag and gives one back,
// the bag and the bank showing what the server says they hold.
#include "tests/client/program/PlayFixture.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/testserver/PlayEventsBankStore.h"

#include <algorithm>

using namespace playe2e;

namespace {

constexpr std::uint8_t kEvents = 0x7C, kStore = 0x6A, kClan = 0x3C, kClanBank = 0x48;
using testserver::PlayEventsBankStore;

// The mean colour of an area, channel by channel.
struct Mean {
    double r = 0, g = 0, b = 0;
};
Mean MeanColour(const fixtures::ScreenshotImage& image, Area a)
{
    Mean m;
    int all = 0;
    for (int y = a.top; y < a.bottom; ++y)
        for (int x = a.left; x < a.right; ++x, ++all) {
            const std::size_t at = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 3;
            m.r += image.rgb[at];
            m.g += image.rgb[at + 1];
            m.b += image.rgb[at + 2];
        }
    if (all > 0) {
        m.r /= all;
        m.g /= all;
        m.b /= all;
    }
    return m;
}

// The share of an area's pixels within `by` of the colour in every channel (screenshots are JPEG: colours blur).
double ShareNear(const fixtures::ScreenshotImage& image, Area a, std::uint32_t rgb, int by)
{
    int near = 0, all = 0;
    for (int y = a.top; y < a.bottom; ++y)
        for (int x = a.left; x < a.right; ++x, ++all) {
            const std::size_t at = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 3;
            bool close = true;
            for (int c = 0; c < 3; ++c)
                close = close && std::abs(int(image.rgb[at + std::size_t(c)]) - int((rgb >> (16 - 8 * c)) & 0xFF)) <= by;
            near += close;
        }
    return all ? double(near) / all : 0.0;
}

// The width of the span of columns in which some pixel of the area stands out from the area's first pixel.
int InkWidth(const fixtures::ScreenshotImage& image, Area a, int by)
{
    int first = -1, last = -1;
    const int ground = Brightness(image, a.left, a.top);
    for (int x = a.left; x < a.right; ++x)
        for (int y = a.top; y < a.bottom; ++y)
            if (std::abs(Brightness(image, x, y) - ground) > by) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// The packets the program sent that begin with these bytes.
std::vector<Bytes> Sent(const ProgramDriver& driver, const Bytes& head)
{
    std::vector<Bytes> out;
    for (const Bytes& p : driver.PacketsOf(head[0]))
        if (p.size() >= head.size() && std::equal(head.begin(), head.end(), p.begin()))
            out.push_back(p);
    return out;
}

Bytes WithItem(Bytes head, std::int32_t item)
{
    for (int shift = 0; shift < 32; shift += 8)
        head.push_back(std::uint8_t(std::uint32_t(item) >> shift));
    return head;
}

Area Inset(Area a, int by) { return {a.left + by, a.top + by, a.right - by, a.bottom - by}; }
int MiddleX(const Area& a) { return (a.left + a.right) / 2; }
int MiddleY(const Area& a) { return (a.top + a.bottom) / 2; }

} // namespace

TEST_F(PlayEndToEnd, TheEventsWindowTheStoreAndTheClanBankFollowTheServer)
{
    driver.Server().Edit([](testserver::Script& s) {
        s.populatedZone = true;
        s.zoneLife = false;
        s.inDemoClan = true;
        s.demoClanDuty = 1; // the chief
    });
    EnterPlay();
    // The events window asks for the schedule once play has set it up.
    ASSERT_TRUE(WaitFor([&] { return !Sent(driver, {kEvents, 0x01}).empty(); }, 20000)) << driver.Log();
    HandledAllSent();
    const fixtures::ScreenshotImage world = Screenshot();
    const int width = world.width, height = world.height;
    // Clicks at the point until the program sends a request that begins with head. A screenshot comes from a later
    // frame than the click, so a click is repeated only when it was handled and sent nothing (before the window was
    // ready, or within the clan bank's 400 ms between requests): the buttons that toggle are not toggled back.
    const auto clickUntilSent = [&](int x, int y, const Bytes& head) {
        const std::size_t before = Sent(driver, head).size();
        return WaitFor(
            [&] {
                driver.Click(x, y);
                Screenshot();
                return WaitFor([&] { return Sent(driver, head).size() > before; }, 2000);
            },
            30000);
    };
    // A picture with the cursor away from the windows, once the program has handled what the server sent.
    const auto settled = [&] {
        HandledAllSent();
        EXPECT_TRUE(driver.MoveMouse(width / 2, height - 60));
        return Screenshot();
    };

    // --- the events window ---
    // Its launcher button is the fifth place after the state bar's Store button (84 x 24, 88 apart), showing the
    // demo's calendar; an event is open, so a green dot marks it.
    const Area launcher = LauncherButton(4);
    EXPECT_GT(ShareNear(world, launcher, 0xEDE4D2, 32), 0.1) << "the calendar is drawn on the button";
    EXPECT_GT(ShareNear(world, {launcher.right - 8, launcher.top, launcher.right, launcher.top + 8}, 0x4CE070, 60), 0.1)
        << "the dot of an open event";
    // A click opens the panel, which asks for the list again: [0x7C][0x01].
    ASSERT_TRUE(clickUntilSent(MiddleX(launcher), MiddleY(launcher), {kEvents, 0x01})) << driver.Log();
    const fixtures::ScreenshotImage events = settled();
    const int px = std::max(0, (width - 720) / 2), py = 70, X = px + 12, Y = py + 72;
    EXPECT_GT(ShareDiffering(events, &world, {px, py, px + 720, py + 500}, 40), 0.3) << "the panel shows";
    // The clock beside the title: a weekday and a time of day, not the "..." of a window without the server's list.
    EXPECT_GT(InkWidth(events, {px + 400, py + 6, px + 680, py + 24}, 60), 80) << "the server's clock";
    // The list holds the server's two events, each row with the stripe of its event's colour: the open one (id 4,
    // orange) first, the one starting soon (id 1, red) next, and no third row.
    const auto stripe = [&](int row) { return Area{X + 4, Y + 4 + 62 * row + 8, X + 8, Y + 4 + 62 * row + 50}; };
    const Mean open = MeanColour(events, stripe(0)), soon = MeanColour(events, stripe(1));
    EXPECT_GT(open.r, 180);
    EXPECT_GT(open.g, 120) << "orange";
    EXPECT_GT(soon.r, 180);
    EXPECT_LT(soon.g, 120) << "red";
    EXPECT_LT(ShareDiffering(events, nullptr, {X + 10, Y + 4 + 62 * 2, X + 228, Y + 4 + 62 * 2 + 58}, 40), 0.02)
        << "no third event";
    // The open event is selected: its button reads REGISTER in green.
    const Area button{X + 512, Y + 416 - 52, X + 512 + 170, Y + 416 - 52 + 34};
    const Area buttonSide{button.left + 4, button.top + 8, button.left + 30, button.bottom - 8};
    const Mean registerLook = MeanColour(events, buttonSide);
    EXPECT_GT(registerLook.g, registerLook.r + 30) << "a green REGISTER button";

    // Register: [0x7C][0x03][event id]; the server's answer registers it and the button turns into a red CANCEL.
    ASSERT_TRUE(clickUntilSent(MiddleX(button), MiddleY(button), {kEvents, 0x03})) << driver.Log();
    EXPECT_EQ(Sent(driver, {kEvents, 0x03}), std::vector<Bytes>{(Bytes{kEvents, 0x03, PlayEventsBankStore::kOpenEvent})});
    const fixtures::ScreenshotImage registered = settled();
    const Mean cancelLook = MeanColour(registered, buttonSide);
    EXPECT_GT(cancelLook.r, cancelLook.g + 30) << "a red CANCEL button";
    EXPECT_GT(ShareNear(registered, {X + 260, Y + 416 - 24, X + 500, Y + 416 - 6}, 0x4CE070, 60), 0.02)
        << "the status line tells of the registration in green";
    // The launcher button closes the panel again.
    ASSERT_TRUE(driver.Click(MiddleX(launcher), MiddleY(launcher)));
    ASSERT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &world, {px, py + 40, px + 720, py + 500}, 40) < 0.1; },
                        20000))
        << "the events panel closes";

    // --- the store ---
    // The state bar's Store button opens it and asks for the catalogue: [0x6A][0x01].
    const Area storeButton = LauncherButton(0);
    ASSERT_TRUE(clickUntilSent(MiddleX(storeButton), MiddleY(storeButton), {kStore, 0x01})) << driver.Log();
    const fixtures::ScreenshotImage store = settled();
    // The demo's store is 640 x 480 and centred; its catalogue fills the area below its top strip (8, 40, 624 x 432):
    // two columns of cards 222 wide, 100 apart, right of the category tabs.
    const int sx = (width - 640) / 2, sy = std::max(0, (height - 480) / 2);
    const int L = sx + 8, T = sy + 40, R = L + 624, B = T + 432;
    const auto card = [&](int i) {
        const int x = L + 150 + (i % 2) * 230, y = T + 54 + 100 * (i / 2);
        return Area{x, y, x + 222, y + 92};
    };
    for (int i = 0; i < 4; ++i) {
        const Area c = card(i);
        EXPECT_GT(ShareDiffering(store, nullptr, {c.left + 8, c.top + 10, c.left + 54, c.top + 56}, 40), 0.1)
            << "the icon of product " << i;
    }
    EXPECT_LT(ShareDiffering(store, nullptr, Inset(card(4), 2), 40), 0.02) << "four products, no fifth";
    // Buy on the first card (the coat, 1,200 of the 5,000 Wyrmcoin) opens the confirmation and sends nothing yet.
    const Area cardBuy{card(0).right - 72, card(0).top + 62, card(0).right - 8, card(0).top + 84};
    const Area confirmation{(L + R - 320) / 2, (T + B - 150) / 2, (L + R - 320) / 2 + 320, (T + B - 150) / 2 + 150};
    ASSERT_TRUE(WaitFor(
        [&] {
            driver.Click(MiddleX(cardBuy), MiddleY(cardBuy));
            return ShareDiffering(Screenshot(), &store, confirmation, 30) > 0.3;
        },
        20000))
        << "the confirmation opens";
    EXPECT_TRUE(Sent(driver, {kStore, 0x03}).empty());
    // Its Buy sends [0x6A][0x03][u16 product]; the server's answer leaves less on the balance and says so.
    ASSERT_TRUE(clickUntilSent(confirmation.left + 100, confirmation.top + 127, {kStore, 0x03})) << driver.Log();
    EXPECT_EQ(Sent(driver, {kStore, 0x03}), std::vector<Bytes>{(Bytes{kStore, 0x03, 0x01, 0x00})}) << "one purchase";
    const fixtures::ScreenshotImage bought = settled();
    EXPECT_LT(ShareDiffering(bought, &store, confirmation, 30), 0.1) << "the confirmation is gone";
    EXPECT_GT(ShareDiffering(bought, &store, {R - 110, T + 20, R - 8, T + 44}, 40), 0.02) << "the balance changed";
    EXPECT_GT(ShareNear(bought, {L + 12, B - 24, L + 400, B - 6}, 0x4CE070, 60), 0.02)
        << "the status line tells of the purchase in green";
    // Its close button closes it: [0x6A][0x02].
    ASSERT_TRUE(clickUntilSent(sx + 640 - 20, sy + 18, {kStore, 0x02})) << driver.Log();

    // --- the clan bank ---
    // Status opens the character window and its Clan tab the clan page, which asks for the members ([0x3C][0x0D]);
    // the bank's button stands centred under the window (0, 80, 320 x 480) and asks for the bank's contents.
    const fixtures::ScreenshotImage beforeCharacter = Screenshot();
    ASSERT_TRUE(driver.Click(405, 748));
    ASSERT_TRUE(WaitForArrival(beforeCharacter, {0, 80, 320, 560})) << "the character window opens";
    ASSERT_TRUE(clickUntilSent(101, 99, {kClan, 0x0D})) << driver.Log();
    ASSERT_TRUE(clickUntilSent(160, 564 + 12, {kClan, kClanBank, 0x01})) << driver.Log();
    // The character window goes away (Status again); the bank stays open over where it stood.
    const fixtures::ScreenshotImage withCharacter = Screenshot();
    ASSERT_TRUE(driver.Click(405, 748));
    ASSERT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &withCharacter, {0, 80, 120, 560}, 40) > 0.3; }, 20000))
        << "the character window closes";
    const int bx = std::max(0, (width - 770) / 2), by = 90;
    const auto bagCell = [&](int i) {
        const int x = bx + 14 + 38 * (i % 7), y = by + 62 + 38 * (i / 7);
        return Area{x, y, x + 34, y + 34};
    };
    const auto bankCell = [&](int j) {
        const int x = bx + 300 + 38 * (j % 12), y = by + 62 + 38 * (j / 12);
        return Area{x, y, x + 34, y + 34};
    };
    // A cell holds an item when it looks unlike the last cell of its grid, which stays empty.
    const auto filled = [&](const fixtures::ScreenshotImage& shot, Area cell) {
        const Area empty = cell.left < bx + 300 ? bagCell(27) : bankCell(95);
        return ShareDifferingBetween(shot, Inset(cell, 2), shot, Inset(empty, 2), 40) > 0.1;
    };
    const fixtures::ScreenshotImage bank = settled();
    // The bag as play knows it (the bow, the trousers, the fire sword and the coat just bought) and the bank as the
    // server sent it (the sword in slot 0, the shield in 5, the boots in 13).
    for (int i : {0, 1, 2, 3})
        EXPECT_TRUE(filled(bank, bagCell(i))) << "bag slot " << i;
    EXPECT_FALSE(filled(bank, bagCell(4)));
    for (int j : {0, 5, 13})
        EXPECT_TRUE(filled(bank, bankCell(j))) << "bank slot " << j;
    EXPECT_FALSE(filled(bank, bankCell(1)));

    // Put: a click on the trousers in bag slot 1 sends [0x3C][0x48][0x02][bag slot][u32 item]; the server moves them
    // into the first free bank slot and empties the bag slot.
    ASSERT_TRUE(clickUntilSent(MiddleX(bagCell(1)), MiddleY(bagCell(1)), {kClan, kClanBank, 0x02})) << driver.Log();
    EXPECT_EQ(Sent(driver, {kClan, kClanBank, 0x02}),
              std::vector<Bytes>{WithItem({kClan, kClanBank, 0x02, 0x01}, demo::kDemoTrousers)});
    const fixtures::ScreenshotImage afterPut = settled();
    EXPECT_FALSE(filled(afterPut, bagCell(1))) << "the bag slot is empty by the server's word";
    EXPECT_LT(ShareDifferingBetween(afterPut, Inset(bankCell(1), 2), bank, Inset(bagCell(1), 2), 40), 0.1)
        << "the trousers lie in the first free bank slot";

    // Take: the chief's click on the sword in bank slot 0 sends [0x3C][0x48][0x03][bank slot][u32 item]; the server
    // gives it into the first empty bag slot, the one the trousers left.
    ASSERT_TRUE(clickUntilSent(MiddleX(bankCell(0)), MiddleY(bankCell(0)), {kClan, kClanBank, 0x03})) << driver.Log();
    EXPECT_EQ(Sent(driver, {kClan, kClanBank, 0x03}),
              std::vector<Bytes>{WithItem({kClan, kClanBank, 0x03, 0x00}, demo::kDemoSword)});
    const fixtures::ScreenshotImage afterTake = settled();
    EXPECT_FALSE(filled(afterTake, bankCell(0))) << "the bank slot is empty";
    EXPECT_LT(ShareDifferingBetween(afterTake, Inset(bagCell(1), 2), bank, Inset(bankCell(0), 2), 40), 0.1)
        << "the sword is in the bag";
    driver.Server().InZone([&](const testserver::PlayZone& zone) {
        EXPECT_EQ(zone.Bag()[1].itemId, std::uint32_t(demo::kDemoSword));
    });
    EXPECT_TRUE(driver.Running());
}
