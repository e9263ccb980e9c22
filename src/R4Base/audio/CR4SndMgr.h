#pragma once
// The single owner of everything audible: the OpenAL device and context, the sources (a general and
// a stream pool), the caches of loaded assets, the sound table, every sound object it made, and the
// audio worker. Game code asks it for CR4SndObj objects, plays and stops them, and gives them back.
// Every public operation runs on the main thread.
#include "R4Base/audio/AudioRequest.h"
#include "R4Base/audio/AudioSourcePool.h"
#include "R4Base/audio/CR4SndObj.h"
#include "R4Base/audio/SoundType.h"
#include "R4Base/audio/__TABLE_SOUND.h"
#include "R4Base/tables/CR4TableBase.h"

#include <AL/alc.h>

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class AudioThread;
class BufferedAudioAsset;
class StreamedAudioAsset;

class CR4SndMgr {
public:
    static constexpr int MaxSources = 128;

    CR4SndMgr();
    virtual ~CR4SndMgr();
    CR4SndMgr(const CR4SndMgr&) = delete;
    CR4SndMgr& operator=(const CR4SndMgr&) = delete;

    // Release, open the device, then load "Data\sound.tbl" whatever the device gave.
    void Init();
    // Opens the default playback device with one context and up to 128 sources and starts the
    // audio worker. False (with a message box) when no device or no source can be had, and when a
    // device is already open.
    bool InitDevice();
    // As Init, on an OpenAL Soft loopback device rendering 16-bit stereo at sampleRate: the caller
    // pulls the mix with alcRenderSamplesSOFT on Device(). For tests and tools. Returns sound-on.
    bool InitLoopback(int sampleRate);

    // The music and effect switches (the Sound section's Bgm and Effect settings); both on until set.
    void SetSwitches(bool music, bool effects);
    // When set before InitDevice, the audio and decoder workers are made but not started: the caller
    // steps them with AudioThread::Tick and AudioDecoderThread::Tick.
    void UseSteppedWorkers(bool stepped) { m_steppedWorkers = stepped; }

    // Null when sound is off, the type's switch is off, or the file does not load.
    CR4SndObj* CreateSound(const std::string& fileName, SoundType type);
    CR4SndObj* CreateSoundById(std::uint32_t id, SoundType type);
    // Null when the music switch is off or the file does not load.
    CR4SndObj* CreateMusic(const std::string& fileName);
    CR4SndObj* CreateMusicById(std::uint32_t id);
    // Deletes a sound object this manager made and sets the caller's pointer to null. A pointer to
    // an object of no list is only cleared.
    void DeleteSound(CR4SndObj*& sound);
    // Deletes a music object and clears the pointer; a pointer not in the music list is left as is.
    void DeleteMusic(CR4SndObj*& music);
    // Plays the table's sound once at position (null: no position) and deletes it when it ends.
    // False when nothing will play: sound or effects off, unknown id, empty file name, a file that
    // does not load, or no free source.
    bool PlayOneShot(std::uint32_t id, const __Vector3* position);

    // Once a frame: deletes finished one-shots and forgets the plays the worker has removed.
    void Tick();
    // Deletes every sound object, stops and deletes the worker, and closes the device. The table
    // and the caches stay.
    void Release();

    // Internal, for sound objects and play handles.
    std::shared_ptr<BufferedAudioAsset> GetBufferedAsset(const std::string& fileName);
    std::shared_ptr<StreamedAudioAsset> GetStreamedAsset(const std::string& fileName);
    void ReleaseAsset(AudioAsset* asset);
    void ReturnSource(AudioHandle* handle) { m_sources.Return(handle, SourcePoolKind::General); }
    void ReturnStreamSource(AudioHandle* handle) { m_sources.Return(handle, SourcePoolKind::Stream); }
    // Queues a job for the worker's next tick; dropped (false) without a worker or a source.
    bool QueueAudioJob(const std::shared_ptr<AudioHandle>& handle, AudioJob job);

    AudioSourcePool& Sources() { return m_sources; }
    AudioThread* Worker() const { return m_worker.get(); }
    ALCdevice* Device() const { return m_device; }
    bool IsSoundOn() const { return m_soundOn; }
    CR4TableBase<__TABLE_SOUND>& SoundTable() { return m_table; }
    std::size_t CachedAssetCount() const;
    const std::list<CR4SndObj*>& Effects() const { return m_effects; }
    const std::list<CR4SndObj*>& OneShots() const { return m_oneShots; }
    const std::list<CR4SndObj*>& Music() const { return m_music; }

private:
    bool InitLoopbackDevice(int sampleRate);
    bool FinishDeviceInit(ALCdevice* device, const int* contextAttributes);
    static bool Unlink(std::list<CR4SndObj*>& list, CR4SndObj* sound);

    CR4TableBase<__TABLE_SOUND> m_table;
    bool m_soundOn = false;
    bool m_musicSwitch = true;
    bool m_effectSwitch = true;
    bool m_steppedWorkers = false;
    std::list<CR4SndObj*> m_music;
    std::list<CR4SndObj*> m_effects;
    std::list<CR4SndObj*> m_oneShots;
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    AudioSourcePool m_sources;
    mutable std::mutex m_bufferedMutex;
    std::map<std::string, std::shared_ptr<BufferedAudioAsset>> m_buffered;
    mutable std::mutex m_streamedMutex;
    std::map<std::string, std::shared_ptr<StreamedAudioAsset>> m_streamed;
    std::unique_ptr<AudioThread> m_worker;
};

// The game's one sound manager, empty until start-up calls Init.
extern CR4SndMgr SndMgr;
