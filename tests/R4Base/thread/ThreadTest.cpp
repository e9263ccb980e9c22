#include "R4Base/thread/Thread.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <future>
#include <sstream>
#include <vector>

namespace {

// A worker that follows the body contract of Thread with a configurable tick, and records what it
// did so tests can see whether a tick's work ran.
class TickWorker : public Thread {
public:
    explicit TickWorker(std::chrono::milliseconds tick = TickInterval) : m_tick(tick) {}
    ~TickWorker() override { Stop(true); }

    void Queue(int request)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
    }

    std::atomic<int> ticksWorked{0};
    std::atomic<int> onStopCalls{0};
    std::atomic<int> requestsDone{0};
    std::promise<void> entered;
    std::function<void(TickWorker&)> onTick;

protected:
    void Run() override
    {
        entered.set_value();
        const auto start = std::chrono::steady_clock::now();
        for (int n = 1;; ++n) {
            std::vector<int> pending;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                if (!WaitForTick(lock, start + n * m_tick))
                    return;
                pending.swap(m_requests);
            }
            requestsDone += static_cast<int>(pending.size());
            ++ticksWorked;
            if (onTick)
                onTick(*this);
            if (!IsRunning())
                return;
        }
    }
    void OnStop() override { ++onStopCalls; }

private:
    std::chrono::milliseconds m_tick;
    std::vector<int> m_requests;
};

// A body that returns on its own after one pass.
class OneShot : public Thread {
protected:
    void Run() override {}
};

class SpdlogCapture {
public:
    SpdlogCapture()
    {
        m_previous = spdlog::default_logger();
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(m_out);
        sink->set_pattern("%l|%v");
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
    }
    ~SpdlogCapture() { spdlog::set_default_logger(m_previous); }
    std::string Text() const { return m_out.str(); }

private:
    std::ostringstream m_out;
    std::shared_ptr<spdlog::logger> m_previous;
};

TEST(Thread, StopOnNeverStartedObjectDoesNothing)
{
    TickWorker w;
    EXPECT_TRUE(w.IsFinished());
    w.Stop(true);
    w.Stop(false);
    EXPECT_EQ(w.onStopCalls, 0);
    EXPECT_FALSE(w.HasNativeThread());
    EXPECT_FALSE(w.IsRunning());
}

TEST(Thread, StopEndsTheWaitAtOnceWithoutTickWork)
{
    // A tick far longer than the test may take: only the wake flag can end the first wait.
    TickWorker w(std::chrono::hours(1));
    w.Start();
    w.entered.get_future().wait();
    EXPECT_TRUE(w.IsRunning());
    EXPECT_FALSE(w.IsFinished());
    w.Stop(true);
    EXPECT_EQ(w.ticksWorked, 0);
    EXPECT_EQ(w.onStopCalls, 1);
    EXPECT_TRUE(w.IsFinished());
    EXPECT_FALSE(w.HasNativeThread());
}

TEST(Thread, SecondStopOnlyJoins)
{
    TickWorker w(std::chrono::hours(1));
    w.Start();
    w.Stop(false);
    w.Stop(true);
    w.Stop(true);
    EXPECT_EQ(w.onStopCalls, 1);
    EXPECT_FALSE(w.HasNativeThread());
}

TEST(Thread, StartWhileRunningIsIgnored)
{
    TickWorker w(std::chrono::hours(1));
    w.Start();
    w.Start();  // a second body would set the promise twice and throw
    w.entered.get_future().wait();
    w.Stop(true);
    EXPECT_EQ(w.onStopCalls, 1);
}

TEST(Thread, QueuedRequestsArePickedUpAtTheNextTick)
{
    TickWorker w(std::chrono::milliseconds(1));
    std::promise<void> done;
    std::atomic<bool> signalled{false};
    w.onTick = [&](TickWorker& self) {
        if (self.requestsDone == 3 && !signalled.exchange(true))
            done.set_value();
    };
    w.Queue(1);
    w.Queue(2);
    w.Queue(3);
    w.Start();
    done.get_future().wait();
    w.Stop(true);
    EXPECT_EQ(w.requestsDone, 3);
    EXPECT_GE(w.ticksWorked, 1);
}

TEST(Thread, BodyLeavesAfterWorkWhenStoppedDuringIt)
{
    TickWorker w(std::chrono::milliseconds(1));
    w.onTick = [](TickWorker& self) { self.Stop(false); };  // stop from inside the tick's work
    w.Start();
    w.join();
    EXPECT_EQ(w.ticksWorked, 1);
    EXPECT_TRUE(w.IsFinished());
    EXPECT_FALSE(w.IsRunning());
}

TEST(Thread, BodyReturningByItselfClearsRunningAndAllowsARestart)
{
    OneShot t;
    t.Start();
    t.join();
    EXPECT_FALSE(t.IsRunning());
    EXPECT_TRUE(t.IsFinished());
    EXPECT_FALSE(t.HasNativeThread());
    // A finished object can be started again, joined or not.
    t.Start();
    t.Start();
    t.join();
    EXPECT_TRUE(t.IsFinished());
    EXPECT_FALSE(t.HasNativeThread());
}

TEST(Thread, DestructorStopsAndJoinsAnUnjoinedWorker)
{
    std::atomic<int> calls{0};
    {
        auto w = std::make_unique<TickWorker>(std::chrono::hours(1));
        w->Start();
        w->entered.get_future().wait();
        w->Stop(false);  // body on its way out; the destructor's join waits for it
        calls = w->onStopCalls.load();
    }
    EXPECT_EQ(calls, 1);
}

TEST(Thread, JoinFromTheWorkerItselfIsRefusedAndLogged)
{
    SpdlogCapture log;
    TickWorker w(std::chrono::milliseconds(1));
    std::atomic<bool> heldAfter{false};
    w.onTick = [&](TickWorker& self) {
        self.join();
        heldAfter = self.HasNativeThread();
        self.Stop(false);
    };
    w.Start();
    w.entered.get_future().wait();
    // Wait for the body to leave on its own before joining from here.
    while (!w.IsFinished())
        std::this_thread::yield();
    EXPECT_TRUE(heldAfter);
    EXPECT_NE(log.Text().find("error|Thread::join: cannot join from same thread, would cause deadlock"),
              std::string::npos);
    w.join();
    EXPECT_FALSE(w.HasNativeThread());
}

}  // namespace
