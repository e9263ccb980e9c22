/*
 * Turns main-thread calls on one sound into work for the audio worker. Create binds an asset, the
 * first Play makes a handle for it, and each Play posts a start request and then queues
 * RunSetupJob, which sets up the OpenAL source. One settings object is made with the sound and
 * shared with its handles, so a looping flag or volume set before Play still reaches the source.
 * Stopping drops the handle while the asset stays bound, so a later Play makes a new one.
 */
#include "R4Base/audio/CR4SndObj.h"

#include "R4Base/audio/AudioSourcePool.h"
#include "R4Base/audio/AudioThread.h"
#include "R4Base/audio/BufferedAudioAsset.h"
#include "R4Base/audio/BufferedAudioHandle.h"
#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/audio/CheckALError.h"
#include "R4Base/audio/StreamedAudioAsset.h"
#include "R4Base/audio/StreamedAudioHandle.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

namespace {

const std::string EmptyName;

// What a setup job needs to place and start one play.
struct SetupParams {
    SoundType type;
    float delay;
    float fadeIn;
    // False for a streamed handle whatever the setting says: its loop is made by rewinding the
    // decoder or read position, and AL_LOOPING on a source with queued buffers would repeat the
    // queue.
    bool loop;
    // True only when delay and fadeIn are both exactly 0; a fade-in of 0.01 already leaves the
    // start to the worker.
    bool immediate;
    __Vector3 position;
};

// Runs on the audio worker: sets the handle's timings, places the source and, for an immediate
// play, starts it. Until then the worker starts the source after the delay and fades it in.
void RunSetupJob(AudioHandle* h, const SetupParams& p)
{
    const auto s = static_cast<ALuint>(h->source);
    SoundSettings& settings = *h->settings;
    const bool music = p.type == SOUND_TYPE_MUSIC;
    h->fadeIn = p.fadeIn;
    // Play reuses a living handle, so a fade-out left from an earlier stop has to be cleared along
    // with the timer.
    h->fadeOut = 0;
    h->delay = p.delay;
    h->timer = 0;
    h->state = HANDLE_WAITING;
    if (!music) {
        if (p.immediate)
            settings.gain = settings.maxGain.load();
        // A buffered sound is one static buffer attached to the source here. A streamed one is fed
        // through a buffer queue, so AL_BUFFER is left alone.
        if (h->asset->kind == AudioAssetKind::Buffered) {
            alSourcei(s, AL_BUFFER, static_cast<ALint>(static_cast<BufferedAudioAsset&>(*h->asset).buffer));
            if (CHECK_AL_ERROR())
                return;
        }
    }
    // Sounds other than 3D are placed relative to the listener at 0,0,0 with a rolloff of 0, so
    // they stay at full level wherever the listener moves. A 3D sound uses world coordinates and
    // fades with distance.
    const bool positioned = p.type == SOUND_TYPE_3D;
    alSourcei(s, AL_SOURCE_RELATIVE, positioned ? AL_FALSE : AL_TRUE);
    CHECK_AL_ERROR();
    alSource3f(s, AL_POSITION, p.position.x, p.position.y, p.position.z);
    CHECK_AL_ERROR();
    alSourcef(s, AL_ROLLOFF_FACTOR, positioned ? 0.5f : 0.0f);
    CHECK_AL_ERROR();
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    CHECK_AL_ERROR();
    if (p.immediate) {
        h->state = HANDLE_PLAYING;
        h->started = true;
        h->finished = false;
        if (music)
            settings.gain = settings.maxGain.load();
        // The gain goes in before alSourcePlay so that the first samples are already at the right
        // level: with maxGain 0.6 the source starts at 0.6, without a ramp.
        alSourcef(s, AL_GAIN, settings.gain);
        CHECK_AL_ERROR();
        alSourcePlay(s);
        CHECK_AL_ERROR();
    }
}

} // namespace

// The manager is kept by reference and must outlive the sound, since the destructor still calls it
// through Release.
CR4SndObj::CR4SndObj(CR4SndMgr& manager) : m_manager(manager), m_settings(std::make_shared<SoundSettings>()) {}

CR4SndObj::~CR4SndObj()
{
    Release();
}

void CR4SndObj::Release()
{
    // The play is stopped before the asset is given back. With nothing bound the rest is skipped,
    // so calling Release twice is allowed.
    StopImmediate();
    if (m_asset) {
        m_manager.ReleaseAsset(m_asset.get());
        m_asset.reset();
    }
}

bool CR4SndObj::Create(const std::string& fileName, SoundType type)
{
    Release();
    m_playing = false;
    // Looping falls back to false on every Create while the volume ceiling is kept, so Looping has
    // to be called after Create.
    m_settings->looping = false;
    // The asset is held in a local until it is known to be loaded; on failure the sound stays
    // unbound and Play does nothing.
    std::shared_ptr<AudioAsset> asset;
    if (type == SOUND_TYPE_2D || type == SOUND_TYPE_3D) {
        asset = m_manager.GetBufferedAsset(fileName);
        if (!asset)
            asset = m_manager.GetStreamedAsset(fileName);
    } else if (type == SOUND_TYPE_MUSIC) {
        asset = m_manager.GetStreamedAsset(fileName);
    }
    if (!asset)
        return false;
    m_asset = std::move(asset);
    m_type = type;
    return true;
}

// Returns a reference into the bound asset or to the static empty string, so the caller should
// copy the name if it needs it after Release.
const std::string& CR4SndObj::FileName() const
{
    return m_asset ? m_asset->fileName : EmptyName;
}

void CR4SndObj::SetMaxVolume(float volume)
{
    const float v = std::clamp(volume, 0.0f, 1.0f);
    m_settings->maxGain = v;
    if (!m_handle)
        return;
    // Only lowers the gain. With v at 0.5, a source at 0.8 drops to 0.5, while one at 0.3 in the
    // middle of a fade-in stays there and finds the new ceiling in maxGain.
    m_manager.QueueAudioJob(m_handle, [v](AudioHandle* h) {
        SoundSettings& settings = *h->settings;
        if (v < settings.gain) {
            settings.gain = v;
            alSourcef(static_cast<ALuint>(h->source), AL_GAIN, v);
            CHECK_AL_ERROR();
        }
    });
}

// Needs a bound asset. On failure m_handle stays null, which Play checks; a streamed handle is
// stored only once its stream is open and its settings are attached.
void CR4SndObj::MakeHandle()
{
    AudioSourcePool& pool = m_manager.Sources();
    if (m_asset->kind == AudioAssetKind::Buffered) {
        m_handle = BufferedAudioHandle::Create(m_asset, pool);
        if (m_handle)
            m_handle->settings = m_settings;
        return;
    }
    const std::int32_t source = pool.Take(SourcePoolKind::Stream);
    if (source == AudioSourcePool::NoSource)
        return;
    auto handle = std::make_shared<StreamedAudioHandle>();
    handle->source = source;
    handle->pool = &pool;
    if (!handle->OpenStream(std::static_pointer_cast<StreamedAudioAsset>(m_asset))) {
        // Give the source back before the handle goes, so its destructor touches no OpenAL state.
        pool.Return(handle.get(), SourcePoolKind::Stream);
        return;
    }
    handle->settings = m_settings;
    m_handle = std::move(handle);
}

void CR4SndObj::Play(const __Vector3* position, float delay, float fadeIn)
{
    if (!m_asset)
        return;
    // A handle that is still held is played again on its own source; only a stopped or forgotten
    // play takes a new one from the pool.
    if (!m_handle)
        MakeHandle();
    if (!m_handle)
        return;

    AudioThread* worker = m_manager.Worker();
    if (worker && m_handle->source != -1) {
        // Set before the request is posted: RefreshPlayState drops a handle whose playing flag is
        // false, and could otherwise forget this play before the worker has handled it.
        m_handle->playing = true;
        worker->Post(AudioRequest{{}, m_handle, AudioRequestKind::Start});
    }

    const bool streamed = m_handle->kind == AudioHandleKind::Streamed;
    // The values are copied into the job, so later changes to this object or to the caller's
    // position do not alter a setup that is already queued.
    SetupParams params{m_type, delay, fadeIn, streamed ? false : m_settings->looping.load(),
                       delay == 0 && fadeIn == 0, __Vector3{0, 0, 0}};
    if (m_type == SOUND_TYPE_3D && position)
        params.position = *position;
    // Streamed effects get the same setup as buffered ones: without it nothing would ever start
    // their source, and it would hold a stream source until deleted.
    if (m_type == SOUND_TYPE_2D || m_type == SOUND_TYPE_3D || m_type == SOUND_TYPE_MUSIC) {
        // The sound counts as playing only when the job was accepted by the queue.
        if (m_manager.QueueAudioJob(m_handle, [params](AudioHandle* h) { RunSetupJob(h, params); }))
            m_playing = true;
    }
}

void CR4SndObj::Stop(float fadeOut)
{
    // IsPlaying turns false as soon as a stop is asked for, even though the handle is kept and
    // heard until the fade ends.
    m_playing = false;
    if (!m_handle)
        return;
    if (fadeOut == 0) {
        StopImmediate();
        return;
    }
    m_manager.QueueAudioJob(m_handle, [fadeOut](AudioHandle* h) {
        // A second Stop during a fade is ignored; restarting the timer would lengthen the fade.
        if (h->state == HANDLE_FINISHED || h->state == HANDLE_FADING_OUT)
            return;
        h->timer = 0;
        h->fadeOut = fadeOut;
        h->state = HANDLE_FADING_OUT;
    });
}

void CR4SndObj::StopImmediate()
{
    m_playing = false;
    if (!m_handle)
        return;
    // The worker is told first, because the removal request needs the handle that the reset below
    // lets go.
    if (AudioThread* worker = m_manager.Worker())
        worker->QueueRemove(m_handle);
    m_handle.reset();
}

void CR4SndObj::Looping(bool looping)
{
    m_settings->looping = looping;
    // A streamed handle needs no job: its decoding functions read the shared flag whenever they
    // reach the end of the data.
    if (!m_handle || m_handle->kind != AudioHandleKind::Buffered)
        return;
    m_manager.QueueAudioJob(m_handle, [](AudioHandle* h) {
        // The flag is read when the job runs, not when it was queued, so after several quick calls
        // the last value wins.
        alSourcei(static_cast<ALuint>(h->source), AL_LOOPING, h->settings->looping ? AL_TRUE : AL_FALSE);
        // Clears a possible error without logging it, so that the next CHECK_AL_ERROR does not
        // report it at an unrelated line.
        alGetError();
    });
}

void CR4SndObj::UpdateListenerPosition(const __Vector3& position)
{
    if (!alcGetCurrentContext())
        return;
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    CHECK_AL_ERROR();
}

void CR4SndObj::UpdateListenerOrientation(const __Vector3& at, const __Vector3& up)
{
    if (!alcGetCurrentContext())
        return;
    // OpenAL expects six floats in this order: the forward vector, then the up vector.
    const ALfloat values[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
    alListenerfv(AL_ORIENTATION, values);
    CHECK_AL_ERROR();
}

void CR4SndObj::RefreshPlayState()
{
    if (!m_handle) {
        m_playing = false;
        return;
    }
    // After a faded stop this is where the handle is let go, once its playing flag has been
    // cleared.
    if (!m_handle->playing) {
        m_playing = false;
        m_handle.reset();
    }
}
