/*
 * Matches the end of a name against an extension, character by character, after the length checks
 * have ensured that the index cannot underflow.
 */
#include "R4Base/audio/AudioAsset.h"

#include <cctype>
#include <cstring>

bool AudioNameHasExtension(const std::string& name, const char* ext)
{
    const std::size_t n = std::strlen(ext);
    if (name.size() < 4 || name.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        // std::tolower needs an unsigned char value, as negative ones are undefined.
        const auto a = static_cast<unsigned char>(name[name.size() - n + i]);
        const auto b = static_cast<unsigned char>(ext[i]);
        if (std::tolower(a) != std::tolower(b))
            return false;
    }
    return true;
}
