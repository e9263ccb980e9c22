#pragma once
// The one shared tooltip: its string child inside its image child or a drawn box, sized to the text and
// placed centred above the point where the cursor last stood still, kept inside the viewport. Hidden as
// soon as the mouse moves and shown again on the next tick. Layout tail: the static's.
#include "R4Base/ui/CR4UIStatic.h"

class CR4UITooltip : public CR4UIStatic {
public:
    CR4UITooltip();

    void Release() override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    void Tick() override;
    void Render() override;

    // Lays the shared tooltip out for a text; nothing without a shared tooltip.
    static void SetText(const std::string& text, std::uint32_t color);

    float HoverTime() const { return m_fHoverTime; }
    bool IsTextSet() const { return m_bSetText; }
    UIPoint Anchor() const { return m_ptCursor; }

protected:
    void CopyOwnValues(const CR4UIBase& source) override;
    void LayOut(const std::string& text, std::uint32_t color);

    float m_fHoverTime = 0.0f;
    bool m_bSetText = false;
    UIPoint m_ptCursor;
};
