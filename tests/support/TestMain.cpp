// The main of every test program. Tests run headless and must not touch the user's settings, whoever
// starts them (ctest, a debugger, a plain shell): unless the caller chose otherwise, video goes to the
// offscreen driver, OpenAL to its null output, and the settings store to a private folder of this process,
// removed at exit.
#include "tests/support/SystemLibraryLeaks.h"

#include <cstdlib>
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
    if (!std::getenv("WF_TEST_KEEP_CONFIG")) {
        std::string pattern = (std::filesystem::temp_directory_path() / "wf-config-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            g_privateConfig = pattern;
            setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
            std::atexit(RemovePrivateConfig);
        }
    }
}

} // namespace

extern "C" const char* __lsan_default_suppressions() { return SystemLibrarySuppressions(); }

int main(int argc, char** argv)
{
    PinSystemLibraries();
    SetHeadlessDefaults();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
