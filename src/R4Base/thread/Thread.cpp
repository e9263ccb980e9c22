#include "R4Base/thread/Thread.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <system_error>

void Thread::Start()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running)
            return;
    }
    // A restart while the previous worker is still held would abandon it (and end the process when
    // the handle is overwritten): wait for it first. It has been asked to stop or has returned.
    join();
    // The handle is written under the mutex so a body that looks at it (join from the worker)
    // sees it complete.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_thread.joinable())
        return;
    m_running = true;
    m_finished = false;
    try {
        m_thread = std::thread(&Thread::Trampoline, this);
    } catch (const std::system_error&) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "Thread::Start");
    }
}

void Thread::Trampoline()
{
    Run();
    {
        // running is cleared under the mutex so a concurrent Stop sees a consistent flag; finished is
        // only informational.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = false;
    }
    m_finished = true;
}

void Thread::Stop(bool join)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running) {
            m_running = false;
            OnStop();
            m_wake = true;
            m_cond.notify_one();
        }
    }
    if (join)
        this->join();
}

Thread::~Thread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running) {
            m_running = false;
            m_wake = true;
            m_cond.notify_one();
        }
    }
    join();
    // A thread still held here (a refused join) would terminate the process on destruction. Callers
    // never let that happen, but detaching keeps a broken caller alive.
    if (m_thread.joinable())
        m_thread.detach();
}

void Thread::join()
{
    std::thread::id worker;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable())
            return;
        worker = m_thread.get_id();
    }
    if (worker == std::this_thread::get_id()) {
        spdlog::error("Thread::join: cannot join from same thread, would cause deadlock");
        return;
    }
    // Not under the mutex: the worker takes it on its way out.
    try {
        m_thread.join();
    } catch (const std::system_error& e) {
        if (e.code() == std::errc::resource_deadlock_would_occur)
            spdlog::error("Thread::join: cannot join from same thread, would cause deadlock");
        else if (e.code() == std::errc::invalid_argument || e.code() == std::errc::no_such_process)
            spdlog::error("Thread::join: thread is not valid");
        else
            throw;
    }
}

bool Thread::HasNativeThread() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread.joinable();
}

bool Thread::IsRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

bool Thread::WaitForTick(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point deadline)
{
    if (!m_wake)
        m_cond.wait_until(lock, deadline, [this] { return m_wake; });
    m_wake = false;
    return m_running;
}
