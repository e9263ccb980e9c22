#pragma once
// One playing instance of a sound: owns one OpenAL source for its whole life and carries the
// timing, fade and state the audio worker advances. Shared by the sound object, the workers' tables
// and the queued requests; the last one to let go destroys it, which returns the source to its
// pool from whatever thread that is.
#include "R4Base/audio/SoundSettings.h"

#include <atomic>
#include <cstdint>
#include <memory>

class AudioAsset;
class AudioSourcePool;

enum HandleState : std::uint8_t {
    HANDLE_CREATED = 0,
    HANDLE_FINISHED = 1,
    HANDLE_WAITING = 2,   // for its delay
    HANDLE_FADING_IN = 3,
    HANDLE_PLAYING = 4,
    HANDLE_FADING_OUT = 5,
};

enum class AudioHandleKind : std::uint8_t { Buffered = 0, Streamed = 1, Bare = 2 };

class AudioHandle {
public:
    AudioHandle() = default;
    AudioHandle(const AudioHandle&) = delete;
    AudioHandle& operator=(const AudioHandle&) = delete;
    virtual ~AudioHandle() = default;

    AudioHandleKind kind = AudioHandleKind::Bare;
    // Set by the main thread when it queues a start, cleared by the audio worker when it removes the
    // handle; the main thread's per-frame refresh reads it.
    std::atomic<bool> playing{false};
    // Written by the audio worker only; finished is read by the main thread too.
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    // The OpenAL source, -1 when none. Set before the handle is shared, cleared by the pool's return.
    std::int32_t source = -1;
    std::shared_ptr<AudioAsset> asset;
    // Audio worker only from the first request on.
    HandleState state = HANDLE_CREATED;
    // The sound object's settings once it shares them; a handle is never without.
    std::shared_ptr<SoundSettings> settings = std::make_shared<SoundSettings>();
    float fadeIn = 0, fadeOut = 0, delay = 0, timer = 0;
    // Where the source goes back to; set together with the source.
    AudioSourcePool* pool = nullptr;
};

// Stops source, rewinds it and takes every buffer off it, logging each OpenAL error.
void StopAndDetachSource(std::uint32_t source);
