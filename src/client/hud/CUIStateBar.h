#pragma once
// The head-up display of play: HP, MP and experience bars with their numbers, the position and frame-rate
// texts, the minimap with the markers of nearby characters and the own arrow, the row of buff icons, and
// the buttons of the level guide and the premium store. It keeps no game values of its own: the handlers
// of play write it through these setters every frame and on every change.
//
// Controls bound at load (each may be missing and is then skipped): Text_Version, Text_Position,
// Progress_HP, Progress_MSP, Progress_ExpC (the current tenth of the level), Progress_ExpP, the trail bars
// Progress_HP_slow, Progress_HP_drop and Progress_HP_lasting (hidden), Text_HP, Text_MSP, Text_ExpP,
// SystemTime (hidden), string_fps, the minimap group Group_MiniMap (hidden) with Img_MiniMap, Btn_ZoomIn and
// Btn_ZoomOut, and the buttons btn_quest and btn_power.
//
// Once loaded, a frame allocates nothing: the marker lists and the minimap's vertices keep their room, and
// the texts are set only when they change.
#include "R4Base/math/__Vector3.h"
#include "R4Base/ui/CR4UIBase.h"
#include "R4Base/ui/UIDraw.h"
#include "client/hud/MiniMapGeometry.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CR4UIButton;
class CR4UIDBCLButton;
class CR4UIImage;
class CR4UIProgress;
class CR4UIString;
struct __TABLE_UPC_SKILL;
struct __TABLE_UPC_SKILL_TYPE_3;
struct __TABLE_UPC_SKILL_TYPE_4;

class CUIStateBar : public CR4UIBase {
public:
    CUIStateBar();
    ~CUIStateBar() override;

    static constexpr float kMinZoom = 1.0f, kMaxZoom = 6.0f;

    // One marker of the minimap.
    struct MiniMapMarker {
        __Vector3 pos{0, 0, 0};
        int id = 0;
        std::uint32_t color = 0;
    };
    // One buff icon of the row: the skill, its icon (a child of the bar) and its remaining seconds.
    struct BuffIcon {
        std::uint32_t skillId = 0;
        float seconds = 0.0f;
        CR4UIDBCLButton* icon = nullptr;
    };
    // A bar's value: current and maximum.
    struct BarValue {
        std::int64_t current = 0;
        std::int64_t maximum = 0;
    };

    void Release() override;
    bool Load(File& file) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    void Tick() override;
    void Render() override;
    bool HandleKeyDown(int key) override;

    // The bars and their texts, at once or with the slow animation; a maximum of 0 or less changes nothing.
    void UpdateHP(std::int64_t current, std::int64_t maximum, bool atOnce);
    void UpdateMSP(std::int64_t current, std::int64_t maximum, bool atOnce);
    void UpdateExp(std::int64_t current, std::int64_t maximum, bool atOnce);

    // The minimap: markers rebuilt every frame (upper markers are drawn above the own arrow), the zoom
    // (1.0 to 6.0; the stored value is returned), the zone's size in world units and map picture, and the
    // own position and yaw with the position text (false, storing nothing, when the bar has no position
    // text).
    MiniMapMarker* AddMiniMapMarker(int id, const __Vector3& pos, std::uint32_t color, bool upper);
    void ClearMiniMapMarkers();
    float SetMiniMapZoom(float zoom);
    void SetMiniMapSize(float width, float height);
    void SetMiniMapPicture(const std::string& textureFile);
    bool UpdatePosition(const __Vector3& pos, float yaw);

    // The buff row: the skill's icon for that many seconds (nothing when its icon texture does not load),
    // its removal (closing the gap), and the row emptied.
    void AddMagic(const __TABLE_UPC_SKILL& skill, float seconds);
    void DelMagic(const __TABLE_UPC_SKILL& skill);
    void ClearMagic();

    // The icon file of a skill's buff: "UI\skillicon_<id % 100, two digits>_<id / 100>.dxt".
    static std::string BuffIconFile(std::uint32_t skillId);

    // Whether the player may end a buff early by double-clicking its icon, by the skill's kind: direct
    // magic only when it heals over time (its icon goes at once), a buff only when it helps (its icon stays
    // until the server ends it); a kind row that is missing allows it; other skills never.
    enum class CancelKind { Never, DirectMagic, Buff };
    static CancelKind BuffCancelRule(const __TABLE_UPC_SKILL& skill, const __TABLE_UPC_SKILL_TYPE_3* magic,
                                     const __TABLE_UPC_SKILL_TYPE_4* buff);

    const BarValue& HP() const { return m_HP; }
    const BarValue& MSP() const { return m_MSP; }
    const BarValue& Exp() const { return m_Exp; }
    const std::vector<MiniMapMarker>& Markers(bool upper) const { return upper ? m_UpperMarkers : m_LowerMarkers; }
    float MiniMapZoom() const { return m_fZoom; }
    float MapWidth() const { return m_fMapWidth; }
    float MapHeight() const { return m_fMapHeight; }
    const std::vector<BuffIcon>& Buffs() const { return m_Buffs; }
    CR4UIBase* MiniMapGroup() const { return m_pGroupMiniMap; }
    CR4UIImage* MiniMapImage() const { return m_pImageMap; }
    // The view of the last tick and the own arrow it placed.
    const MiniMapView& View() const { return m_View; }
    const std::array<UIColorVertex, 6>& Arrow() const { return m_Arrow; }

private:
    // Removes the buff records that match, closing the gap as the icons are deleted.
    template <typename Match>
    void RemoveBuffs(Match match);
    bool CancelBuff(CR4UIBase* icon);
    // The premium store: hidden with a word to the server, or shown waiting for its list.
    void TogglePowerUpStore();
    void MiniMapTick();
    void AddMarkerQuads(const std::vector<MiniMapMarker>& markers);
    void SetTextIfChanged(CR4UIString* text, std::string_view value);
    // A bar in percent of the maximum (above 0) and its "current / maximum" text, each when present.
    static void ShowBar(CR4UIProgress* bar, CR4UIString* text, std::int64_t current, std::int64_t maximum, bool atOnce);

    BarValue m_HP, m_MSP, m_Exp;
    std::vector<MiniMapMarker> m_LowerMarkers, m_UpperMarkers;
    float m_fZoom = kMaxZoom;
    float m_fMapWidth = 0.0f, m_fMapHeight = 0.0f;
    __Vector3 m_vOwnPos{0, 0, 0};
    float m_fOwnYaw = 0.0f;
    MiniMapView m_View;
    std::array<UIColorVertex, 6> m_Arrow{};
    std::vector<UIColorVertex> m_MiniMapVertices;
    std::vector<BuffIcon> m_Buffs;

    CR4UIString* m_pTextVersion = nullptr;
    CR4UIString* m_pTextPosition = nullptr;
    CR4UIProgress* m_pProgressHP = nullptr;
    CR4UIProgress* m_pProgressMSP = nullptr;
    CR4UIProgress* m_pProgressExpC = nullptr;
    CR4UIProgress* m_pProgressExpP = nullptr;
    CR4UIString* m_pTextHP = nullptr;
    CR4UIString* m_pTextMSP = nullptr;
    CR4UIString* m_pTextExpP = nullptr;
    CR4UIString* m_pTextFPS = nullptr;
    CR4UIBase* m_pGroupMiniMap = nullptr;
    CR4UIImage* m_pImageMap = nullptr;
    CR4UIButton* m_pBtnZoomIn = nullptr;
    CR4UIButton* m_pBtnZoomOut = nullptr;
    CR4UIButton* m_pBtnQuest = nullptr;
    CR4UIButton* m_pBtnPower = nullptr;

    // Paces the frame-rate text: it changes every 61 ticks, for all bars of the program.
    static int s_iFrameCounter;
};
