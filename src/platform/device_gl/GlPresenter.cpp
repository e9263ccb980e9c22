/*
 * Runs a one-slot hand-over between the device's thread and a worker with a second GL context.
 * Show fills frame_ and raises pending_; Run copies the slot, shows it with the mutex released,
 * then lowers pending_ and wakes whoever waits. mutex_ guards the slot, the flags, the interval
 * and the count, and changed_ serves every wait, each with its own condition. Create hands the
 * presenter out only after the worker has reported its start, and the destructor joins the worker
 * before it deletes the context.
 */
#include "platform/device_gl/GlPresenter.h"

#include "platform/device/ThirdPartyAllocationScope.h"
#include "platform/device_gl/GlStreamBuffer.h"

#include <SDL2/SDL.h>

namespace wf::gfx {

std::unique_ptr<GlPresenter> GlPresenter::Create(SDL_Window* window, void* shared, std::string* error) {
    std::unique_ptr<GlPresenter> p(new GlPresenter());
    p->window_ = window;
    {
        ThirdPartyAllocationScope driver; // the context's state lives for the run
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        p->context_ = SDL_GL_CreateContext(window); // current here until the device's is made current again
        // Put back because SDL attributes apply to contexts created later, which would otherwise
        // share objects too.
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
        SDL_GL_MakeCurrent(window, shared);
    }
    if (!p->context_) {
        if (error)
            *error = std::string("presenting context: ") + SDL_GetError();
        return nullptr;
    }
    p->thread_ = std::thread([raw = p.get()] { raw->Run(); });
    std::unique_lock<std::mutex> lock(p->mutex_);
    // The flags are tested under the mutex, so a worker that reports before this wait begins is
    // not missed.
    p->changed_.wait(lock, [&] { return p->started_ || p->startFailed_; });
    if (p->startFailed_) {
        lock.unlock();
        if (error)
            *error = "presenting context cannot be made current";
        return nullptr; // the destructor joins the thread, which has ended
    }
    return p;
}

GlPresenter::~GlPresenter() {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    if (context_) {
        ThirdPartyAllocationScope driver;
        SDL_GL_DeleteContext(context_);
    }
}

void GlPresenter::Run() {
    {
        ThirdPartyAllocationScope driver;
        const bool current = SDL_GL_MakeCurrent(window_, context_) == 0;
        if (current)
            glGenFramebuffers(1, &readFbo_);
        std::lock_guard<std::mutex> lock(mutex_);
        (current ? started_ : startFailed_) = true;
        changed_.notify_all();
        if (!current)
            return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return pending_ || stop_; });
        if (!pending_)
            break; // stopped with nothing left to show
        const Frame frame = frame_;
        const int interval = interval_;
        // Taken before the mutex is released: an interval set while this frame is being shown
        // stays for the next one, where a reset after ShowFrame would lose it.
        interval_ = -1;
        lock.unlock();
        ShowFrame(frame, interval);
        lock.lock();
        // Lowered only after the swap. Until then Show must not overwrite the slot, and the fence
        // and colour buffer of the frame are still in use here.
        pending_ = false;
        ++shown_;
        changed_.notify_all();
    }
    lock.unlock();
    ThirdPartyAllocationScope driver;
    // Deleted while its context is still current on this thread; the context is then released so
    // that the destructor can delete it from another thread.
    glDeleteFramebuffers(1, &readFbo_);
    SDL_GL_MakeCurrent(window_, nullptr);
}

void GlPresenter::ShowFrame(const Frame& f, int interval) {
    ThirdPartyAllocationScope driver; // the window system's buffer swap
    WaitForFence(f.drawn);
    if (interval >= 0)
        SDL_GL_SetSwapInterval(interval);
    // The frame buffer is bound again for each frame, which makes the colour written by the device's
    // context visible in this one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, f.colour);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The window's default frame buffer counts rows bottom-up.
    glBlitFramebuffer(0, 0, f.width, f.height, 0, f.drawableHeight, f.drawableWidth, 0, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    SDL_GL_SwapWindow(window_);
}

void GlPresenter::Show(GLsync drawn, GLuint colour, int width, int height, int drawableWidth, int drawableHeight) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
    frame_ = Frame{drawn, colour, width, height, drawableWidth, drawableHeight};
    pending_ = true;
    lock.unlock();
    changed_.notify_all();
}

void GlPresenter::WaitShown() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
}

void GlPresenter::SetSwapInterval(int interval) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only stored, since SDL applies an interval to the context current on the calling thread. Of
    // two calls between frames the later one counts.
    interval_ = interval;
}

unsigned long GlPresenter::Shown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
}

} // namespace wf::gfx
