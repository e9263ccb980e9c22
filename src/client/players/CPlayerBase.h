#pragma once
// Every character of the world: the own player, other users, NPCs and monsters, and corpses. It owns an
// embedded character model (six body parts, four plugs), points at its looks row and at the item rows of
// what it wears and holds, and carries the game-side state the rest of the client reads directly:
// identity, hit points, clan, action and move state, facing, scale, transparency, the texts over the
// head and the character's sounds.
//
// The class is split by concern: CPlayerBase.cpp (life cycle, identity, texts, geometry, hostility),
// CPlayerBase_Action.cpp (action and move states and the animations they pick), CPlayerBase_Equip.cpp
// (looks, items on the model, wear, clan add-on and cloak), CPlayerBase_Tick.cpp (the per-frame update,
// sounds and fonts), CPlayerBase_Render.cpp (drawing, texts over the head), CPlayerBase_Attack.cpp (the
// blow at a strike frame) and CPlayerBase_Shadow.cpp (the ground shadow).
//
// It is also the character the effects see (FXCharacter). Main thread only. What it needs of the game
// around it (sound, effects, the world, the connection) goes through PlayerHost.
#include "R4Base/chr/CR4Chr.h"
#include "R4Base/fx/FXHost.h"
#include "R4Base/math/__Vector3.h"
#include "R4Base/texture/CR4Texture.h"
#include "client/base/CGameBase.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

struct __TABLE_PLAYER_LOOKS;
struct __TABLE_ITEM_BASIC;
struct __TABLE_ITEM_EXT;
class CDFont;
class CR4CPart;
class CR4CPlug;
class CR4Shape;
class CR4SndObj;

enum CharacterKind : std::uint8_t { CHR_KIND_NONE = 0, CHR_KIND_NPC = 1, CHR_KIND_USER = 2, CHR_KIND_OWN = 3 };

enum CharacterActionState : std::uint8_t {
    PSA_STAND = 0,
    PSA_ATTACK = 1,
    PSA_GUARD = 2,
    PSA_STRUCK = 3,
    PSA_DYING = 4,
    PSA_DEAD = 5,
    PSA_CASTING = 6,
    PSA_SIT = 7,
    PSA_COUNT = 8,
};

enum CharacterMoveState : std::uint8_t {
    PSM_STOP = 0,
    PSM_WALK = 1,
    PSM_RUN = 2,
    PSM_WALK_BACKWARD = 3,
    PSM_COUNT = 4,
};

// A vertex of the shadow quad: position, normal, one texture coordinate (32 bytes).
struct __VertexShadow {
    __Vector3 v;
    __Vector3 n;
    float u, w;
};
static_assert(sizeof(__VertexShadow) == 32);

class CPlayerBase : public CGameBase, public FXCharacter {
public:
    static constexpr int kParts = 6;
    static constexpr int kPlugs = 4;
    static constexpr int kUpperBodyPart = 0;
    static constexpr int kLowerBodyPart = 1;
    static constexpr int kFacePart = 2;
    static constexpr int kHairPart = 5;
    static constexpr int kRightHandPlug = 0;
    static constexpr int kLeftHandPlug = 1;
    static constexpr int kClanAddOnPlug = 3;
    static constexpr int kRaceMonster = 100;
    static constexpr int kShadowSide = 32;     // texels of the shadow texture's side
    static constexpr float kShadowHalf = 4.6f; // half the side of the shadow quad
    static constexpr float kDefaultTurnSpeed = 4.712389f; // 3 pi / 2 radians per second

    CPlayerBase();
    ~CPlayerBase() override;
    CPlayerBase(const CPlayerBase&) = delete;
    CPlayerBase& operator=(const CPlayerBase&) = delete;

    // --- life cycle (virtual in the order of the character classes) ---
    // Back to the empty character; fonts, balloon time, casting animation, loot bundle id, move target and
    // the clan, rank and cloak fields are kept.
    void Release() override;
    // The blow of an attacking or casting character at a strike frame of its animation; true when a blow
    // was shown (or the target was already dying or dead, or the attack missed), false when there was
    // nothing to do.
    virtual bool ProcessAttackHit();
    // The sounds of the looks row and the name font (nothing without a looks row or when already loaded).
    virtual void InitSoundsAndFonts(std::int32_t nameFontFlags);
    // The clan add-on plug of grades 1..5 and its effect for add-on kinds 1..5; clan id and grade set, the
    // cloak's symbol forgotten so the next render puts the right one on. The base ignores the name.
    virtual void SetClanAddOn(std::int32_t clanId, const std::string& clanName, std::int32_t grade,
                              std::int32_t addOnKind);
    // Builds the model from a looks row (null: false, nothing changes).
    virtual bool InitChr(const __TABLE_PLAYER_LOOKS* looks);
    // The hair and face parts: nothing in the base; users and the own player build them from their index.
    virtual void SetHairPart() {}
    virtual void SetFacePart() {}
    // Body part 0..5 from a file or, without one, the race's default; the item rows are kept. Null for a
    // part index above 5, or when no part results.
    virtual CR4CPart* SetPart(int part, const std::string& file, const __TABLE_ITEM_BASIC* basic,
                              const __TABLE_ITEM_EXT* ext);
    // Plug 0 (right hand), 1 (left hand), 2 or 3 (clan add-on) from a file; the item rows choose its joint,
    // scale, glow effects. Null for a plug index above 3 or when no plug results.
    virtual CR4CPlug* SetPlug(int plug, const std::string& file, const __TABLE_ITEM_BASIC* basic,
                              const __TABLE_ITEM_EXT* ext);
    // The wear texture of the model piece of an equipment position from its durability.
    virtual void SetDurability(std::uint8_t equipPosition, std::int32_t durability);
    virtual void Tick();
    virtual void Render(float sunAngle);
    // Render in its passes, for drawing many characters pass by pass (RenderCharacters): the model (false
    // beyond the drawing distance, where nothing else is drawn either), the shadow, and what goes over the
    // head. The model is itself the frame's glow and opacity (PrepareModel) and its drawing in them
    // (DrawModel): whole, or in the steps of CR4Chr (the pose, the parts of a kind of textures, what hangs
    // on the body).
    bool RenderModel();
    bool PrepareModel();
    enum class ModelPieces { All, Pose, Parts, Attachments };
    void DrawModel(ModelPieces pieces, const chrdraw::TextureKind* kind = nullptr);
    // Whether the model as prepared covers what lies behind it: fully opaque, nothing of it blended.
    bool DrawsOpaque() const { return m_fDrawnAlpha >= 1.0f && !m_Chr.HasBlendedPieces(); }
    void RenderShadowPass(float sunAngle);
    void RenderOverheadPass();

    // --- identity and texts ---
    void SetIDAndName(std::int32_t id, const std::string& name, std::uint32_t colour);
    // The second line over the name; an empty text deletes it.
    void SetInfoText(const std::string& text, std::uint32_t colour);
    // The chat balloon, kept 0.2 s per byte; an empty text removes it at once.
    void SetBalloonText(const std::string& text, std::uint32_t colour);
    void SetAttackSound(const __TABLE_ITEM_BASIC* basic);
    void ReleaseSoundsAndFonts();

    // --- action and move states ---
    // Sets the action state and starts its animation; false when the state is above 7, the transition
    // table forbids it (without force), or an attack's target is not hostile.
    bool Action(std::uint8_t state, bool repeat, CPlayerBase* target, bool force);
    // Neither dying nor dead.
    bool IsAlive() const { return m_eState != PSA_DYING && m_eState != PSA_DEAD; }
    // Sets the move state and its animation; false while dying or dead or when the state does not change.
    bool ActionMove(std::uint8_t state);
    void ActionDying(std::uint8_t kind, const __Vector3& knockBack);
    std::int16_t StandAnimation();
    std::int16_t DyingAnimation();
    void QueueAnimation(std::int16_t index, bool now);
    void ClearAnimationQueue() { m_AnimQueue.clear(); }

    // --- equipment on the model ---
    void SetCloak(std::int32_t code);
    void ApplyClanSymbolToCloak();

    // --- attack hits ---
    bool WeaponHitTest(const CPlayerBase* target, int plug, __Vector3& hit) const;
    bool TriggerHandHitEffect(std::uint8_t hand, const CPlayerBase* target, const __Vector3& hit);

    // --- the ground shadow ---
    void RenderShadow(float sunAngle);

    // --- geometry and relations ---
    // Moves the character and its model.
    void SetPosition(const __Vector3& position) { m_Chr.SetPosition(position); }
    float Height() const override;
    float Radius() const override;
    __Vector3 ForwardDirection() const override;
    bool JointPosition(int joint, __Vector3& position) const override;
    __Vector3 BoxMaxWorld() const override;
    __Vector3 BoxMinWorld() const override;
    __Vector3 BoxCenterWorld() const { return (BoxMaxWorld() + BoxMinWorld()) * 0.5f; }
    void RotateTowards(const CPlayerBase* other);
    // The character the target id names (the own player, else an NPC, else a user; dead ones included).
    CPlayerBase* TargetOf() const;
    // The model's box again, and its collision mesh as that box (a character that becomes dead).
    void RebuildCollisionBox();
    bool IsHostileTo(const CPlayerBase* other) const;

    // --- what the effects see ---
    int Id() const override { return m_iID; }
    int ActionState() const override { return m_eState; }
    __Vector3 Position() const override { return m_Chr.Position(); }
    bool ShapeCentre(__Vector3& centre) const override;
    const CR4VMesh* CollisionMesh() const override;
    __Matrix44 CollisionMatrix() const override { return m_Chr.Matrix(); }
    bool IsHostileTo(const FXCharacter& other) const override;

    // --- reading ---
    const __TABLE_PLAYER_LOOKS* Looks() const { return m_pLooksRef; }
    CR4Chr& Model() { return m_Chr; }
    const CR4Chr& Model() const { return m_Chr; }
    const __TABLE_ITEM_BASIC* PartBasic(int part) const { return part >= 0 && part < kParts ? m_pItemPartBasics[std::size_t(part)] : nullptr; }
    const __TABLE_ITEM_EXT* PartExt(int part) const { return part >= 0 && part < kParts ? m_pItemPartExts[std::size_t(part)] : nullptr; }
    const __TABLE_ITEM_BASIC* PlugBasic(int plug) const { return plug >= 0 && plug < kPlugs ? m_pItemPlugBasics[std::size_t(plug)] : nullptr; }
    const __TABLE_ITEM_EXT* PlugExt(int plug) const { return plug >= 0 && plug < kPlugs ? m_pItemPlugExts[std::size_t(plug)] : nullptr; }
    const std::deque<std::int16_t>& AnimationQueue() const { return m_AnimQueue; }
    bool SoundsLoaded() const { return m_bSoundLoaded; }
    CR4SndObj* SoundAttack() const { return m_pSndAttack; }
    CR4SndObj* SoundFootstep() const { return m_pSndFootstep; }
    CR4SndObj* SoundStruck() const { return m_pSndStruck; }
    CR4SndObj* SoundIdle() const { return m_pSndIdle; }
    CR4SndObj* SoundHit() const { return m_pSndHit; }
    CDFont* NameFont() const { return m_pNameFont.get(); }
    CDFont* InfoFont() const { return m_pInfoFont.get(); }
    CDFont* BalloonFont() const { return m_pBalloonFont.get(); }
    CDFont* ClanFont() const { return m_pClanFont.get(); }
    float BalloonTime() const { return m_fTimeBalloon; }
    // The shadow's mask: bit c of word 0 of row r is texel (r, c).
    std::uint32_t ShadowRow(int row) const { return m_ShadowScanLines[std::size_t(row)][0]; }
    const std::array<__VertexShadow, 4>& ShadowQuad() const { return m_vShadows; }
    const std::array<__VertexShadow, 4>& ShadowQuadWorld() const { return m_vShadowsWorld; }
    float ShadowSizeFactor() const { return m_fShadowSizeFactor; }
    CR4Texture& ShadowTexture() { return m_ShadowTexture; }
    // The opacity the last Render drew the model with.
    float DrawnAlpha() const { return m_fDrawnAlpha; }

    // --- the face and hair part file for an index from the looks row's default file of that part ---
    static std::string IndexedPartFile(const __TABLE_PLAYER_LOOKS& looks, int part, int index);

    // --- fields the game reads and writes directly ---
    std::uint8_t m_eKind = CHR_KIND_NONE;
    std::uint8_t m_bAnimLooped = 0;
    std::uint8_t m_eState = PSA_STAND;
    std::uint8_t m_eStateNext = PSA_STAND;
    std::uint8_t m_eStateMove = PSM_STOP;
    std::uint8_t m_eStateDying = 255; // 0, 1, 2; 255 none
    float m_fTimeDying = 0.0f;
    float m_fFlashColour[4] = {1, 1, 1, 1}; // red, green, blue, alpha of the struck tint
    float m_fFlashTime = 0.0f;
    float m_fFlashLength = 0.0f;
    float m_fAlpha = 1.0f;
    float m_fBlinkTime = 0.0f;
    float m_fTurnSpeed = kDefaultTurnSpeed;
    float m_fMoveSpeed = 0.0f; // units per second; negative backward
    float m_fYaw = 0.0f;
    float m_fYawNext = 0.0f;
    float m_fGroundHeight = 0.0f;
    float m_fFallSpeed = 0.0f;
    float m_fScaleTarget = 1.0f;
    float m_fScale = 1.0f;
    CR4Shape* m_pShapeExtraRef = nullptr; // the world's shape an object NPC stands for; not owned
    std::int16_t m_iMagicAni = 0;         // the casting animation
    std::int32_t m_iIDTarget = -1;
    std::int32_t m_iDroppedItemID = 0; // the loot bundle lying on this dead character
    std::uint8_t m_bAttackMissed = 0;
    std::uint8_t m_bVisible = 1;
    std::int32_t m_iID = 0;
    std::string m_szName;
    std::uint32_t m_crName = 0;
    std::uint8_t m_eRace = 255;
    std::uint8_t m_eNation = 255; // 0 none (monsters), 1 and 2 the two nations
    std::uint8_t m_eClass = 255;
    std::int32_t m_iLevel = 0;
    std::int32_t m_iHPMax = 0;
    std::int32_t m_iHP = 0;
    std::int32_t m_iAuthority = 1; // 0 game master, 250 may not attack anyone
    std::int32_t m_iClanID = 0;    // 0 or less: no clan
    std::uint8_t m_bShowName = 1;
    __Vector3 m_vPosDest{0, 0, 0}; // the point the server sent the character to
    float m_fTimeDead = 0.0f;      // counts up while above 0; the model fades out between 80 and 90
    float m_fAttackAniSpeed = 1.0f;
    float m_fMoveAniSpeed = 1.0f;
    __Vector3 m_vDirDying{0, 0, 1}; // a dying character is pushed against it
    float m_fCastingHoldTime = 0.0f;
    std::int32_t m_iClanGrade = 0;
    std::int32_t m_iClanSymbolVersion = 0;
    const CR4Texture* m_pCloakSymbolRef = nullptr; // the clan symbol last put on the cloak; only compared
    std::int32_t m_iRank1 = 0;
    std::int32_t m_iRank2 = 0;
    std::int32_t m_iCloakCode = -1;
    std::int32_t m_iSpecialCloak = 0;
    std::int32_t m_iClanBar = 0;
    std::int32_t m_iClanState = 0;

protected:
    // The clan-bar flag the render tests: the own player keeps its own.
    virtual bool ClanBarOn() const { return m_iClanBar == 1; }
    void ReleaseSounds();
    // The model back to six empty parts and four empty plugs.
    void ResetModelPieces();
    // The next animation of the queue, or the next action state again when the queue is empty.
    void AdvanceAnimationQueue();
    // The target by the target id: the own player, or a living NPC or user.
    CPlayerBase* LivingTargetOf() const;
    // The hit effect chosen by an extension row (0: none).
    static int HitEffectOf(const __TABLE_ITEM_EXT* ext);
    // The texts over the head.
    void RenderTexts();
    // A text with its black outline.
    static void DrawOutlined(CDFont& font, float x, float y, std::uint32_t colour, std::uint32_t flags);

    std::deque<std::int16_t> m_AnimQueue;
    CR4Chr m_Chr;
    const __TABLE_PLAYER_LOOKS* m_pLooksRef = nullptr;
    std::array<const __TABLE_ITEM_BASIC*, kParts> m_pItemPartBasics{};
    std::array<const __TABLE_ITEM_EXT*, kParts> m_pItemPartExts{};
    std::array<const __TABLE_ITEM_BASIC*, kPlugs> m_pItemPlugBasics{};
    std::array<const __TABLE_ITEM_EXT*, kPlugs> m_pItemPlugExts{};
    std::array<float, kPlugs> m_fPlugFileScale{1, 1, 1, 1}; // each plug's y scale as its file gave it
    std::unique_ptr<CDFont> m_pClanFont;
    std::unique_ptr<CDFont> m_pNameFont;
    std::unique_ptr<CDFont> m_pInfoFont;
    std::unique_ptr<CDFont> m_pBalloonFont;
    float m_fTimeBalloon = 0.0f;
    bool m_bSoundLoaded = false;
    CR4SndObj* m_pSndAttack = nullptr;
    CR4SndObj* m_pSndFootstep = nullptr;
    CR4SndObj* m_pSndStruck = nullptr;
    CR4SndObj* m_pSndIdle = nullptr;
    CR4SndObj* m_pSndHit = nullptr;
    std::array<std::array<std::uint32_t, 2>, kShadowSide> m_ShadowScanLines{};
    std::array<__VertexShadow, 4> m_vShadows{};
    std::array<std::uint16_t, 6> m_iShadowIndices{0, 1, 3, 2, 3, 1};
    std::array<__VertexShadow, 4> m_vShadowsWorld{};
    float m_fShadowSizeFactor = 1.0f;
    CR4Texture m_ShadowTexture;
    float m_fDrawnAlpha = 1.0f;
    // The clan symbol the cloak shows, kept alive for as long as the cloak borrows it: a symbol reply
    // replaces the cache's texture, never the one a cloak still draws.
    std::shared_ptr<CR4Texture> m_pCloakSymbolHeld;
};

// Whether the model's current animation (the upper-body one while it plays, else the main one) has just
// passed the first or second sound frame, or one of its strike frames, of its animation record; in the
// tick a looped animation wraps, the frames passed before its end and after its start count.
bool IsFirstSoundFramePassed(const CR4Chr& model);
bool IsSecondSoundFramePassed(const CR4Chr& model);
bool IsStrikeFramePassed(const CR4Chr& model);
// An angle brought into -pi..pi by whole turns (0 for a value that is not finite).
float WrapAngle(float angle);
// A font for the texts over a character's head: the face of a texts-table entry, height 12, on the
// engine's device.
std::unique_ptr<CDFont> MakeCharacterFont(int faceText, std::uint32_t flags);
// The direction of the light a shadow is cast along for the sun's angle (radians): from the side below
// 50 degrees of elevation and above 130, straight down at 90, upward (no shadow) for the negative angles
// of a night or of a world without a sun.
__Vector3 ShadowLightDirection(float sunAngle);
// The badge tier of a ranking place: 1 for the first, then 2..4, 5..9, 10..25, 26..50, 51..100; 0 none.
int RankBadgeTier(std::int32_t rank);
// The badge shown beside a name for its two ranking places: the lower tier wins, the first ranking on a
// tie; 20..25 the first ranking's badges, 30..35 the second's, 0 none.
int RankBadgeNumber(std::int32_t firstRank, std::int32_t secondRank);
// The badge texture of a badge number (20..25, 30..35), kept for the run once loaded; null for other
// numbers and while it cannot be loaded (a failed load is tried again after kBadgeRetryMs).
class CR4Texture;
constexpr std::uint32_t kBadgeRetryMs = 5000;
CR4Texture* RankBadgeTexture(int number);
// Draws characters, given far to near, as each one's Render draws it but pass by pass, so the device
// receives draws of one kind one after another: the parts of the opaque models grouped by the kind of
// their textures, then what hangs on those models, then the models that blend whole and in their order,
// then the shadows, then what goes over the heads. The opaque models hide behind each other
// by depth whatever their order; texts and shadows no longer go under the models of nearer characters.
void RenderCharacters(CPlayerBase* const* farToNear, std::size_t count, float sunAngle);
