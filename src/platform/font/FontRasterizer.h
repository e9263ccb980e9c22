// Glyphs of one font face at one pixel size, from FreeType, with the face found by name through
// fontconfig. The face names the interface layouts use map to installed fonts with the same coverage
// and metrics: Gulim and Dotum to Nanum Gothic, GulimChe to Nanum Gothic Coding, Batang to Nanum
// Myeongjo (Hangul), Arial to Liberation Sans. Glyphs are drawn as 8-bit coverage, clipped to the
// target bitmap.
//
// A font file is mapped into memory once for the whole program, however many faces and sizes read it;
// Shared gives every font of one face, size and style the same rasterizer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class FontRasterizer {
public:
    // emPixels: the character height (em size) in pixels. Null when no font could be opened.
    static std::unique_ptr<FontRasterizer> Create(const std::string& faceNameUtf8, int emPixels, bool bold, bool italic);
    // The rasterizer of that face, size and style that every caller shares while one holds it (main thread
    // only, as the glyphs are). Null when no font could be opened.
    static std::shared_ptr<FontRasterizer> Shared(const std::string& faceNameUtf8, int emPixels, bool bold, bool italic);
    ~FontRasterizer();
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;

    // The family fontconfig is asked for in place of a face name.
    static std::string SubstituteFamily(const std::string& faceNameUtf8);

    // Height of a line: ascent plus descent, in whole pixels.
    int LineHeight() const { return ascent_ + descent_; }
    int Ascent() const { return ascent_; }
    // Horizontal advance of one character in whole pixels (0 for a character without a glyph).
    int Advance(char32_t cp);
    // Draws one character with its cell's top-left corner at (x, y), keeping the brighter of the old and
    // new coverage; parts outside width x height are dropped. Returns the advance.
    int Draw(char32_t cp, int x, int y, uint8_t* bitmap, int width, int height, int pitch);
    // One character's coverage as Draw puts it into a bitmap: `width` x `height` bytes (rows `pitch` apart)
    // whose top-left corner lies at (left, top) from the cell's top-left corner, and the advance.
    struct Glyph {
        int left = 0, top = 0, width = 0, height = 0, pitch = 0, advance = 0;
        const uint8_t* coverage = nullptr; // valid until the next call on this rasterizer
    };
    // False (and an empty glyph of advance 0) for a character that cannot be loaded.
    bool Render(char32_t cp, Glyph& out);
    const std::string& FilePath() const { return file_; }
    // Mappings of font files the program holds at the moment (one per file, whatever reads it).
    static int MappedFileCount();

private:
    FontRasterizer() = default;
    bool Load(char32_t cp);

    struct Impl;
    struct MappedFile;
    std::unique_ptr<Impl> impl_;
    int ascent_ = 0;
    int descent_ = 0;
    bool emboldenSynthetic_ = false;
    bool obliqueSynthetic_ = false;
    std::string file_;
};

// Decodes UTF-8 into code points (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(const std::string& utf8);

} // namespace platform
