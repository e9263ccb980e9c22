// The state of an object NPC on its shape: which way each kind turns its two parts, the gates that open
// the other way and leave the move collision while closed, the lever's two positions and the objects
// that are shown or hidden.
#include "client/procmain/ObjectNpcState.h"

#include "R4Base/shape/CR4ShapeExtra.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kDeg = 3.14159265f / 180.0f;

struct Case {
    const char* what;
    int kind, id;
    std::uint32_t state;
    __Vector3 axis;
    float degrees;         // part 0's target; part 1 turns to the opposite
    int collision;         // the shape's ObjectState afterwards
};

} // namespace

TEST(ObjectNpcState, EachKindTurnsItsPartsToTheAnglesOfTheState)
{
    const Case cases[] = {
        {"door open", 1, 500, 1, {0, 1, 0}, 80, 0},
        {"door closed", 1, 500, 0, {0, 1, 0}, 0, 0},
        {"gate open", 2, 500, 1, {0, 0, 1}, 90, 0},
        {"reversed gate open", 2, 8121, 1, {0, 0, 1}, -90, 1},
        {"reversed gate closed", 2, 8121, 0, {0, 0, 1}, 0, -1},
        {"reversed gate in another state", 2, 8112, 7, {0, 0, 1}, 0, 1},
        {"lever up", 3, 500, 1, {1, 0, 0}, 45, 0},
        {"lever down", 3, 500, 0, {1, 0, 0}, -45, 0},
        {"lever in another state turns as down", 3, 500, 2, {1, 0, 0}, -45, 0},
        {"unknown kind", 9, 8126, 1, {0, 1, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CR4ShapeExtra shape;
        shape.m_iObjectKind = c.kind;
        shape.m_iObjectId = c.id;
        shape.m_Rotations.resize(2);
        SetObjectNpcState(shape, c.state);
        const float target = c.degrees * kDeg;
        for (int part = 0; part < 2; ++part) {
            const __PartRotation& r = shape.m_Rotations[std::size_t(part)];
            const float t = part == 0 ? target : -target;
            EXPECT_EQ(r.vAxis, c.axis);
            EXPECT_NEAR(r.fTarget, t, 1e-5f);
            EXPECT_NEAR(r.fCurrent, t - 0.01f, 1e-5f) << "a turn reaches its target on the next update";
            EXPECT_NE(r.fSpeed, 0.0f);
        }
        EXPECT_EQ(shape.m_iObjectState, c.collision);
        EXPECT_TRUE(shape.m_bVisible);
    }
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
    CR4ShapeExtra none; // a shape without parts takes the state without turning anything
    none.m_iObjectKind = 2;
    none.m_iObjectId = 8111;
    SetObjectNpcState(none, 0);
    EXPECT_EQ(none.m_iObjectState, -1);
}
