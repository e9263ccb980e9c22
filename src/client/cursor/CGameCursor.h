#pragma once
// The cursor drawn by the game when system cursors are off: an interface element with seven images
// named "Image_Cursor00".."Image_Cursor06" that all follow the mouse; the one of the current index is
// drawn above everything else. The system cursor stays hidden while it exists.
#include "R4Base/ui/CR4UIBase.h"
#include "client/cursor/GameCursorHandle.h"

#include <array>
#include <cstdint>

class CR4UIImage;

class CGameCursor : public CR4UIBase {
public:
    static constexpr int kImageCount = 7;

    CGameCursor() = default;
    ~CGameCursor() override;

    // The layout's load (LoadFromFile with "ui\\cursor.uif"); then the system cursor is remembered and
    // hidden and the images are bound. False when the layout fails.
    bool Load(File& file) override;
    void Tick() override;
    void Render() override;

    bool IsLocked() const { return m_bLocked; }
    void SetLocked(bool locked) { m_bLocked = locked; }
    std::uint8_t CurrentIndex() const { return m_iCurrent; }
    void SetCurrentIndex(std::uint8_t index) { m_iCurrent = index; }
    std::uint8_t RememberedIndex() const { return m_iRemembered; }
    void SetRememberedIndex(std::uint8_t index) { m_iRemembered = index; }
    CR4UIImage* Image(int index) const { return index >= 0 && index < kImageCount ? m_pImages[std::size_t(index)] : nullptr; }

private:
    std::array<CR4UIImage*, kImageCount> m_pImages{};
    bool m_bLocked = false;
    std::uint8_t m_iRemembered = 1;
    std::uint8_t m_iCurrent = 1;
    GameCursorHandle m_hRememberedSystem = 0;
    bool m_bHidSystem = false;
};

// The software cursor (null when system cursors are used).
extern CGameCursor* SoftwareCursor;
