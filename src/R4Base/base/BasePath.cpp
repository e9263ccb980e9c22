#include "R4Base/base/BasePath.h"

#include "platform/base/Dbcs.h"

std::string BasePath;

void SetBasePath(const std::string& path)
{
    BasePath = path;
    if (BasePath.empty())
        return;
    platform::DbcsLowerInPlace(BasePath);
    if (BasePath.size() >= 2 && BasePath.back() != '\\')
        BasePath += '\\';
}
