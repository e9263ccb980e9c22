// The server's skill-point answers and the object events of the zone: doors, gates, levers and objects
// that are shown or hidden, and the two notices.
#include "R4Base/shape/CR4ShapeExtra.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "tests/client/procmain/HandsKit.h"
#include "tools/testserver/EventPackets.h"
#include "tools/testserver/PlayZone.h"

#include <cmath>
#include <optional>

namespace play = testserver::play;
using testserver::Bytes;

namespace {

// Turns degrees into radians, the unit of the part rotations: 80 * kDeg is about 1.396.
constexpr float kDeg = 3.14159265f / 180.0f;

// Adds a shape that object events can turn, show or hide. ObjectNpc links an NPC to it, events are
// fed to that NPC's id, and the tests read the effect from the shape.
struct EventKit : HandsKit {
    EventKit() { PutTexts({{1001, 0}, {1004, 0}, {1801, 0}, {1802, 0}, {2801, 0}, {2802, 0}}); }
    // The NPCs go before the shape they stand for.
    ~EventKit() { others.Release(); }
    // An object NPC standing for a turning shape of two parts.
    CPlayerNPC* ObjectNpc(int id, std::int32_t kind, std::int32_t eventId)
    {
        // The kit has one shape for all its object NPCs. A second call would give the first NPC's
        // shape a new kind and event id too.
        shape.m_Rotations.resize(2);
        shape.m_iObjectKind = kind;
        shape.m_iObjectId = eventId;
        CPlayerNPC* npc = AddNPC(id, {0, 0, 3});
        npc->m_pShapeExtraRef = &shape;
        return npc;
    }
    // Members are destroyed before the base class, so this shape goes before the HandsKit part
    // that has the NPCs. Without the Release in the destructor they would be left pointing to a
    // shape that is gone.
    CR4ShapeExtra shape;
};

} // namespace

TEST(Events, ASkillPointAnswerSetsTheTreeAndGivesTheFreePointBack)
{
    HandsKit kit;
    auto& points = kit.proc.m_pUISkillTreeDlg->skillPoints;
    // Slot 0 holds the free points, the others the points spent. The answer for slot 3 writes 10
    // over 11 and raises the free points from 4 to 5.
    points = {4, 0, 0, 11, 0, 0, 0, 0, 0};
    kit.Feed(play::SkillChange(3, 10));
    EXPECT_EQ(points[3], 10);
    EXPECT_EQ(points[0], 5);
    // The array has 9 entries, 0 to 8. Writing at 9 or 255 would go past its end, and the free
    // point must not be given back either.
    kit.Feed(play::SkillChange(9, 10));
    kit.Feed(play::SkillChange(255, 10));
    EXPECT_EQ(points[0], 5) << "indexes above 8 are ignored";
}

TEST(Events, ASpendTheServerRefusesLeavesThePointsAsTheyWere)
{
    // The test server's zone refuses a base class's point in tree 5; the tree's button has taken it.
    testserver::PlayZone zone;
    zone.Enter({});
    HandsKit kit;
    auto& points = kit.proc.m_pUISkillTreeDlg->skillPoints;
    std::copy(zone.SkillPoints().begin(), zone.SkillPoints().end(), points.begin());
    const auto before = points;
    // Done by hand what the button does before the server answers: one free point less, one more
    // in tree 5. The refusal has to undo both.
    points[0] -= 1;
    points[5] += 1;
    const std::vector<Bytes> answer = zone.Answer({0x32, 5});
    // Stops the test here if there is no answer, because answer[0] is read next.
    ASSERT_EQ(answer.size(), 1u);
    kit.Feed(answer[0]);
    EXPECT_EQ(points, before);
}

TEST(Events, ObjectsTurnAndShowTheirTexts)
{
    struct Case {
        const char* what;
        std::uint8_t kind;        // in the packet
        std::int32_t shapeKind;   // of the shape the NPC stands for
        std::int32_t eventId;
        std::uint8_t state;
        std::optional<float> angle; // part 0's target, part 1 turns the other way; none: the parts stay
        __Vector3 axis;
        const char* text;
    };
    const Case cases[] = {
        {"a door opens", play::kEventDoor, play::kEventDoor, 100, 1, 80 * kDeg, {0, 1, 0}, "t1802"},
        {"a door closes", play::kEventDoor, play::kEventDoor, 100, 0, 0, {0, 1, 0}, "t1801"},
        {"a gate opens", play::kEventGate, play::kEventGate, 100, 1, 90 * kDeg, {0, 0, 1}, "t1802"},
        {"a reversed gate opens silently", play::kEventGate, play::kEventGate, 8111, 1, -90 * kDeg, {0, 0, 1}, nullptr},
        {"a gate in another state stays", play::kEventGate, play::kEventGate, 100, 2, std::nullopt, {}, "t1801"},
        // Levers turn as the NPC record turns them: +45 degrees for state 1, -45 for state 0.
        {"a lever to 1", play::kEventLever, play::kEventLever, 100, 1, 45 * kDeg, {1, 0, 0}, "t2801"},
        {"a lever to 0", play::kEventLever, play::kEventLever, 100, 0, -45 * kDeg, {1, 0, 0}, "t1801"},
        {"a lever to 2 stays", play::kEventLever, play::kEventLever, 100, 2, std::nullopt, {}, "t2802"},
        // The packet's kind chooses the turn, whatever the shape's.
        {"a door event on a lever", play::kEventDoor, play::kEventLever, 100, 1, 80 * kDeg, {0, 1, 0}, "t1802"},
        {"a lever event on a gate", play::kEventLever, play::kEventGate, 100, 0, -45 * kDeg, {1, 0, 0}, "t1801"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventKit kit;
        kit.ObjectNpc(10005, c.shapeKind, c.eventId);
        kit.Feed(play::ObjectEvent(c.kind, 1, 10005, c.state));
        for (int part = 0; part < 2; ++part) {
            const __PartRotation& r = kit.shape.m_Rotations[std::size_t(part)];
            EXPECT_EQ(r.fCurrent, 0.0f) << "the turn starts where the part stands";
            // A closing door also has target 0, so the speed tells the two apart: 1 for a turn
            // back to 0, 0 for parts that were left alone.
            if (!c.angle) {
                EXPECT_EQ(r.fSpeed, 0.0f);
                EXPECT_EQ(r.fTarget, 0.0f);
                continue;
            }
            EXPECT_EQ(r.fSpeed, 1.0f);
            EXPECT_EQ(r.vAxis, c.axis);
            // The two parts turn against each other: an opening door sends part 0 to +80 degrees
            // and part 1 to -80.
            EXPECT_NEAR(r.fTarget, part == 0 ? *c.angle : -*c.angle, 1e-5f);
        }
        EXPECT_EQ(kit.Lines(), c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{});
        if (c.text) {
            EXPECT_EQ(kit.host.messages[0].second, 0xFF00FF00u);
        }
    }
}

TEST(Events, AnEventLeavesTheReversedGatesCollisionToTheRecord)
{
    EventKit kit;
    kit.ObjectNpc(10005, play::kEventGate, 8121);
    // Set to 1 so that a change would show: the event brings state 0, and the shape must keep its
    // 1 while its parts get their target.
    kit.shape.m_iObjectState = 1;
    kit.Feed(play::ObjectEvent(play::kEventGate, 1, 10005, 0));
    EXPECT_EQ(kit.shape.m_iObjectState, 1);
    EXPECT_EQ(kit.shape.m_Rotations[0].fTarget, 0.0f);
}

TEST(Events, ShownObjectsNoticesAndEventsForNobody)
{
    EventKit kit;
    kit.ObjectNpc(10005, play::kEventShowHide, 100);
    kit.Feed(play::ObjectEvent(play::kEventShowHide, 1, 10005, 0));
    EXPECT_FALSE(kit.shape.m_bVisible);
    kit.Feed(play::ObjectEvent(play::kEventShowHide, 1, 10005, 1));
    EXPECT_TRUE(kit.shape.m_bVisible);
    EXPECT_EQ(kit.Lines(), (std::vector<std::string>{"t1801"})) << "showing shows no text";

    // Cleared so that the list below holds just the lines of the next seven events, of which three
    // leave one.
    kit.host.messages.clear();
    kit.Feed(play::ObjectEventNotice(play::kEventNotice, 1));
    kit.Feed(play::ObjectEventNotice(play::kEventNotice, 0));
    kit.Feed(play::ObjectEventNotice(play::kEventRefused, 0));
    kit.Feed(play::ObjectEventNotice(play::kEventRefused, 1));
    kit.Feed(play::ObjectEventNotice(6, 1));
    kit.Feed(play::ObjectEvent(play::kEventDoor, 1, 999, 1));
    // This NPC exists but has no shape, while 999 above has no NPC at all. Neither may lead to a
    // null pointer being used.
    kit.AddNPC(10006, {0, 0, 5});
    kit.Feed(play::ObjectEvent(play::kEventDoor, 1, 10006, 1));
    EXPECT_EQ(kit.Lines(), (std::vector<std::string>{"t1001", "t1004", "Object Event - invalid object!!"}));

    kit.host.messages.clear();
    // The shape is visible at this point, so a hide event that got through to it would show in the
    // check.
    kit.others.NPCGetByID(10005, false)->m_eState = PSA_DEAD;
    kit.Feed(play::ObjectEvent(play::kEventShowHide, 1, 10005, 0));
    EXPECT_TRUE(kit.shape.m_bVisible) << "a dead object NPC is left alone";
    EXPECT_TRUE(kit.Lines().empty());
}
