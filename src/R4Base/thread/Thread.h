#pragma once
// Base of a long-running worker: one object owns one native thread running the subclass's Run(),
// plus the mutex, condition variable and flags through which the owner asks the body to stop.
//
// Contract for a body (Run):
//  - keep a fixed grid of deadlines (entry time + n * TickInterval) so a late tick is followed by an
//    immediate one instead of being skipped;
//  - each tick: lock m_mutex; unless m_wake is already set, wait on m_cond until the deadline or
//    m_wake (spurious wake-ups go back to waiting; WaitForTick does all this); clear m_wake; leave when
//    m_running is false; otherwise swap the subclass's request queue (guarded by m_mutex) out, unlock
//    and do the work outside the lock;
//  - leave as well when m_running has become false after the work.
// Requests are queued without waking the body; only Stop() and the destructor wake it early.
//
// Owners of a subclass whose body uses subclass members call Stop(true) before deleting it: the
// subclass part is gone by the time ~Thread joins. An object must not be destroyed on its own worker.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class Thread {
public:
    static constexpr std::chrono::milliseconds TickInterval{20};

    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the worker unless it is already running. Throws std::system_error (EAGAIN) when the
    // native thread cannot be created; running then stays true. Not to be called again while an
    // earlier native thread is still held (not joined).
    virtual void Start();
    // Asks the body to stop and wakes its wait; OnStop runs under the mutex. With join, waits for
    // the worker to end. On an object that is not running only the optional join happens.
    virtual void Stop(bool join);
    virtual ~Thread();

    // Waits for the native thread and forgets it. Joining from the worker itself, or a thread that
    // cannot be waited for, is logged at error level and leaves the thread held; nothing is thrown
    // for those two.
    void join();

    // These take the mutex: not to be called from OnStop.
    bool IsRunning() const;
    bool HasNativeThread() const;
    bool IsFinished() const { return m_finished; }

protected:
    virtual void Run() = 0;
    // Called by Stop with m_mutex held: must not lock it again.
    virtual void OnStop() {}

    // One tick's wait for a body, with lock holding m_mutex: waits until deadline unless the wake flag
    // is already set, then clears it. Returns m_running; on false the body leaves.
    bool WaitForTick(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point deadline);

    // The body's loop on the fixed 20 ms grid: waits for each deadline (WaitForTick), calls work()
    // outside the lock, and returns once a stop was asked, before or after the work.
    template <typename Work>
    void RunTicks(Work&& work)
    {
        auto deadline = std::chrono::steady_clock::now();
        for (;;) {
            deadline += TickInterval;
            {
                std::unique_lock lock(m_mutex);
                if (!WaitForTick(lock, deadline))
                    return;
            }
            work();
            std::lock_guard lock(m_mutex);
            if (!m_running)
                return;
        }
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    std::thread m_thread;
    bool m_running = false;
    // Informational: no body is executing. Written by the worker without the mutex.
    std::atomic<bool> m_finished{true};
    bool m_wake = false;

private:
    void Trampoline();
};
