/*
 * Drains GL's pending error flags and passes each new message to a replaceable sink. One mutex
 * guards both the sink and the set of messages already reported.
 */
#include "platform/device_gl/GlCheck.h"

#include "platform/device_gl/GlHeaders.h"

#include <fmt/format.h>

#include <cstdio>
#include <mutex>
#include <set>

namespace wf::gfx {
namespace {

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

GlCheck::Sink& CurrentSink() {
    static GlCheck::Sink sink = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    return sink;
}

} // namespace

bool GlCheck::Check(const char* file, int line, const char* what) {
    bool clean = true;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        clean = false;
        static std::set<std::string> reported;
        const std::string text = fmt::format("OpenGL error 0x{:04X} after {} ({}:{})", e, what, file, line);
        std::lock_guard<std::mutex> guard(Lock());
        // The text includes the call site, so the same error from another line is still reported.
        // The sink runs with the lock held and must not call SetSink.
        if (reported.insert(text).second && CurrentSink())
            CurrentSink()(text);
    }
    return clean;
}

void GlCheck::SetSink(Sink sink) {
    std::lock_guard<std::mutex> guard(Lock());
    CurrentSink() = std::move(sink);
}

} // namespace wf::gfx
