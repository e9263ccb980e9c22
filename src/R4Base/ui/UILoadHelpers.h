#pragma once
// Field readers of the layout loader. A field past the end of the file reads as the given default
// (lengths -1, child types 15), so the rule that checks the field refuses it with its own message.
#include "R4Base/ui/UITypes.h"

#include <cstdint>
#include <string>

class File;

namespace ui_load {

std::int32_t ReadI32(File& file, std::int32_t fallback = -1);
std::uint32_t ReadU32(File& file, std::uint32_t fallback = 0);
std::int16_t ReadI16(File& file, std::int16_t fallback = -1);
float ReadF32(File& file, float fallback = 0.0f);
// A rectangle as four int32 (left, top, right, bottom; 0 past the end), each clamped to
// +-kMaxLayoutCoordinate.
UIRect ReadRect(File& file);
// Reads an int32 length and, when it is above 0 and at most maxLength (compared unsigned), that many
// bytes. Throws std::runtime_error(error) when the length is above the bound or the bytes are short.
// A length of 0 or less gives false and leaves out empty.
bool ReadSizedText(File& file, std::uint32_t maxLength, const char* error, std::string& out);

} // namespace ui_load
