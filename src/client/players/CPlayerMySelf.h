#pragma once
// The player's own character. Beyond the base: how play was entered (select kind, loading screen),
// run mode, attack flag, experience and regeneration state, and a second model of itself that the
// character creation and inventory windows show as a preview.
#include "client/players/CPlayerBase.h"

#include <cstdint>

struct UIRect;

class CPlayerMySelf : public CPlayerBase {
public:
    CPlayerMySelf();
    ~CPlayerMySelf() override = default;

    // As the base, and the preview model takes the row's skeleton and animation table too, scaled so that
    // it stands 2.1 units tall.
    bool InitChr(const __TABLE_PLAYER_LOOKS* looks) override;
    // As the base, and the preview model wears the same part file.
    CR4CPart* SetPart(int part, const std::string& file, const __TABLE_ITEM_BASIC* basic,
                      const __TABLE_ITEM_EXT* ext) override;
    // The face (part 2) and hair (part 5) from the looks row's default file of that part with the face or
    // hair index, two digits, put between its name and extension. Nothing without a looks row; a race
    // without a hair file has its hair part emptied.
    void SetFacePart() override;
    void SetHairPart() override;
    // Draws the preview model into the screen rectangle under its own light: lighting on, light 0 a
    // point light in front of the model, lights 1..7 off; the device's lighting, light enables and light
    // 0 are put back afterwards. The model is placed at the origin but not advanced: its owner ticks it.
    void RenderInventoryModel(const UIRect& rect);
    // Restarts the preview model's standing animation.
    void ResetInventoryModelAnimation();

    CR4Chr& PreviewModel() { return m_ChrInv; }
    const CR4Chr& PreviewModel() const { return m_ChrInv; }

    std::uint8_t m_iSelectKind = 0;
    std::int32_t m_iLoadingScreenKind = 0;
    std::uint8_t m_bRunMode = 1;
    bool m_bAttackTarget = false;
    std::int64_t m_iExp = 0;
    std::int32_t m_iRegenerationState = 0;
    std::int32_t m_iFace = 0;
    std::int32_t m_iHair = 0;
    std::int32_t m_iStrength = 0;
    std::int32_t m_iStamina = 0;
    std::int32_t m_iDexterity = 0;
    std::int32_t m_iIntelligence = 0;
    std::int32_t m_iMagicPower = 0;
    std::int32_t m_iZone = 0;
    float m_fHeight = 0.0f;
    std::uint8_t m_byClanBar = 0;  // 1 draws the clan bar under the own name
    std::uint8_t m_byZoneRule = 1; // the zone's attack rule (CPlayerBase::IsHostileTo)

protected:
    bool ClanBarOn() const override { return m_byClanBar == 1; }

private:
    CR4Chr m_ChrInv;
};

extern CPlayerMySelf* OwnPlayer;
// The footstep sound the own player plays itself while it walks; the other characters' updates leave it
// alone.
extern CR4SndObj* OwnFootstepSound;
