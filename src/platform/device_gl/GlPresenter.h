// Shows the device's frames on its window from a thread of its own, with a GL context that shares the
// device's objects. A frame handed over is shown once the driver has drawn it (its fence), while the device
// builds the next one: on a software rasteriser a buffer swap finishes all the work its context has sent,
// so a swap in the device's own context would wait for the frame it shows and keep the next one from being
// built meanwhile; this context has sent nothing but the copy.
//
// The device hands a frame only once the one before is shown (WaitShown), and changes the window, the
// colour buffers the presenter reads or the swap interval only then.
#pragma once

#include "platform/device_gl/GlHeaders.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct SDL_Window;

namespace wf::gfx {

class GlPresenter {
public:
    // Made while the device's context `shared` is current on `window`, which it is again afterwards. Null
    // with `error` set when the context or the thread cannot be made.
    static std::unique_ptr<GlPresenter> Create(SDL_Window* window, void* shared, std::string* error);
    ~GlPresenter();
    GlPresenter(const GlPresenter&) = delete;
    GlPresenter& operator=(const GlPresenter&) = delete;

    // Shows the colour buffer `colour` (width x height, rows counted from the top) once `drawn` is
    // signalled, scaled to the window's drawable of drawableWidth x drawableHeight. Waits for the frame
    // handed before it first. `drawn` stays the caller's, who deletes it after the next WaitShown.
    void Show(GLsync drawn, GLuint colour, int width, int height, int drawableWidth, int drawableHeight);
    // Returns once the frame handed last is on the window.
    void WaitShown();
    // The swap interval of the presenter's context, set before the next frame is shown.
    void SetSwapInterval(int interval);
    // Frames shown so far.
    unsigned long Shown() const;

private:
    GlPresenter() = default;
    struct Frame {
        GLsync drawn = nullptr;
        GLuint colour = 0;
        int width = 0, height = 0, drawableWidth = 0, drawableHeight = 0;
    };
    void Run();
    // interval: the swap interval to set first (-1: none).
    void ShowFrame(const Frame& frame, int interval);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GLuint readFbo_ = 0; // the presenter context's own: frame buffers are not shared
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Frame frame_;
    bool pending_ = false; // a frame handed and not shown yet
    bool stop_ = false;
    bool started_ = false, startFailed_ = false;
    int interval_ = -1; // the interval to set (-1: none)
    unsigned long shown_ = 0;
    std::thread thread_;
};

} // namespace wf::gfx
