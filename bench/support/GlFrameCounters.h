// What the OpenGL device sent to GL over the timed frames of a benchmark, per frame: draw commands, the
// draws GL was given in them, program changes and texture binds; the page faults of the process, which a
// driver that gives its frame's memory back to the system and takes it again pays for; and the processor
// time of every thread of the process (the driver's rasteriser threads too), which a busy machine changes
// less than the wall time. Header only; the benchmark links platform_device_gl.
#pragma once

#include "platform/device_gl/GlDevice.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstddef>

namespace bench {

class GlFrameCounters {
public:
    // Takes the device's counts as they stand before the timed frames.
    explicit GlFrameCounters(const wf::gfx::GlDevice& device)
        : m_device(device), m_commands(device.Submissions()), m_draws(device.DriverDraws()),
          m_programs(device.ProgramChanges()), m_binds(device.TextureBinds()), m_faults(PageFaults()),
          m_cpu(ProcessSeconds())
    {
    }

    // Adds gl_commands, gl_draws, program_changes, texture_binds and page_faults per frame for the frames
    // drawn since.
    void Report(benchmark::State& state, double frames) const
    {
        state.counters["gl_commands_per_frame"] = double(m_device.Submissions() - m_commands) / frames;
        state.counters["gl_draws_per_frame"] = double(m_device.DriverDraws() - m_draws) / frames;
        state.counters["program_changes_per_frame"] = double(m_device.ProgramChanges() - m_programs) / frames;
        state.counters["texture_binds_per_frame"] = double(m_device.TextureBinds() - m_binds) / frames;
        state.counters["page_faults_per_frame"] = double(PageFaults() - m_faults) / frames;
        state.counters["process_cpu_ms_per_frame"] = (ProcessSeconds() - m_cpu) * 1000.0 / frames;
    }

    // The processor time of every thread of the process so far, in seconds.
    static double ProcessSeconds()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    }

    // The minor and major page faults of every thread of the process so far.
    static long PageFaults()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt + usage.ru_majflt;
    }

private:
    const wf::gfx::GlDevice& m_device;
    std::size_t m_commands, m_draws, m_programs, m_binds;
    long m_faults;
    double m_cpu;
};

} // namespace bench
