/*
 * Drives CLauncherDlg the way its window would, with mouse positions, the Enter handler and paint
 * calls, and checks what comes out on the recording host, in the dialog's state and in single
 * painted pixels. A test builds a LauncherTestRig, puts its files into the game folder and then
 * calls Open, because the dialog is created and initialised there. Tests that need a finished
 * version check use ReadyLauncher, which ticks the dialog against a local fake login server until
 * Ready. Starts are normally just recorded; two tests switch on realStart and run small shell
 * scripts as real processes.
 */
#include "launcher/app/CLauncherDlg.h"

#include "launcher/app/BackgroundPicture.h"
#include "launcher/base/LauncherLog.h"
#include "tests/launcher/app/LauncherTestRig.h"
#include "tests/launcher/support/FakeLoginServer.h"
#include "tools/picture_fixtures/PictureWriter.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace fs = std::filesystem;
using namespace launcher;

namespace {

constexpr int W = CLauncherDlg::kWidth;
constexpr int H = CLauncherDlg::kHeight;

// A rig whose launcher reached Ready against a server at version 3.
struct ReadyLauncher {
    // The answer is the same framed version 3 whatever the request holds. The server is declared
    // before the rig because the rig needs its port, and because members are destroyed in reverse
    // order, so the dialog goes away while its peer still exists.
    FakeLoginServer server{[](const FakeLoginServer::Bytes&) {
        return FakeLoginServer::Action{FakeLoginServer::Frame(FakeLoginServer::VersionReply(3))};
    }};
    LauncherTestRig rig{server.Port()};
    explicit ReadyLauncher(std::vector<std::string> arguments = {})
    {
        // Has to be stored before Open creates the dialog. With 3 here and 3 from the server there
        // is no newer version to fetch, so the dialog can go on to Ready.
        rig.Key().SetDword("VERSION", 3);
        rig.Open(std::move(arguments));
        // EXPECT and not ASSERT, because a failing ASSERT returns from the function in a way a
        // constructor does not allow. A launcher that misses Ready fails the test, but the test
        // body still runs.
        EXPECT_TRUE(rig.RunUntilState(Ready));
    }
};

struct Rgb {
    int r, g, b;
};

// Paints the whole window into a memory surface and reads one pixel back, so a check needs no
// display. x and y must lie inside W x H, as nothing clips them here. Alpha is dropped: a pixel
// 0xFF1E100A comes back as r 0x1E, g 0x10, b 0x0A.
Rgb PixelAt(const CLauncherDlg& dialog, int x, int y)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(surface);
    dialog.PaintWindow(cr, W, H);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // The stride counts bytes, so the row offset is added to the byte pointer before the cast to
    // 32-bit pixels. The pixel is copied out before the surface, which owns the memory, is
    // destroyed.
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface)
                                                             + static_cast<std::size_t>(y) * cairo_image_surface_get_stride(surface));
    const std::uint32_t p = row[x];
    cairo_surface_destroy(surface);
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

} // namespace

TEST(CLauncherDlgWindow, ButtonsAreHitInsideTheirBoundsOnly)
{
    LauncherTestRig rig(0);
    auto& dlg = rig.Open();
    // Id 0 means no button. The second and third points are one pixel apart at the corner of
    // button 1: (W - 33, H - 41) still hits and (W - 32, H - 40) does not, so the right and bottom
    // edges are exclusive.
    const struct {
        int x, y, id;
    } cases[] = {
        {W - 280, H - 108, 1}, {W - 33, H - 41, 1}, {W - 32, H - 40, 0}, {32, H - 50, 2}, {150, H - 30, 0},
        {154, H - 21, 3},      {387, H - 20, 0},    {276, H - 35, 4},    {W - 92, 10, 5}, {W - 50, 37, 6},
        {W / 2, H / 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dlg.HitTestButton(c.x, c.y), c.id) << c.x << "," << c.y;
}

TEST(CLauncherDlgWindow, AClickActsOnlyWhenPressedAndReleasedOnTheSameButton)
{
    LauncherTestRig rig(0, "Site=https://site.example/\r\nDiscord=file:///etc/passwd\r\n");
    auto& dlg = rig.Open();
    const int settingsX = 40, settingsY = H - 30, siteX = 160, discordX = 280;

    // False means a button took the press; a press on a free spot returns true and lets the window
    // be dragged. The release on another button and the release on no button must both cancel the
    // click.
    EXPECT_FALSE(dlg.OnLButtonDown(settingsX, settingsY));
    dlg.OnMouseMove(siteX, settingsY);
    dlg.OnLButtonUp(siteX, settingsY);
    dlg.OnLButtonDown(settingsX, settingsY);
    dlg.OnLButtonUp(W / 2, H / 2);
    EXPECT_TRUE(rig.host.starts.empty());
    EXPECT_TRUE(rig.host.urls.empty());
    EXPECT_EQ(dlg.PressedId(), 0);

    // Settings program: a failed start says so and keeps the progress.
    rig.host.startSucceeds = false;
    const int progress = dlg.Progress();
    dlg.OnLButtonDown(settingsX, settingsY);
    dlg.OnLButtonUp(settingsX, settingsY);
    ASSERT_EQ(rig.host.starts.size(), 1u);
    // The host records a start before it reports failure, so the attempt can be checked here. The
    // file started has no extension, while the status text names it with .exe.
    EXPECT_EQ(rig.host.starts[0].program, rig.game / "Option");
    EXPECT_EQ(rig.host.starts[0].folder, rig.game);
    EXPECT_EQ(dlg.Status(), "Option.exe bulunamadı.");
    EXPECT_EQ(dlg.Progress(), progress);

    // Links open only when they are web links.
    for (int x : {siteX, discordX}) {
        dlg.OnLButtonDown(x, settingsY);
        dlg.OnLButtonUp(x, settingsY);
    }
    // Comparing the whole list covers both clicks: the https address went to the host once and the
    // file address did not reach it.
    EXPECT_EQ(rig.host.urls, std::vector<std::string>{"https://site.example/"});

    dlg.OnLButtonDown(W - 80, 20);
    dlg.OnLButtonUp(W - 80, 20);
    EXPECT_EQ(rig.host.minimised, 1);
    EXPECT_FALSE(rig.host.quit);
    dlg.OnLButtonDown(W - 30, 20);
    dlg.OnLButtonUp(W - 30, 20);
    EXPECT_TRUE(rig.host.quit);
}

TEST(CLauncherDlgWindow, StartButtonIsInactiveUntilReady)
{
    LauncherTestRig rig(0);
    // Replaces the rig's own file before Open. Port 0 left the [Server] section out, and here the
    // dialog needs an address to be in Connecting. No Tick follows, so the state cannot move on
    // while the clicks are tried.
    rig.dir.WriteFile("game/Server.ini", "[Server]\r\nCount=1\r\nIP0=127.0.0.1\r\n");
    auto& dlg = rig.Open();
    const int x = W - 100, y = H - 70;
    EXPECT_EQ(dlg.State(), Connecting);
    EXPECT_EQ(dlg.OnSetCursor(x, y), LauncherCursor::Arrow);
    EXPECT_EQ(dlg.OnSetCursor(40, H - 30), LauncherCursor::Hand);
    EXPECT_EQ(dlg.OnSetCursor(W / 2, H / 2), LauncherCursor::Arrow);
    EXPECT_TRUE(dlg.OnLButtonDown(W / 2, H / 2)) << "a free spot drags the window";
    // Both ways to start are tried, the mouse click and OnOK, which is the Enter key's path.
    dlg.OnLButtonDown(x, y);
    dlg.OnLButtonUp(x, y);
    dlg.OnOK();
    EXPECT_TRUE(rig.host.starts.empty());
    EXPECT_EQ(dlg.State(), Connecting);
}

TEST(CLauncherDlgWindow, EnterInReadyStartsTheGameWithTheLauncherArgumentsAndQuits)
{
    ReadyLauncher ready({"-mode", "1", "two words"});
    auto& dlg = *ready.rig.dialog;
    EXPECT_EQ(dlg.OnSetCursor(W - 100, H - 70), LauncherCursor::Hand);

    ready.rig.host.startSucceeds = false;
    dlg.OnOK();
    EXPECT_FALSE(ready.rig.host.quit) << "quit although the game did not start";
    EXPECT_EQ(dlg.Status(), "Oyun başlatılamadı.");
    EXPECT_EQ(dlg.State(), Ready);

    ready.rig.host.startSucceeds = true;
    dlg.OnOK();
    EXPECT_TRUE(ready.rig.host.quit);
    // The refused start counts as well, so the successful one is the second entry, index 1.
    ASSERT_EQ(ready.rig.host.starts.size(), 2u);
    EXPECT_EQ(ready.rig.host.starts[1].program, ready.rig.game / "Wyrmfall");
    EXPECT_EQ(ready.rig.host.starts[1].arguments, (std::vector<std::string>{"-mode", "1", "two words"}));
    EXPECT_EQ(ready.rig.host.starts[1].folder, ready.rig.game);
}

TEST(CLauncherDlgWindow, GameProcessGetsTheArgumentsAndTheGameFolder)
{
    // The last argument would change if a shell ever saw the command line: $HOME would be expanded
    // and the semicolon would end the command. It has to arrive as it was given.
    ReadyLauncher ready({"-mode", "1", "two words", "$HOME;x"});
    auto& rig = ready.rig;
    // A stand-in client that records its working folder and arguments, then renames its record
    // into place so the test never reads a half-written file.
    rig.dir.WriteFile("game/Wyrmfall", "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > record.tmp\n"
                                       "mv record.tmp record.txt\n");
    fs::permissions(rig.game / "Wyrmfall", fs::perms(0755));
    // From here the host passes starts to StartProcess and startSucceeds no longer matters.
    rig.host.realStart = true;
    rig.dialog->OnOK();
    ASSERT_TRUE(rig.host.quit);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(rig.game / "record.txt") && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The first line comes from pwd in the script, so the expected folder is made canonical in
    // case the temporary folder is reached through a symbolic link.
    EXPECT_EQ(rig.dir.ReadFile("game/record.txt"),
              fs::canonical(rig.game).string() + "\n[-mode]\n[1]\n[two words]\n[$HOME;x]\n");

    // A client that cannot run keeps the launcher open.
    fs::permissions(rig.game / "Wyrmfall", fs::perms(0644));
    rig.host.quit = false;
    rig.dialog->OnOK();
    EXPECT_FALSE(rig.host.quit);
}

TEST(CLauncherDlgWindow, TheSettingsProgramIsReapedWhenItEnds)
{
    LauncherTestRig rig(0);
    auto& dlg = rig.Open();
    // A settings program that says who it is and ends at once.
    rig.dir.WriteFile("game/Option", "#!/bin/sh\necho $$ > pid.tmp\nmv pid.tmp pid.txt\n");
    fs::permissions(rig.game / "Option", fs::perms(0755));
    rig.host.realStart = true;
    const int settingsX = 40, settingsY = H - 30;
    dlg.OnLButtonDown(settingsX, settingsY);
    dlg.OnLButtonUp(settingsX, settingsY);
    ASSERT_EQ(rig.host.starts.size(), 1u);
    // One deadline serves both waits below, so together they take about ten seconds at most. The
    // dialog is not ticked meanwhile, so the ended program has to be waited for without help from
    // Tick.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(rig.game / "pid.txt") && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The script writes its own process id through $$. Going through a number drops the newline
    // that echo adds, which would spoil the /proc path.
    const std::string pid = std::to_string(std::stoi(rig.dir.ReadFile("game/pid.txt")));
    // Once it has ended and been waited for, nothing of it is left; a zombie would stay listed.
    while (fs::exists("/proc/" + pid) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(fs::exists("/proc/" + pid)) << "the settings program lingers as a zombie";
}

TEST(CLauncherDlgWindow, PaintingFollowsTheState)
{
    LauncherTestRig rig(0);
    auto& connecting = rig.Open();
    // Gradient background at the top, dark track where the fill would be.
    const Rgb top = PixelAt(connecting, W / 2, 1);
    EXPECT_NEAR(top.r, 0x1E, 2);
    EXPECT_NEAR(top.g, 0x10, 2);
    EXPECT_NEAR(top.b, 0x0A, 2);
    // The same point is read again in Ready below: red under 0x40 is the empty track, red over
    // 0x90 is the fill.
    EXPECT_LT(PixelAt(connecting, 60, H - 80).r, 0x40);

    ReadyLauncher ready;
    const Rgb fill = PixelAt(*ready.rig.dialog, 60, H - 80);
    EXPECT_GT(fill.r, 0x90) << "no progress fill in Ready";
    EXPECT_GT(fill.g, 0x50);
}

TEST(CLauncherDlgWindow, BackgroundPictureCoversTheWindowCutEquallyOnBothSides)
{
    LauncherTestRig rig(0);
    // 1920 x 1080: a green band 80 pixels wide on the left, red elsewhere. At scale 560/1080 the
    // window shows the band from x = 80 * 0.5185 - 17.8 = 23.7 on the left.
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, 1080);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_rectangle(cr, 0, 0, 80, 1080);
    cairo_fill(cr);
    cairo_destroy(cr);
    fs::create_directories(rig.game / "launcher");
    ASSERT_EQ(cairo_surface_write_to_png(picture, (rig.game / "launcher/background.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(picture);
    // An unreadable second candidate lies beside the good picture and must not keep the PNG from
    // being shown.
    rig.dir.WriteFile("game/launcher/background.jpg", "not a picture");

    auto& dlg = rig.Open();
    ASSERT_TRUE(dlg.HasBackground());
    // The two points lie on either side of 23.7 and tell a centred cut from other placings. Cut on
    // the right alone, the band would reach 41.5 and x = 30 would be green; cut on the left alone,
    // it would end near 5.9 and x = 18 would be red.
    const Rgb inBand = PixelAt(dlg, 18, H / 2);
    const Rgb pastBand = PixelAt(dlg, 30, H / 2);
    EXPECT_GT(inBand.g, 200);
    EXPECT_LT(inBand.r, 50);
    EXPECT_GT(pastBand.r, 200);
    EXPECT_LT(pastBand.g, 50);
}

TEST(CLauncherDlgWindow, OversizedBackgroundPicturesArePassedOverBeforeDecoding)
{
    using fixtures::PictureFormat;
    LauncherTestRig rig(0);
    // A small file of a picture wider than cairo can make a surface.
    const std::string wide = fixtures::WritePicture(PictureFormat::Png, 40000, 1, [](int, int) { return 0xFF00FF00u; });
    ASSERT_FALSE(wide.empty());
    rig.dir.WriteFile("game/launcher/background.png", wide);
    rig.dir.WriteFile("game/launcher/background.jpg",
                      fixtures::WritePicture(PictureFormat::Jpeg, 64, 48, [](int, int) { return 0xFF0000FFu; }));
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines. It is removed right after Open, before an
    // ASSERT can leave the test and let a later log line write into a destroyed vector.
    SetLauncherLogSink([&](std::string_view line) { lines.emplace_back(line); });

    auto& dlg = rig.Open();
    SetLauncherLogSink(nullptr);
    ASSERT_TRUE(dlg.HasBackground()) << "the picture after the refused one is used";
    // Blue can come from the JPEG alone, since the refused PNG is green, so this shows which file
    // was used.
    const Rgb p = PixelAt(dlg, W / 2, 40);
    EXPECT_GT(p.b, 200);
    EXPECT_LT(p.g, 50);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("background.png is 40000 x 1 pixels") != std::string::npos;
    }));

    // Each cap on its own, straight through the decoder.
    const struct {
        // The cap is inclusive and holds for width and height separately: kMaxBackgroundSide
        // passes and one pixel more is refused on either side.
        int w, h;
        bool shown;
    } cases[] = {{kMaxBackgroundSide, 1, true}, {kMaxBackgroundSide + 1, 1, false}, {1, kMaxBackgroundSide + 1, false},
                 {40000, 1, false}};
    for (const auto& c : cases) {
        const std::string png = fixtures::WritePicture(PictureFormat::Png, c.w, c.h, [](int, int) { return 0x80FFFFFFu; });
        cairo_surface_t* s = DecodeBackgroundPicture(png.data(), png.size(), "case");
        // A null surface is the refusal. A surface that is returned belongs to the caller, who
        // destroys it.
        EXPECT_EQ(s != nullptr, c.shown) << c.w << " x " << c.h;
        if (s) {
            EXPECT_EQ(cairo_image_surface_get_width(s), c.w);
            // Premultiplied: white at half alpha is 0x80808080.
            EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s)), 0x80808080u);
            cairo_surface_destroy(s);
        }
    }
    // 13 is the length of the text without its terminating zero.
    EXPECT_EQ(DecodeBackgroundPicture("not a picture", 13, "text"), nullptr);
    const std::string broken = fixtures::WithOversizedHuffmanTable(
        fixtures::WritePicture(PictureFormat::Jpeg, 8, 8, [](int, int) { return 0xFF336699u; }));
    // Makes sure the fixture could be built, so that the null below is owed to the damaged table
    // and not to empty input.
    ASSERT_FALSE(broken.empty());
    EXPECT_EQ(DecodeBackgroundPicture(broken.data(), broken.size(), "broken.jpg"), nullptr)
        << "a Huffman table of more than 256 codes is refused before the decoder builds it";
}
