#pragma once
// The base of the windows drawn by code each frame: an immediate-mode kit of rectangles, sprites, cached
// fonts, texts cut to a width, buttons, a window frame and launcher buttons, with a list of hit
// rectangles rebuilt every frame. The window keeps the per-frame protocol: its HandleMouse stores the
// cursor point first; its Render empties the hit list and registers rectangles as it draws; its next
// HandleMouse asks HitTest what lies under the cursor. In steady state nothing is loaded or measured
// again: fonts are cached by key, weight and size, textures by name (failures too), fitted texts by key.
#include "R4Base/ui/CR4UIBase.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IUIFont;
namespace wf::gfx {
class ITexture;
}

class CUICodeDrawn : public CR4UIBase {
public:
    struct HitRect {
        UIRect rect;
        int id = 0;
    };

    CUICodeDrawn();
    ~CUICodeDrawn() override;

    void AddHitRect(int id, int x, int y, int width, int height);
    // The id of the last registered rectangle holding the point (right and bottom edges outside), or -1.
    int HitTest(const UIPoint& point) const;
    bool IsMouseInRect(int x, int y, int width, int height) const;
    void DrawSprite(std::string_view textureFile, int x, int y, int width, int height, float u0, float v0, float u1,
                    float v1, std::uint32_t color);
    IUIFont* GetFont(std::string_view key, std::string_view text, bool bold, int size);
    std::pair<int, int> MeasureText(std::string_view key, std::string_view text, bool bold, int size);
    std::pair<int, int> DrawText(std::string_view key, std::string_view text, int x, int y, std::uint32_t color,
                                 bool bold, int size);
    void DrawTextFitted(std::string_view key, std::string_view text, int x, int y, int maxWidth, std::uint32_t color,
                        bool bold, int size);
    void DrawButton(int id, int x, int y, int width, int height, std::string_view label, std::uint32_t color, bool bold);
    // A tab without its label: its hit rectangle, a black backing one pixel larger on every side and its
    // body, lighter under the cursor.
    void DrawTab(int id, int x, int y, int width, int height, bool selected);
    // subtitleX: the subtitle's offset from x; below 0 it follows the title.
    void DrawWindowFrame(int x, int y, int width, int height, std::string_view title, std::string_view subtitle,
                         int closeId, int subtitleX = -1);
    void DrawLauncherButton(std::string_view textureFile, const UIRect& rect, bool pressed, bool hovered,
                            std::string_view tooltip);

    // Whether a click at the point goes to the launcher button at rect: the launchers sit on the HUD,
    // under every shown window (a layout window's rectangle or another code-drawn window's frame).
    bool LauncherTakes(const UIRect& rect, const UIPoint& point) const;
    // Whether a window frame drawn in the last frame holds the point.
    bool FrameAt(const UIPoint& point) const;

    void SetMousePos(const UIPoint& p) { m_ptMouse = p; }
    const UIPoint& MousePos() const { return m_ptMouse; }
    void ClearHitRects()
    {
        m_HitRects.clear();
        m_Frames.clear();
    }
    const std::vector<HitRect>& HitRects() const { return m_HitRects; }
    std::size_t CachedFontCount() const { return m_Fonts.size(); }
    std::size_t CachedTextureCount() const { return m_Textures.size(); }
    // The fitted text cached for a fit key, or empty.
    std::string FittedText(const std::string& fitKey) const;

    // The own character's nation (0 without one); installed by the game. Chooses the launcher cells.
    static std::function<int()> OwnNation;

protected:
    // How a window's kit draws: the helper's buttons keep their gradient under the cursor, and its frame
    // caches the title fonts under keys of its own.
    struct KitStyle {
        bool buttonHover = true;
        const char* titleKey = "wnd_title";
        const char* subtitleKey = "wnd_title_sub";
    };
    void SetKitStyle(const KitStyle& style) { m_Style = style; }

private:
    KitStyle m_Style;
    struct FontEntry {
        std::unique_ptr<IUIFont> font;
        std::string text;
    };
    struct FitEntry {
        std::string source;
        std::string fitted;
    };

    UIPoint m_ptMouse;
    std::vector<HitRect> m_HitRects;
    std::vector<UIRect> m_Frames; // the window frames drawn since the hit list was emptied
    // Looked up by views, so a steady frame builds no key strings.
    std::map<std::string, FontEntry, std::less<>> m_Fonts;
    std::map<std::string, wf::gfx::ITexture*, std::less<>> m_Textures;
    std::map<std::string, FitEntry, std::less<>> m_Fitted;
    // The cache keys of the current call, kept to reuse their storage.
    std::string m_FontKey, m_FitKey;
};
