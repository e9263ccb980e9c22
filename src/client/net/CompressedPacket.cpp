/*
 * Unpacks one compressed packet into a temporary buffer and hands the result to the caller's
 * dispatch, which may lead back here for a nested one.
 */
#include "client/net/CompressedPacket.h"

#include "R4Base/log/CLogWriter.h"
#include "client/net/Lzf.h"
#include "client/net/Packet.h"

#include <vector>

namespace {

// Levels being unpacked right now on this thread.
thread_local int t_depth = 0;

struct DepthGuard {
    DepthGuard() { ++t_depth; }
    ~DepthGuard() { --t_depth; }
};

} // namespace

void HandleCompressedPacket(Packet& packet, const std::function<void(Packet&)>& dispatch)
{
    // The outer packet arrives at depth 0 and one inside it at depth 1; a third level finds depth
    // 2 and stops.
    if (t_depth >= kMaxCompressedNesting) {
        WriteLog("Compressed packet nested too deep - dropped");
        return;
    }
    const std::uint16_t compressed = packet.ReadUInt16();
    const std::uint16_t unpacked = packet.ReadUInt16();
    packet.ReadUInt32();
    if (packet.Remaining() < compressed)
        return;
    std::vector<std::uint8_t> out(unpacked);
    const std::uint8_t* in = packet.Data() + packet.ReadPosition();
    // Moved past the data before unpacking, so the outer packet is consumed even when the data
    // turn out bad.
    packet.SetReadPosition(packet.ReadPosition() + compressed);
    if (LzfDecompress(in, compressed, out.data(), out.size()) != unpacked)
        return;
    Packet inner(out.data(), out.size());
    // Counts this level only while dispatch runs; the destructor lowers the depth again even if
    // dispatch throws.
    DepthGuard guard;
    dispatch(inner);
}
