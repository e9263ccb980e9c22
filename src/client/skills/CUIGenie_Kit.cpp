// The helper's own controls, drawn with the code-drawn windows' kit: switches, sliders and section
// headers, each registering what the next mouse event needs while it is drawn.
#include "client/skills/CUIGenie.h"

#include "R4Base/ui/UIFont.h"
#include "client/ui/CodeDrawnRects.h"
#include "client/ui/FormatInto.h"

#include <algorithm>
#include <cmath>

// Lengths are counted in bytes. The returned reference is the buffer itself, so it holds only
// until the buffer's next use.
const std::string& FitTextInto(std::string& buffer, std::string_view text, std::size_t n)
{
    if (text.size() <= n) {
        buffer.assign(text);
        return buffer;
    }
    // With n of 30, a 35-character name keeps 28 and gains two dots; n of 1 gives a single dot and
    // n of 0 an empty text, so the result is never longer than n.
    buffer.assign(text.substr(0, n >= 2 ? n - 2 : 0));
    buffer.append(std::min<std::size_t>(n, 2), '.');
    return buffer;
}

std::string FitTextLength(std::string_view text, std::size_t n)
{
    std::string cut;
    return FitTextInto(cut, text, n);
}

void CUIGenie::DrawToggle(int id, int x, int y, bool value, std::string_view label)
{
    FillRectSolid(x - 1, y - 1, 40, 20, 0xFF000000);
    if (value)
        FillRectGradient(x, y, 38, 18, 0xFF3FB050, 0xFF1E6A28);
    else
        FillRectGradient(x, y, 38, 18, 0xFF4A443A, 0xFF2A2620);
    FillRectGradient(value ? x + 22 : x + 2, y + 2, 14, 14, 0xFFF4EEDC, 0xFFB8B09C);

    // key refers to m_szKey itself, so the label has to be drawn before that buffer is rewritten
    // for the state word.
    const std::string& key = FormatInto(m_szKey, "tgl{}", id);
    const auto [lw, lh] = DrawText(key, label, x + 46, y + 2, value ? 0xFFEDE4D2 : 0xFF9C9584, value, 9);
    (void)lh;
    FormatInto(m_szKey, "tgl{}_state", id);
    DrawText(m_szKey, value ? "ON" : "OFF", x + lw + 52, y + 2, value ? 0xFF4CE070 : 0xFFE8553F, true, 9);
    AddHitRect(id, x, y - 2, lw + 76, 22);
}

void CUIGenie::DrawSlider(int id, int x, int y, std::string_view label, int* setting, int min, int max, int step,
                          std::string_view unit)
{
    const int v = setting ? *setting : min;
    DrawText(FormatInto(m_szKey, "sld{}", id), label, x, y, 0xFFEDE4D2, false, 9);
    FormatInto(m_szValue, "{}{}", v, unit);
    FormatInto(m_szKey, "sld{}_v", id);
    const auto [vw, vh] = MeasureText(m_szKey, m_szValue, true, 9);
    (void)vh;
    DrawText(m_szKey, m_szValue, x + kSliderTrackWidth - vw, y, 0xFFD9B25A, true, 9);

    FillRectSolid(x - 1, y + 19, kSliderTrackWidth + 2, 8, 0xFF000000);
    FillRectSolid(x, y + 20, kSliderTrackWidth, 6, 0xFF2A2620);
    // A range of at least 1 avoids a division by zero when min equals max. For 60 on a 5 to 95
    // slider, 55 / 90 of 386 pixels puts the knob 235 pixels along.
    const int range = std::max(max - min, 1);
    const int filled = int(float(v - min) / float(range) * float(kSliderTrackWidth));
    FillRectGradient(x, y + 20, filled, 6, 0xFFD9B25A, 0xFF7A5E26);
    const int fx = x + filled;
    FillRectSolid(fx - 6, y + 14, 12, 18, 0xFF000000);
    FillRectGradient(fx - 5, y + 15, 10, 16, 0xFFF4EEDC, 0xFFA89F88);

    // The list keeps a pointer to the setting, which must therefore outlive the drawn frame.
    m_Sliders.push_back({id, {x, y + 20, x + kSliderTrackWidth, y + 26}, min, max, step < 2 ? 1 : step, setting});
}

void CUIGenie::DrawSectionHeader(std::string_view key, std::string_view text, int x, int y, int width)
{
    const auto [tw, th] = DrawText(key, text, x, y, 0xFFD9B25A, true, 9);
    const int length = width - tw - 8;
    if (length > 0)
        FillRectSolid(x + tw + 8, y + th / 2, length, 1, 0x90D9B25A);
}

void CUIGenie::SetSliderFromMouse(const GenieSlider& slider, int cursorX)
{
    const int width = slider.track.right - slider.track.left;
    if (width <= 0 || !slider.setting)
        return;
    const float t = std::clamp(float(cursorX - slider.track.left) / float(width), 0.0f, 1.0f);
    // Rounds to the nearest unit, then to the nearest step counted from min. On a 5 to 95 slider
    // with step 5, a cursor 200 pixels into the 386 gives 47, which becomes 45 and so a setting of
    // 50. The last clamp keeps the result within max when the range is no multiple of the step.
    int k = int(std::trunc(t * float(slider.max - slider.min) + 0.5f));
    const int step = std::max(slider.step, 1);
    k = k + step / 2 - (k + step / 2) % step;
    *slider.setting = std::clamp(slider.min + k, slider.min, slider.max);
}
