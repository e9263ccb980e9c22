// Moving and resting the mouse over windows, with the shared tooltip laying its text out, must not
// touch the heap once every buffer has its size.
#include "R4Base/files/FileReader.h"
#include "R4Base/ui/CR4UITooltip.h"
#include "client/ui/CUIManager.h"
#include "tests/support/FixedFont.h"
#include "tools/fixtures/UifWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Counts calls of operator new while g_counting is set, so set-up and the checks themselves stay
// out of the total.
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
} // namespace

// Replaces the allocator for the whole program, so allocations inside the toolkit and the standard
// library are seen too. A request for 0 bytes asks malloc for 1, because malloc(0) may return null
// and that would be taken for a failure.
void* operator new(std::size_t n)
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Memory from the replaced operator new comes from malloc, so both forms of delete have to give it
// back with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace fixtures;

void Load(CR4UIBase& element, const UifElement& layout)
{
    const std::string bytes = WriteUif(layout);
    FileReader reader;
    reader.OpenMemory(bytes.data(), bytes.size());
    element.SetFileName("hover.uif");
    ASSERT_TRUE(element.LoadWithVersions(reader));
}

TEST(UiHover, RoutingTheMouseDoesNotAllocate)
{
    FixedFont::Install fonts;
    CUIManager mgr;
    std::vector<std::unique_ptr<CR4UIBase>> windows;
    // The windows are 90 wide and start 100 apart, so the mouse also crosses gaps where no window
    // lies.
    for (int i = 0; i < 4; ++i) {
        UifElement w = UifBase("wnd" + std::to_string(i), {i * 100, 0, i * 100 + 90, 90});
        w.tooltip = "a window";
        UifElement b = UifButton("btn", {i * 100 + 10, 10, i * 100 + 40, 30});
        b.tooltip = "a button with a longer tooltip text";
        w.children = {b, UifString("s", {i * 100, 40, i * 100 + 90, 60}, "label", 0x100000)};
        auto window = std::make_unique<CR4UIBase>();
        window->Init(&mgr);
        Load(*window, w);
        windows.push_back(std::move(window));
    }
    UifElement tip = UifBase("tip", {});
    tip.type = 10;
    tip.children = {UifString("s", {})};
    CR4UIBase::s_pTooltip = new CR4UITooltip();
    CR4UIBase::s_pTooltip->Init(nullptr);
    Load(*CR4UIBase::s_pTooltip, tip);

    auto run = [&] {
        UIPoint prev{0, 0};
        for (int i = 0; i < 400; ++i) {
            // Even steps move and odd steps repeat the last point, which gives the tooltip a
            // resting frame. Step 2 goes to (14, 26), inside the first button, and step 3 stays
            // there.
            const UIPoint cur = (i & 1) ? prev : UIPoint{(i * 7) % 400, (i * 13) % 90};
            mgr.HandleMouse(0, cur, prev);
            mgr.Tick();
            prev = cur;
        }
    };
    run(); // every buffer takes its size
    // The same path is run again, so any buffer that grew in the first round is already large
    // enough now.
    g_allocations = 0;
    g_counting = true;
    run();
    // Counting stops before the checks, since the test library may allocate.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_TRUE(CR4UIBase::s_pTooltip->IsTextSet()); // the resting frames did lay the tooltip out
    CR4UIBase::DeleteTooltip();
}

} // namespace
