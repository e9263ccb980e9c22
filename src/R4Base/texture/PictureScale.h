#pragma once
// Resizing pictures by area averaging: every target pixel is the mean of the source pixels it covers,
// weighted by how much of it each one fills, one axis after the other. Shrinking averages every covered
// pixel (fine patterns turn into their mean instead of aliasing); enlarging repeats a pixel and blends
// at the seams. Used for the custom log-in backgrounds and for clan symbols.
#include <cstdint>
#include <vector>

// in: width x height pixels of 4 bytes each (any channel order, the fourth byte alpha), top-down rows.
// out: w x h pixels of the same layout. With keepAlpha the fourth byte is averaged like the others,
// otherwise it becomes 255. Nothing is written for an empty source or target.
void ScalePixelsByArea(const std::uint8_t* in, int width, int height, std::uint32_t w, std::uint32_t h,
                       std::vector<std::uint8_t>& out, bool keepAlpha);
