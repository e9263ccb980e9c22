#pragma once
// An invisible clickable region with an area type (0..33) that icon windows use to tell their slots
// apart. Tail: area type (int32).
#include "R4Base/ui/CR4UIBase.h"

class CR4UIArea : public CR4UIBase {
public:
    static constexpr std::uint32_t kMaxAreaType = 33;

    CR4UIArea();

    bool Load(File& file) override;
    void SetRect(const UIRect& rect) override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;

    std::int32_t AreaType() const { return m_eAreaType; }
    void SetAreaType(std::int32_t t) { m_eAreaType = t; }

protected:
    void CopyOwnValues(const CR4UIBase& source) override;

    std::int32_t m_eAreaType = 0;
};
