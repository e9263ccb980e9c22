#pragma once
// The text font as the toolkit needs it: a face with a height and flags, one text held at a time,
// measuring and drawing. The engine's font class is bound in through the factory at start-up; tests
// install fonts with fixed metrics. Without a factory, elements have no font and draw no text.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class IUIFont {
public:
    enum : std::uint32_t { FLAG_BOLD = 0x1, FLAG_ITALIC = 0x2 };

    virtual ~IUIFont() = default;

    // Changes face, height and flags and re-creates the glyph source.
    virtual void SetFont(const std::string& face, int height, std::uint32_t flags) = 0;
    virtual const std::string& Face() const = 0;
    virtual int Height() const = 0;
    virtual std::uint32_t Flags() const = 0;

    // The one text the font draws; line feeds are line breaks.
    virtual void SetText(std::string_view text, std::uint32_t flags = 0) = 0;
    virtual const std::string& Text() const = 0;
    // Size of any text in this font; false when it cannot be measured.
    virtual bool GetTextExtent(std::string_view text, int& width, int& height) const = 0;
    // Size of the held text.
    virtual bool GetSize(int& width, int& height) const { return GetTextExtent(Text(), width, height); }
    virtual void Draw(float x, float y, std::uint32_t color, std::uint32_t flags) = 0;
};

using UIFontFactory = std::function<std::unique_ptr<IUIFont>(const std::string& face, int height, std::uint32_t flags)>;

// Installs the factory every element uses (an empty function removes it).
void SetUIFontFactory(UIFontFactory factory);
// A new font, or null when no factory is installed.
std::unique_ptr<IUIFont> CreateUIFont(const std::string& face, int height, std::uint32_t flags);

// The measuring character of the toolkit's line height: the two-byte syllable "ga" in the game code page.
extern const std::string kMeasureGlyph;
