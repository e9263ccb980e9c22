#pragma once
// What the program tests share: the driver (the real program under its own X display against the test
// server in the test's process), the way through log-in and server choice to the character list, a
// screenshot through the program's own key, counts of log lines, and pixel measures of screenshots.
#include "tests/client/program/ProgramDriver.h"
#include "tools/fixtures/ScreenshotReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

inline constexpr std::uint8_t kServerList = 0xF5, kAccountLogIn = 0xF3, kNotice = 0xF6, kVersion = 0x2B,
                              kGameLogIn = 0x01, kNation = 0x05, kCharacterList = 0x0C, kNewCharacter = 0x02,
                              kSelect = 0x04;

inline int Brightness(const fixtures::ScreenshotImage& image, int x, int y)
{
    const std::size_t at = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 3;
    if (at + 2 >= image.rgb.size())
        return 0;
    return image.rgb[at] + image.rgb[at + 1] + image.rgb[at + 2];
}

inline bool NotBlank(const fixtures::ScreenshotImage& image)
{
    if (image.rgb.size() < 3)
        return false;
    std::size_t differing = 0;
    for (std::size_t i = 3; i < image.rgb.size(); i += 3)
        differing += (std::abs(int(image.rgb[i]) - int(image.rgb[0])) > 16);
    return differing > image.rgb.size() / 300;
}

struct Area {
    int left, top, right, bottom;
};

// The share of an area's pixels (0..1) that differ in brightness by more than `by` from a reference: the
// same pixel of another shot, or the area's first pixel.
inline double ShareDiffering(const fixtures::ScreenshotImage& image, const fixtures::ScreenshotImage* other, Area a, int by)
{
    int differing = 0, all = 0;
    for (int y = a.top; y < a.bottom; ++y)
        for (int x = a.left; x < a.right; ++x, ++all) {
            const int ref = other ? Brightness(*other, x, y) : Brightness(image, a.left, a.top);
            differing += std::abs(Brightness(image, x, y) - ref) > by;
        }
    return all ? double(differing) / all : 0.0;
}

// The share of pixels of area a in one picture that differ in brightness by more than `by` from the same-sized area
// b of another (or of the same): whether what stands in one place has moved to another.
inline double ShareDifferingBetween(const fixtures::ScreenshotImage& one, Area a, const fixtures::ScreenshotImage& other,
                                    Area b, int by)
{
    int differing = 0, all = 0;
    for (int y = 0; y < a.bottom - a.top; ++y)
        for (int x = 0; x < a.right - a.left; ++x, ++all)
            differing +=
                std::abs(Brightness(one, a.left + x, a.top + y) - Brightness(other, b.left + x, b.top + y)) > by;
    return all ? double(differing) / all : 0.0;
}

// The densest size x size square (or width x height rectangle) of an area's pixels that take() takes: its
// middle, how many it holds and how many the whole area holds. What is drawn in fewer, scattered pixels (a name over a character, a small bit of
// the same colour elsewhere) does not draw it away from where most of them lie.
struct DensestSquare {
    int x = 0, y = 0;
    int count = 0, total = 0;
};
inline DensestSquare FindDensestRect(Area a, int width, int height, const std::function<bool(int x, int y)>& take)
{
    DensestSquare best;
    const int w = a.right - a.left, h = a.bottom - a.top;
    if (w < width || h < height || width <= 0 || height <= 0)
        return best;
    // Summed counts, with a row and a column of zeros in front.
    std::vector<int> sum(std::size_t(w + 1) * std::size_t(h + 1), 0);
    const auto S = [&](int x, int y) -> int& { return sum[std::size_t(y) * std::size_t(w + 1) + std::size_t(x)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            S(x + 1, y + 1) = S(x, y + 1) + S(x + 1, y) - S(x, y) + (take(a.left + x, a.top + y) ? 1 : 0);
    best.total = S(w, h);
    best.count = -1;
    for (int y = 0; y + height <= h; ++y)
        for (int x = 0; x + width <= w; ++x) {
            const int n = S(x + width, y + height) - S(x, y + height) - S(x + width, y) + S(x, y);
            if (n > best.count) {
                best.count = n;
                best.x = a.left + x + width / 2;
                best.y = a.top + y + height / 2;
            }
        }
    return best;
}
inline DensestSquare FindDensestSquare(Area a, int size, const std::function<bool(int x, int y)>& take)
{
    return FindDensestRect(a, size, size, take);
}

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!driver.Ready())
            GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup.sh installs them)";
    }

    // Starts the program and logs in up to the server list.
    void LogInToServerList()
    {
        ASSERT_TRUE(driver.Start()) << driver.Log();
        ASSERT_TRUE(driver.WaitForPacket(kServerList)) << driver.Log();
        ASSERT_TRUE(driver.Type("tester"));
        ASSERT_TRUE(driver.Key("Tab"));
        ASSERT_TRUE(driver.Type("secret"));
        ASSERT_TRUE(driver.Key("Return"));
        ASSERT_TRUE(driver.WaitForPacket(kAccountLogIn)) << driver.Log();
    }
    void ToGameServer()
    {
        ASSERT_TRUE(driver.WaitForPacket(kNotice)) << driver.Log();
        // Enter takes the notice's OK (the server list shows), then connects to the selected server.
        // A key pressed before the program is ready for it, or two in one frame, count once: press
        // until the game server hears from the program (a second connect waits out its guard).
        ASSERT_TRUE(WaitFor([&] { return driver.Key("Return") && driver.WaitForPacket(kGameLogIn, 1, 500); }, 15000))
            << driver.Log();
    }

    void ToCharacterSelection()
    {
        LogInToServerList();
        ToGameServer();
        ASSERT_TRUE(driver.WaitForPacket(kCharacterList)) << driver.Log();
    }
    // Waits until the program has handled everything the game server sent so far: a packet no
    // procedure takes goes last, and its log line comes once it is handled.
    void HandledAllSent()
    {
        const std::size_t before = Count("Invalid Packet... (153)");
        ASSERT_TRUE(driver.Server().SendPacket(testserver::Role::Game, {0x99}));
        ASSERT_TRUE(WaitFor([&] { return Count("Invalid Packet... (153)") > before; }, 10000)) << driver.Log();
    }

    // A screenshot through the program's own key; decoded pixels.
    fixtures::ScreenshotImage Screenshot()
    {
        const std::size_t before = Count("Screen captured: ");
        EXPECT_TRUE(driver.Key("KP_Subtract"));
        EXPECT_TRUE(WaitFor([&] { return Count("Screen captured: ") > before; }, 10000)) << driver.Log();
        const std::string log = driver.Log();
        const std::size_t at = log.rfind("Screen captured: ") + 17;
        const std::string name = log.substr(at, log.find('\r', at) - at);
        fixtures::ScreenshotImage image;
        EXPECT_TRUE(fixtures::ReadScreenshot(driver.Game() / name, image)) << name;
        if (const char* dump = std::getenv("WF_E2E_DUMP")) {
            std::ofstream out(std::filesystem::path(dump) / (name + ".ppm"), std::ios::binary);
            out << "P6\n" << image.width << " " << image.height << "\n255\n";
            out.write(reinterpret_cast<const char*>(image.rgb.data()), std::streamsize(image.rgb.size()));
        }
        return image;
    }
    std::size_t Count(const std::string& part) const
    {
        const std::string log = driver.Log();
        std::size_t n = 0;
        for (std::size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1))
            ++n;
        return n;
    }

    ProgramDriver driver;
};
