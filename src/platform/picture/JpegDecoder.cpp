#include "platform/picture/JpegDecoder.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>

namespace platform {

namespace {

// libjpeg reports errors by calling error_exit, which must not return: it jumps back instead of ending
// the program. Its warnings and messages are dropped.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void OnJpegError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }
void IgnoreMessage(j_common_ptr) {}

// A file of many scans costs a pass over the whole picture each; a real one has a few dozen at most.
constexpr int kMaxScans = 256;

void CountScans(j_common_ptr cinfo)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans)
        OnJpegError(cinfo);
}

} // namespace

bool IsJpeg(const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    return p && size >= 2 && p[0] == 0xFF && p[1] == 0xD8;
}

namespace {

// Reads the header into width and height and, with rgba, the rows of a picture within the limits.
bool Decompress(const void* data, std::size_t size, const JpegLimits& limits, int& width, int& height,
                std::vector<std::uint8_t>* rgba)
{
    if (!IsJpeg(data, size) || size > 0x7FFFFFFF)
        return false;
    jpeg_decompress_struct cinfo;
    JpegError err;
    jpeg_progress_mgr progress{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    err.mgr.output_message = IgnoreMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (rgba)
            rgba->clear();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = CountScans;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || cinfo.image_width == 0 || cinfo.image_height == 0 ||
        cinfo.image_width > JDIMENSION(limits.maxSide) || cinfo.image_height > JDIMENSION(limits.maxSide) ||
        std::int64_t(cinfo.image_width) * cinfo.image_height > limits.maxPixels) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    width = int(cinfo.image_width);
    height = int(cinfo.image_height);
    if (!rgba) {
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    if (cinfo.jpeg_color_space != JCS_GRAYSCALE && cinfo.jpeg_color_space != JCS_YCbCr && cinfo.jpeg_color_space != JCS_RGB) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    width = int(cinfo.output_width);
    height = int(cinfo.output_height);
    rgba->assign(std::size_t(width) * std::size_t(height) * 4, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgba->data() + std::size_t(cinfo.output_scanline) * std::size_t(width) * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

bool ReadJpegSize(const void* data, std::size_t size, int& width, int& height)
{
    return Decompress(data, size, {0x7FFFFFFF, INT64_MAX}, width, height, nullptr);
}

bool DecodeJpeg(const void* data, std::size_t size, const JpegLimits& limits, int& width, int& height,
                std::vector<std::uint8_t>& rgba)
{
    return Decompress(data, size, limits, width, height, &rgba);
}

} // namespace platform
