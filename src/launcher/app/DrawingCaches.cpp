/*
 * Empties cairo's caches before fontconfig's, because cairo's cached fonts hold fontconfig
 * objects.
 */
#include "launcher/app/DrawingCaches.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace launcher {

void ReleaseDrawingCaches()
{
    cairo_debug_reset_static_data();
    FcFini();
}

} // namespace launcher
