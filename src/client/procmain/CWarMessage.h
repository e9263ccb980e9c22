#pragma once
// The war banner: one announcement line that scrolls from the right edge of the screen to the left at
// 100 pixels a second, over and over, for 60 seconds, 20 pixels below the top. The chat packet of the
// war-banner type fills it; the frame update advances it and the frame render draws it above the
// interface with a one-pixel black outline.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>

class CDFont;

class CWarMessage {
public:
    static constexpr float kShowSeconds = 60.0f;
    static constexpr float kPixelsPerSecond = 100.0f;

    CWarMessage();
    virtual ~CWarMessage();
    CWarMessage(const CWarMessage&) = delete;
    CWarMessage& operator=(const CWarMessage&) = delete;

    // Makes a new font without text (the face is text 2202, 20 pixels high) and puts the banner at the
    // right edge of the screen.
    void InitFont();
    // Deletes the font: the banner draws nothing until the next InitFont.
    void ReleaseFont();
    // Shows the text in the colour for 60 seconds from the right edge; nothing without a font.
    void SetMessage(const std::string& text, std::uint32_t argb);
    void Tick();
    // Draws the text while it shows.
    void Render();

    float TimeLeft() const { return m_fTime; }
    CDFont* Font() const { return m_pFont.get(); }
    int X() const { return m_iX; }
    int Y() const { return m_iY; }

private:
    float m_fTime = 0;
    std::unique_ptr<CDFont> m_pFont;
    int m_iX = 0;
    int m_iY = 0;
};
