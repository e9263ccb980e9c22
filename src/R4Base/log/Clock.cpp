#include "R4Base/log/Clock.h"

#include "platform/base/Clock.h"

float GetTimeSeconds() { return static_cast<float>(platform::SecondsSinceStart()); }
