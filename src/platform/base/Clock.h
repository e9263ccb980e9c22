#pragma once
// A monotonic clock counted from process start, so a float of seconds keeps its precision for days.

namespace platform {

// Seconds since the process started (steady clock).
double SecondsSinceStart();

} // namespace platform
