#pragma once
// Progress of a long load (a zone's terrain and colour maps) told to whoever shows it. The game sets a
// sink while its loading screen is up; the sink draws a whole frame, so a report costs a frame.
#include <functional>
#include <string>

using LoadProgressSink = std::function<void(const std::string& text, int value)>;

// Replaces the sink (an empty one removes it) and gives back the previous one.
LoadProgressSink SetLoadProgressSink(LoadProgressSink sink);
// Tells the sink, when there is one; nothing otherwise.
void ReportLoadProgress(const std::string& text, int value);
