#pragma once
// Drives the game socket's reconnect (GameReconnect, normally run by the frame loop) on a clock of the
// test's own: Advance moves the clock and runs one step; Finish moves the clock past any wait and runs
// steps until the reconnect has ended (a connect over loopback is made within a few steps). The destructor
// gives up a reconnect still running and gives the program's clock back. Header-only.
#include "client/procedures/GameReconnect.h"

#include <chrono>
#include <thread>

class ReconnectDriver {
public:
    ReconnectDriver()
    {
        GameReconnect::Clock = [this] { return now; };
    }
    ~ReconnectDriver()
    {
        GameReconnect::Cancel();
        GameReconnect::Clock = nullptr;
    }
    ReconnectDriver(const ReconnectDriver&) = delete;
    ReconnectDriver& operator=(const ReconnectDriver&) = delete;

    void Advance(double seconds)
    {
        now += seconds;
        GameReconnect::Tick();
    }
    // True when the reconnect ended (its done has run).
    bool Finish(double wait = 60.0)
    {
        now += wait;
        for (int step = 0; step < 1000 && GameReconnect::Running(); ++step) {
            GameReconnect::Tick();
            if (GameReconnect::Running())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return !GameReconnect::Running();
    }

    double now = 1000.0;
};
