/*
 * Saves bitmaps as scrambled JPEG files and opens such files again. On saving, ConvertBitmap
 * checks a device-independent bitmap block and unpacks it to top-down RGB, Compress encodes that
 * in memory, and SaveJpeg puts a header in front, scrambles the whole and writes it. On opening,
 * the JPEG is extracted into a temporary file, which is passed to ProcessJpegFile and then
 * deleted. Failures remove the output or temporary file they leave behind.
 */
#include "R4Base/jpeg/CJpegFile.h"

#include "R4Base/jpeg/ScreenshotScrambler.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

#include <jpeglib.h>

namespace {

constexpr const char* kInvalidInput = "Invalid input data";
constexpr const char* kLockFailed = "Failed to lock memory";
constexpr const char* kCannotOpen = "Cannot open file for writing";
constexpr const char* kBadBitCount = "Invalid bitmap bit count";

std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// libjpeg reports errors by calling error_exit, which must not return: it jumps back here instead of
// ending the program.
struct JpegError {
    // Must stay the first member: OnJpegError casts the library's pointer to mgr back to the whole
    // JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void OnJpegError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// Compresses top-down RGB rows into memory; false when the library reports an error.
bool Compress(const std::vector<std::uint8_t>& rgb, int width, int height, int quality, std::vector<std::uint8_t>& out)
{
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Returns 0 when first called and 1 when OnJpegError jumps back, so this block is the common
    // exit for library errors.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // TRUE keeps the quantization values within the baseline JPEG limit of 255, even at low
    // quality.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // The library advances next_scanline with each row written, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + std::size_t(cinfo.next_scanline) * std::size_t(width) * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Finishing flushes the encoder and sets the final buffer and size, so the copy into out has
    // to come after it.
    jpeg_finish_compress(&cinfo);
    out.assign(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return true;
}

} // namespace

bool CJpegFile::ConvertBitmap(const std::vector<std::uint8_t>& block, int& width, int& height,
                              std::vector<std::uint8_t>& rgb, std::string& error)
{
    // The block starts with the info header, without a file header. Its first field is its own
    // size, which locates the palette and so must lie within the block.
    if (block.size() < 40 || U32(block.data()) < 40 || U32(block.data()) > block.size()) {
        error = kLockFailed;
        return false;
    }
    const std::uint8_t* h = block.data();
    const std::int64_t w = static_cast<std::int32_t>(U32(h + 4));
    const std::int64_t ht = static_cast<std::int32_t>(U32(h + 8));
    const std::uint16_t bits = U16(h + 14);
    // Width and height are signed, so a negative height, which marks a top-down bitmap, is refused
    // here. 65500 is libjpeg's own limit per side.
    if (w < 1 || ht < 1 || w * ht < 1 || w > 65500 || ht > 65500) {
        error = kInvalidInput;
        return false;
    }
    std::size_t paletteEntries = 0;
    switch (bits) {
    case 1: paletteEntries = 2; break;
    case 4: paletteEntries = 16; break;
    case 8: paletteEntries = 256; break;
    case 16: case 24: case 32: break;
    default:
        error = kBadBitCount;
        return false;
    }
    const std::size_t paletteAt = U32(h);
    const std::size_t pixelsAt = paletteAt + paletteEntries * 4;
    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, rounded up to 96, so
    // 12 bytes of which 9 are used.
    const std::size_t stride = ((std::size_t(w) * bits + 31) / 32) * 4;
    // Every row must be in the block before anything is read.
    if (pixelsAt > block.size() || (block.size() - pixelsAt) / stride < std::size_t(ht)) {
        error = kInvalidInput;
        return false;
    }
    const std::uint8_t* palette = block.data() + paletteAt;
    // The size outputs are set only once all checks have passed, so a refused bitmap leaves them
    // and rgb untouched.
    width = static_cast<int>(w);
    height = static_cast<int>(ht);
    rgb.resize(std::size_t(w) * std::size_t(ht) * 3);
    for (std::int64_t y = 0; y < ht; ++y) {
        const std::uint8_t* src = block.data() + pixelsAt + std::size_t(ht - 1 - y) * stride; // bottom-up
        std::uint8_t* dst = rgb.data() + std::size_t(y) * std::size_t(w) * 3;
        for (std::int64_t x = 0; x < w; ++x, dst += 3) {
            std::size_t index = 0;
            switch (bits) {
            // The leftmost pixel sits in the highest bit: x = 0 shifts by 7, x = 7 by 0.
            case 1: index = (src[x / 8] >> (7 - x % 8)) & 1; break;
            // Even pixels take the high half of the byte, odd ones the low half.
            case 4: index = (src[x / 2] >> (x % 2 ? 0 : 4)) & 15; break;
            case 8: index = src[x]; break;
            case 16: {
                // Five bits per channel with red on top; times 8 maps 31 to 248, so full white
                // comes out slightly below 255.
                const std::uint16_t v = U16(src + x * 2);
                dst[0] = static_cast<std::uint8_t>(((v >> 10) & 31) * 8);
                dst[1] = static_cast<std::uint8_t>(((v >> 5) & 31) * 8);
                dst[2] = static_cast<std::uint8_t>((v & 31) * 8);
                // Continues the pixel loop, not the switch, skipping the palette lookup while dst
                // still advances.
                continue;
            }
            default: {
                // Pixels are stored blue, green, red, so the order is reversed; at 32 bits the
                // fourth byte is ignored.
                const std::uint8_t* p = src + x * (bits / 8);
                dst[0] = p[2];
                dst[1] = p[1];
                dst[2] = p[0];
                continue;
            }
            }
            // The index needs no check: its bit width never exceeds the palette size chosen above,
            // and the whole palette was checked to lie in the block.
            const std::uint8_t* e = palette + index * 4;
            dst[0] = e[2];
            dst[1] = e[1];
            dst[2] = e[0];
        }
    }
    return true;
}

// Returns 1 on success and 0 otherwise. The error string is mandatory: without it nothing is
// attempted. It stays empty when compression or writing fails, so callers must go by the return
// value.
std::int32_t CJpegFile::SaveJpeg(const std::vector<std::uint8_t>* bitmap, std::uint32_t quality, const std::string& path,
                                 std::string* error)
{
    if (!error)
        return 0;
    error->clear();
    if (quality > 100 || !bitmap || path.empty()) {
        *error = kInvalidInput;
        return 0;
    }
    // Opening truncates an existing file at once, and any later failure deletes it.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        *error = kCannotOpen;
        return 0;
    }
    // Closes before removing, and takes null for failures that have no text.
    auto fail = [&](const char* text) {
        std::fclose(file);
        std::error_code ec;
        std::filesystem::remove(path, ec);
        if (text)
            *error = text;
        return 0;
    };
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    std::string reason;
    if (!ConvertBitmap(*bitmap, width, height, rgb, reason))
        return fail(reason.c_str());
    std::vector<std::uint8_t> jpeg;
    if (!Compress(rgb, width, height, static_cast<int>(quality), jpeg) || jpeg.empty())
        return fail(nullptr);

    // Layout: four random bytes, three letters, the version byte, then the JPEG data. The header
    // must be complete before Scramble, which receives the entire buffer.
    std::vector<std::uint8_t> out(jpeg.size() + ScreenshotScrambler::HeaderSize);
    std::random_device random; // every save differs, also two in the same second
    for (int i = 0; i < 4; ++i)
        out[std::size_t(i)] = static_cast<std::uint8_t>(random());
    std::memcpy(out.data() + 4, "WFS", 3);
    out[7] = ScreenshotScrambler::Version;
    std::memcpy(out.data() + ScreenshotScrambler::HeaderSize, jpeg.data(), jpeg.size());
    ScreenshotScrambler().Scramble(out.data(), out.size());
    if (std::fwrite(out.data(), 1, out.size(), file) != out.size())
        return fail(nullptr);
    // Buffered data may reach the disk only here, so a failed close counts as a failed write. The
    // fail helper cannot be used, as it would close the file a second time.
    if (std::fclose(file) != 0) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return 0;
    }
    return 1;
}

bool CJpegFile::OpenScrambledJpeg(const std::string& path)
{
    const std::size_t cut = path.find_last_of("\\/");
    std::string dir = cut == std::string::npos ? std::string(".") : path.substr(0, cut);
    // A drive letter alone means that drive's current folder; the backslash makes it the root.
    if (dir.size() == 2 && dir[1] == ':')
        dir += '\\';
    std::string temp = (std::filesystem::path(dir) / "wfsXXXXXX").string();
    // Creates and opens a new file, replacing the six X's in place, so temp holds the real name
    // from here on.
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    auto dropTemp = [&] {
        ::close(fd);
        std::error_code ec;
        std::filesystem::remove(temp, ec);
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        dropTemp();
        return false;
    }
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::uint8_t> jpeg;
    if (!ScreenshotScrambler::Extract(file.data(), file.size(), jpeg)) {
        dropTemp();
        return false;
    }
    std::size_t written = 0;
    while (written < jpeg.size()) {
        // One write may take fewer bytes than asked, so it repeats from where the last one
        // stopped; an error or zero ends the loop short.
        const ssize_t n = ::write(fd, jpeg.data() + written, jpeg.size() - written);
        if (n <= 0)
            break;
        written += std::size_t(n);
    }
    ::close(fd);
    // Only a complete file is passed on, and after closing. It is deleted right after the call, so
    // ProcessJpegFile has to open it before returning.
    if (written == jpeg.size())
        ProcessJpegFile(temp);
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    // Reports whether the temporary file was fully written, not how ProcessJpegFile fared.
    return written == jpeg.size();
}
