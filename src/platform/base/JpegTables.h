#pragma once
// A check of JPEG files before stb_image reads them. The stb_image Debian ships (2.27) takes a Huffman
// table of more than 256 codes and writes its code lengths and symbols past the table's arrays, so
// both programs' picture readers refuse such files first.
#include <cstddef>

namespace platform {

// False when data is a JPEG (it starts with the start-of-image marker) that defines a Huffman table of
// more than 256 codes anywhere before its end-of-image marker; true for any other bytes. It reads the
// tables as stb_image does: a table may run on past the end of its segment.
bool JpegHuffmanTablesFit(const void* data, std::size_t size);

} // namespace platform
