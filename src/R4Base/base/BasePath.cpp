/*
 * Stores the base path twice, completing the as-given copy first so that the lower-cased one
 * inherits its closing backslash.
 */
#include "R4Base/base/BasePath.h"

#include "platform/base/Dbcs.h"

std::string BasePath;
std::string BasePathAsGiven;

void SetBasePath(const std::string& path)
{
    BasePathAsGiven = path;
    if (BasePathAsGiven.size() >= 2 && BasePathAsGiven.back() != '\\')
        BasePathAsGiven += '\\';
    BasePath = BasePathAsGiven;
    platform::DbcsLowerInPlace(BasePath);
}
