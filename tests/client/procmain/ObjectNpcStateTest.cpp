// The state of an object NPC on its shape: which way each kind turns its two parts, the gates that open
// the other way and leave the move collision while closed, the lever's two positions, the objects that
// are shown or hidden, and how the object event differs from the NPC record.
#include "client/procmain/ObjectNpcState.h"

#include "R4Base/shape/CR4ShapeExtra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

constexpr float kDeg = 3.14159265f / 180.0f;

struct Case {
    const char* what;
    int kind, id;
    std::uint32_t state;
    __Vector3 axis;
    std::optional<float> degrees; // part 0's target, part 1 turns to the opposite; none: the parts stay
    int collision;                // the shape's ObjectState afterwards
};

// A shape of two idle parts standing at 10 degrees, with a collision switch of 5 that no rule sets.
void TwoParts(CR4ShapeExtra& shape, int kind, int id)
{
    shape.m_iObjectKind = kind;
    shape.m_iObjectId = id;
    shape.m_iObjectState = 5;
    shape.m_Rotations.resize(2);
    for (__PartRotation& r : shape.m_Rotations)
        r.fCurrent = r.fTarget = 10 * kDeg;
}

void ExpectParts(const CR4ShapeExtra& shape, const Case& c, bool reachesAtOnce)
{
    for (int part = 0; part < 2; ++part) {
        SCOPED_TRACE(part);
        const __PartRotation& r = shape.m_Rotations[std::size_t(part)];
        if (!c.degrees) {
            EXPECT_EQ(r.fSpeed, 0.0f);
            EXPECT_EQ(r.fTarget, 10 * kDeg);
            EXPECT_EQ(r.fCurrent, 10 * kDeg);
            continue;
        }
        const float t = (part == 0 ? 1.0f : -1.0f) * *c.degrees * kDeg;
        EXPECT_EQ(r.vAxis, c.axis);
        EXPECT_NEAR(r.fTarget, t, 1e-5f);
        EXPECT_EQ(r.fSpeed, 1.0f);
        if (reachesAtOnce)
            EXPECT_NEAR(r.fCurrent, t - 0.01f, 1e-5f) << "the record's turn ends on the next update";
        else
            EXPECT_EQ(r.fCurrent, 10 * kDeg) << "the event's turn starts where the part stands";
    }
}

} // namespace

TEST(ObjectNpcState, TheRecordTurnsEachKindToTheAnglesOfItsState)
{
    const Case cases[] = {
        {"door open", 1, 500, 1, {0, 1, 0}, 80, 5},
        {"door closed", 1, 500, 0, {0, 1, 0}, 0, 5},
        {"gate open", 2, 500, 1, {0, 0, 1}, 90, 5},
        {"reversed gate open", 2, 8121, 1, {0, 0, 1}, -90, 1},
        {"reversed gate closed", 2, 8121, 0, {0, 0, 1}, 0, -1},
        {"reversed gate in another state keeps its parts", 2, 8112, 7, {0, 0, 1}, std::nullopt, 1},
        {"lever up", 3, 500, 1, {1, 0, 0}, 45, 5},
        {"lever down", 3, 500, 0, {1, 0, 0}, -45, 5},
        {"lever in another state keeps its parts", 3, 500, 2, {1, 0, 0}, std::nullopt, 5},
        {"unknown kind", 9, 8126, 1, {0, 1, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CR4ShapeExtra shape;
        TwoParts(shape, c.kind, c.id);
        SetObjectNpcState(shape, c.state);
        ExpectParts(shape, c, true);
        EXPECT_EQ(shape.m_iObjectState, c.collision);
        EXPECT_TRUE(shape.m_bVisible);
    }
}

TEST(ObjectNpcState, TheEventTurnsByThePacketsKindFromWhereThePartsStand)
{
    // The shape is a lever (kind 3) that is also a reversed gate: only the packet's kind counts, and the
    // event never touches the collision switch.
    const Case cases[] = {
        {"door open", 1, 8111, 1, {0, 1, 0}, 80, 5},
        {"gate closed", 2, 500, 0, {0, 0, 1}, 0, 5},
        {"reversed gate open", 2, 8111, 1, {0, 0, 1}, -90, 5},
        {"reversed gate closed", 2, 8111, 0, {0, 0, 1}, 0, 5},
        {"lever up", 3, 500, 1, {1, 0, 0}, 45, 5},
        {"lever down", 3, 500, 0, {1, 0, 0}, -45, 5},
        {"door in another state keeps its parts", 1, 500, 2, {0, 1, 0}, std::nullopt, 5},
        {"lever in another state keeps its parts", 3, 8111, 9, {1, 0, 0}, std::nullopt, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CR4ShapeExtra shape;
        TwoParts(shape, 3, c.id);
        ApplyObjectEvent(shape, c.kind, c.state);
        ExpectParts(shape, c, false);
        EXPECT_EQ(shape.m_iObjectState, c.collision);
        EXPECT_TRUE(shape.m_bVisible);
    }

    CR4ShapeExtra door;
    TwoParts(door, 1, 500);
    ApplyObjectEvent(door, 4, 0);
    EXPECT_FALSE(door.m_bVisible) << "kind 4 hides whatever the shape's kind";
    EXPECT_EQ(door.m_Rotations[0].fSpeed, 0.0f);
    ApplyObjectEvent(door, 4, 2);
    EXPECT_TRUE(door.m_bVisible);
}

TEST(ObjectNpcState, ShownOrHiddenObjectsTurnNothingAndOnePartIsEnough)
{
    CR4ShapeExtra shown;
    shown.m_iObjectKind = 4;
    shown.m_Rotations.resize(2);
    SetObjectNpcState(shown, 0);
    EXPECT_FALSE(shown.m_bVisible);
    EXPECT_EQ(shown.m_Rotations[0].fSpeed, 0.0f);
    SetObjectNpcState(shown, 3);
    EXPECT_TRUE(shown.m_bVisible);

    CR4ShapeExtra single;
    single.m_iObjectKind = 1;
    single.m_Rotations.resize(1);
    SetObjectNpcState(single, 1);
    EXPECT_NEAR(single.m_Rotations[0].fTarget, 80 * kDeg, 1e-5f);
    ApplyObjectEvent(single, 1, 0);
    EXPECT_EQ(single.m_Rotations[0].fTarget, 0.0f);
    CR4ShapeExtra none; // a shape without parts takes the state without turning anything
    none.m_iObjectKind = 2;
    none.m_iObjectId = 8111;
    SetObjectNpcState(none, 0);
    EXPECT_EQ(none.m_iObjectState, -1);
    ApplyObjectEvent(none, 2, 1);
    EXPECT_EQ(none.m_iObjectState, -1);
}
