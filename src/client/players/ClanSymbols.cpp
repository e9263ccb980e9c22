/*
 * Fetches, caches, uploads and draws clan symbols. GetClanSymbolTexture answers from the cache and
 * sends a request when the version held differs from the one wanted; MsgRecv_ClanSymbol later
 * fills the same entry, so a caller asks again on later frames until the picture is there. An
 * upload runs the other way: RegisterClanSymbol finds a file, DecodeClanSymbol scales it, and
 * PackClanSymbol turns it into the 16-bit form that BuildClanSymbolTexture also expects. The 2D
 * drawing functions share one vertex layout and draw nothing while there is no engine device.
 */
#include "client/players/ClanSymbols.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/font/CDFont.h"
#include "R4Base/log/Clock.h"
#include "R4Base/texture/CR4Texture.h"
#include "R4Base/texture/PictureScale.h"
#include "client/net/ByteBuffer.h"
#include "client/players/PlayerHost.h"
#include "platform/base/Paths.h"
#include "platform/device/StateSaver.h"
#include "platform/picture/PictureFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace wf::gfx;

namespace {

constexpr std::uint8_t kOpClan = 0x3C;
constexpr std::uint8_t kSubVersion = 0x19;
constexpr std::uint8_t kSubUpload = 0x1A;
constexpr std::uint8_t kSubSymbol = 0x23;
constexpr std::uint32_t kColourGood = 0xFF4CE070;
constexpr std::uint32_t kColourBad = 0xFFE8553F;
constexpr std::uint32_t kColourSending = 0xFFD9B25A;
// Pictures larger than this on a side are not read (a symbol is 32 x 32; the limit only keeps a stray
// huge file from taking the memory of its pixels).
constexpr int kMaxSourceSide = 4096;

const char* const kSymbolFiles[] = {"symbol.png", "symbol.bmp", "symbol.jpg", "ClanMark.png", "ClanMark.bmp", "ClanMark.jpg"};

void PutLittle16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v & 0xFF));
    out.push_back(std::uint8_t(v >> 8));
}

} // namespace

std::map<std::int32_t, ClanSymbolEntry>& ClanSymbolCache()
{
    // Built on first use, so callers need no set-up order. A std::map keeps references to its
    // entries valid while others are inserted; only erasing an entry ends them.
    static std::map<std::int32_t, ClanSymbolEntry> cache;
    return cache;
}

ClanSymbolEntry& ClanSymbolCacheEntry(std::int32_t clanId) { return ClanSymbolCache()[clanId]; }

CR4Texture* GetClanSymbolTexture(std::int32_t clanId, std::int32_t versionWanted)
{
    if (clanId <= 0)
        return nullptr;
    ClanSymbolEntry& e = ClanSymbolCacheEntry(clanId);
    // A caller can only raise the wanted version: one that passes 2 after the server announced 3
    // still has version 3 asked for.
    e.versionWanted = std::max(e.versionWanted, versionWanted);
    if (e.versionWanted <= 0)
        return nullptr;
    // Equal versions also cover a refused request, where the texture is null, so a clan without a
    // usable picture is not asked for over and over.
    if (e.versionHeld == e.versionWanted)
        return e.texture.get();
    const std::uint32_t now = GetTickMilliseconds();
    // The unsigned difference stays right when the tick counter wraps. After a request at tick
    // 1000 the old texture, or null, is returned up to tick 31000 and the request repeats from
    // 31001; a newly wanted version does not wait.
    if (e.versionRequested == e.versionWanted && now - e.requestTick <= kClanSymbolRetryMs)
        return e.texture.get();
    e.versionRequested = e.versionWanted;
    e.requestTick = now;
    std::vector<std::uint8_t> request{kOpClan, kSubSymbol};
    PutLittle16(request, std::uint16_t(clanId));
    ThePlayerHost().Send(request.data(), int(request.size()));
    return e.texture.get();
}

void MsgRecv_ClanSymbol(std::uint8_t sub, ByteBuffer& packet)
{
    switch (sub) {
    case kSubSymbol: {
        const std::uint8_t ok = packet.ReadUInt8();
        const std::int16_t clan = packet.ReadInt16();
        const std::int16_t version = packet.ReadInt16();
        const std::int16_t size = packet.ReadInt16();
        ClanSymbolEntry& e = ClanSymbolCacheEntry(clan);
        // The old picture goes before the reply is judged, so a refusal or a wrong size leaves the
        // clan without a texture.
        e.texture.reset();
        if (ok == 1 && size == kClanSymbolBytes) {
            std::string picture;
            packet.ReadString(picture, kClanSymbolBytes); // a short packet leaves zeros: a clear picture
            e.texture = BuildClanSymbolTexture(reinterpret_cast<const std::uint8_t*>(picture.data()));
        }
        // Both versions take the larger of the wanted and the replied one, after a refusal too,
        // which stops GetClanSymbolTexture from asking until the wanted version changes. Wanted 2
        // and replied 3 gives 3 for both.
        e.versionWanted = e.versionHeld = std::max<std::int32_t>(e.versionWanted, version);
        break;
    }
    case kSubUpload: {
        PlayerHost& host = ThePlayerHost();
        switch (packet.ReadUInt8()) {
        case 1: host.AddMessage("Clan symbol registered!", kColourGood); break;
        case 2: host.AddMessage("Only the clan leader can register a clan symbol.", kColourBad); break;
        case 3: host.AddMessage("Only clans of grade 1-3 (G1, G2, G3) can have a clan symbol.", kColourBad); break;
        case 4: host.AddMessage("The clan symbol data is invalid.", kColourBad); break;
        default: host.AddMessage("The clan symbol could not be saved, try again later.", kColourBad); break;
        }
        break;
    }
    case kSubVersion: {
        const std::int16_t clan = packet.ReadInt16();
        const std::int16_t version = packet.ReadInt16();
        // Assigned, not raised, so the server can also set it to 0, after which the lookup gives
        // null unless its caller passes a positive version. No picture is fetched here; the next
        // lookup does that.
        ClanSymbolCacheEntry(clan).versionWanted = version;
        break;
    }
    default: break;
    }
}

void RegisterClanSymbol()
{
    PlayerHost& host = ThePlayerHost();
    std::string found;
    // The first name that opens wins, so the order of kSymbolFiles is the order of preference:
    // symbol.png hides a ClanMark.png beside it.
    for (const char* name : kSymbolFiles) {
        const std::filesystem::path path = platform::ResolveExisting(name);
        std::ifstream probe(path, std::ios::binary);
        if (probe) {
            found = path.string();
            break;
        }
    }
    if (found.empty()) {
        host.AddMessage("Put your symbol as symbol.png (or .bmp / .jpg, 32 x 32 is best) into the game folder, then "
                        "press Symbol registration again.",
                        kColourBad);
        return;
    }
    std::vector<std::uint8_t> picture;
    std::string error;
    // A file that was found but cannot be decoded ends the registration with its error; the
    // remaining names are not tried.
    if (!LoadImageFileWic(found, picture, error)) {
        host.AddMessage(error, kColourBad);
        return;
    }
    std::vector<std::uint8_t> upload{kOpClan, kSubUpload};
    // The length goes low byte first: 2048 is 0x0800, sent as 00 08. It must match the bytes
    // appended next, and PackClanSymbol makes exactly that many.
    PutLittle16(upload, std::uint16_t(kClanSymbolBytes));
    upload.insert(upload.end(), picture.begin(), picture.end());
    // This tells only that the upload went out; the server's verdict arrives later in
    // MsgRecv_ClanSymbol.
    if (host.Send(upload.data(), int(upload.size())))
        host.AddMessage("Sending the clan symbol...", kColourSending);
}

void PackClanSymbol(const std::uint8_t* bgra, std::vector<std::uint8_t>& picture)
{
    picture.assign(kClanSymbolBytes, 0);
    for (int i = 0; i < kClanSymbolSide * kClanSymbolSide; ++i) {
        const std::uint8_t b = bgra[i * 4], g = bgra[i * 4 + 1], r = bgra[i * 4 + 2], a = bgra[i * 4 + 3];
        // Each channel keeps its top five bits. An opaque pixel of red 255, green 128, blue 0
        // gives 0x7C00 + 0x0200 = 0x7E00, with the opaque bit 0xFE00, stored as 00 FE.
        std::uint16_t v = std::uint16_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
        // Tested on the full 8-bit values: red 254 with blue 255 stays opaque although it packs to
        // the same colour bits as pure magenta.
        const bool magenta = r == 255 && g == 0 && b == 255;
        if (a >= 128 && !magenta)
            v |= 0x8000;
        picture[std::size_t(i) * 2] = std::uint8_t(v & 0xFF);
        picture[std::size_t(i) * 2 + 1] = std::uint8_t(v >> 8);
    }
}

bool DecodeClanSymbol(const void* data, std::size_t size, const std::string& name, std::vector<std::uint8_t>& picture,
                      std::string& error)
{
    platform::RgbaPicture decoded;
    const unsigned formats = platform::kPicturePng | platform::kPictureBmp | platform::kPictureJpeg;
    const platform::PictureLimits limits{kMaxSourceSide, std::int64_t(kMaxSourceSide) * kMaxSourceSide};
    // Empty data never reaches the decoder and is reported as not being a picture. On either
    // failure the caller's picture is left as it was.
    const platform::PictureResult result =
        size == 0 ? platform::PictureResult::NotAPicture : platform::DecodePicture(data, size, formats, limits, decoded);
    if (result == platform::PictureResult::NotAPicture) {
        error = name + " is not a PNG / BMP / JPG image.";
        return false;
    }
    if (result != platform::PictureResult::Ok || decoded.width <= 0 || decoded.height <= 0) {
        error = name + " could not be read.";
        return false;
    }
    // The scaler keeps the byte order; R, G, B, A in gives R, G, B, A out.
    std::vector<std::uint8_t> scaled;
    ScalePixelsByArea(decoded.rgba.data(), decoded.width, decoded.height, kClanSymbolSide, kClanSymbolSide, scaled, true);
    // PackClanSymbol reads blue first, so red and blue change places here; without this the
    // symbol's reds would show as blues.
    for (std::size_t i = 0; i + 3 < scaled.size(); i += 4)
        std::swap(scaled[i], scaled[i + 2]);
    PackClanSymbol(scaled.data(), picture);
    return true;
}

bool LoadImageFileWic(const std::string& path, std::vector<std::uint8_t>& picture, std::string& error)
{
    std::ifstream in(platform::ResolveExisting(path), std::ios::binary);
    // A file that cannot be opened gives no bytes, which DecodeClanSymbol reports as not an image.
    // The extra parentheses keep the line from being parsed as a function declaration.
    const std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeClanSymbol(data.data(), data.size(), path, picture, error);
}

std::unique_ptr<CR4Texture> BuildClanSymbolTexture(const std::uint8_t* picture)
{
    auto texture = std::make_unique<CR4Texture>();
    if (!picture || !texture->Create(kClanSymbolSide, kClanSymbolSide, std::uint32_t(Format::A1R5G5B5), false) ||
        !texture->Texture())
        return nullptr;
    ITexture* t = texture->Texture();
    LockedRect locked;
    if (!t->LockRect(0, locked))
        return nullptr;
    // Rows are copied one by one because the locked pitch may exceed the 64 bytes of a picture
    // row. The smaller of the texture's size and 32 bounds the copy on both sides.
    const std::uint32_t rows = std::min<std::uint32_t>(t->Height(0), kClanSymbolSide);
    const std::uint32_t rowBytes = std::min<std::uint32_t>(t->Width(0), kClanSymbolSide) * 2;
    for (std::uint32_t y = 0; y < rows; ++y)
        std::copy_n(picture + std::size_t(y) * kClanSymbolSide * 2, rowBytes, locked.bits + std::size_t(y) * locked.pitch);
    t->UnlockRect(0);
    return texture;
}

namespace {

// The field order must match the vertex format set in DrawScreenVertices: position with rhw,
// colour, one texture coordinate pair. The size of this struct is the stride of the draw.
struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};

// The four corners of a screen rectangle at pixel centres, as a strip: left top, right top, left bottom,
// right bottom.
void RectCorners(float x, float y, float width, float height, std::uint32_t colour, ScreenVertex* out)
{
    // With pixel centres at whole coordinates, the half-pixel shift makes edges fall between
    // pixels: x 10 and width 4 give 9.5 to 13.5, covering pixels 10 to 13.
    const float l = x - 0.5f, t = y - 0.5f, r = x + width - 0.5f, b = y + height - 0.5f;
    out[0] = {l, t, 0, 1, colour, 0, 0};
    out[1] = {r, t, 0, 1, colour, 1, 0};
    out[2] = {l, b, 0, 1, colour, 0, 1};
    out[3] = {r, b, 0, 1, colour, 1, 1};
}

// Draws screen vertices in the states texts are drawn in, saving and restoring what it changes: the
// texture times the vertex colour, so a rectangle without a texture (which samples white) and a textured
// quad (with white vertices) show what they always showed and join the texts' draws.
void DrawScreenVertices(RenderDevice& d, PrimitiveType type, std::uint32_t primitives, const ScreenVertex* vertices,
                        ITexture* texture)
{
    // Must come before the states are changed and live until the draw is done, since the states go
    // back when it leaves scope.
    StateSaver saved = CDFont::SaveTextStates(d);
    CDFont::SetTextStates(d);
    d.SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Disable);
    d.SetTexture(0, texture);
    d.SetFVF(Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1);
    d.DrawPrimitiveUP(type, primitives, vertices, sizeof(ScreenVertex));
}

} // namespace

void DrawFilledRect2D(float x, float y, float width, float height, std::uint32_t colour)
{
    RenderDevice* d = EngineDevice;
    if (!d)
        return;
    ScreenVertex quad[4];
    RectCorners(x, y, width, height, colour, quad);
    DrawScreenVertices(*d, PrimitiveType::TriangleStrip, 2, quad, nullptr);
}

void DrawFilledRects2D(const FilledRect2D* rects, std::size_t count)
{
    RenderDevice* d = EngineDevice;
    if (!d)
        return;
    // Each rectangle's two triangles as its strip makes them: corners 0 1 2, then 2 1 3.
    constexpr std::size_t kPerDraw = 8;
    // Batches of eight keep the vertex array at a fixed 48 on the stack. Twenty rectangles become
    // draws of 8, 8 and 4, still in order, so later ones cover earlier ones; a count of 0 draws
    // nothing.
    for (std::size_t first = 0; first < count; first += kPerDraw) {
        const std::size_t n = std::min(kPerDraw, count - first);
        ScreenVertex list[6 * kPerDraw];
        for (std::size_t i = 0; i < n; ++i) {
            const FilledRect2D& r = rects[first + i];
            ScreenVertex c[4];
            RectCorners(r.x, r.y, r.width, r.height, r.colour, c);
            ScreenVertex* out = list + 6 * i;
            out[0] = c[0];
            out[1] = c[1];
            out[2] = c[2];
            out[3] = c[2];
            out[4] = c[1];
            out[5] = c[3];
        }
        DrawScreenVertices(*d, PrimitiveType::TriangleList, std::uint32_t(2 * n), list, nullptr);
    }
}

void DrawTexturedQuad2D(const CR4Texture* texture, float x, float y, float size)
{
    RenderDevice* d = EngineDevice;
    // A null texture is accepted, so the result of GetClanSymbolTexture can be passed on unchecked
    // while a symbol is still being fetched.
    if (!d || !texture || !texture->Texture())
        return;
    ScreenVertex quad[4];
    RectCorners(x, y, size, size, 0xFFFFFFFF, quad);
    DrawScreenVertices(*d, PrimitiveType::TriangleStrip, 2, quad, texture->Texture());
}
