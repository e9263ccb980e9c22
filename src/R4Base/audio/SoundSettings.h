#pragma once
// The per-sound values a sound object shares with every play handle it makes. No lock: the main
// thread writes looping and maxGain, the audio worker writes gain, and each side reads the others.
#include <atomic>

struct SoundSettings {
    std::atomic<bool> looping{false};
    // The gain the audio worker last gave the source.
    std::atomic<float> gain{0.0f};
    // The ceiling the fades reach, 0..1.
    std::atomic<float> maxGain{1.0f};
};
