#pragma once
// A texture of the render device loaded from an engine texture file (.dxt, optionally enciphered), from
// a picture file (PNG, JPEG, BMP, TGA), or made empty with Create and filled by its owner.
//
// .dxt record, after the object-name record (little-endian): "NTF", version byte (7 = enciphered),
// int32 width, height, format (a device format number), mip flag, then the pixel data: see Load.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "platform/device/ITexture.h"

#include <cstdint>
#include <memory>

enum : std::uint32_t { OBJ_TEXTURE = 0x4 }; // kind bits of a texture: 7 with the bases'

// Bytes of a record's pixel data that follow its 20-byte header: every level the record stores, the
// 16-bit chain of block-compressed files with mips and the trailer some formats carry. -1 for a header
// no record can have (a side of 0 or below or above 8192, an unknown format). Every reader that walks
// over records (the texture load, skipping inside texture packs) measures with it.
std::int64_t TexturePixelDataBytes(std::int32_t width, std::int32_t height, std::uint32_t format, bool mip);

class CR4Texture : public CR4BaseFileAccess {
public:
    struct Header {
        std::uint8_t version = 0;
        std::int32_t width = 0, height = 0;
        std::uint32_t format = 0;
        std::int32_t mip = 0;
    };
    // Reads the 20-byte header; false when it is short or lacks the "NTF" marker (the bytes read stay
    // consumed).
    static bool ReadHeader(File& file, Header& out);
    // Passes over one record without making a texture: the name record, the header and the pixel
    // data. A record whose name or header cannot be read is passed over as far as it was read.
    // logName names the file in the old-format warning.
    static void Skip(File& file, const std::string& logName);

    CR4Texture();
    ~CR4Texture() override;

    // Makes an empty texture, adapting the size to the device. 0 levels of a mip chain down to 4 x 4.
    bool Create(int width, int height, std::uint32_t format, bool mip);

    bool LoadFromFile(const std::string& fileName) override;
    using CR4BaseFileAccess::LoadFromFile;
    // Reads one .dxt record at the file's position; afterwards the position stands right behind the
    // record's pixel data, whatever was read.
    bool Load(File& file) override;
    void Release() override;

    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }
    std::uint32_t Format() const { return m_iFormat; }
    bool Mip() const { return m_bMip != 0; }
    wf::gfx::ITexture* Texture() const { return m_pTexture.get(); }

private:
    bool LoadPicture(const std::string& path);

    std::int32_t m_iReserved = 0;
    std::int32_t m_iWidth = 0;
    std::int32_t m_iHeight = 0;
    std::uint32_t m_iFormat = 0;
    std::int32_t m_bMip = 0;
    std::unique_ptr<wf::gfx::ITexture> m_pTexture;
};
