#pragma once
// cairo and fontconfig keep process-wide caches of the fonts the window draws with. Releasing them
// at the end of the run keeps leak checkers quiet about memory that is not really lost; nothing may
// draw afterwards.
namespace launcher {

void ReleaseDrawingCaches();

} // namespace launcher
