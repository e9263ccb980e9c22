#pragma once
// A moment on the hunting helper's millisecond tick. The tick is a 32-bit counter that wraps, so moments
// are compared by their signed difference to now, which holds for moments less than 24 days apart;
// Refresh, called once a tick, marks a moment that has come as passed for good, so that a moment left
// unchecked for longer cannot seem to lie ahead again. An unset moment counts as long past.
#include <cstdint>

struct GenieDeadline {
    enum class State : std::uint8_t { Unset, Pending, Passed };

    std::uint32_t at = 0;
    State state = State::Unset;

    void Set(std::uint32_t now, std::uint32_t afterMs)
    {
        at = now + afterMs;
        state = afterMs == 0 ? State::Passed : State::Pending;
    }
    void Clear() { state = State::Unset; }
    // The later, or the earlier, of the moment and afterMs from now (an unset moment takes the new one).
    void AtLeast(std::uint32_t now, std::uint32_t afterMs)
    {
        if (state != State::Pending || Diff(now + afterMs) >= 0)
            Set(now, afterMs);
    }
    void AtMost(std::uint32_t now, std::uint32_t afterMs)
    {
        if (state == State::Unset || (state == State::Pending && Diff(now + afterMs) < 0))
            Set(now, afterMs);
    }
    bool IsSet() const { return state != State::Unset; }
    void Refresh(std::uint32_t now)
    {
        if (state == State::Pending && Diff(now) > 0)
            state = State::Passed;
    }
    // now lies before the moment.
    bool Before(std::uint32_t now) const { return state == State::Pending && Diff(now) < 0; }
    // now lies after the moment (an unset one is long past).
    bool After(std::uint32_t now) const { return state != State::Pending || Diff(now) > 0; }
    // The milliseconds left until the moment, 0 when it has come.
    std::uint32_t LeftMs(std::uint32_t now) const { return Before(now) ? at - now : 0; }

private:
    std::int32_t Diff(std::uint32_t now) const { return std::int32_t(now - at); }
};
