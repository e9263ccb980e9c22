/*
 * Keeps one progress callback for the whole process in a function-local static, so it is
 * constructed before its first use.
 */
#include "R4Base/engine/LoadProgress.h"

namespace {
LoadProgressSink& Sink()
{
    static LoadProgressSink sink;
    return sink;
}
} // namespace

LoadProgressSink SetLoadProgressSink(LoadProgressSink sink)
{
    LoadProgressSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void ReportLoadProgress(const std::string& text, int value)
{
    if (Sink())
        Sink()(text, value);
}
