#pragma once
// Include from exactly one source file of a test program that opens the GL driver. Such a process skips
// the leak check at exit: the driver's teardown leaves blocks behind on its own threads. Memory errors
// are still caught, and test processes that never open the driver keep the leak check.
#include "platform/device/ThirdPartyAllocationScope.h"

extern "C" int __lsan_is_turned_off()
{
    return wf::LeakyDriverLoaded() ? 1 : 0;
}
