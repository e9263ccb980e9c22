// The demo's layout of the power-up store: a framed panel with a close button in its top strip and, below
// it, the area the store draws its catalogue into. Written after the plain layouts of play.
#include "tools/demo/DemoAreas.h"
#include "tools/demo/DemoLayoutKit.h"
#include "tools/demo/DemoLayouts.h"

namespace demo {
using namespace layout_kit;

namespace {

constexpr int kStoreWidth = 640, kStoreHeight = 480;

UifElement StoreLayout()
{
    // Content 624 x 432: two columns of cards, three rows, and the category info box.
    return Panel("store", R(0, 0, kStoreWidth, kStoreHeight),
                 {Button("btn_close", R(kStoreWidth - 32, 6, 24, 24), "x", 14),
                  Area("area_web", R(8, 40, kStoreWidth - 16, kStoreHeight - 48))},
                 "");
}

} // namespace

bool WriteStoreLayout(const DemoContext& ctx, std::string* error)
{
    return SaveLayouts(ctx, {{"demo_store.uif", StoreLayout()}}, error);
}

} // namespace demo
