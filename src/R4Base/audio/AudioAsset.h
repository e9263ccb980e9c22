#pragma once
// The loaded form of one sound file, shared through the sound manager's caches by every sound object
// bound to that name and by their play handles.
#include <cstdint>
#include <string>

enum class AudioAssetKind : std::uint8_t { Buffered = 0, Streamed = 1 };
enum class AudioFormat : std::uint8_t { Mp3 = 0, Wav = 1, NotSet = 2 };

class AudioAsset {
public:
    // Loads the file; called once, by the manager's cache, on a freshly constructed asset. Refusals
    // are a plain false; only OpenAL errors are logged.
    virtual bool Load(const std::string& fileName) = 0;
    virtual ~AudioAsset() = default;

    AudioAsset(const AudioAsset&) = delete;
    AudioAsset& operator=(const AudioAsset&) = delete;

    const AudioAssetKind kind;
    AudioFormat format = AudioFormat::NotSet;
    std::string fileName;
    // Sound objects bound to the asset; changed only under the manager's cache mutex.
    std::int32_t userCount = 0;
    std::int32_t alFormat = -1;
    std::int32_t sampleRate = 0;

protected:
    explicit AudioAsset(AudioAssetKind k) : kind(k) {}
};

// True when name has at least 4 characters and ends in ext (".wav", ".mp3"), ignoring ASCII case.
bool AudioNameHasExtension(const std::string& name, const char* ext);
