#pragma once
// The fixture of the play end-to-end cases: the real program against the test server's populated zone, with
// the steps most cases share (entering play, saying a line, sending the server's packets). Every file of
// the suite uses this one class, so its cases form one suite.
#include "tests/client/program/ProgramFixture.h"
#include "tools/demo/DemoHudLayouts.h"
#include "tools/demo/DemoOutdoorZone.h"
#include "tools/demo/DemoWorld.h"
#include "tools/testserver/CommandPackets.h"
#include "tools/testserver/PlayZone.h"
#include "tools/testserver/ProcMainPackets.h"

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace playe2e {

namespace play = testserver::play;
using testserver::Bytes;
using testserver::Role;

constexpr std::uint8_t kGameStart = 0x0D, kZoneChange = 0x27, kUserRecords = 0x16, kNpcRecords = 0x1D,
                       kRevival = 0x12, kChat = 0x10;
constexpr std::uint8_t kAttack = 0x08, kTargetHP = 0x22, kNpcTalk = 0x20;

class PlayEndToEnd : public ProgramFixture {
protected:
    // Logs in and selects the first character, and puts away the help window that a first entry shows;
    // shot gets the selection screen just before.
    void EnterPlay(fixtures::ScreenshotImage* shot = nullptr, bool helpAway = true)
    {
        ToCharacterSelection();
        if (shot)
            *shot = Screenshot();
        ASSERT_TRUE(WaitFor([&] { return driver.Key("Return") && driver.WaitForPacket(kSelect, 1, 300); }, 10000));
        ASSERT_TRUE(WaitForGameStart(1)) << driver.Log();
        if (helpAway)
            PutHelpAway();
    }
    // After a restart (driver.Start()): logs in again and selects the first character, the times-th
    // entry into play of the test. The help window shows only on a first entry.
    void EnterPlayAgain(std::size_t times)
    {
        ASSERT_TRUE(driver.WaitForPacket(kServerList, times)) << driver.Log();
        ASSERT_TRUE(driver.Type("tester"));
        ASSERT_TRUE(driver.Key("Tab"));
        ASSERT_TRUE(driver.Type("secret"));
        ASSERT_TRUE(driver.Key("Return"));
        ASSERT_TRUE(driver.WaitForPacket(kAccountLogIn, times)) << driver.Log();
        ASSERT_TRUE(driver.WaitForPacket(kNotice, times)) << driver.Log();
        ASSERT_TRUE(WaitFor([&] { return driver.Key("Return") && driver.WaitForPacket(kGameLogIn, times, 500); }, 15000))
            << driver.Log();
        ASSERT_TRUE(driver.WaitForPacket(kCharacterList, times)) << driver.Log();
        ASSERT_TRUE(WaitFor([&] { return driver.Key("Return") && driver.WaitForPacket(kSelect, times, 300); }, 10000));
        ASSERT_TRUE(WaitForGameStart(times)) << driver.Log();
    }
    // Quits with the window's close and Alt held, which out of combat ends the program at once, past the exit
    // menu.
    void QuitAtOnce()
    {
        ASSERT_TRUE(driver.Xdo({"keydown", "alt"}));
        Screenshot();
        ASSERT_TRUE(driver.RequestClose());
        driver.Xdo({"keyup", "alt"});
        ASSERT_EQ(driver.WaitExit(15000), 0) << driver.Log();
    }
    // The exit menu (asked for as the window's close) and its first button: back to the character list, the
    // lists-th one the server sent in the test.
    void BackToCharacterList(std::size_t lists)
    {
        ASSERT_TRUE(driver.RequestClose());
        // Clicked again until the list comes: the menu may show some frames later on a busy machine.
        ASSERT_TRUE(WaitFor([&] {
            HumanClick(512, 384 - 49);
            return driver.WaitForPacket(kCharacterList, lists, 1000);
        }, 60000)) << driver.Log();
    }
    // Play entered in the populated zone standing still (only packets change it), once the NPCs' records
    // were asked for and everything sent so far is handled.
    void EnterStillZone()
    {
        driver.Server().Edit([](testserver::Script& s) {
            s.populatedZone = true;
            s.zoneLife = false;
        });
        EnterPlay();
        ASSERT_TRUE(driver.WaitForPacket(kNpcRecords)) << driver.Log();
        HandledAllSent();
    }
    // Those of the texts that the program looked up and did not find.
    std::vector<int> TextsNotFound(std::initializer_list<int> texts) const
    {
        std::vector<int> out;
        for (const int text : texts)
            if (Count(fmt::format("get_from_texts({}) failed", text)) > 0)
                out.push_back(text);
        return out;
    }
    // Whether the program asked to start the game and answered the server's start (count times each).
    bool WaitForGameStart(std::size_t count)
    {
        return WaitFor([&] { return Count(kGameStart, 0x01) >= count && Count(kGameStart, 0x02) >= count; }, 20000);
    }
    std::size_t Count(std::uint8_t opcode, std::uint8_t sub) const
    {
        std::size_t n = 0;
        for (const Bytes& p : driver.PacketsOf(opcode))
            n += p.size() == 2 && p[1] == sub;
        return n;
    }
    using ProgramFixture::Count;
    // The packets of the opcode and sub-opcode (its second byte) the server received, in order.
    std::vector<Bytes> PacketsOf(std::uint8_t opcode, std::uint8_t sub) const
    {
        std::vector<Bytes> out;
        for (const Bytes& p : driver.PacketsOf(opcode))
            if (p.size() >= 2 && p[1] == sub)
                out.push_back(p);
        return out;
    }
    // Types the line into the chat line and sends it with Enter. The chat line is focused by a click on
    // it (the demo's chat window stands at the bottom left), which, unlike Enter, can be repeated: a try
    // whose keys came before play was ready for them leaves the next one as it was.
    void Say(const std::string& line)
    {
        ASSERT_TRUE(driver.Click(212, 717));
        // The click focuses the line in the frame that sees it: keys that come in that frame come too early.
        HandledAllSent();
        ASSERT_TRUE(driver.Type(line));
        ASSERT_TRUE(driver.Key("Return"));
    }
    // The help window a first entry shows stands over the middle of the screen: its Close button (the
    // demo's help is centred, the button at its bottom right) puts it away.
    void PutHelpAway()
    {
        const int left = (1024 - demo::kHelpWidth) / 2, top = (768 - demo::kHelpHeight) / 2;
        const int right = left + demo::kHelpWidth, bottom = top + demo::kHelpHeight;
        const fixtures::ScreenshotImage withHelp = Screenshot();
        ASSERT_TRUE(WaitFor([&] {
            driver.Click(right - 116 + 50, bottom - 50 + 17);
            return ShareDiffering(Screenshot(), &withHelp, {left + 40, top + 60, right - 40, bottom - 60}, 40) > 0.3;
        }, 20000)) << driver.Log();
    }
    // Says the line until a packet of the opcode beyond those before reaches the server (a line whose keys came
    // before play was ready for them is said again), and waits until the program has handled the answers; the
    // packets of the opcode that came since (more than one when a line said again was sent twice).
    std::vector<Bytes> SayUntil(const std::string& line, std::uint8_t opcode)
    {
        const std::size_t before = driver.PacketsOf(opcode).size();
        EXPECT_TRUE(WaitFor([&] {
            Say(line);
            return driver.WaitForPacket(opcode, before + 1, 2000);
        }, 20000)) << line << "\n" << driver.Log();
        HandledAllSent();
        const std::vector<Bytes> all = driver.PacketsOf(opcode);
        return std::vector<Bytes>(all.begin() + std::ptrdiff_t(std::min(before, all.size())), all.end());
    }
    // Says a line that sends nothing, and waits until the program has taken its keys (they reach it a little
    // behind xdotool): a line said at once after it could lose keys while the chat line changes its focus.
    void SayNothing(const std::string& line)
    {
        Say(line);
        NextFrame();
    }
    // Whether the chat packet of that text reached the server.
    bool ChatSent(const std::string& text) const
    {
        for (const Bytes& p : driver.PacketsOf(kChat))
            if (std::string(p.begin(), p.end()).find(text) != std::string::npos)
                return true;
        return false;
    }
    void Send(const Bytes& payload) { ASSERT_TRUE(driver.Server().SendPacket(Role::Game, payload)); }
    // Mouse steps a frame apart, so that the program sees a press, each move of a drag and the release on
    // their own. The frame is marked by a screenshot taken without clearing the modifiers (which would
    // let go of a held button too); what came before it is handled in that frame or an earlier one.
    void NextFrame()
    {
        const std::size_t before = Count("Screen captured: ");
        ASSERT_TRUE(driver.Xdo({"key", "KP_Subtract"}));
        ASSERT_TRUE(WaitFor([&] { return Count("Screen captured: ") > before; }, 10000)) << driver.Log();
    }
    // Presses the key in a frame in which no other key is let go. The frame mark's key is held until its
    // frame shows, the key is pressed, and then the mark's key goes up.
    void KeyAlone(const std::string& key)
    {
        const std::size_t before = Count("Screen captured: ");
        ASSERT_TRUE(driver.Xdo({"keydown", "KP_Subtract"}));
        ASSERT_TRUE(WaitFor([&] { return Count("Screen captured: ") > before; }, 10000)) << driver.Log();
        ASSERT_TRUE(driver.Key(key));
        ASSERT_TRUE(driver.Xdo({"keyup", "KP_Subtract"}));
    }
    void MouseTo(int x, int y)
    {
        ASSERT_TRUE(driver.MoveMouse(x, y));
        NextFrame();
    }
    void MouseDownAt(int x, int y, int button = 1)
    {
        MouseTo(x, y);
        ASSERT_TRUE(driver.Xdo({"mousedown", std::to_string(button)}));
        NextFrame();
    }
    void MouseUp(int button = 1)
    {
        ASSERT_TRUE(driver.Xdo({"mouseup", std::to_string(button)}));
        NextFrame();
    }
    // A click whose press and release come in frames of their own: a button that toggles a window sees it
    // once, however quickly the two follow each other, and a click after it (on the chat line, say) is not
    // held back behind its release.
    void FrameClick(int x, int y, int button = 1)
    {
        MouseDownAt(x, y, button);
        MouseUp(button);
    }
    void FrameClick(Area a) { FrameClick((a.left + a.right) / 2, (a.top + a.bottom) / 2); }
    // How long a person holds a key or a button down: 80 to 150 ms.
    static std::chrono::milliseconds PressTime() { return std::chrono::milliseconds(80 + std::rand() % 71); }
    // A key as a person presses one: down, and up again 80 to 150 ms later.
    bool HumanKey(const std::string& key)
    {
        if (!driver.Xdo({"keydown", "--clearmodifiers", key}))
            return false;
        std::this_thread::sleep_for(PressTime());
        return driver.Xdo({"keyup", key});
    }
    // A click as a person makes one: the pointer comes to rest, and the button goes down and comes up 80 to
    // 150 ms later, each seen in a frame of its own however slow the frames.
    void HumanClick(int x, int y, int button = 1)
    {
        MouseTo(x, y);
        ASSERT_TRUE(driver.Xdo({"mousedown", std::to_string(button)}));
        std::this_thread::sleep_for(PressTime());
        NextFrame();
        MouseUp(button);
    }
    // A person's drag: press on one point, move over in two steps while held, let go on the other.
    void HumanDrag(int fromX, int fromY, int toX, int toY)
    {
        MouseTo(fromX, fromY);
        ASSERT_TRUE(driver.Xdo({"mousedown", "1"}));
        std::this_thread::sleep_for(PressTime());
        ASSERT_TRUE(driver.MoveMouse((fromX + toX) / 2, (fromY + toY) / 2));
        std::this_thread::sleep_for(PressTime());
        ASSERT_TRUE(driver.MoveMouse(toX, toY));
        std::this_thread::sleep_for(PressTime());
        ASSERT_TRUE(driver.Xdo({"mouseup", "1"}));
    }
    // A press at one point, a move halfway and onto the other, a release: a drag the program sees step by step.
    void Drag(int fromX, int fromY, int toX, int toY)
    {
        MouseDownAt(fromX, fromY);
        MouseTo((fromX + toX) / 2, (fromY + toY) / 2);
        MouseTo(toX, toY);
        MouseUp();
    }
    // Waits until the area looks unlike before (more than share of it) and two pictures in a row agree
    // there: a window that slides or fades in has arrived.
    bool WaitForArrival(const fixtures::ScreenshotImage& before, Area area, double share = 0.3)
    {
        fixtures::ScreenshotImage last = Screenshot();
        return WaitFor([&] {
            fixtures::ScreenshotImage now = Screenshot();
            const bool arrived = ShareDiffering(now, &before, area, 40) > share && ShareDiffering(now, &last, area, 8) < 0.001;
            last = std::move(now);
            return arrived;
        }, 20000);
    }
    // Presses the key that opens a window and waits until the window has arrived in the area.
    bool OpenByKey(const std::string& key, Area area)
    {
        const fixtures::ScreenshotImage closed = Screenshot();
        return driver.Key(key) && WaitForArrival(closed, area);
    }
    // Right clicks at the points in turn until done() holds. Each click comes where the pointer already
    // rests, in a frame after the one that saw the pointer arrive, and the pointer moves on once the
    // click's release was seen: a right press that the program sees together with a move of the pointer
    // turns the camera and puts the pointer back where it was. (A packet handled says nothing of the
    // pointer: the server's packets and the display's events come apart.)
    bool RightClickEach(const std::vector<std::pair<int, int>>& points, const std::function<bool()>& done)
    {
        for (std::size_t i = 0; i < points.size() && !done(); ++i)
            FrameClick(points[i].first, points[i].second, 3);
        return done();
    }
    // Right clicks over the middle of the screen until done() holds (what lies there depends on the
    // camera).
    bool RightClickSweep(const std::function<bool()>& done)
    {
        std::vector<std::pair<int, int>> points;
        for (int y = 560; y >= 192; y -= 32)
            for (int x = 320; x <= 704; x += 32)
                points.emplace_back(x, y);
        return RightClickEach(points, done);
    }
    struct ScreenPoint {
        int x, y;
    };
    // Where an NPC of the zone stands on the screen: among the pixels of the scene (above the chat windows) that
    // change when the server takes it away and change again when it brings it back, the middle of the densest
    // 24 x 24 square of them, which lies on its body (the middle of all of them can fall between the body and
    // the name over its head, where a click finds whoever stands behind); none when fewer than 200 change.
    std::optional<ScreenPoint> NpcOnScreen(std::int16_t id) { return NpcOnScreen(id, 24, 24); }
    // The same with the densest width x height rectangle: a tall narrow one finds a standing body rather than
    // its shadow spread on the ground beside it.
    std::optional<ScreenPoint> NpcOnScreen(std::int16_t id, int width, int height)
    {
        const fixtures::ScreenshotImage with = Screenshot();
        Send(testserver::world::NPCOut(id));
        HandledAllSent();
        const fixtures::ScreenshotImage without = Screenshot();
        for (const Bytes& record : driver.Server().ZoneAnswer(testserver::world::RegionNPCInfoRequest({id})))
            Send(record);
        HandledAllSent();
        const fixtures::ScreenshotImage back = Screenshot();
        const DensestSquare body = FindDensestRect({0, 80, with.width, 480}, width, height, [&](int x, int y) {
            const int b = Brightness(without, x, y);
            return std::abs(Brightness(with, x, y) - b) > 40 && std::abs(Brightness(back, x, y) - b) > 40;
        });
        if (body.total <= 200)
            return std::nullopt;
        return ScreenPoint{body.x, body.y};
    }
    // Selects the NPC there with a click and talks to it with a right click ([0x20][i16 id]), each press
    // and release in a frame of its own, again until the server has heard the talk-th such request.
    // With the NPC's id, every other character of the zone is taken out of the program's view for the talk and
    // put back after it, so that none standing in front of the NPC, or moved there by its idle motion, takes the
    // clicks.
    bool TalkTo(ScreenPoint at, std::size_t talk, std::int16_t npc = 0)
    {
        constexpr std::uint8_t kNpcTalk = 0x20;
        std::vector<std::int16_t> others;
        if (npc != 0) {
            driver.Server().InZone([&](const testserver::PlayZone& zone) {
                for (const auto& [id, other] : zone.Npcs())
                    if (id != npc && other.alive)
                        others.push_back(id);
            });
            for (const std::int16_t id : others)
                Send(testserver::world::NPCOut(id));
            HandledAllSent();
        }
        const bool talked = WaitFor(
            [&] {
                FrameClick(at.x, at.y);
                driver.Xdo({"mousedown", "3"});
                NextFrame();
                driver.Xdo({"mouseup", "3"});
                NextFrame();
                return driver.WaitForPacket(kNpcTalk, talk, 1000);
            },
            30000);
        if (!others.empty()) {
            for (const Bytes& record : driver.Server().ZoneAnswer(testserver::world::RegionNPCInfoRequest(others)))
                Send(record);
            HandledAllSent();
        }
        return talked;
    }
    static std::uint16_t Wire(float v) { return std::uint16_t(v * 10.0f); }
    static std::int16_t Id(const Bytes& p, std::size_t at) { return std::int16_t(p[at] | p[at + 1] << 8); }
    // B targets the nearest NPC in view until the target bar asks for the HP of that one; a right click on
    // it, which the character then faces, talks to it ([0x20][i16 id]).
    void TalkToNearestNpc(std::int16_t npc)
    {
        const auto asked = [&](std::uint8_t opcode, std::size_t size) {
            for (const Bytes& p : driver.PacketsOf(opcode))
                if (p.size() == size && Id(p, 1) == npc)
                    return true;
            return false;
        };
        ASSERT_TRUE(WaitFor([&] { return driver.Key("b") && WaitFor([&] { return asked(kTargetHP, 4); }, 1000); }, 20000))
            << driver.Log();
        ASSERT_TRUE(RightClickSweep([&] { return asked(kNpcTalk, 3); })) << driver.Log();
    }
    // Warps the own character a metre before the spot (dx10, dz10) tenths of a metre from the start (where an NPC
    // stands, for TalkToNearestNpc).
    void WarpBefore(std::int16_t dx10, std::int16_t dz10)
    {
        testserver::Script script;
        driver.Server().Edit([&](testserver::Script& s) { script = s; });
        Send(play::Warp(std::uint16_t(script.selectX + dx10), std::uint16_t(script.selectZ + dz10 - 10)));
        HandledAllSent();
    }
    // Warps the own character to where a player who walked up to the spot (dx10, dz10) tenths of a metre from the
    // start stands: three and a half metres south of it, the view looking north at it a little to the right of the
    // own character, within talking distance. (S first stops a walk that a click on the ground began.)
    void WalkUpTo(std::int16_t dx10, std::int16_t dz10)
    {
        testserver::Script script;
        driver.Server().Edit([&](testserver::Script& s) { script = s; });
        KeyAlone("s");
        Send(play::Warp(std::uint16_t(script.selectX + dx10 - 12), std::uint16_t(script.selectZ + dz10 - 33)));
        HandledAllSent();
    }
    // The monsters of the populated zone: those that wander, and the wolf, which fights back (a felled one comes
    // back under another id of theirs).
    static bool IsFoe(std::int16_t npc)
    {
        return npc >= testserver::PlayZone::kFirstMonster && npc <= testserver::PlayZone::kLastMonster;
    }
    // Z selects the nearest foe until the target bar asks for the HP of one that foe() takes
    // ([0x22][i16 id][u8 1]); its id, or -1 when none was selected. With human, Z is pressed as a person does.
    std::int16_t TargetNearestFoe(const std::function<bool(std::int16_t)>& foe = IsFoe, bool human = false)
    {
        std::int16_t target = -1;
        WaitFor([&] {
            if (human)
                HumanKey("z");
            else
                driver.Key("z");
            for (const Bytes& p : driver.PacketsOf(kTargetHP))
                if (p.size() == 4 && foe(Id(p, 1)) && p[3] == 1)
                    target = Id(p, 1);
            return target >= 0;
        }, 20000);
        return target;
    }
    // Whether the screenshot's pixel is near the colour (JPEG shifts colours a little).
    static bool NearColour(const fixtures::ScreenshotImage& shot, int x, int y, std::uint32_t rgb)
    {
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height)
            return false;
        const std::size_t at = (std::size_t(y) * std::size_t(shot.width) + std::size_t(x)) * 3;
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(shot.rgb[at + std::size_t(c)]) - int((rgb >> (16 - 8 * c)) & 0xFF)) > 48)
                return false;
        return true;
    }
    // The state bar's guide button, and its store button with the launcher buttons that follow it (index 0 the
    // store button, 1 the hunting helper's, 2 the drop finder's, 3 automatic looting's, 4 the events', 5 the
    // rankings').
    static Area GuideButton()
    {
        return {demo::kLauncherLeft, demo::kLauncherTop, demo::kLauncherLeft + demo::kLauncherWidth,
                demo::kLauncherTop + demo::kLauncherHeight};
    }
    static Area LauncherButton(int index)
    {
        const int left = demo::kLauncherLeft + demo::kLauncherStep * (index + 1);
        return {left, demo::kLauncherTop, left + demo::kLauncherWidth, demo::kLauncherTop + demo::kLauncherHeight};
    }
    // Opens the hunting helper's panel: its launcher button (the second place after the state bar's store
    // button) is clicked until the panel shows, centred across the screen 110 pixels down, its title bar
    // ending in a gold line. The panel's left edge, -1 when it did not open.
    int OpenHelperPanel()
    {
        int left = -1;
        EXPECT_TRUE(WaitFor([&] {
            const fixtures::ScreenshotImage shot = Screenshot();
            if (NearColour(shot, (shot.width - 430) / 2 + 200, 110 + 29, 0xD9B25A)) {
                left = (shot.width - 430) / 2;
                return true;
            }
            const Area launcher = LauncherButton(1);
            driver.Click((launcher.left + launcher.right) / 2, (launcher.top + launcher.bottom) / 2);
            return false;
        }, 30000)) << driver.Log();
        return left;
    }

};

} // namespace playe2e

using playe2e::PlayEndToEnd;
