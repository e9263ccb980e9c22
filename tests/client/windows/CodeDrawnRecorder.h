#pragma once
// What a window drawn by code put on the screen in one frame: the texts (with place and colour) of every
// font it made, the rectangles (gradient quads by their corners and colours) the device received, and
// the kit's hit rectangles. Fonts have fixed metrics (FixedFont: 6 pixels a character, 10 a line).
#include "R4Base/engine/EngineGlobals.h"
#include "client/ui/CUICodeDrawn.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/FixedFont.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CodeDrawnRecorder {
public:
    struct Quad {
        int x, y, width, height;
        std::uint32_t top, bottom;
    };

    explicit CodeDrawnRecorder(std::uint32_t width = 1024, std::uint32_t height = 768) : device(width, height)
    {
        FixedFont::charWidth = 6;
        FixedFont::lineHeight = 10;
        SetUIFontFactory([this](const std::string& f, int h, std::uint32_t fl) {
            auto font = std::make_unique<FixedFont>(f, h, fl);
            fonts.push_back(font.get());
            return font;
        });
        EngineDevice = &device;
        device.BeginScene();
    }
    ~CodeDrawnRecorder()
    {
        device.EndScene();
        EngineDevice = nullptr;
        SetUIFontFactory({});
    }
    CodeDrawnRecorder(const CodeDrawnRecorder&) = delete;
    CodeDrawnRecorder& operator=(const CodeDrawnRecorder&) = delete;

    // Forgets what was drawn so far (the fonts stay: the window keeps them).
    void NewFrame()
    {
        for (FixedFont* f : fonts)
            f->draws.clear();
        device.ClearLog();
    }
    // The texts drawn since the last NewFrame.
    std::vector<FixedFont::DrawCall> Texts() const
    {
        std::vector<FixedFont::DrawCall> all;
        for (const FixedFont* f : fonts)
            all.insert(all.end(), f->draws.begin(), f->draws.end());
        return all;
    }
    std::optional<FixedFont::DrawCall> Text(const std::string& text) const
    {
        for (const FixedFont::DrawCall& d : Texts())
            if (d.text == text)
                return d;
        return std::nullopt;
    }
    bool Drew(const std::string& text) const { return Text(text).has_value(); }
    // Whether the text was drawn in a bold font since the last NewFrame (nothing drawn: false).
    bool DrewBold(const std::string& text) const
    {
        for (const FixedFont* f : fonts)
            for (const FixedFont::DrawCall& d : f->draws)
                if (d.text == text)
                    return f->Flags() & IUIFont::FLAG_BOLD;
        return false;
    }
    // The filled screen rectangles drawn since the last NewFrame (four-vertex fans).
    std::vector<Quad> Quads() const
    {
        std::vector<Quad> quads;
        for (const auto& d : device.Draws()) {
            if (d.VertexCount() != 4)
                continue;
            const auto p0 = d.Position(0), p2 = d.Position(2);
            quads.push_back({int(p0.x + 0.5f), int(p0.y + 0.5f), int(p2.x - p0.x + 0.01f), int(p2.y - p0.y + 0.01f),
                             d.Diffuse(0), d.Diffuse(3)});
        }
        return quads;
    }
    bool HasQuad(int x, int y, int width, int height, std::uint32_t top, std::uint32_t bottom) const
    {
        for (const Quad& q : Quads())
            if (q.x == x && q.y == y && q.width == width && q.height == height && q.top == top && q.bottom == bottom)
                return true;
        return false;
    }
    // A frame of the window, then a left press and its release at p; the press's result.
    std::uint32_t Click(CUICodeDrawn& window, UIPoint p)
    {
        NewFrame();
        window.Render();
        const std::uint32_t result = window.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, p, p);
        window.HandleMouse(0, p, p);
        return result;
    }
    // The centre of hit rectangle id in a frame drawn now; (-100, -100) when the frame has none.
    UIPoint Centre(CUICodeDrawn& window, int id)
    {
        NewFrame();
        window.Render();
        for (const auto& h : window.HitRects())
            if (h.id == id)
                return {(h.rect.left + h.rect.right) / 2, (h.rect.top + h.rect.bottom) / 2};
        return {-100, -100};
    }
    static std::vector<int> HitIds(const CUICodeDrawn& window)
    {
        std::vector<int> ids;
        for (const auto& h : window.HitRects())
            ids.push_back(h.id);
        return ids;
    }

    wf::gfx::RecordingDevice device;
    std::vector<FixedFont*> fonts;
};
