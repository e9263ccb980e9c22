#pragma once
// The user's own character: one object for the whole run, reached through OwnPlayer. On top of the
// character base it moves under the user's control with collision against the world and the other
// characters, runs automatically, walks to a clicked point or follows a character, sends one melee request
// per swing while continuous attack is on, keeps the cast and stun timers the skill manager reads, holds
// the own character's record (stats and their bonuses, gold, clan, zone rule) that the windows show, and
// keeps a second model of itself for the inventory and character-creation previews.
//
// Melee attack request (opcode 0x08, 9 bytes, little-endian):
//   u8 0x08 | u8 0x01 | u8 0x01 | u16 target id | i16 (swing length + 0.1) x 100 | i16 distance value x 10
//
// What it needs of the main game procedure (moving, attacking, standing up) goes through MainProcHost; the
// rest of the game around it through PlayerHost. Main thread only.
#include "client/players/CPlayerBase.h"
#include "platform/device/DeviceTypes.h"

#include <cstdint>
#include <string>

struct UIRect;
class CR4Shape;

class CPlayerMySelf : public CPlayerBase {
public:
    static constexpr float kRunSpeed = 4.5f;
    static constexpr float kWalkSpeed = 1.5f;
    // Characters nearer than this are tested for blocking a step.
    static constexpr float kBlockRange = 32.0f;
    // A slope steeper than this (the horizontal part of its normal) cannot be walked up.
    static constexpr float kSteepSlope = 0.643f;
    static constexpr float kStunSeconds = 3.0f;
    // At most this many melee requests go out in one frame.
    static constexpr int kMaxSwingsPerFrame = 8;
    // Continuous attack with a bow (left-hand kind 70 or 80, right-hand kind 71) and with a right-hand item
    // of kind 100 uses these skills instead of melee requests.
    static constexpr std::int32_t kBowSkill = 102003;
    static constexpr std::int32_t kKind100Skill = 102009;

    CPlayerMySelf();
    ~CPlayerMySelf() override;

    // Back to the state of a new own player (record reset, preview rebuilt), then the base release.
    void Release() override;
    // The base with name font flags 0, and the clan-name font.
    void InitSoundsAndFonts(std::int32_t nameFontFlags) override;
    // The base, and the clan name, grade and add-on kind kept in the record with the clan-name font
    // (text 2202 face, bold, red; deleted for an empty name).
    void SetClanAddOn(std::int32_t clanId, const std::string& clanName, std::int32_t grade,
                      std::int32_t addOnKind) override;
    // As the base, and the preview model takes the row's skeleton and animation table too, scaled so that
    // it stands 2.1 units tall.
    bool InitChr(const __TABLE_PLAYER_LOOKS* looks) override;
    // As the base; the preview model wears the same parts afterwards (also the lower body a covering upper
    // body releases or rebuilds).
    CR4CPart* SetPart(int part, const std::string& file, const __TABLE_ITEM_BASIC* basic,
                      const __TABLE_ITEM_EXT* ext) override;
    // As the base, and the same plug on the preview model; the attack sound is made again from the item
    // (or the race's default).
    CR4CPlug* SetPlug(int plug, const std::string& file, const __TABLE_ITEM_BASIC* basic,
                      const __TABLE_ITEM_EXT* ext) override;
    // The face (part 2) and hair (part 5) from the looks row's default file of that part with the face or
    // hair index, two digits, put between its name and extension, on both models. A race without a hair
    // file has its hair part emptied.
    void SetFacePart() override;
    void SetHairPart() override;
    // Once a frame: death, movement with footsteps, walking to a point or after a character, continuous
    // attack, the stun and cast timers, the blow at a strike frame, then the base update.
    void Tick() override;
    // One level of detail finer than the model chose, with the character detail row forced to 0.
    void Render(float sunAngle) override;

    // The step of this frame along the move state with every collision test; returns the move speed, 0
    // when the step was blocked (the main procedure then stops the character).
    float MoveStep();
    // The reach for a melee attack on the target (0 without one): half the two radii, plus the weapon's
    // reach.
    float AttackRange(const CPlayerBase* target) const;
    // Whether a melee attack on the target may go out now; with the facing test the target must also lie
    // within about 45 degrees of the own facing.
    bool IsInAttackRange(const CPlayerBase* target, bool facingTest) const;

    // Auto-run on or off; switched on against a wall it stays off.
    void ToggleAutoMove();
    // Turns by rate radians per second for this frame.
    void RotateBy(float rate);
    // Draws the preview model into the screen rectangle under its own light: lighting on, light 0 a
    // point light in front of the model, lights 1..7 off; the device's lighting, light enables and light
    // 0 are put back afterwards. The model is placed at the origin but not advanced: its owner ticks it.
    void RenderInventoryModel(const UIRect& rect);
    // The same with the light's diffuse colour and the model turned about the up axis by turn radians
    // (the mantle shop's turning preview).
    void RenderPreviewModel(const UIRect& rect, const wf::gfx::ColorF& diffuse, float turn);
    // The preview plays the last animation of its table and then animation 0, and updates once.
    void ResetInventoryModelAnimation();

    // The record back to its values for no character (the special-cloak value is kept).
    void ResetOwnRecord();

    CR4Chr& PreviewModel() { return m_ChrInv; }
    const CR4Chr& PreviewModel() const { return m_ChrInv; }

    // --- how play was entered, experience and regeneration (the procedures' fields) ---
    std::uint8_t m_iSelectKind = 0;
    std::int32_t m_iLoadingScreenKind = 0;
    std::int64_t m_iExp = 0;
    // 0 alive; 1 once the tick saw the dead state; 2 while a revival request is out (the death box and the
    // death dialog send one only below 2). The revival sets 0 again.
    std::int32_t m_iRegenerationState = 0;
    float m_fHeight = 0.0f;

    // --- the own player's state ---
    std::uint8_t m_bRunMode = 0;        // 1 runs, 0 walks when moving forward
    float m_fAttackTimeRecent = 0.0f;   // engine clock of the last melee request or auto skill
    float m_fAttackDelta = 0.0f;        // the part of an attack interval carried to the next frame
    std::uint8_t m_bMoveContinous = 0;  // auto-move: running forward until stopped
    std::uint8_t m_bAttackContinous = 0; // continuous attack on the target
    std::uint8_t m_bSitDown = 0;
    std::uint8_t m_bRecruitParty = 0;   // seeking a party (the party board sets it)
    std::uint8_t m_bStun = 0;
    float m_fStunTime = 0.0f;
    std::uint8_t m_bTempMoveTurbo = 0;  // game-master mode: ten times as fast, no collision (authority 0)
    std::int32_t m_iCastingSkill = -1;  // the skill being cast, -1 none
    float m_fCastingTime = 0.0f;        // seconds since the cast began
    CR4Shape* m_pObjectTarget = nullptr; // the world object a click chose; not owned
    std::uint8_t m_bTargetOrPosMove = 0; // walking to a point or after a character
    std::int32_t m_iMoveTarget = -1;     // the character followed; -1 walks to the point
    __Vector3 m_vTargetPos{0, 0, 0};
    std::int32_t m_iPreviewCloak = -2;   // the cloak the clan mantle window last put on the preview; -2 none

    // --- the own record: what the own-information packets fill and the windows show ---
    std::int32_t m_iFace = 0;
    std::int32_t m_iHair = 0;
    std::string m_szClanName;
    std::int32_t m_iClanAddOnKind = 0;
    std::int32_t m_iMSPMax = 0;
    std::int32_t m_iMSP = 0;
    std::uint8_t m_byClanBar = 0; // 1 draws the clan bar under the own name
    // Stats as base and bonus (the bonus is what buffs add).
    std::int32_t m_iStrength = 0, m_iStrength_Delta = 0;
    std::int32_t m_iStamina = 0, m_iStamina_Delta = 0;
    std::int32_t m_iDexterity = 0, m_iDexterity_Delta = 0;
    std::int32_t m_iIntelligence = 0, m_iIntelligence_Delta = 0;
    std::int32_t m_iMagicPower = 0, m_iMagicPower_Delta = 0; // magic attack
    std::int32_t m_iAttack = 0, m_iAttack_Delta = 0;
    std::int32_t m_iGuard = 0, m_iGuard_Delta = 0;
    std::int32_t m_iRegistFire = 0, m_iRegistFire_Delta = 0;
    std::int32_t m_iRegistIce = 0, m_iRegistIce_Delta = 0;
    std::int32_t m_iRegistLight = 0, m_iRegistLight_Delta = 0;
    std::int32_t m_iRegistMagic = 0, m_iRegistMagic_Delta = 0;
    std::int32_t m_iRegistCurse = 0, m_iRegistCurse_Delta = 0;
    std::int32_t m_iRegistPoison = 0, m_iRegistPoison_Delta = 0;
    std::uint8_t m_byZoneRule = 1; // the zone's attack rule (CPlayerBase::IsHostileTo)
    // The rest of the zone's abilities: trading with the other nation allowed, chat of the other nation
    // shown, and a value the client keeps unused.
    std::uint8_t m_byZoneTradeOtherNation = 0;
    std::uint8_t m_byZoneChatOtherNation = 0;
    std::uint16_t m_wZoneAbilityValue = 0;
    std::int64_t m_iExpNext = 0;     // the experience the next level needs
    std::int32_t m_iLevelAtExp = 0;  // the level at the last experience report
    std::uint32_t m_iRealmPoint = 0;
    std::uint32_t m_iRealmPointMonthly = 0;
    // The rest of the own character's record: the rank (1 the king) and a second rank items may ask for,
    // the stat points not yet spent, a byte the client keeps unused, the clan's kind (2 a promoted clan)
    // and the carried and the most weight in tenths. The clan duty (1 chief) is the clan-bar flag above.
    std::uint8_t m_byRank = 0;
    std::uint8_t m_byRank2 = 0;
    std::int32_t m_iBonusPointRemain = 0;
    std::uint8_t m_byKept = 0;
    std::uint8_t m_byClanKind = 0;
    std::int32_t m_iWeight = 0;
    std::int32_t m_iWeightMax = 0;
    std::int32_t m_iGold = 0;
    std::int32_t m_iZone = 0;

protected:
    bool ClanBarOn() const override { return m_byClanBar == 1; }

private:
    // Stops the own move and tells the server (the main procedure ends the walk to a point too).
    void StopMove();
    // The part of the tick that moves the character.
    void TickMove();
    void TickContinuousAttack();
    // The character walked after: the living NPC, else the living user of the move-to id.
    CPlayerBase* FollowedCharacter() const;
    // The melee requests for one frame.
    void SendMeleeRequests(const CPlayerBase& target, float swing, float interval, float now);
    // The clan-name font for the record's clan name (deleted for an empty one).
    void UpdateClanFont();
    // A step that may not go: the main procedure stops the character; the move speed becomes 0.
    float Blocked();
    // Yaw and target yaw at once, with the model turned to it.
    void SetYaw(float yaw);

    CR4Chr m_ChrInv;
};

extern CPlayerMySelf* OwnPlayer;
// The footstep sound the own player plays itself while it walks; the other characters' updates leave it
// alone.
extern CR4SndObj* OwnFootstepSound;
