#pragma once
// The shell's reconnect of the game socket to a game server (a server change, the way back to the character
// list), run as a timed state of the frame loop so that frames keep drawing and window events keep flowing
// while it waits and connects: the socket is closed without a disconnection notice, the given seconds pass,
// then a connect begins and is looked at once a frame until it is made or its time-out passes. When it ends
// the disconnection notice is on again and `done` learns the outcome (0 made, else the error; ETIMEDOUT after
// the time-out). One reconnect runs at a time.
//
// Main thread only.
#include <functional>
#include <string>

class GameReconnect {
public:
    using Done = std::function<void(int error)>;

    static constexpr double kConnectTimeoutSeconds = 10.0;

    // Closes the game socket and waits waitSeconds before connecting to host:port. A reconnect already
    // running is given up first (its done is not called).
    static void Start(const std::string& host, int port, double waitSeconds, Done done);
    // One frame's step; the frame loop runs it before the active procedure's update.
    static void Tick();
    static bool Running();
    // Gives up a running reconnect without calling its done; the socket stays closed.
    static void Cancel();

    // The clock of the waits, in seconds (the program's unless a test sets its own; null: the program's).
    static std::function<double()> Clock;
    // The connect's time-out in seconds.
    static double ConnectTimeoutSeconds;
};
