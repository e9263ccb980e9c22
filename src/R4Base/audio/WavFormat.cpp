/*
 * Finds where the samples sit inside a WAV file held in memory and how they are encoded, without
 * copying them. ParseWav moves one offset along the chunk list, first to the format chunk and then
 * on to the sample data. Only the four combinations that have an OpenAL format here are accepted;
 * anything else gives an empty result.
 */
#include "R4Base/audio/WavFormat.h"

#include <AL/al.h>

#include <cstring>

namespace {

std::uint32_t U32At(const std::byte* p)
{
    std::uint32_t v;
    // A chunk may start at an odd offset, so the bytes are copied instead of read through a cast
    // pointer, which could be misaligned.
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint16_t U16At(const std::byte* p)
{
    std::uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

bool IdAt(const std::byte* p, const char (&id)[5]) { return std::memcmp(p, id, 4) == 0; }

} // namespace

std::optional<WavInfo> ParseWav(const std::byte* data, std::int64_t size)
{
    if (!data || size < 12 || !IdAt(data, "RIFF") || !IdAt(data + 8, "WAVE"))
        return std::nullopt;

    // The fmt fields are read at up to +24 from the chunk start, which the bound keeps inside.
    std::int64_t pos = 12;
    bool haveFmt = false;
    while (pos < size - 24) {
        if (IdAt(data + pos, "fmt ")) {
            haveFmt = true;
            break;
        }
        pos += 8 + static_cast<std::int64_t>(U32At(data + pos + 4));
    }
    if (!haveFmt)
        return std::nullopt;

    const std::byte* fmt = data + pos;
    const std::uint16_t tag = U16At(fmt + 8);
    const std::uint16_t channels = U16At(fmt + 10);
    const std::uint32_t rate = U32At(fmt + 12);
    const std::uint16_t bits = U16At(fmt + 22);
    if (tag != 1)
        return std::nullopt;

    // If this jump lands past the end, the next loop does not run and dataSize keeps its -1, which
    // refuses the file.
    pos += 8 + static_cast<std::int64_t>(U32At(fmt + 4));
    std::int64_t dataSize = -1;
    while (pos < size - 8) {
        const std::int64_t chunkSize = U32At(data + pos + 4);
        if (IdAt(data + pos, "data")) {
            if (chunkSize > size - (pos + 8))
                return std::nullopt;
            dataSize = chunkSize;
            break;
        }
        pos += 8 + chunkSize;
    }
    if (dataSize < 0)
        return std::nullopt;

    WavInfo info;
    if (channels == 1 && bits == 8)
        info.alFormat = AL_FORMAT_MONO8;
    else if (channels == 1 && bits == 16)
        info.alFormat = AL_FORMAT_MONO16;
    else if (channels == 2 && bits == 8)
        info.alFormat = AL_FORMAT_STEREO8;
    else if (channels == 2 && bits == 16)
        info.alFormat = AL_FORMAT_STEREO16;
    else
        return std::nullopt;
    // Rates that do not fit OpenAL's int are as unplayable as the formats refused above.
    if (rate > 0x7fffffffu)
        return std::nullopt;

    info.sampleRate = static_cast<int>(rate);
    info.channels = channels;
    info.bitsPerSample = bits;
    info.pcmOffset = pos + 8;
    // FrameBytes needs the channels and bitsPerSample set above. For 16-bit stereo a frame is 2 *
    // (16 / 8) = 4 bytes, so 10 data bytes become 10 - 2 = 8.
    info.dataSize = dataSize - dataSize % info.FrameBytes();
    return info;
}
