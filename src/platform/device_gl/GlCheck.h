// OpenGL error checking with the call site in the report. Errors go to a sink the engine may replace
// (the default writes to standard error); each distinct site and error is reported once.
#pragma once

#include <functional>
#include <string>

namespace wf::gfx {

class GlCheck {
public:
    using Sink = std::function<void(const std::string&)>;
    // Returns true when no error was pending.
    static bool Check(const char* file, int line, const char* what);
    static void SetSink(Sink sink);
};

} // namespace wf::gfx

#define WF_GL_CHECK(what) ::wf::gfx::GlCheck::Check(__FILE__, __LINE__, what)
