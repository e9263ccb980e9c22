/*
 * Loads textures from pictures or from NTF records, which may stand alone or inside a larger file,
 * and creates their device textures. LoadFromFile picks the route by extension. Load reads a name
 * record, then the header, then pixel data: TexturePixelDataBytes works out from the header where
 * the record ends, Create makes a texture that the device can take, and a PixelReader bounded by
 * that end fills its levels. Because Create may shrink the request, Load skips file levels until
 * the sizes agree. Skip passes over a record without touching the device.
 */
#include "R4Base/texture/CR4Texture.h"

#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/files/FileReader.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/texture/PictureDecoder.h"
#include "R4Base/texture/TextureCipher.h"
#include "platform/base/Paths.h"
#include "platform/device/RenderDevice.h"


#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace wf::gfx;

namespace {

constexpr std::int32_t kMaxSide = PictureDecoder::kMaxSide; // larger sides are refused before anything is allocated
constexpr std::int64_t kTrailer = 131072;

bool IsDxt(std::uint32_t f)
{
    return IsBlockCompressed(static_cast<wf::gfx::Format>(f));
}

// Load asks this only for block-compressed formats, so the default case stands for DXT5.
std::uint32_t DxtSupportBit(std::uint32_t f)
{
    switch (static_cast<wf::gfx::Format>(f)) {
    case wf::gfx::Format::Dxt1: return TEX_SUPPORT_DXT1;
    case wf::gfx::Format::Dxt2: return TEX_SUPPORT_DXT2;
    case wf::gfx::Format::Dxt3: return TEX_SUPPORT_DXT3;
    case wf::gfx::Format::Dxt4: return TEX_SUPPORT_DXT4;
    default: return TEX_SUPPORT_DXT5;
    }
}

std::int64_t DxtLevelBytes(std::uint32_t f, std::int64_t w, std::int64_t h)
{
    // A 4 x 4 block takes 8 bytes in DXT1 and 16 in the others, so 64 x 64 pixels need 2048 or
    // 4096 bytes.
    return static_cast<wf::gfx::Format>(f) == wf::gfx::Format::Dxt1 ? w * h / 2 : w * h;
}

// Levels of a chain from w x h halving while both sides stay at least 4 (at least one level).
int ChainLevels(std::int64_t w, std::int64_t h)
{
    // For 256 x 64 the levels end at 16 x 4, since 8 x 2 is too small, which gives 5.
    int n = 1;
    while ((w >> n) >= 4 && (h >> n) >= 4)
        ++n;
    return n;
}

// Reads pixel data of one record: bounded by the record's end, deciphering each chunk when asked.
class PixelReader {
public:
    PixelReader(File& file, std::int64_t end, const TextureCipher* cipher) : m_file(file), m_end(end), m_cipher(cipher) {}

    // A negative count moves nothing, and a skip past the record stops at its end, so later chunks
    // fail instead of reading the next record.
    void Skip(std::int64_t bytes) { m_file.Seek(std::min(m_file.Tell() + std::max<std::int64_t>(bytes, 0), m_end), FILE_BEGIN_ORIGIN); }

    // One chunk; false when the record has fewer bytes left.
    bool Chunk(std::uint8_t* dst, std::int64_t bytes)
    {
        if (bytes < 0 || m_end - m_file.Tell() < bytes)
            return false;
        std::int64_t read = 0;
        if (bytes > 0 && (!m_file.Read(dst, bytes, &read) || read != bytes))
            return false;
        // The cipher is given the chunk without its position in the record, so how callers split
        // the data, by level or by row, is part of how it is read.
        if (m_cipher)
            m_cipher->Apply(dst, static_cast<std::size_t>(bytes));
        return true;
    }

private:
    File& m_file;
    std::int64_t m_end;
    const TextureCipher* m_cipher;
};

} // namespace

CR4Texture::CR4Texture() { m_dwType |= OBJ_TEXTURE; }

CR4Texture::~CR4Texture() = default;

void CR4Texture::Release()
{
    // The device texture and the fields describing it go together; the base Release then drops the
    // file name too.
    m_pTexture.reset();
    m_iReserved = 0;
    m_iWidth = m_iHeight = 0;
    m_iFormat = 0;
    m_bMip = 0;
    CR4BaseFileAccess::Release();
}

bool CR4Texture::Create(int width, int height, std::uint32_t format, bool mip)
{
    // A refusal here leaves an existing texture in place, while the later ones come after it has
    // been dropped. A square request with a side of 0 or less is caught further down.
    if (width != height && (width <= 1 || height <= 1 || format == 0))
        return false;
    // Only the device texture goes: a full Release would also forget the file name and the level of
    // detail that a load in progress still needs.
    m_pTexture.reset();
    m_iWidth = m_iHeight = 0;
    m_iFormat = 0;
    m_bMip = 0;
    if (!EngineDevice || width <= 0 || height <= 0)
        return false;

    // The limits apply in turn: 300 x 200 becomes 256 x 128 by powers of two, and then 128 x 128
    // if the device wants squares.
    if (EngineTextureSupport & TEX_SUPPORT_POW2_ONLY) {
        auto floorPow2 = [](int v) {
            int p = 1;
            while (p * 2 <= v)
                p *= 2;
            return p;
        };
        width = floorPow2(width);
        height = floorPow2(height);
    }
    if ((EngineTextureSupport & TEX_SUPPORT_SQUARE_ONLY) && width != height)
        width = height = std::min(width, height);
    // This clamp acts only on devices whose limit is 256 or less.
    if (width > 256 && EngineDeviceCaps.maxTextureWidth <= 256)
        width = static_cast<int>(EngineDeviceCaps.maxTextureWidth);
    if (height > 256 && EngineDeviceCaps.maxTextureHeight <= 256)
        height = static_cast<int>(EngineDeviceCaps.maxTextureHeight);

    std::uint32_t levels = 1;
    // Counts levels while both sides are at least 4, as ChainLevels does for the file: 256 x 64
    // gives 5.
    if (mip) {
        levels = 0;
        for (int w = width, h = height; w > 3 && h > 3; w /= 2, h /= 2)
            ++levels;
        // 0 asks the device for a full chain, as for a 1 x 1 or 2 x 2 request.
    }

    DeviceResult result = DeviceResult::Ok;
    m_pTexture = EngineDevice->CreateTexture(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                             levels, static_cast<wf::gfx::Format>(format), &result);
    if (!m_pTexture) {
        if (result == DeviceResult::InvalidCall)
            WriteLog("R4Texture: createtexture err D3DERR_INVALIDCALL({})", m_szFileName);
        else if (result == DeviceResult::OutOfVideoMemory)
            WriteLog("R4Texture: createtexture err D3DERR_OUTOFVIDEOMEMORY({})", m_szFileName);
        else if (result == DeviceResult::OutOfMemory)
            WriteLog("R4Texture: createtexture err E_OUTOFMEMORY({})", m_szFileName);
        return false;
    }
    // The fields are set only on success and hold the adjusted size, which can be smaller than the
    // one requested.
    m_iWidth = width;
    m_iHeight = height;
    m_iFormat = format;
    m_bMip = mip ? 1 : 0;
    return true;
}

bool CR4Texture::LoadFromFile(const std::string& fileName)
{
    // Release also clears the file name, so it has to run before SetFileName.
    if (m_pTexture)
        Release();
    SetFileName(fileName);
    const std::string path = FullPath();

    std::string ext = path.size() > 2 ? path.substr(path.size() - 3) : std::string();
    // The unsigned char parameter matters: tolower is undefined for negative char values, which
    // bytes outside ASCII can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == "dxt") {
        FileReader file;
        if (!file.Open(platform::WidenPath(path))) {
            WriteLog("Can't open texture file({})", path);
        } else {
            try {
                LoadWithVersions(file);
            } catch (const std::exception& e) {
                WriteLog("{} - Failed to read file ({})", e.what(), path);
            }
        }
    } else if (!LoadPicture(path)) {
        WriteLog("R4Texture - Failed to load texture({})", path);
    }
    // Success is judged by the device texture alone, since the branches above only log their
    // failures. Without one, the Release below also forgets the new file name.
    if (m_pTexture)
        return true;
    Release();
    return false;
}

bool CR4Texture::LoadPicture(const std::string& path)
{
    FileReader file;
    DecodedPicture picture;
    // The order counts: without a device or an open file nothing is decoded.
    if (!EngineDevice || !file.Open(platform::WidenPath(path)) ||
        !PictureDecoder::Decode(file.Data(), static_cast<std::size_t>(file.Size()), kMaxSide, picture))
        return false;
    // Both formats take 4 bytes per pixel, so the same row copy serves either.
    const auto format = picture.hasAlpha ? wf::gfx::Format::A8R8G8B8 : wf::gfx::Format::X8R8G8B8;
    m_pTexture = EngineDevice->CreateTexture(static_cast<std::uint32_t>(picture.width),
                                             static_cast<std::uint32_t>(picture.height), 0, format);
    LockedRect lr;
    if (!m_pTexture || !m_pTexture->LockRect(0, lr)) {
        m_pTexture.reset();
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
    // The device's pitch can be wider than a row of the picture, so rows are copied one at a time.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(lr.bits + static_cast<std::size_t>(y) * lr.pitch, picture.bgra.data() + y * rowBytes, rowBytes);
    m_pTexture->UnlockRect(0);
    // Creation with 0 levels asks for a full chain, but only level 0 has been filled; the rest is
    // generated from it.
    m_pTexture->GenerateMipSubLevels();
    m_iWidth = picture.width;
    m_iHeight = picture.height;
    m_iFormat = static_cast<std::uint32_t>(format);
    m_bMip = m_pTexture->LevelCount() > 1;
    return true;
}

// Size of a record's pixel data, or -1 for an unknown format or a side outside 1..kMaxSide. Load
// and Skip both depend on it to find the end of the record, so it must match the file layout
// exactly.
std::int64_t TexturePixelDataBytes(std::int32_t width, std::int32_t height, std::uint32_t format, bool mip)
{
    const std::int64_t unit = FormatUnitBytes(static_cast<wf::gfx::Format>(format));
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || unit == 0)
        return -1;
    std::int64_t total = 0;
    const int chain = mip ? ChainLevels(width, height) : 1;
    if (IsDxt(format)) {
        for (int i = 0; i < chain; ++i)
            total += DxtLevelBytes(format, width >> i, height >> i);
        // A DXT chain is followed by a 16-bit copy that starts at half size. For 16 x 16 DXT1 the
        // chain is 128 + 32 + 8 bytes and the copy 128 + 32, together 328.
        if (mip) {
            for (int i = 1; (width >> i) >= 4 && (height >> i) >= 4; ++i)
                total += std::int64_t(width >> i) * (height >> i) * 2;
        } else {
            // Without a chain a quarter byte per pixel follows, plus the trailer for wide images:
            // 1024 x 512 DXT1 gives 262144 + 131072 + 131072 = 524288.
            total += std::int64_t(width) * height / 4 + (width >= 1024 ? kTrailer : 0);
        }
    } else {
        for (int i = 0; i < chain; ++i)
            total += std::int64_t(width >> i) * (height >> i) * unit;
        // Here the trailer needs both sides to be at least 512, unlike the DXT case, which looks
        // at the width alone.
        if (!mip && width >= 512 && height >= 512)
            total += kTrailer;
    }
    return total;
}

bool CR4Texture::ReadHeader(File& file, Header& out)
{
    std::uint8_t header[20];
    std::int64_t got = 0;
    if (!file.Read(header, sizeof header, &got) || got != sizeof header)
        return false;
    // The record opens with three signature bytes and a version byte; four 4-byte fields follow.
    // The fields are copied out unchecked, and TexturePixelDataBytes is what refuses bad sides and
    // formats.
    if (std::memcmp(header, "NTF", 3) != 0)
        return false;
    out.version = header[3];
    std::memcpy(&out.width, header + 4, 4);
    std::memcpy(&out.height, header + 8, 4);
    std::memcpy(&out.format, header + 12, 4);
    std::memcpy(&out.mip, header + 16, 4);
    return true;
}

void CR4Texture::Skip(File& file, const std::string& logName)
{
    // A throwaway base object consumes the name record, which brings the file to the header.
    CR4BaseFileAccess name;
    try {
        if (!name.Load(file))
            return;
    } catch (const std::runtime_error&) {
        return;
    }
    Header h;
    if (!ReadHeader(file, h))
        return;
    if (h.version < 3)
        WriteLog("R4Texture Warning - Old format DXT file ({})", logName);
    const std::int64_t bytes = TexturePixelDataBytes(h.width, h.height, h.format, h.mip != 0);
    // After an invalid header the position stays just behind it; otherwise the seek stops at the
    // end of the file at the latest.
    if (bytes > 0)
        file.Seek(std::min(file.Tell() + bytes, file.Size()), FILE_BEGIN_ORIGIN);
}

bool CR4Texture::Load(File& file)
{
    // The name record comes first, and it supplies the m_szFileName used in the messages below.
    if (!CR4BaseFileAccess::Load(file))
        return false;

    Header header;
    if (!ReadHeader(file, header))
        return false;
    const std::uint8_t version = header.version;
    const std::int32_t fileW = header.width, fileH = header.height, mipFlag = header.mip;
    const std::uint32_t fileFormat = header.format;
    if (version < 3)
        WriteLog("R4Texture Warning - Old format DXT file ({})", m_szFileName);

    const bool dxt = IsDxt(fileFormat);
    const std::int64_t unit = FormatUnitBytes(static_cast<wf::gfx::Format>(fileFormat));
    const bool mip = mipFlag != 0;
    // Where the record's pixel data ends, from the header alone, so the file position is right
    // whatever the device made of the texture.
    const std::int64_t total = TexturePixelDataBytes(fileW, fileH, fileFormat, mip);
    if (total < 0) {
        WriteLog("R4Texture error - Invalid header ({}) at offset {}", m_szFileName, file.Tell() - 20);
        return false;
    }
    const std::int64_t start = file.Tell();
    const std::int64_t end = std::min(start + total, file.Size());
    const std::int64_t firstLevel = dxt ? DxtLevelBytes(fileFormat, fileW, fileH) : std::int64_t(fileW) * fileH * unit;
    // Only the first level must be complete. In a file cut off later, the chunks that no longer
    // fit fail and their levels or rows stay unfilled.
    if (end - start < firstLevel) {
        WriteLog("R4Texture error - Truncated pixel data ({}) at offset {}", m_szFileName, start);
        return false;
    }

    std::optional<TextureCipher> cipher;
    // Only version 7 records are deciphered; for the others the reader gets a null cipher and
    // passes bytes through unchanged.
    if (version == 7)
        cipher.emplace();

    const bool supported = dxt && (EngineTextureSupport & DxtSupportBit(fileFormat)) != 0;
    std::uint32_t format = fileFormat;
    int w = fileW, h = fileH;
    // Without device support the 16-bit copy behind the DXT data is used. It starts at half size,
    // so a 256 x 256 DXT1 file asks for 128 x 128 in A1R5G5B5.
    if (dxt && !supported) {
        format = static_cast<wf::gfx::Format>(fileFormat) == wf::gfx::Format::Dxt1
                     ? static_cast<std::uint32_t>(wf::gfx::Format::A1R5G5B5)
                     : static_cast<std::uint32_t>(wf::gfx::Format::A4R4G4B4);
        w /= 2;
        h /= 2;
    }
    // Dropping levels needs levels to drop: a file without a mip chain is read at its own size.
    if ((m_iLOD == 1 || m_iLOD == 2) && fileW >= 16 && fileH >= 16 && mip) {
        w >>= m_iLOD;
        h >>= m_iLOD;
    } else {
        // The read loops below use m_iLOD as the number of levels to skip, so it must be 0 when
        // the size was not reduced.
        m_iLOD = 0;
    }

    if (!Create(w, h, format, mip) || !m_pTexture) {
        WriteLog("R4Texture error - Can't create texture ({})", m_szFileName);
        // The record is valid even though the device refused it, so the file is left at its end.
        // The failures above return without this seek.
        file.Seek(end, FILE_BEGIN_ORIGIN);
        return false;
    }

    PixelReader reader(file, end, cipher ? &*cipher : nullptr);
    ITexture& tex = *m_pTexture;
    const std::uint32_t n = tex.LevelCount();
    const std::int64_t maxW = EngineDeviceCaps.maxTextureWidth, maxH = EngineDeviceCaps.maxTextureHeight;

    // Whole levels (supported DXT): one chunk per level.
    auto readLevelWhole = [&](std::uint32_t level, std::int64_t bytes) {
        LockedRect lr;
        if (!tex.LockRect(level, lr))
            return;
        // The copy is limited to the locked memory, whose size follows from the device's pitch and
        // not from the file.
        const std::int64_t room = std::int64_t(lr.pitch) * FormatRows(static_cast<wf::gfx::Format>(format), tex.Height(level));
        std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::max<std::int64_t>(bytes, 0)));
        // A level below 4 x 4 of a chain has no bytes in the file (a DXT1 1 x 1 level is 0 bytes).
        if (bytes > 0 && reader.Chunk(chunk.data(), bytes))
            std::memcpy(lr.bits, chunk.data(), static_cast<std::size_t>(std::min(bytes, room)));
        tex.UnlockRect(level);
    };
    // Row by row (16-bit copies and plain formats): one chunk per row.
    auto readLevelRows = [&](std::uint32_t level, std::int64_t rowBytes) {
        LockedRect lr;
        if (!tex.LockRect(level, lr))
            return;
        std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes));
        // File rows are packed while device rows follow the pitch. The full rowBytes are read even
        // when fewer are copied, so the next row starts in the right place.
        const std::int64_t copy = std::min<std::int64_t>(rowBytes, lr.pitch);
        for (std::uint32_t y = 0; y < tex.Height(level); ++y) {
            if (!reader.Chunk(row.data(), rowBytes))
                break;
            std::memcpy(lr.bits + std::size_t(y) * lr.pitch, row.data(), static_cast<std::size_t>(copy));
        }
        tex.UnlockRect(level);
    };

    if (dxt && supported) {
        const int lod = m_iLOD;
        if (n > 1) {
            // Passes the levels dropped by the level of detail: for 256 x 256 DXT1 at 1, that is
            // 32768 bytes, and reading starts at 128 x 128.
            for (int i = 0; i < lod; ++i)
                reader.Skip(DxtLevelBytes(fileFormat, fileW >> i, fileH >> i));
            for (std::uint32_t level = 0; level < n; ++level) {
                const std::int64_t lw = tex.Width(level), lh = tex.Height(level);
                // The mask rounds down to whole 16-byte blocks: 2 x 2 gives 4 and so 0 bytes,
                // which readLevelWhole does not try to read.
                const std::int64_t bytes = static_cast<wf::gfx::Format>(fileFormat) == wf::gfx::Format::Dxt1
                                               ? lw * lh / 2
                                               : (lw * lh) & ~std::int64_t(15);
                readLevelWhole(level, bytes);
            }
        } else {
            const std::int64_t lw = tex.Width(0), lh = tex.Height(0);
            readLevelWhole(0, static_cast<wf::gfx::Format>(fileFormat) == wf::gfx::Format::Dxt1 ? lw * lh / 2
                                                                                           : (lw * lh) & ~std::int64_t(15));
        }
    } else if (dxt) {
        if (n > 1) {
            // The whole DXT chain lies before the 16-bit copy and has to be passed first.
            for (int i = 0; i < ChainLevels(fileW, fileH); ++i)
                reader.Skip(DxtLevelBytes(fileFormat, fileW >> i, fileH >> i));
            int k = 1; // 16-bit chain level k is fileW >> k wide
            for (int i = 0; i < m_iLOD; ++i, ++k)
                reader.Skip(std::int64_t(fileW >> k) * (fileH >> k) * 2);
            // Levels above the device's limit are passed too, so that file level k matches the
            // size Create chose.
            for (; (fileW >> k) > maxW || (fileH >> k) > maxH; ++k)
                reader.Skip(std::int64_t(fileW >> k) * (fileH >> k) * 2);
            for (std::uint32_t level = 0; level < n; ++level)
                readLevelRows(level, std::int64_t(tex.Width(level)) * 2);
        }
        // A single-level file without device support for its format leaves the texture blank.
    } else {
        if (n > 1) {
            int k = 0;
            for (; k < m_iLOD; ++k)
                reader.Skip(std::int64_t(fileW >> k) * (fileH >> k) * unit);
            // With a 1024 x 1024 file, no dropped levels and a limit of 256, this passes 1024 and
            // 512 and stops at k = 2.
            for (; (fileW >> k) > maxW || (fileH >> k) > maxH; ++k)
                reader.Skip(std::int64_t(fileW >> k) * (fileH >> k) * unit);
            for (std::uint32_t level = 0; level < n; ++level)
                readLevelRows(level, std::int64_t(tex.Width(level)) * unit);
        } else {
            // When Create has shrunk a large single image, the full-size pixels are passed and the
            // rows come from the trailer. For 512 x 512 at 2 bytes per pixel, 524288 bytes are
            // skipped and 256 rows of 512 bytes use the 131072 of kTrailer.
            if (fileW >= 512 && m_iWidth <= 256)
                reader.Skip(std::int64_t(fileW) * fileH * unit);
            readLevelRows(0, std::int64_t(tex.Width(0)) * unit);
        }
    }
    // Passes whatever was not read, such as the 16-bit copy or a trailer, so that a caller reading
    // several records finds the next one.
    file.Seek(end, FILE_BEGIN_ORIGIN);
    return true;
}
