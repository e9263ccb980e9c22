// Playback through the sound objects and the audio worker on a loopback device: the worker and the
// decoder are stepped with given times and the mix is rendered, so what is heard is checked.
#include "R4Base/audio/AudioHandle.h"
#include "R4Base/audio/StreamedAudioHandle.h"
#include "tests/R4Base/audio/AudioTestRig.h"

#include <AL/al.h>
#include <gtest/gtest.h>

namespace {

// Asks OpenAL itself, so a test can compare the real source with the state the handle keeps. The
// handle must still own its source; if the query fails, st stays 0, which is not AL_PLAYING.
ALint SourceState(const AudioHandle& h)
{
    ALint st = 0;
    alGetSourcei(static_cast<ALuint>(h.source), AL_SOURCE_STATE, &st);
    return st;
}

float SourceGain(const AudioHandle& h)
{
    // A gain below zero is not valid in OpenAL, so a failed query can't pass for silence.
    ALfloat g = -1;
    alGetSourcef(static_cast<ALuint>(h.source), AL_GAIN, &g);
    return g;
}

// Tone present: loud enough and at the frequency written.
void ExpectTone(const std::vector<std::int16_t>& mix, double hz)
{
    EXPECT_GT(ChannelRms(mix), 2000);
    // The tolerance is 5 percent each way: a 440 Hz tone passes between 418 and 462 Hz.
    EXPECT_NEAR(ZeroCrossingHz(mix, AudioTestRig::Rate), hz, hz * 0.05);
}

// The mixer dithers its 16-bit output, so silence is a few units, not zero.
constexpr double SilenceRms = 50;

} // namespace

TEST(SoundPlayback, ImmediateEffectIsHeardAndStopsWhenStopped)
{
    AudioTestRig rig;
    CR4SndObj* sound = rig.Mgr().CreateSound(rig.ToneWav("tone.wav", 3, 440), SOUND_TYPE_2D);
    ASSERT_NE(sound, nullptr);
    EXPECT_LT(ChannelRms(rig.Render(0.05)), SilenceRms);

    sound->Play(nullptr, 0, 0);
    EXPECT_TRUE(sound->IsPlaying());
    // Play makes IsPlaying true at once, but it is the worker's step that sets the source up and
    // starts it, so handle and source state are checked after it.
    rig.Step(0.02);
    // This copy keeps the handle alive after Stop has made the sound let go of it, so its playing
    // flag can still be read further down.
    const auto handle = sound->Handle();
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->state, HANDLE_PLAYING);
    EXPECT_EQ(SourceState(*handle), AL_PLAYING);
    EXPECT_FLOAT_EQ(SourceGain(*handle), 1.0f);
    ExpectTone(rig.Render(0.2), 440);

    sound->Stop(0);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FALSE(sound->Handle());
    // Stop with no fade empties the sound's handle at once, while the worker still has the handle
    // in its active list until it is stepped.
    rig.Step(0.02);
    EXPECT_EQ(rig.Worker().ActiveCount(), 0u);
    EXPECT_FALSE(handle->playing);
    rig.Render(0.02); // the mixer's short de-click ramp
    EXPECT_LT(ChannelRms(rig.Render(0.1)), SilenceRms);
}

TEST(SoundPlayback, DelayThenLinearFadeIn)
{
    AudioTestRig rig;
    CR4SndObj* sound = rig.Mgr().CreateSound(rig.ToneWav("tone.wav", 3), SOUND_TYPE_2D);
    ASSERT_NE(sound, nullptr);
    sound->Play(nullptr, 0.5f, 1.0f);
    rig.Step(0.1f); // setup
    const auto h = sound->Handle();
    // The setup step counts toward the delay: 0.1 s plus three steps of 0.1 s is 0.4 s, still
    // short of 0.5 s, so the source exists but must not play yet.
    for (int i = 0; i < 3; ++i)
        rig.Step(0.1f);
    EXPECT_EQ(h->state, HANDLE_WAITING);
    EXPECT_FALSE(h->started);
    EXPECT_NE(SourceState(*h), AL_PLAYING);

    rig.Step(0.1f); // 0.5 s since the setup: started, fade begins from 0
    EXPECT_EQ(h->state, HANDLE_FADING_IN);
    EXPECT_EQ(SourceState(*h), AL_PLAYING);
    EXPECT_FLOAT_EQ(SourceGain(*h), 0.0f);
    // The gain is the elapsed part of the fade: 0.25 s of 1.0 s gives 0.25, then 0.5 and 0.75. The
    // step after the loop completes the second and moves the handle to HANDLE_PLAYING.
    const float expected[] = {0.25f, 0.5f, 0.75f};
    for (float g : expected) {
        rig.Step(0.25f);
        EXPECT_NEAR(SourceGain(*h), g, 1e-4) << g;
    }
    rig.Step(0.25f);
    EXPECT_EQ(h->state, HANDLE_PLAYING);
    EXPECT_FLOAT_EQ(SourceGain(*h), 1.0f);
}

TEST(SoundPlayback, NonLoopingEffectEndsByItselfAndGivesItsSourceBack)
{
    AudioTestRig rig;
    auto& pool = rig.Mgr().Sources();
    const auto freeBefore = pool.FreeCount(SourcePoolKind::General);
    CR4SndObj* sound = rig.Mgr().CreateSound(rig.ToneWav("short.wav", 0.1), SOUND_TYPE_3D);
    ASSERT_NE(sound, nullptr);
    sound->Play(nullptr, 0, 0);
    // Taken while the sound still has a handle; once playback has ended and the manager has
    // ticked, Handle() is empty.
    const auto h = sound->Handle();
    rig.PlayFor(0.2);
    EXPECT_TRUE(h->finished);
    EXPECT_EQ(h->state, HANDLE_FINISHED);
    EXPECT_EQ(h->settings->gain.load(), 0.0f);
    rig.Step(0.02f); // the removal queued by the worker itself
    EXPECT_FALSE(h->playing);
    // The worker's removal clears playing on the handle; the sound's own reference is checked
    // after the manager's tick, which must come after that removal.
    rig.Mgr().Tick();
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FALSE(sound->Handle());
    EXPECT_EQ(pool.FreeCount(SourcePoolKind::General), freeBefore - 1) << "the test still holds the handle";
}

TEST(SoundPlayback, SourcePlacementByType)
{
    AudioTestRig rig;
    const auto wav = rig.ToneWav("tone.wav", 1);
    const __Vector3 where{3, 4, 5};
    struct Case {
        SoundType type;
        const __Vector3* position;
        ALint relative;
        __Vector3 expected;
        float rolloff;
    };
    // A 2D sound ignores the position it is given: it sits at the origin relative to the listener,
    // and a rolloff of 0 keeps distance from changing its volume. A 3D sound is placed in world
    // coordinates, with a null position meaning the world origin.
    const Case cases[] = {
        {SOUND_TYPE_2D, &where, AL_TRUE, {0, 0, 0}, 0.0f},
        {SOUND_TYPE_3D, &where, AL_FALSE, where, 0.5f},
        {SOUND_TYPE_3D, nullptr, AL_FALSE, {0, 0, 0}, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        CR4SndObj* sound = rig.Mgr().CreateSound(wav, c.type);
        sound->Play(c.position, 0, 0);
        rig.Step(0.02f);
        const auto s = static_cast<ALuint>(sound->Handle()->source);
        // The starting values of -1 match no expected value, so a query that fails can't pass a
        // case by accident.
        ALint relative = -1;
        ALfloat p[3] = {-1, -1, -1}, rolloff = -1;
        alGetSourcei(s, AL_SOURCE_RELATIVE, &relative);
        alGetSourcefv(s, AL_POSITION, p);
        alGetSourcef(s, AL_ROLLOFF_FACTOR, &rolloff);
        EXPECT_EQ(relative, c.relative);
        EXPECT_EQ((__Vector3{p[0], p[1], p[2]}), c.expected);
        EXPECT_FLOAT_EQ(rolloff, c.rolloff);
        rig.Mgr().DeleteSound(sound);
    }
}

TEST(SoundPlayback, StopWhileWaitingFadesOutWithoutStarting)
{
    AudioTestRig rig;
    CR4SndObj* sound = rig.Mgr().CreateSound(rig.ToneWav("tone.wav", 1), SOUND_TYPE_2D);
    sound->Play(nullptr, 2.0f, 0);
    rig.Step(0.1f);
    const auto h = sound->Handle();
    // Stopping during the delay still runs the whole fade-out, on a source that has not begun to
    // play. The sound reports that it is not playing from this call on, while the worker goes on
    // with the handle.
    sound->Stop(0.5f);
    EXPECT_FALSE(sound->IsPlaying());
    rig.Step(0.1f);
    EXPECT_EQ(h->state, HANDLE_FADING_OUT);
    EXPECT_NEAR(h->settings->gain.load(), 0.8f, 1e-4); // (0.5 - 0.1) / 0.5 of the max gain
    // Four more steps bring the fade to its full 0.5 s, so the handle finishes. By then 0.6 s have
    // gone by, well inside the 2 s delay, so started must still be false.
    for (int i = 0; i < 4; ++i)
        rig.Step(0.1f);
    EXPECT_EQ(h->state, HANDLE_FINISHED);
    EXPECT_FALSE(h->started);
    EXPECT_NE(SourceState(*h), AL_PLAYING);
    // A finished handle leaves the active list one step later.
    rig.Step(0.1f);
    EXPECT_EQ(rig.Worker().ActiveCount(), 0u);
}

TEST(SoundPlayback, VolumeLoopingAndRestartOnAPlayingSound)
{
    AudioTestRig rig;
    CR4SndObj* sound = rig.Mgr().CreateSound(rig.ToneWav("tone.wav", 0.2), SOUND_TYPE_2D);
    // The maximum volume is clamped to the range 0 to 1: 1.5 is stored as 1 and -1 as 0.
    sound->SetMaxVolume(1.5f);
    EXPECT_EQ(sound->Settings()->maxGain.load(), 1.0f);
    sound->SetMaxVolume(-1.0f);
    EXPECT_EQ(sound->Settings()->maxGain.load(), 0.0f);
    sound->SetMaxVolume(0.8f);

    sound->Play(nullptr, 0, 0);
    rig.Step(0.02f);
    const auto h = sound->Handle();
    EXPECT_NEAR(SourceGain(*h), 0.8f, 1e-6);
    sound->SetMaxVolume(0.3f); // lower: applied at the next tick
    sound->Looping(true);
    rig.Step(0.02f);
    EXPECT_NEAR(SourceGain(*h), 0.3f, 1e-6);
    ALint looping = 0;
    alGetSourcei(static_cast<ALuint>(h->source), AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_TRUE);
    sound->SetMaxVolume(0.9f); // higher: waits for the next fade-in
    rig.Step(0.02f);
    EXPECT_NEAR(SourceGain(*h), 0.3f, 1e-6);

    // Looping keeps it going past its 0.2 s; a second Play restarts the same handle and source.
    rig.PlayFor(0.5);
    EXPECT_EQ(SourceState(*h), AL_PLAYING);
    // Kept to prove that the second Play reuses the source instead of taking another one from the
    // pool.
    const auto source = h->source;
    sound->Play(nullptr, 0, 0);
    rig.Step(0.02f);
    EXPECT_EQ(sound->Handle(), h);
    EXPECT_EQ(h->source, source);
    // The raised volume shows now because the restart runs a new fade-in, here of 0 s, which ends
    // at the current maximum of 0.9.
    EXPECT_NEAR(SourceGain(*h), 0.9f, 1e-6);
}

TEST(SoundPlayback, StreamedEffectIsSetUpPlaysAndReleasesItsStreamSource)
{
    AudioTestRig rig;
    const auto mp3 = rig.ToneMp3("effect.mp3", 0.3, 440);
    // An empty path means the MP3 could not be encoded on this machine, so the test is skipped
    // rather than failed.
    if (mp3.empty())
        GTEST_SKIP() << "lame not available";
    auto& pool = rig.Mgr().Sources();
    const auto streamFree = pool.FreeCount(SourcePoolKind::Stream);
    CR4SndObj* sound = rig.Mgr().CreateSound(mp3, SOUND_TYPE_2D);
    ASSERT_NE(sound, nullptr);
    sound->Play(nullptr, 0, 0);
    EXPECT_TRUE(sound->IsPlaying());
    // The stream source is already taken when Play returns, before the worker has had a step.
    EXPECT_EQ(pool.FreeCount(SourcePoolKind::Stream), streamFree - 1);
    rig.Step(0.02f);
    EXPECT_EQ(sound->Handle()->state, HANDLE_PLAYING);
    ExpectTone(rig.Render(0.2), 440);

    // With the 0.2 s rendered above this makes 0.8 s, well past the 0.3 s effect, which leaves
    // time for the end to be noticed and the handle removed.
    rig.PlayFor(0.6);
    rig.Mgr().Tick();
    EXPECT_FALSE(sound->Handle()) << "ended and removed";
    EXPECT_EQ(pool.FreeCount(SourcePoolKind::Stream), streamFree);
}

TEST(SoundPlayback, StalledStreamIsStartedAgain)
{
    AudioTestRig rig;
    CR4SndObj* music = rig.Mgr().CreateMusic(rig.ToneWav("long.wav", 8, 330));
    ASSERT_NE(music, nullptr);
    music->Play(nullptr, 0, 0);
    // The worker is ticked directly instead of through the rig's Step, so the decoder gets no turn
    // and nothing refills the queue.
    rig.Worker().Tick(0.02f); // start + setup: 8 chunks (about 3.3 s) queued
    const auto h = std::static_pointer_cast<StreamedAudioHandle>(music->Handle());
    EXPECT_EQ(h->buffers.size(), StreamedAudioHandle::BufferCount);
    EXPECT_EQ(SourceState(*h), AL_PLAYING);

    rig.Render(3.6); // the decoder never ran: the source has played everything it had
    EXPECT_EQ(SourceState(*h), AL_STOPPED);
    // A stopped source can mean the end of the sound or a queue that ran dry. Most of the 8 s file
    // is still unread, so this step must refill and restart the source and leave finished false.
    rig.Step(0.02f);
    EXPECT_FALSE(h->finished);
    EXPECT_EQ(h->state, HANDLE_PLAYING);
    EXPECT_EQ(SourceState(*h), AL_PLAYING);
    ExpectTone(rig.PlayFor(0.5), 330);
}

TEST(SoundPlayback, StreamWithoutPcmFinishesInsteadOfHoldingItsSource)
{
    AudioTestRig rig;
    const auto path = rig.Dir() / "empty.wav";
    // One byte of 16-bit PCM is less than a frame: nothing to play.
    fixtures::WavWriter().Fmt({1, 1, 22050, 16}).Data("x").Chunk("LIST", "tail").SaveTo(path);
    // Creation succeeds because the file's header is valid; that there is no whole frame to play
    // comes out when the stream is run.
    CR4SndObj* music = rig.Mgr().CreateMusic(path.string());
    ASSERT_NE(music, nullptr);
    music->Play(nullptr, 0, 0);
    rig.PlayFor(0.1);
    rig.Mgr().Tick();
    EXPECT_FALSE(music->Handle());
    // All six stream sources are free again, so a file without samples can't use up the pool.
    EXPECT_EQ(rig.Mgr().Sources().FreeCount(SourcePoolKind::Stream), 6u);
}

TEST(SoundPlayback, LoopingMusicStreamsPastItsEnd)
{
    AudioTestRig rig;
    CR4SndObj* music = rig.Mgr().CreateMusic(rig.ToneWav("loop.wav", 0.5, 440));
    ASSERT_NE(music, nullptr);
    music->Looping(true);
    music->Play(nullptr, 0, 0);
    // 1.5 s is three times the length of the file, so the tone in the tail rendered next must come
    // from a stream that went back to the start.
    rig.PlayFor(1.5);
    const auto tail = rig.PlayFor(0.3);
    ASSERT_TRUE(music->Handle());
    EXPECT_FALSE(music->Handle()->finished);
    EXPECT_GT(ChannelRms(tail), 2000);
}

TEST(SoundPlayback, ListenerUpdatesNeedAContext)
{
    CR4SndObj::UpdateListenerPosition({1, 2, 3}); // no context yet: ignored
    AudioTestRig rig;
    CR4SndObj::UpdateListenerPosition({1, 2, 3});
    CR4SndObj::UpdateListenerOrientation({0, 0, 1}, {0, 1, 0});
    ALfloat p[3] = {}, o[6] = {};
    alGetListenerfv(AL_POSITION, p);
    alGetListenerfv(AL_ORIENTATION, o);
    EXPECT_EQ((__Vector3{p[0], p[1], p[2]}), (__Vector3{1, 2, 3}));
    // AL_ORIENTATION returns the forward vector in the first three values and the up vector in the
    // last three, so these are forward z and up y.
    EXPECT_EQ(o[2], 1.0f);
    EXPECT_EQ(o[4], 1.0f);
}
