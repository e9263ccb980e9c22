#pragma once
// Clan symbols: the small picture a clan may own, shown beside its members' names, on their cloaks and
// in the rankings. The server keeps the pictures, each with a version number; the client keeps one
// process-wide cache of what it fetched, asks for a newer version at most once every 30 seconds, builds a
// 32 x 32 texture from each reply, and lets a clan leader upload a picture read from the game folder.
//
// Protocol, opcode 0x3C (little-endian):
//   client -> server  [0x3C 0x23][i16 clan]                                   ask for the clan's symbol
//   server -> client  [0x3C 0x23][u8 ok][i16 clan][i16 version][i16 size][size bytes when ok = 1, size 2048]
//   client -> server  [0x3C 0x1A][u16 2048][2048 bytes]                       upload the own clan's symbol
//   server -> client  [0x3C 0x1A][u8 result]                                  1 registered, 2..4 refusals
//   server -> client  [0x3C 0x19][i16 clan][i16 version]                      the clan's newest version
// A picture is 32 x 32 pixels of 16 bits, A1R5G5B5 (bit 15 opaque, 10-14 red, 5-9 green, 0-4 blue),
// rows from the top: 2048 bytes.
//
// Textures belong to the cache; a reply replaces an entry's texture, so whoever keeps drawing a symbol
// past the frame it asked for it (a cloak) holds the entry's shared pointer. Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ByteBuffer;
class CR4Texture;

constexpr int kClanSymbolSide = 32;
constexpr int kClanSymbolBytes = kClanSymbolSide * kClanSymbolSide * 2;
// A request for a version not yet answered is sent again after this many milliseconds.
constexpr std::uint32_t kClanSymbolRetryMs = 30000;

struct ClanSymbolEntry {
    std::int32_t versionWanted = 0; // 0 or less: the clan has no symbol
    std::int32_t versionHeld = -1;
    std::int32_t versionRequested = -1;
    std::uint32_t requestTick = 0;
    std::shared_ptr<CR4Texture> texture;
};

// The cache, clan id -> entry; entries live until the process ends (tests empty it).
std::map<std::int32_t, ClanSymbolEntry>& ClanSymbolCache();
// The clan's entry, made when missing.
ClanSymbolEntry& ClanSymbolCacheEntry(std::int32_t clanId);

// The texture of the clan's symbol, or null; asks the server when a newer version than the one held
// is wanted. A clan id of 0 or less gives null and touches nothing.
CR4Texture* GetClanSymbolTexture(std::int32_t clanId, std::int32_t versionWanted);
// The handler of opcode 0x3C subs 0x19, 0x1A and 0x23, the packet positioned after the sub byte;
// other subs are ignored.
void MsgRecv_ClanSymbol(std::uint8_t sub, ByteBuffer& packet);
// Finds the symbol picture in the game folder, converts it and uploads it; tells the player what
// happened in the message window.
void RegisterClanSymbol();
// Reads a PNG, BMP or JPEG file, scales it to 32 x 32 and packs it into the 2048-byte picture (alpha
// below 128 and pure magenta become transparent). False with the player's error text.
bool LoadImageFileWic(const std::string& path, std::vector<std::uint8_t>& picture, std::string& error);
// The same for a file's bytes already read; name is the file named in the error text.
bool DecodeClanSymbol(const void* data, std::size_t size, const std::string& name, std::vector<std::uint8_t>& picture,
                      std::string& error);
// Packs 32 x 32 pixels of B, G, R, A bytes into the 2048-byte picture.
void PackClanSymbol(const std::uint8_t* bgra, std::vector<std::uint8_t>& picture);
// A 32 x 32 A1R5G5B5 texture of a 2048-byte picture (not registered with the texture manager); null when
// the device cannot make or lock it.
std::unique_ptr<CR4Texture> BuildClanSymbolTexture(const std::uint8_t* picture);

// Screen-space drawing at once (pixels; the device's states are put back): a filled rectangle, and a
// texture on a square with its own alpha.
void DrawFilledRect2D(float x, float y, float width, float height, std::uint32_t colour);
// Several filled rectangles in one draw, in order (the same pixels as one DrawFilledRect2D each).
struct FilledRect2D {
    float x, y, width, height;
    std::uint32_t colour;
};
void DrawFilledRects2D(const FilledRect2D* rects, std::size_t count);
void DrawTexturedQuad2D(const CR4Texture* texture, float x, float y, float size);
