#pragma once
// One sound as game code sees it: a 2D effect, a 3D (positioned) effect or music, bound to one sound
// file. Made and deleted only by its CR4SndMgr. Every operation runs on the main thread and never
// waits: it changes the object's own state and posts a request or a job to the audio worker. The
// OpenAL source belongs to the play handle, made by the first Play and kept until the sound stops.
#include "R4Base/audio/SoundSettings.h"
#include "R4Base/audio/SoundType.h"
#include "R4Base/math/__Vector3.h"

#include <memory>
#include <string>

class AudioAsset;
class AudioHandle;
class CR4SndMgr;

class CR4SndObj {
public:
    explicit CR4SndObj(CR4SndMgr& manager);
    virtual ~CR4SndObj();
    CR4SndObj(const CR4SndObj&) = delete;
    CR4SndObj& operator=(const CR4SndObj&) = delete;

    // Stops at once and gives the asset back to the manager.
    void Release();
    // Binds the file: an effect (type 0 or 1) takes a buffered asset and falls back to a streamed
    // one (so ".mp3" effects stream); music takes a streamed asset. False for other types or when
    // nothing loads. Releases any earlier binding first.
    bool Create(const std::string& fileName, SoundType type);
    // The bound asset's file name, empty when none.
    const std::string& FileName() const;

    // Clamped to 0..1. Lowering it takes effect on a playing sound at the worker's next tick;
    // raising it waits for the next fade-in.
    void SetMaxVolume(float volume);
    // Starts (or restarts, on the same source) the sound. position is used by 3D sounds only (the
    // world origin when null); delay and fade-in are seconds. Nothing when no source is free.
    void Play(const __Vector3* position, float delay, float fadeIn);
    // Fades out over fadeOut seconds and then removes the play; exactly 0 stops at once.
    void Stop(float fadeOut);
    void StopImmediate();
    // Buffered sounds switch the source's looping; streamed sounds loop in the decoder.
    void Looping(bool looping);

    // Place the OpenAL listener; ignored while no OpenAL context is current.
    static void UpdateListenerPosition(const __Vector3& position);
    static void UpdateListenerOrientation(const __Vector3& at, const __Vector3& up);

    // The manager's per-frame refresh: a play whose handle the worker has removed is forgotten,
    // which lets the handle (and its source) go.
    void RefreshPlayState();

    SoundType Type() const { return m_type; }
    bool IsPlaying() const { return m_playing; }
    const std::shared_ptr<SoundSettings>& Settings() const { return m_settings; }
    const std::shared_ptr<AudioAsset>& Asset() const { return m_asset; }
    const std::shared_ptr<AudioHandle>& Handle() const { return m_handle; }

private:
    void MakeHandle();

    CR4SndMgr& m_manager;
    SoundType m_type = SOUND_TYPE_NONE;
    bool m_playing = false;
    std::shared_ptr<SoundSettings> m_settings;
    std::shared_ptr<AudioAsset> m_asset;
    std::shared_ptr<AudioHandle> m_handle;
};
