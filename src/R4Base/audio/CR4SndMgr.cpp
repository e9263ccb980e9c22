/*
 * Sets up OpenAL, makes sound objects and clears away those that have ended. Setup opens a device,
 * makes a context, generates sources, fills the pools and only then starts the worker; Release
 * deletes the sound objects and then undoes this in reverse order. A sound object handed out or
 * kept as a one-shot sits in one of three lists of raw pointers, which own it until it is deleted.
 * Assets are cached by file name and counted by user, with one mutex for each cache.
 */
#include "R4Base/audio/CR4SndMgr.h"

#include "R4Base/audio/AudioDecoderThread.h"
#include "R4Base/audio/AudioHandle.h"
#include "R4Base/audio/AudioThread.h"
#include "R4Base/audio/BufferedAudioAsset.h"
#include "R4Base/audio/StreamedAudioAsset.h"
#include "platform/base/MessageBox.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

CR4SndMgr SndMgr;

namespace {

// The lock is held through Load, so two callers asking for one name cannot load it twice. A failed
// load is not cached, and the next call for that name tries the file again. Each successful call
// adds a user, which ReleaseCached takes off.
template <typename Asset>
std::shared_ptr<Asset> GetCached(std::mutex& mutex, std::map<std::string, std::shared_ptr<Asset>>& cache,
                                 const std::string& fileName)
{
    std::lock_guard lock(mutex);
    std::shared_ptr<Asset> asset;
    if (auto it = cache.find(fileName); it != cache.end()) {
        asset = it->second;
    } else {
        asset = std::make_shared<Asset>();
        if (!asset->Load(fileName))
            return {};
        cache.emplace(fileName, asset);
    }
    ++asset->userCount;
    return asset;
}

template <typename Asset>
void ReleaseCached(std::mutex& mutex, std::map<std::string, std::shared_ptr<Asset>>& cache, AudioAsset* asset)
{
    std::lock_guard lock(mutex);
    // The post-decrement yields the count before this release: with 2 users it gives 2 and the
    // asset stays, with 1 it gives 1 and the cache entry goes. Other shared_ptrs can still keep
    // the asset alive after that.
    const int count = asset->userCount--;
    if (count != 1)
        return;
    auto it = cache.find(asset->fileName);
    if (it != cache.end() && it->second.get() == asset)
        cache.erase(it);
}

} // namespace

CR4SndMgr::CR4SndMgr() = default;

CR4SndMgr::~CR4SndMgr()
{
    Release();
    m_worker.reset();
}

void CR4SndMgr::Init()
{
    // InitDevice refuses to run while a device is open, so the old one is closed first.
    Release();
    m_soundOn = InitDevice();
    m_table.LoadFromFile("Data\\sound.tbl");
}

bool CR4SndMgr::InitLoopback(int sampleRate)
{
    Release();
    m_soundOn = InitLoopbackDevice(sampleRate);
    m_table.LoadFromFile("Data\\sound.tbl");
    return m_soundOn;
}

void CR4SndMgr::SetSwitches(bool music, bool effects)
{
    m_musicSwitch = music;
    m_effectSwitch = effects;
}

bool CR4SndMgr::InitDevice()
{
    if (m_device)
        return false;
    // Stays null without the enumeration extension, and alcOpenDevice then picks the default
    // device.
    const ALCchar* name = nullptr;
    if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT")) {
        name = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT")
                   ? alcGetString(nullptr, ALC_DEFAULT_ALL_DEVICES_SPECIFIER)
                   : alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    }
    ALCdevice* device = alcOpenDevice(name);
    if (!device) {
        platform::ShowMessageBox("Failed to open sound device for playback", "Error", platform::MB_Ok);
        return false;
    }
    return FinishDeviceInit(device, nullptr);
}

bool CR4SndMgr::InitLoopbackDevice(int sampleRate)
{
    if (m_device)
        return false;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device) {
        platform::ShowMessageBox("Failed to open sound device for playback", "Error", platform::MB_Ok);
        return false;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, sampleRate, 0};
    return FinishDeviceInit(device, attributes);
}

bool CR4SndMgr::FinishDeviceInit(ALCdevice* device, const int* contextAttributes)
{
    ALCcontext* context = alcCreateContext(device, contextAttributes);
    if (context)
        alcMakeContextCurrent(context);

    std::vector<std::uint32_t> sources;
    // Clears an older error, which the loop would otherwise take for a failed alGenSources.
    alGetError();
    // How many sources the device offers is found by asking: if the 33rd alGenSources fails, the
    // loop ends with 32 kept. A missing context skips the loop and ends in the empty case below.
    while (context && sources.size() < static_cast<std::size_t>(MaxSources)) {
        ALuint id = 0;
        alGenSources(1, &id);
        if (alGetError() != AL_NO_ERROR)
            break;
        sources.push_back(id);
    }
    if (sources.empty()) {
        alcMakeContextCurrent(nullptr);
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        platform::ShowMessageBox("Unable to generate sound sources.", "Error", platform::MB_Ok);
        return false;
    }
    m_device = device;
    m_context = context;
    m_sources.Fill(sources);

    m_worker = std::make_unique<AudioThread>();
    // A started worker makes its decoder in Run; a stepped one does not enter Run, so it gets its
    // decoder here.
    if (m_steppedWorkers)
        m_worker->AttachDecoder(false);
    else
        m_worker->Start();
    return true;
}

CR4SndObj* CR4SndMgr::CreateSound(const std::string& fileName, SoundType type)
{
    // SOUND_TYPE_MUSIC follows the music switch, every other type the effect switch.
    if (!m_soundOn || !(type == SOUND_TYPE_MUSIC ? m_musicSwitch : m_effectSwitch))
        return nullptr;
    auto sound = std::make_unique<CR4SndObj>(*this);
    if (!sound->Create(fileName, type))
        return nullptr;
    // From here the list owns the object. Music made through this method lands among the effects
    // too, where DeleteSound finds it and DeleteMusic does not.
    m_effects.push_back(sound.get());
    return sound.release();
}

CR4SndObj* CR4SndMgr::CreateSoundById(std::uint32_t id, SoundType type)
{
    const __TABLE_SOUND* row = m_table.Find(id);
    return row ? CreateSound(row->fileName, type) : nullptr;
}

CR4SndObj* CR4SndMgr::CreateMusic(const std::string& fileName)
{
    if (!m_musicSwitch)
        return nullptr;
    auto sound = std::make_unique<CR4SndObj>(*this);
    if (!sound->Create(fileName, SOUND_TYPE_MUSIC))
        return nullptr;
    m_music.push_back(sound.get());
    return sound.release();
}

CR4SndObj* CR4SndMgr::CreateMusicById(std::uint32_t id)
{
    const __TABLE_SOUND* row = m_table.Find(id);
    return row ? CreateMusic(row->fileName) : nullptr;
}

// Only addresses are compared, and the object is not deleted here: true tells the caller that it
// now has to do so.
bool CR4SndMgr::Unlink(std::list<CR4SndObj*>& list, CR4SndObj* sound)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == sound) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

void CR4SndMgr::DeleteSound(CR4SndObj*& sound)
{
    if (!sound)
        return;
    // Music is searched too: callers give every sound back here, and a music object left in its
    // list would keep playing.
    if (Unlink(m_effects, sound) || Unlink(m_oneShots, sound) || Unlink(m_music, sound))
        delete sound;
    sound = nullptr;
}

void CR4SndMgr::DeleteMusic(CR4SndObj*& music)
{
    if (!music)
        return;
    if (Unlink(m_music, music)) {
        delete music;
        music = nullptr;
    }
}

bool CR4SndMgr::PlayOneShot(std::uint32_t id, const __Vector3* position)
{
    if (!m_soundOn || !m_effectSwitch)
        return false;
    const __TABLE_SOUND* row = m_table.Find(id);
    if (!row || row->fileName.empty())
        return false;
    auto sound = std::make_unique<CR4SndObj>(*this);
    // Only the low byte of soundType selects the type, so 0x0102 would give 2.
    if (!sound->Create(row->fileName, static_cast<SoundType>(row->soundType & 0xff)))
        return false;
    sound->Play(position, 0, 0);
    // Without a source nothing will ever finish it; keeping it would hold it until shut-down.
    if (!sound->Handle())
        return false;
    m_oneShots.push_back(sound.release());
    return true;
}

void CR4SndMgr::Tick()
{
    if (!m_soundOn)
        return;
    for (CR4SndObj* sound : m_effects)
        sound->RefreshPlayState();
    for (auto it = m_oneShots.begin(); it != m_oneShots.end();) {
        CR4SndObj* sound = *it;
        // Tested before the refresh: the worker clears the playing flag about a tick after it set
        // finished, and the refresh would forget the handle.
        bool done = sound->Handle() && sound->Handle()->finished;
        if (!done) {
            sound->RefreshPlayState();
            done = !sound->Handle();
        }
        if (done) {
            delete sound;
            it = m_oneShots.erase(it);
        } else {
            ++it;
        }
    }
    for (CR4SndObj* sound : m_music)
        sound->RefreshPlayState();
}

void CR4SndMgr::Release()
{
    for (auto* list : {&m_effects, &m_oneShots, &m_music}) {
        for (CR4SndObj* sound : *list)
            delete sound;
        list->clear();
    }
    if (m_worker) {
        m_worker->Stop(true);
        m_worker.reset();
    }
    if (m_device) {
        // Clear hands back only the pooled ids, not those still lent. The worker is gone by now,
        // and with it its references to handles, whose destructors return their sources.
        for (std::uint32_t id : m_sources.Clear()) {
            ALuint source = id;
            alDeleteSources(1, &source);
        }
        // OpenAL wants a context to be no longer current before it is destroyed, and destroyed
        // before its device closes.
        alcMakeContextCurrent(nullptr);
        if (m_context)
            alcDestroyContext(m_context);
        alcCloseDevice(m_device);
        m_context = nullptr;
        m_device = nullptr;
    }
}

std::shared_ptr<BufferedAudioAsset> CR4SndMgr::GetBufferedAsset(const std::string& fileName)
{
    return GetCached(m_bufferedMutex, m_buffered, fileName);
}

std::shared_ptr<StreamedAudioAsset> CR4SndMgr::GetStreamedAsset(const std::string& fileName)
{
    return GetCached(m_streamedMutex, m_streamed, fileName);
}

void CR4SndMgr::ReleaseAsset(AudioAsset* asset)
{
    if (!asset)
        return;
    if (asset->kind == AudioAssetKind::Buffered)
        ReleaseCached(m_bufferedMutex, m_buffered, asset);
    else
        ReleaseCached(m_streamedMutex, m_streamed, asset);
}

bool CR4SndMgr::QueueAudioJob(const std::shared_ptr<AudioHandle>& handle, AudioJob job)
{
    if (!m_worker || !handle || handle->source == -1)
        return false;
    // The request shares ownership, so the handle stays alive for the job even if the caller lets
    // go of it.
    m_worker->Post(AudioRequest{std::move(job), handle, AudioRequestKind::RunJob});
    return true;
}

std::size_t CR4SndMgr::CachedAssetCount() const
{
    // scoped_lock takes both mutexes without risk of deadlock, so the total counts both caches at
    // one moment.
    std::scoped_lock lock(m_bufferedMutex, m_streamedMutex);
    return m_buffered.size() + m_streamed.size();
}
