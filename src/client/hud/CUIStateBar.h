#pragma once
// The head-up display of play: HP, MP and experience bars with their numbers, the position and frame-rate
// texts, the minimap with the markers of nearby characters and the own arrow, the row of buff icons, and
// the buttons of the level guide and the premium store. It keeps no game values of its own: the handlers
// of play write it through these setters every frame and on every change.
#include "R4Base/math/__Vector3.h"
#include "R4Base/ui/CR4UIBase.h"

#include <cstdint>
#include <string>
#include <vector>

struct __TABLE_UPC_SKILL;

class CUIStateBar : public CR4UIBase {
public:
    CUIStateBar();
    ~CUIStateBar() override;

    // One marker of the minimap.
    struct MiniMapMarker {
        __Vector3 pos{0, 0, 0};
        int id = 0;
        std::uint32_t color = 0;
    };
    // One buff icon of the row: the skill and its remaining seconds.
    struct BuffIcon {
        std::uint32_t skillId = 0;
        float seconds = 0.0f;
    };
    // A bar's value: current and maximum.
    struct BarValue {
        std::int64_t current = 0;
        std::int64_t maximum = 0;
    };

    // The bars (at once, or with the slow animation).
    void UpdateHP(int current, int maximum, bool atOnce);
    void UpdateMSP(int current, int maximum, bool atOnce);
    void UpdateExp(std::int64_t current, std::int64_t maximum, bool atOnce);

    // The minimap: markers rebuilt every frame (upper markers are drawn above the own arrow), the zoom
    // (1.0 to 6.0; the stored value is returned), the zone's size in world units and map picture, and the
    // own position and yaw (false, storing nothing, when the bar has no position text).
    MiniMapMarker* AddMiniMapMarker(int id, const __Vector3& pos, std::uint32_t color, bool upper);
    void ClearMiniMapMarkers();
    float SetMiniMapZoom(float zoom);
    void SetMiniMapSize(float width, float height);
    void SetMiniMapPicture(const std::string& textureFile);
    bool UpdatePosition(const __Vector3& pos, float yaw);

    // The buff row: the skill's icon for that many seconds, its removal, and the row emptied.
    void AddMagic(const __TABLE_UPC_SKILL& skill, float seconds);
    void DelMagic(const __TABLE_UPC_SKILL& skill);
    void ClearMagic();

    const BarValue& HP() const { return m_HP; }
    const BarValue& MSP() const { return m_MSP; }
    const BarValue& Exp() const { return m_Exp; }
    const std::vector<MiniMapMarker>& Markers(bool upper) const { return upper ? m_UpperMarkers : m_LowerMarkers; }
    float MiniMapZoom() const { return m_fZoom; }
    const std::vector<BuffIcon>& Buffs() const { return m_Buffs; }

private:
    BarValue m_HP, m_MSP, m_Exp;
    std::vector<MiniMapMarker> m_LowerMarkers, m_UpperMarkers;
    float m_fZoom = 6.0f;
    float m_fMapWidth = 0.0f, m_fMapHeight = 0.0f;
    std::string m_szMapPicture;
    __Vector3 m_vOwnPos{0, 0, 0};
    float m_fOwnYaw = 0.0f;
    std::vector<BuffIcon> m_Buffs;
};
