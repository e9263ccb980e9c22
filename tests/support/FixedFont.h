#pragma once
// A text font with fixed metrics for interface tests: every single-byte character is charWidth wide,
// every two-byte character (lead byte with the high bit set) twice that, every line lineHeight high.
// Records its draws. Install it for all elements with FixedFont::Install().
#include "R4Base/ui/UIFont.h"

#include <memory>
#include <string>
#include <vector>

class FixedFont : public IUIFont {
public:
    struct DrawCall {
        float x, y;
        std::uint32_t color;
        std::string text;
    };

    FixedFont(std::string face, int height, std::uint32_t flags) : m_face(std::move(face)), m_height(height), m_flags(flags) {}

    static inline int charWidth = 6;
    static inline int lineHeight = 10;
    // Texts containing this byte fail to measure (0 = none).
    static inline char failOn = 0;

    void SetFont(const std::string& face, int height, std::uint32_t flags) override
    {
        m_face = face;
        m_height = height;
        m_flags = flags;
    }
    const std::string& Face() const override { return m_face; }
    int Height() const override { return m_height; }
    std::uint32_t Flags() const override { return m_flags; }
    void SetText(std::string_view text, std::uint32_t) override
    {
        m_text.assign(text);
        ++setTextCount;
    }
    const std::string& Text() const override { return m_text; }
    bool GetTextExtent(std::string_view text, int& width, int& height) const override
    {
        width = height = 0;
        if (failOn && text.find(failOn) != std::string_view::npos)
            return false;
        int line = 0, lines = 1;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                width = std::max(width, line);
                line = 0;
                ++lines;
            } else if ((static_cast<unsigned char>(text[i]) & 0x80) && i + 1 < text.size()) {
                line += 2 * charWidth;
                ++i;
            } else {
                line += charWidth;
            }
        }
        width = std::max(width, line);
        height = lineHeight * lines;
        return true;
    }
    void Draw(float x, float y, std::uint32_t color, std::uint32_t) override { draws.push_back({x, y, color, m_text}); }

    std::vector<DrawCall> draws;
    int setTextCount = 0;

    // Installs the factory; the guard removes it again.
    struct Install {
        Install()
        {
            charWidth = 6;
            lineHeight = 10;
            failOn = 0;
            SetUIFontFactory([](const std::string& f, int h, std::uint32_t fl) { return std::make_unique<FixedFont>(f, h, fl); });
        }
        ~Install() { SetUIFontFactory({}); }
    };

private:
    std::string m_face;
    int m_height;
    std::uint32_t m_flags;
    std::string m_text;
};
