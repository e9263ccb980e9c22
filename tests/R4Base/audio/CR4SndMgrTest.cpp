/*
 * Takes the sound manager through device setup, table loading, creation and deletion of sounds,
 * one-shots and release. Most tests use stepped workers on a loopback device, so time moves only
 * when the test steps or renders. The tests with real workers call Init instead and poll against a
 * deadline. Tables and sound files are written before the manager loads them, and effects, music
 * and one-shots are checked through their separate lists.
 */
#include "R4Base/audio/AudioHandle.h"
#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/audio/StreamedAudioAsset.h"
#include "tests/R4Base/audio/AudioTestRig.h"
#include "platform/base/MessageBox.h"
#include "tools/fixtures/TableWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Writes Data/sound.tbl below dir from (id, file, type) rows.
void WriteSoundTable(const TempDir& dir, const std::vector<std::tuple<int, std::string, int>>& rows)
{
    // Each row fills four columns; the last is 0 throughout.
    fixtures::TableWriter table({TBL_KEY, TBL_TEXT, TBL_INT32, TBL_INT32});
    for (const auto& [id, file, type] : rows)
        table.Row({std::int64_t{id}, file, std::int64_t{type}, std::int64_t{0}});
    // ASSERT leaves only this helper, so the calling test goes on after a failed save.
    ASSERT_TRUE(table.Save(dir / "Data/sound.tbl"));
}

} // namespace

TEST(CR4SndMgr, InitSplitsItsSourcesAndLoadsTheSoundTable)
{
    TempDir dir(true);
    WriteSoundTable(dir, {{100, "a.wav", 0}, {100, "second.wav", 1}, {200, "b.mp3", 2}});
    CR4SndMgr mgr;
    // Comes before the device is opened, the same order as in AudioTestRig, so that the workers
    // start out stepped.
    mgr.UseSteppedWorkers(true);
    ASSERT_TRUE(mgr.InitLoopback(AudioTestRig::Rate));
    EXPECT_EQ(mgr.Sources().FreeCount(SourcePoolKind::General), 122u);
    EXPECT_EQ(mgr.Sources().FreeCount(SourcePoolKind::Stream), 6u);
    ASSERT_EQ(mgr.SoundTable().Count(), 2u);
    EXPECT_EQ(mgr.SoundTable().Find(100)->fileName, "a.wav"); // first row of a key wins
    EXPECT_EQ(mgr.SoundTable().Find(200)->soundType, 2);
    EXPECT_FALSE(mgr.InitDevice()) << "a device is already open";

    mgr.Release();
    EXPECT_EQ(mgr.Device(), nullptr);
    EXPECT_EQ(mgr.Worker(), nullptr);
    EXPECT_EQ(mgr.Sources().FreeCount(SourcePoolKind::General), 0u);
    EXPECT_EQ(mgr.SoundTable().Count(), 2u) << "the table stays";
}

TEST(CR4SndMgr, AssetsAreSharedByExactNameAndDroppedWithTheirLastUser)
{
    AudioTestRig rig;
    auto& mgr = rig.Mgr();
    const auto path = rig.ToneWav("Tone.wav", 0.1);
    CR4SndObj* a = mgr.CreateSound(path, SOUND_TYPE_2D);
    CR4SndObj* b = mgr.CreateSound(path, SOUND_TYPE_3D);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Asset(), b->Asset());
    // The count follows the sound objects that share the asset. It falls to 1 when a is deleted,
    // and the cache entry goes with the last user.
    EXPECT_EQ(a->Asset()->userCount, 2);
    EXPECT_EQ(mgr.CachedAssetCount(), 1u);

    // Another spelling of the same file is another entry (and another load).
    std::string upper = path;
    // The last 8 characters are the file name. Only Tone.wav was written, so the load has to find
    // it whatever the case, while the cache compares names exactly.
    upper.replace(upper.size() - 8, 8, "TONE.WAV");
    CR4SndObj* c = mgr.CreateSound(upper, SOUND_TYPE_2D);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->Asset(), a->Asset());
    EXPECT_EQ(mgr.CachedAssetCount(), 2u);

    mgr.DeleteSound(a);
    // Deleting also clears the caller's pointer, so it cannot be used by mistake afterwards.
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(mgr.CachedAssetCount(), 2u);
    EXPECT_EQ(b->Asset()->userCount, 1);
    mgr.DeleteSound(b);
    mgr.DeleteSound(c);
    EXPECT_EQ(mgr.CachedAssetCount(), 0u);
    EXPECT_TRUE(mgr.Effects().empty());

    EXPECT_EQ(mgr.CreateSound(rig.Dir().Path().string() + "/missing.wav", SOUND_TYPE_2D), nullptr);
    EXPECT_EQ(mgr.CachedAssetCount(), 0u) << "a failed load caches nothing";
}

TEST(CR4SndMgr, SwitchesAndSoundOnGateCreation)
{
    AudioTestRig rig;
    auto& mgr = rig.Mgr();
    const auto wav = rig.ToneWav("tone.wav", 0.1);
    // The first switch governs music and the second effects. A refused creation returns null, so
    // callers must check the result.
    mgr.SetSwitches(true, false);
    EXPECT_EQ(mgr.CreateSound(wav, SOUND_TYPE_2D), nullptr);
    EXPECT_NE(mgr.CreateSound(wav, SOUND_TYPE_MUSIC), nullptr);
    EXPECT_NE(mgr.CreateMusic(wav), nullptr);
    mgr.SetSwitches(false, true);
    EXPECT_EQ(mgr.CreateSound(wav, SOUND_TYPE_MUSIC), nullptr);
    EXPECT_EQ(mgr.CreateMusic(wav), nullptr);
    EXPECT_NE(mgr.CreateSound(wav, SOUND_TYPE_3D), nullptr);
    // This type is refused even though effects are switched on.
    EXPECT_EQ(mgr.CreateSound(wav, SOUND_TYPE_NONE), nullptr);

    // Without a device only music objects can be made, and they never get a source.
    CR4SndMgr silent;
    EXPECT_EQ(silent.CreateSound(wav, SOUND_TYPE_2D), nullptr);
    CR4SndObj* music = silent.CreateMusic(wav);
    ASSERT_NE(music, nullptr);
    music->Play(nullptr, 0, 0);
    EXPECT_FALSE(music->Handle());
    EXPECT_FALSE(music->IsPlaying());
    // A tick has to work without a device too.
    silent.Tick();
}

TEST(CR4SndMgr, DeleteSoundFindsEveryListAndDeleteMusicOnlyItsOwn)
{
    AudioTestRig rig;
    auto& mgr = rig.Mgr();
    // Two seconds of sound, so when playback has stopped after two short steps, the deletion did
    // it and not the end of the file.
    const auto wav = rig.ToneWav("tone.wav", 2);
    CR4SndObj* music = mgr.CreateMusic(wav);
    music->Play(nullptr, 0, 0);
    rig.Step(0.02f);
    // Kept so that the playback state can still be read once the music object is gone. The stop is
    // checked after a further step, when the worker has run.
    const auto handle = music->Handle();
    ASSERT_TRUE(handle);
    mgr.DeleteSound(music); // a music object given back as a sound is still deleted and stopped
    EXPECT_EQ(music, nullptr);
    EXPECT_TRUE(mgr.Music().empty());
    rig.Step(0.02f);
    EXPECT_FALSE(handle->playing);

    CR4SndObj* effect = mgr.CreateSound(wav, SOUND_TYPE_2D);
    CR4SndObj* alias = effect;
    // DeleteMusic leaves both the object and the caller's pointer alone when its own list does not
    // hold it; DeleteSound, above, took a music object.
    mgr.DeleteMusic(alias); // not a music object: nothing changes
    EXPECT_EQ(alias, effect);
    EXPECT_EQ(mgr.Effects().size(), 1u);

    // This object lives on the stack and is in none of the manager's lists. DeleteSound clears the
    // pointer but must not delete the object, which would free memory that was never allocated.
    CR4SndObj stranger(mgr);
    CR4SndObj* foreign = &stranger;
    mgr.DeleteSound(foreign);
    EXPECT_EQ(foreign, nullptr);
    // Both calls accept a pointer that is already null.
    CR4SndObj* none = nullptr;
    mgr.DeleteSound(none);
    mgr.DeleteMusic(none);
}

TEST(CR4SndMgr, ByIdCreationUsesTheRowsFileAndTheCallersType)
{
    TempDir dir(true);
    fixtures::WavWriter().Fmt({1, 1, 22050, 16}).Data(std::string(4410, '\0')).SaveTo(dir / "fx.wav");
    WriteSoundTable(dir, {{7, "fx.wav", 1}, {8, "", 0}});
    AudioTestRig rig;
    auto& mgr = rig.Mgr();
    mgr.Init(); // reloads the table from this folder; the loopback device goes, a real one comes
    mgr.Release();
    ASSERT_TRUE(mgr.InitLoopback(AudioTestRig::Rate));
    CR4SndObj* sound = mgr.CreateSoundById(7, SOUND_TYPE_2D);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->Type(), SOUND_TYPE_2D);
    EXPECT_EQ(sound->FileName(), "fx.wav");
    EXPECT_EQ(mgr.CreateSoundById(9, SOUND_TYPE_2D), nullptr);
    // The same row gives a 2D sound above and a music object here, so the type comes from the call
    // and not from the table.
    CR4SndObj* music = mgr.CreateMusicById(7);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Type(), SOUND_TYPE_MUSIC);
    EXPECT_EQ(mgr.CreateMusicById(9), nullptr);
}

TEST(CR4SndMgr, OneShotsPlayOnceAndAreDeletedWhenTheyEnd)
{
    TempDir dir(true);
    // 2205 samples of 2 bytes at 22050 Hz last 0.1 s.
    fixtures::WavWriter().Fmt({1, 1, 22050, 16}).Data(std::string(2205 * 2, '\x10')).SaveTo(dir / "hit.wav");
    WriteSoundTable(dir, {{1, "hit.wav", 1}, {2, "", 0}, {3, "hit.wav", 3}, {4, "missing.wav", 0}});
    AudioTestRig rig;
    auto& mgr = rig.Mgr();
    ASSERT_TRUE(mgr.InitLoopback(AudioTestRig::Rate));

    struct Case {
        std::uint32_t id;
        bool plays;
    };
    // Row 3 differs from row 1 only in its id and its type, so type 3 alone makes it refused. Row
    // 4 names a file that was not written, and 99 has no row.
    const Case cases[] = {{1, true}, {2, false}, {3, false}, {4, false}, {99, false}};
    for (const auto& c : cases)
        EXPECT_EQ(mgr.PlayOneShot(c.id, nullptr), c.plays) << c.id;
    // Refused one-shots leave nothing in the list.
    ASSERT_EQ(mgr.OneShots().size(), 1u);
    const auto handle = mgr.OneShots().front()->Handle();

    rig.PlayFor(0.2); // 0.1 s of sound, then the worker marks it finished
    ASSERT_TRUE(handle->finished);
    // Finishing takes two stages: the worker marks the handle, and the manager's tick then deletes
    // the object. Without regular ticks, finished one-shots would pile up.
    mgr.Tick();
    EXPECT_TRUE(mgr.OneShots().empty());

    mgr.SetSwitches(true, false);
    EXPECT_FALSE(mgr.PlayOneShot(1, nullptr));
}

TEST(CR4SndMgr, OneShotWithoutASourceIsNotKept)
{
    TempDir dir(true);
    fixtures::WavWriter().Fmt({1, 1, 22050, 16}).Data(std::string(400, '\0')).SaveTo(dir / "hit.wav");
    WriteSoundTable(dir, {{1, "hit.wav", 0}});
    AudioTestRig rig;
    auto& mgr = rig.Mgr();
    ASSERT_TRUE(mgr.InitLoopback(AudioTestRig::Rate));
    // Takes every general source and gives none back, so the one-shot's file loads but there is
    // nothing to play it on.
    while (mgr.Sources().Take(SourcePoolKind::General) != AudioSourcePool::NoSource) {
    }
    EXPECT_FALSE(mgr.PlayOneShot(1, nullptr));
    EXPECT_TRUE(mgr.OneShots().empty());
    // Dropping the one-shot also released its asset, the last use of that cache entry.
    EXPECT_EQ(mgr.CachedAssetCount(), 0u);
}

TEST(CR4SndMgr, RealWorkersPlayAOneShotToItsEnd)
{
    // The threads as the game runs them, on OpenAL Soft's null output (real time).
    TempDir dir(true);
    fixtures::WavWriter().Fmt({1, 1, 22050, 16}).Data(std::string(2205 * 2, '\x10')).SaveTo(dir / "hit.wav");
    WriteSoundTable(dir, {{1, "hit.wav", 0}});
    CR4SndMgr mgr;
    mgr.Init();
    if (!mgr.IsSoundOn())
        GTEST_SKIP() << "no OpenAL output available";
    ASSERT_TRUE(mgr.Worker()->IsRunning());
    ASSERT_TRUE(mgr.PlayOneShot(1, nullptr));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The loop must call Tick, since that is what removes a finished one-shot. The deadline turns
    // a stuck worker into a failed check instead of a test that hangs.
    while (!mgr.OneShots().empty() && std::chrono::steady_clock::now() < deadline) {
        mgr.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // a frame
    }
    EXPECT_TRUE(mgr.OneShots().empty());
    mgr.Release();
    EXPECT_EQ(mgr.Worker(), nullptr);
}

TEST(CR4SndMgr, RealWorkersStreamMusicAndAnMp3EffectToTheirEnds)
{
    AudioTestRig files; // only for its fixture writers; its loopback manager stays idle
    const auto mp3 = files.ToneMp3("fx.mp3", 0.3);
    CR4SndMgr mgr;
    mgr.Init();
    if (!mgr.IsSoundOn())
        GTEST_SKIP() << "no OpenAL output available";
    CR4SndObj* music = mgr.CreateMusic(files.ToneWav("music.wav", 0.4, 330));
    ASSERT_NE(music, nullptr);
    music->Play(nullptr, 0, 0.1f);
    // Without lame there is no MP3, and the test goes on with the music alone.
    CR4SndObj* effect = mp3.empty() ? nullptr : mgr.CreateSound(mp3, SOUND_TYPE_3D);
    if (effect)
        effect->Play(nullptr, 0, 0);
    ASSERT_TRUE(music->Handle());

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // A sound is busy while it still has a handle. The handle goes away during the manager's ticks
    // after the stream has ended, so the loop below has to keep ticking.
    auto busy = [&] { return music->Handle() || (effect && effect->Handle()); };
    while (busy() && std::chrono::steady_clock::now() < deadline) {
        mgr.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // a frame
    }
    EXPECT_FALSE(busy()) << "both streams ended and were removed";
    // The decoder lets go of a removed stream at its next tick; then the source is back.
    while (mgr.Sources().FreeCount(SourcePoolKind::Stream) != 6u && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(mgr.Sources().FreeCount(SourcePoolKind::Stream), 6u);
}

TEST(CR4SndMgr, NoDeviceShowsItsBoxWithoutBlockingAndStillLoadsTheTable)
{
    // OpenAL Soft picks its output once per process; ctest runs each test in a process of its own.
    setenv("ALSOFT_DRIVERS", "no-such-output", 1);
    TempDir dir(true);
    WriteSoundTable(dir, {{5, "x.wav", 0}});
    // Clears boxes from earlier tests, so the count below covers this Init alone.
    platform::ClearHeadlessMessageBoxes();
    CR4SndMgr mgr;
    mgr.Init();
    // Puts the null output back for tests that run later in the same process.
    setenv("ALSOFT_DRIVERS", "null", 1);
    if (mgr.IsSoundOn())
        GTEST_SKIP() << "OpenAL was already set up by an earlier test in this process";
    const auto boxes = platform::HeadlessMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Failed to open sound device for playback");
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_EQ(mgr.Device(), nullptr);
    EXPECT_EQ(mgr.Worker(), nullptr);
    EXPECT_EQ(mgr.SoundTable().Count(), 1u);
    // Row 5 was loaded, so the missing device is enough to refuse both calls.
    EXPECT_EQ(mgr.CreateSoundById(5, SOUND_TYPE_2D), nullptr);
    EXPECT_FALSE(mgr.PlayOneShot(5, nullptr));
}
