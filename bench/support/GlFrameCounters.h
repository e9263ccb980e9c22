// What the OpenGL device sent to GL over the timed frames of a benchmark, per frame: draw commands, program
// changes and texture binds. Header only; the benchmark links platform_device_gl.
#pragma once

#include "platform/device_gl/GlDevice.h"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace bench {

class GlFrameCounters {
public:
    // Takes the device's counts as they stand before the timed frames.
    explicit GlFrameCounters(const wf::gfx::GlDevice& device)
        : m_device(device), m_commands(device.Submissions()), m_programs(device.ProgramChanges()),
          m_binds(device.TextureBinds())
    {
    }

    // Adds gl_commands, program_changes and texture_binds per frame for the frames drawn since.
    void Report(benchmark::State& state, double frames) const
    {
        state.counters["gl_commands_per_frame"] = double(m_device.Submissions() - m_commands) / frames;
        state.counters["program_changes_per_frame"] = double(m_device.ProgramChanges() - m_programs) / frames;
        state.counters["texture_binds_per_frame"] = double(m_device.TextureBinds() - m_binds) / frames;
    }

private:
    const wf::gfx::GlDevice& m_device;
    std::size_t m_commands, m_programs, m_binds;
};

} // namespace bench
