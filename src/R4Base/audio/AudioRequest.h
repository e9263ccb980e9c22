#pragma once
// A request the main thread posts to the audio worker.
#include <functional>
#include <memory>

class AudioHandle;

// Runs on the audio worker with the request's handle.
using AudioJob = std::function<void(AudioHandle*)>;

enum class AudioRequestKind : std::uint8_t { Start = 0, StopAndRemove = 1, RunJob = 2 };

struct AudioRequest {
    AudioJob job;
    std::shared_ptr<AudioHandle> handle;
    AudioRequestKind kind = AudioRequestKind::Start;
};
