#pragma once
// Leak checking covers our code, not the system libraries behind the window, the OpenGL driver and the
// fonts: their caches live until exit by design. The Mesa driver is unloaded before the leak check runs,
// which would leave its allocations without a module name to suppress them by; loading it first, never
// to be unloaded, keeps its name on them. For the main of the test programs and the fuzz targets that
// open a window; each defines __lsan_default_suppressions from SystemLibrarySuppressions. Header-only.
#include "platform/device/ThirdPartyAllocationScope.h" // WF_LEAK_CHECKER, whichever compiler built it

#include <cstdlib>
#include <initializer_list>
#include <dlfcn.h>

inline void PinSystemLibraries()
{
#ifdef WF_LEAK_CHECKER
    for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                            "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    // Under the leak checker llvmpipe renders on the calling thread: the checker stops every thread of a
    // process to scan it, which a pool of driver threads makes fragile.
    setenv("LP_NUM_THREADS", "0", 0);
#endif
}

inline const char* SystemLibrarySuppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libfreetype.so\n"
           "leak:libSDL2\n"
           "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n";
}
