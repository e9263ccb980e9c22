// Seeds of the receive path: framed packets (fuzz_frame_cut), server bodies and enciphered frames
// (fuzz_cipher_path) and LZF data (fuzz_lzf), from the test server's frame and compressed-packet builders
// and the shared cipher.
#include "client/net/CipherConstants.h"
#include "client/net/PacketCipher.h"
#include "fuzz/seedwriter/SeedFolder.h"
#include "tools/testserver/LzfCompressor.h"
#include "tools/testserver/TestServer.h"

#include <cstring>
#include <string>
#include <utility>

using testserver::Bytes;
using testserver::TestServer;

namespace {

constexpr std::uint64_t kKey = 0x5A17C0DE12345678ull;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Server payloads of several kinds: a version answer with a key, a notice, a compressed packet and one
// compressed packet inside another (the deepest the client unpacks).
std::vector<std::pair<std::string, Bytes>> Payloads()
{
    Bytes version{0x2B, 0x12, 0x05};
    for (int i = 0; i < 8; ++i)
        version.push_back(static_cast<std::uint8_t>(kKey >> (8 * i)));
    Bytes notice{0xF6};
    const std::string text = TestServer::NoticeText({{"Welcome", "A local test server."}, {"News", "Patch 1300."}});
    notice.push_back(static_cast<std::uint8_t>(text.size()));
    notice.push_back(static_cast<std::uint8_t>(text.size() >> 8));
    notice.insert(notice.end(), text.begin(), text.end());
    Bytes list{0xF5, 0x01, 0x09, 0x00};
    for (char c : std::string("127.0.0.1"))
        list.push_back(static_cast<std::uint8_t>(c));
    return {{"version", version},
            {"compressed", TestServer::Compressed(notice)},
            {"nested", TestServer::Compressed(TestServer::Compressed(list))},
            {"plain", Text("\x0c\x01 a character list")}};
}

// What a server sends once the cipher is on: the marker, three reserved bytes, the payload.
Bytes ServerBody(const Bytes& payload)
{
    Bytes body{std::uint8_t(cipher_constants::kServerMarker), std::uint8_t(cipher_constants::kServerMarker >> 8), 0, 0, 0};
    body.insert(body.end(), payload.begin(), payload.end());
    return body;
}

void Append(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

} // namespace

void WriteNetSeeds(const SeedFolder& out)
{
    // fuzz_cipher_path: mode, key, then [u16 length][body] records (mode 1) or received bytes (mode 0).
    Bytes head(9);
    std::memcpy(head.data() + 1, &kKey, 8);
    // The harness turns the key into the session key with a built-in key part of 0 and the low bit set.
    const std::uint64_t sessionKey = kKey | 1;
    Bytes allBodies = head, allFrames = head;
    allBodies[0] = 1 | (7 << 1);
    allFrames[0] = 0 | (5 << 1);
    for (const auto& [name, payload] : Payloads()) {
        const Bytes body = ServerBody(payload);
        Bytes record{std::uint8_t(body.size()), std::uint8_t(body.size() >> 8)};
        Append(record, body);
        Bytes one = head;
        one[0] = 1;
        Append(one, record);
        out.Write("fuzz_cipher_path", "bodies_" + name, one);
        Append(allBodies, record);

        Bytes enciphered = body;
        ApplyPacketCipher(sessionKey, static_cast<int>(enciphered.size()), enciphered.data(), enciphered.data());
        Append(allFrames, TestServer::Frame(enciphered));
    }
    out.Write("fuzz_cipher_path", "bodies_all", allBodies);
    out.Write("fuzz_cipher_path", "frames_all", allFrames);

    // fuzz_frame_cut: pieces, each [length - 1][bytes], of plain frames.
    Bytes stream;
    for (const auto& [name, payload] : Payloads())
        Append(stream, TestServer::Frame(payload));
    Append(stream, TestServer::Frame(Bytes(300, 0x41)));
    Bytes pieces;
    for (std::size_t at = 0, piece = 1; at < stream.size(); at += piece, piece = piece * 3 % 200 + 1) {
        const std::size_t n = std::min(piece, stream.size() - at);
        pieces.push_back(static_cast<std::uint8_t>(n - 1));
        pieces.insert(pieces.end(), stream.begin() + std::ptrdiff_t(at), stream.begin() + std::ptrdiff_t(at + n));
    }
    out.Write("fuzz_frame_cut", "frames_in_pieces", pieces);

    // fuzz_lzf: [u16 room][packed data] of texts, runs and bytes that do not repeat.
    const std::vector<std::pair<std::string, Bytes>> sources = {
        {"text", Text("The quick brown fox jumps over the lazy dog; the quick brown fox jumps again.")},
        {"run", Bytes(1000, 0x5A)},
        {"mixed", [] {
             Bytes b;
             for (int i = 0; i < 600; ++i)
                 b.push_back(static_cast<std::uint8_t>(i * 37 ^ (i >> 3)));
             return b;
         }()}};
    for (const auto& [name, data] : sources) {
        const Bytes packed = LzfCompress(data.data(), data.size());
        Bytes seed{std::uint8_t(data.size()), std::uint8_t(data.size() >> 8)};
        Append(seed, packed);
        out.Write("fuzz_lzf", name, seed);
    }
}
