/*
 * Resamples a picture of 4-byte pixels in two passes, first along the rows and then down the
 * columns. AreaSpans works out once per axis which source pixels a target pixel covers and with
 * what weights, and each pass reuses its list for every row or column. The values between the
 * passes stay in floats, so rounding to bytes happens only once, at the end.
 */
#include "R4Base/texture/PictureScale.h"

#include <algorithm>

namespace {

// The source pixels that one target pixel covers on one axis, with each one's share of it.
struct AxisSpan {
    int first = 0;
    std::vector<float> weights; // sums to 1
};

// Target pixel i covers the source interval [i * src / dst, (i + 1) * src / dst), and each source pixel
// counts by how much of that interval it fills.
std::vector<AxisSpan> AreaSpans(int src, std::uint32_t dst)
{
    std::vector<AxisSpan> spans(dst);
    const double step = double(src) / double(dst);
    for (std::uint32_t i = 0; i < dst; ++i) {
        const double lo = double(i) * step;
        // The product can land slightly past the source through rounding, so the end of the
        // interval is held to it.
        const double hi = std::min(double(i + 1) * step, double(src));
        AxisSpan& span = spans[i];
        span.first = std::min(int(lo), src - 1);
        // Going from 3 pixels to 2, step is 1.5: target 0 covers 0 to 1.5 and weighs pixels 0 and
        // 1 by 2/3 and 1/3, target 1 weighs pixels 1 and 2 by 1/3 and 2/3.
        for (int p = span.first; p < src && double(p) < hi; ++p) {
            const double cover = std::min(hi, double(p + 1)) - std::max(lo, double(p));
            // A leading pixel without overlap moves first along, so that weights[0] keeps
            // belonging to pixel first.
            if (cover > 0.0)
                span.weights.push_back(float(cover / step));
            else if (span.weights.empty())
                ++span.first;
        }
        if (span.weights.empty())
            span.weights.push_back(1.0f);
    }
    return spans;
}

} // namespace

void ScalePixelsByArea(const std::uint8_t* in, int width, int height, std::uint32_t w, std::uint32_t h,
                       std::vector<std::uint8_t>& out, bool keepAlpha)
{
    if (!in || width <= 0 || height <= 0 || w == 0 || h == 0)
        return;
    const int channels = keepAlpha ? 4 : 3;
    const std::vector<AxisSpan> xs = AreaSpans(width, w);
    const std::vector<AxisSpan> ys = AreaSpans(height, h);
    // Rows here already have the target width but still the source height.
    std::vector<float> rows(std::size_t(height) * w * 4);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = in + std::size_t(y) * width * 4;
        float* dst = rows.data() + std::size_t(y) * w * 4;
        for (std::uint32_t x = 0; x < w; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < xs[x].weights.size(); ++k)
                for (int c = 0; c < channels; ++c)
                    sum[c] += xs[x].weights[k] * float(src[(std::size_t(xs[x].first) + k) * 4 + c]);
            std::copy_n(sum, 4, dst + std::size_t(x) * 4);
        }
    }
    out.assign(std::size_t(w) * h * 4, 0);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < ys[y].weights.size(); ++k) {
                const float* row = rows.data() + (std::size_t(ys[y].first) + k) * w * 4 + std::size_t(x) * 4;
                for (int c = 0; c < channels; ++c)
                    sum[c] += ys[y].weights[k] * row[c];
            }
            std::uint8_t* px = out.data() + (std::size_t(y) * w + x) * 4;
            // The cast truncates, so adding 0.5 rounds to nearest: 127.6 gives 128. A full 255
            // becomes 255.5, which the clamp brings back into byte range.
            for (int c = 0; c < channels; ++c)
                px[c] = std::uint8_t(std::clamp(sum[c] + 0.5f, 0.0f, 255.0f));
            if (!keepAlpha)
                px[3] = 255;
        }
}
