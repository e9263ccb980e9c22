// The launcher's background picture: any bytes a patch could put in its place, decoded to a surface
// and, when small (painting a large one only costs time), painted once as the window paints it.
#include "fuzz/launcher/QuietLauncherLog.h"
#include "launcher/app/BackgroundPicture.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLauncherLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cairo_surface_t* picture = launcher::DecodeBackgroundPicture(data, size, "fuzz");
    if (!picture)
        return 0;
    const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
    if (w < 1 || h < 1 || w > launcher::kMaxBackgroundSide || h > launcher::kMaxBackgroundSide)
        __builtin_trap();
    if (std::int64_t(w) * h > 1 << 20) {
        cairo_surface_destroy(picture);
        return 0;
    }
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 16);
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, 32.0 / w, 16.0 / h);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    cairo_surface_destroy(picture);
    return 0;
}
