/*
 * Drives a scrolling text from one clock, m_fTime: SetMessage starts it, Tick counts it down and
 * derives the x position from it, and Render draws while it is above zero. InitFont must come
 * before SetMessage, which ignores text without a font. ReleaseFont leaves the clock alone, so
 * Tick and Render check the font themselves.
 */
#include "client/procmain/CWarMessage.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/font/CDFont.h"
#include "R4Base/texts/Texts.h"

CWarMessage::CWarMessage() = default;

CWarMessage::~CWarMessage() = default;

void CWarMessage::InitFont()
{
    m_pFont = std::make_unique<CDFont>(GetText(2202), 20, 0);
    m_pFont->SetDevice(EngineDevice);
    m_pFont->SetScale(1.0f);
    m_pFont->CreateGdiFont();
    m_iY = 20;
    m_iX = int(CurrentCameraData.vp.Width);
}

void CWarMessage::ReleaseFont()
{
    m_pFont.reset();
}

void CWarMessage::SetMessage(const std::string& text, std::uint32_t argb)
{
    if (!m_pFont)
        return;
    m_pFont->SetText(text);
    m_pFont->SetFontColor(argb);
    m_fTime = kShowSeconds;
}

void CWarMessage::Tick()
{
    if (m_fTime <= 0)
        return;
    m_fTime -= FrameTime;
    const int width = int(CurrentCameraData.vp.Width);
    const int period = (m_pFont ? m_pFont->GetSize().cx : 0) + width;
    const int travelled = int((kShowSeconds - m_fTime) * kPixelsPerSecond);
    // The remainder starts a new pass once the text has left the screen: with width 1024 and text
    // 300 wide the period is 1324, so after 14 seconds 1400 % 1324 = 76 and x is 948.
    m_iX = period > 0 && travelled >= 0 ? width - travelled % period : width;
}

void CWarMessage::Render()
{
    if (m_fTime <= 0 || !m_pFont)
        return;
    const float x = float(m_iX), y = float(m_iY);
    const CDFont::Pass passes[] = {{x - 1, y, 0xFF000000u},
                                   {x + 1, y, 0xFF000000u},
                                   {x, y + 1, 0xFF000000u},
                                   {x, y - 1, 0xFF000000u},
                                   {x, y, m_pFont->FontColor()}};
    m_pFont->DrawPasses(passes, std::size(passes));
}
