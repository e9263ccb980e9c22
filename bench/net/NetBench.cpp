// The receive path (cut, decipher, marker check, queue, and the handled packet given back) on 1 KiB
// frames, with its heap allocations per packet in steady state (there must be none), and our LZF decoder
// next to liblzf's on the same data.
#include "bench/support/AllocationCount.h"
#include "client/net/CAPISocket.h"
#include "client/net/CipherConstants.h"
#include "client/net/Lzf.h"

#include <benchmark/benchmark.h>
#include <lzf.h>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr std::uint64_t kServerKey = 0x5A17C0DE12345678ull;
constexpr int kFrames = 1024;
constexpr int kBody = 1024;

// kFrames enciphered server frames of kBody bytes each, as the server sends them.
std::vector<std::uint8_t> ServerStream(std::uint64_t sessionKey)
{
    std::vector<std::uint8_t> stream;
    std::mt19937 rng(7);
    for (int f = 0; f < kFrames; ++f) {
        std::vector<std::uint8_t> body(kBody);
        body[0] = static_cast<std::uint8_t>(cipher_constants::kServerMarker);
        body[1] = static_cast<std::uint8_t>(cipher_constants::kServerMarker >> 8);
        for (int i = 5; i < kBody; ++i)
            body[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(rng());
        ApplyPacketCipher(sessionKey, kBody, body.data(), body.data());
        stream.insert(stream.end(), {0xAA, 0x55, kBody & 0xFF, kBody >> 8});
        stream.insert(stream.end(), body.begin(), body.end());
        stream.insert(stream.end(), {0x55, 0xAA});
    }
    return stream;
}

void BM_ReceivePath(benchmark::State& state)
{
    SessionCipherState cipher;
    cipher.ApplyVersionAnswer(true, kServerKey);
    const auto stream = ServerStream(cipher.sessionKey);
    CAPISocket socket;
    socket.SetCipherState(&cipher);
    constexpr std::size_t kRead = 64 * 1024; // bytes per read, as the system hands them over
    // One read per frame, its packets handled in that frame, as the game's procedures do.
    auto receive = [&] {
        std::size_t handled = 0;
        for (std::size_t at = 0; at < stream.size(); at += kRead) {
            socket.AcceptBytes(stream.data() + at, std::min(kRead, stream.size() - at));
            while (auto packet = socket.PopPacket()) {
                ++handled;
                socket.Recycle(std::move(packet));
            }
        }
        return handled == kFrames;
    };
    receive(); // the first round makes the packets and the queue
    bench::ResetAllocations();
    for (auto _ : state) {
        bench::CountAllocations(true);
        const bool whole = receive();
        bench::CountAllocations(false);
        if (!whole)
            state.SkipWithError("frames lost");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
    state.counters["allocs_per_packet"] = double(bench::Allocations()) / double(state.iterations() * kFrames);
}
BENCHMARK(BM_ReceivePath);

struct LzfData {
    std::vector<std::uint8_t> plain;
    std::vector<std::uint8_t> packed;
    LzfData()
    {
        // Packet-like data: names, small numbers and some noise, 60000 bytes (what fits a packet).
        std::mt19937 rng(11);
        const char* words[] = {"Alpha", "Warrior", "Item_", "zone", "0000", "Rodav"};
        while (plain.size() < 60000) {
            const char* w = words[rng() % 6];
            plain.insert(plain.end(), w, w + std::strlen(w));
            for (int i = 0; i < 6; ++i)
                plain.push_back(static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() : i));
        }
        plain.resize(60000);
        packed.resize(plain.size() + 1024);
        packed.resize(lzf_compress(plain.data(), static_cast<unsigned>(plain.size()), packed.data(),
                                   static_cast<unsigned>(packed.size())));
    }
};

const LzfData& Data()
{
    static const LzfData data;
    return data;
}

void BM_LzfOurs(benchmark::State& state)
{
    const auto& d = Data();
    std::vector<std::uint8_t> out(d.plain.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(LzfDecompress(d.packed.data(), d.packed.size(), out.data(), out.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(d.plain.size()));
}
BENCHMARK(BM_LzfOurs);

void BM_LzfLiblzf(benchmark::State& state)
{
    const auto& d = Data();
    std::vector<std::uint8_t> out(d.plain.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(lzf_decompress(d.packed.data(), static_cast<unsigned>(d.packed.size()), out.data(),
                                                static_cast<unsigned>(out.size())));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(d.plain.size()));
}
BENCHMARK(BM_LzfLiblzf);

} // namespace
