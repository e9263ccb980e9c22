/*
 * Turns a shape index into whole percent for the world host's loading display.
 */
#include "R4Base/shape/CR4ClientShapeMgr.h"

#include "R4Base/world/WorldHost.h"

#include <fmt/format.h>

void CR4ClientShapeMgr::OnLoadProgress(int shape, int count)
{
    if (count <= 0)
        return;
    // The current shape counts as done: index 0 of 4 gives 25, index 3 gives 100.
    const int percent = (shape * 100 + 100) / count;
    TheWorldHost().LoadingProgress(fmt::format("Loading Objects... {} %", percent), percent);
}
