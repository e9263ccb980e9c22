// The main of every test program. Tests run headless and must not touch the user's settings, whoever
// starts them (ctest, a debugger, a plain shell): unless the caller chose otherwise, video goes to the
// offscreen driver, OpenAL to its null output, and the settings store to a private folder of this process,
// removed at exit.
#include "platform/device/ThirdPartyAllocationScope.h" // WF_LEAK_CHECKER, whichever compiler built it

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace {

std::filesystem::path g_privateConfig;

void RemovePrivateConfig()
{
    std::error_code ec;
    std::filesystem::remove_all(g_privateConfig, ec);
}

void SetHeadlessDefaults()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
#ifdef WF_LEAK_CHECKER
    // Under the leak checker llvmpipe renders on the calling thread: the checker stops every thread of a
    // process to scan it, which a pool of driver threads in many parallel test programs makes fragile.
    setenv("LP_NUM_THREADS", "0", 0);
#endif
    if (!std::getenv("WF_TEST_KEEP_CONFIG")) {
        std::string pattern = (std::filesystem::temp_directory_path() / "wf-config-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            g_privateConfig = pattern;
            setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
            std::atexit(RemovePrivateConfig);
        }
    }
}

// Leak checking covers our code, not the system libraries behind the window, the OpenGL driver and the
// fonts: their caches live until exit by design. The Mesa driver is unloaded before the leak check runs,
// which would leave its allocations without a module name to suppress them by; loading it here first,
// never to be unloaded, keeps its name on them.
void PinSystemLibraries()
{
#ifdef WF_LEAK_CHECKER
    for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                            "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
#endif
}

} // namespace

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libfreetype.so\n"
           "leak:libSDL2\n"
           "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n";
}

int main(int argc, char** argv)
{
    PinSystemLibraries();
    SetHeadlessDefaults();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
