/*
 * Steps a single file-wide state from Idle through Waiting to Connecting, one Tick per frame.
 * Start arms it and Tick moves it on without blocking. Success, failure and time-out all leave
 * through Finish, while Cancel resets the state directly.
 */
#include "client/procedures/GameReconnect.h"

#include "R4Base/log/CLogWriter.h"
#include "client/net/CAPISocket.h"
#include "client/procedures/CGameProcedure.h"
#include "platform/base/Clock.h"

#include <cerrno>

std::function<double()> GameReconnect::Clock;
double GameReconnect::ConnectTimeoutSeconds = GameReconnect::kConnectTimeoutSeconds;

namespace {

enum class Phase { Idle, Waiting, Connecting };

struct State {
    Phase phase = Phase::Idle;
    std::string host;
    int port = 0;
    double until = 0.0; // the end of the wait, then the connect's time-out
    GameReconnect::Done done;
} g_state;

double Now() { return GameReconnect::Clock ? GameReconnect::Clock() : platform::SecondsSinceStart(); }

void Finish(int error)
{
    // The callback is moved out and the state reset before it runs, so it can call Start again
    // without its new state being wiped.
    GameReconnect::Done done = std::move(g_state.done);
    if (error != 0)
        WriteLog("Reconnect to {}:{} failed ({})", g_state.host, g_state.port, error);
    g_state = {};
    DisconnectNoticeEnabled = true;
    if (done)
        done(error);
}

} // namespace

void GameReconnect::Start(const std::string& host, int port, double waitSeconds, Done done)
{
    g_state = {};
    g_state.phase = Phase::Waiting;
    g_state.host = host;
    g_state.port = port;
    g_state.until = Now() + waitSeconds;
    g_state.done = std::move(done);
    // Must come before Disconnect, so that this deliberate close raises no notice.
    DisconnectNoticeEnabled = false;
    if (GameSocket)
        GameSocket->Disconnect();
}

void GameReconnect::Tick()
{
    switch (g_state.phase) {
    case Phase::Idle: return;
    case Phase::Waiting: {
        if (Now() < g_state.until)
            return;
        if (!GameSocket)
            return Finish(-1);
        const int error = GameSocket->BeginConnect(GameSocketPump, g_state.host, g_state.port);
        // EINPROGRESS means the connect is still under way; any other result, 0 included, already
        // settles it.
        if (error != EINPROGRESS)
            return Finish(error);
        g_state.phase = Phase::Connecting;
        // The same field now holds the time-out: a start at 100 s with a 2 s wait connects at
        // about 102 and gives up at about 112.
        g_state.until = Now() + ConnectTimeoutSeconds;
        return;
    }
    case Phase::Connecting: {
        const int error = GameSocket ? GameSocket->PollConnect() : -1;
        if (error != EINPROGRESS)
            return Finish(error);
        // Checked after the poll, so a connect that completes in the last frame still counts.
        if (Now() >= g_state.until) {
            GameSocket->Disconnect();
            return Finish(ETIMEDOUT);
        }
        return;
    }
    }
}

bool GameReconnect::Running() { return g_state.phase != Phase::Idle; }

void GameReconnect::Cancel()
{
    g_state = {};
    DisconnectNoticeEnabled = true;
}
