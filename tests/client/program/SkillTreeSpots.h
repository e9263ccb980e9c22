#pragma once
// Where the play cases find the demo's skill tree once it has slid in from the right edge: its area, the
// "+" button of each tree with the count beside it, and the free points.
#include "tests/client/program/ProgramFixture.h"
#include "tools/demo/DemoSkillWindows.h"

namespace skill_tree {

constexpr int kScreenWidth = 1024;
constexpr int kLeft = kScreenWidth - demo::kSkillTreeWidth, kTop = 10;

struct Spot {
    int x, y;
};
// The "+" button of tree t (1..8), and the count beside it.
inline Spot TreeButton(int t)
{
    return {kLeft + demo::kTreeButtonX + demo::kTreeButtonStepX * ((t - 1) % 4) + 9,
            kTop + demo::kTreeButtonY + demo::kTreeButtonStepY * ((t - 1) / 4) + 10};
}
inline Area TreeCount(int t)
{
    const Spot b = TreeButton(t);
    return {b.x - 27, b.y - 10, b.x - 9, b.y + 10};
}
inline const Area kFreePoints{kLeft + 266, kTop + 318, kLeft + 306, kTop + 340};
inline const Area kTree{kLeft, kTop, kScreenWidth, kTop + demo::kSkillTreeHeight};

} // namespace skill_tree
