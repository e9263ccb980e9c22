#pragma once
// The automatic hunting helper, drawn by code: a launcher button and a panel of settings; while running it
// hunts, heals, rests and loots through the commands of play. Its settings are the "Genie" section of
// Option.ini.
#include "R4Base/math/__Vector3.h"
#include "client/skills/GenieDeadline.h"
#include "client/ui/CUICodeDrawn.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The helper's three slot lists.
enum class GenieSlotKind { Attack = 0, Heal = 1, Support = 2 };

// One slot of a list: empty when skillId is 0. itemId is set only for a slot filled from an inventory
// item (the item's full id); icon is the texture drawn in the slot.
struct GenieSlot {
    std::int32_t skillId = 0;
    std::int32_t itemId = 0;
    std::string icon;

    bool operator==(const GenieSlot&) const = default;
};

// The player's choices of the panel; the defaults are those of a client without the section.
struct GenieSettings {
    bool attackMode = true;
    bool basicAttack = true; // else skills only
    int recoverySkillPct = 60;
    int attackRange = 25;   // metres around the player searched for a new target
    int activityRange = 40; // metres around the start point that targets and loot must lie in
    bool recoveryMode = true;
    bool useHpPotion = true;
    int hpPotionPct = 50;
    bool useMpPotion = true;
    int mpPotionPct = 30;
    bool rest = false;
    int restPct = 30;
    bool supportMode = true;
    bool autoLoot = true;
    bool returnToStart = true;
    bool stopWhenFull = false;
    bool targetAll = true; // else only the monsters named in the list

    bool operator==(const GenieSettings&) const = default;
};

class CPlayerBase;
class CPlayerNPC;
class GenieWorld;
struct ItemSlot;
struct __TABLE_UPC_SKILL;

class CUIGenie : public CUICodeDrawn {
public:
    static constexpr int AttackSlotCount = 6;
    static constexpr int HealSlotCount = 6;
    static constexpr int SupportSlotCount = 12;

    CUIGenie();
    ~CUIGenie() override;

    // The helper's step of a frame of play (called by the frame update, not by the UI manager): while it
    // runs, in this order of priority, it stops on death or a full bag, drinks potions, heals, keeps the
    // Support slots' buffs up, loots what it killed, and attacks the chosen or the nearest monster, walks
    // back to the start point or rests. Its timers run on the world's millisecond tick.
    void GenieTick();
    // What the helper sees and does of play (the play adapter unless a test put another in place; null
    // puts the play adapter back).
    void SetWorld(GenieWorld* world);
    GenieWorld& World() const { return *m_pWorld; }
    // Reads the whole "Genie" section: a missing file, section or key gives the default, numbers are
    // clamped to their ranges, and a slot naming a skill the skill table lacks loads empty.
    void LoadSettings();
    // Writes the whole section, one key per write, and deletes the keys older clients kept there.
    void SaveSettings();
    void ParseSlotList(const char* key, GenieSlot* first, int count);
    void WriteSlotList(const char* key, const GenieSlot* first, int count);

    GenieSettings& Settings() { return m_Settings; }
    const GenieSettings& Settings() const { return m_Settings; }
    std::array<GenieSlot, AttackSlotCount>& AttackSlots() { return m_AttackSlots; }
    std::array<GenieSlot, HealSlotCount>& HealSlots() { return m_HealSlots; }
    std::array<GenieSlot, SupportSlotCount>& SupportSlots() { return m_SupportSlots; }
    // Names of the monsters hunted when targetAll is off, unique and in byte order.
    std::set<std::string>& Monsters() { return m_Monsters; }

    bool IsOpen() const { return m_bOpen; }
    bool IsRunning() const { return m_bRunning; }

private:
    GenieSettings m_Settings;
    std::array<GenieSlot, AttackSlotCount> m_AttackSlots;
    std::array<GenieSlot, HealSlotCount> m_HealSlots;
    std::array<GenieSlot, SupportSlotCount> m_SupportSlots;
    std::set<std::string> m_Monsters;

    bool m_bOpen = false;
    bool m_bRunning = false;

    // Panel
public:
    static constexpr int kPanelWidth = 430, kPanelHeight = 500;
    static constexpr int kSliderTrackWidth = 386;
    enum Tab { TabAttack = 0, TabRecover = 1, TabSupport = 2, TabOther = 3, TabTarget = 4 };
    // A slider drawn this frame: the track's rectangle and the setting it edits (step at least 1).
    struct GenieSlider {
        int id = 0;
        UIRect track{};
        int min = 0, max = 0, step = 1;
        int* setting = nullptr;
    };
    // A slot drawn this frame, where icons may be dropped.
    struct GenieSlotRect {
        GenieSlotKind kind = GenieSlotKind::Attack;
        int index = 0;
        UIRect rect{};
    };
    // One line of the TARGET page: the hostile monsters in view of one name.
    struct GenieMonsterEntry {
        std::string name;
        int count = 0;
        int level = 0;

        bool operator==(const GenieMonsterEntry&) const = default;
    };

    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    void Render() override;
    // Attaches the helper under parent: stopped, panel closed and not dragged, settings read, the panel
    // centred across a viewport of that width at y 110; the window itself is placed by its owner.
    void InitPanel(int viewportWidth);

    // Starts hunting around the own player's position (refused while dead); stops with a reason shown.
    void Start();
    void Stop(std::string_view reason);
    const std::string& Status() const { return m_Status; }
    // The Support slots' recasts: one just filled may be cast at once; the whole seconds until a slot
    // may be cast again (0 when due); a recast set that many seconds from now.
    void ResetSupportRecast(int index);
    int SupportRecastSecondsLeft(int index) const;
    void SetSupportRecastIn(int index, float seconds);
    // Empty bag entries of the inventory.
    int CountFreeBagSlots() const;

    // The settings and the slots changed by the panel's own controls.
    void ClearSlots(GenieSlotKind kind);
    GenieSlot* SlotAt(GenieSlotKind kind, int index);
    // A skill (from the skill tree) or an inventory item released at p: false when no helper slot of the
    // last drawn frame lies there; else the drop was decided (filled or refused with a system line).
    bool DropSkill(const UIPoint& p, const __TABLE_UPC_SKILL* skill, const std::string& iconFile);
    bool DropItem(const UIPoint& p, const ItemSlot& item);
    // The UI manager's hook: the item being dragged out of the inventory (SelectedIconInfo) released at p.
    bool HelperDrop(const UIPoint& p);

    // Rebuilds the list of hostile monsters in view, one line per name, in name order.
    void ScanMonsters();
    // Rescans the monsters once a second while the panel is open on its TARGET page; called every frame.
    void TickPanel(float now);
    // The first potion of the table in the bag as "name xcount"; found is false (and the text "none in
    // inventory") when the bag holds none.
    const std::string& BestPotionText(const std::uint32_t (*table)[2], int rows, bool& found);

    void SetPanelOpen(bool open);
    int CurrentTab() const { return m_iTab; }
    void SetTab(int tab);
    UIPoint PanelPos() const { return {m_iPanelX, m_iPanelY}; }
    void SetPanelPos(int x, int y) { m_iPanelX = x, m_iPanelY = y; }
    const UIRect& PanelRect() const { return m_rcPanel; }
    const UIRect& LauncherRect() const { return m_rcLauncher; }
    int ActiveSlider() const { return m_iActiveSlider; }
    int MonsterScroll() const { return m_iMonsterScroll; }
    const std::vector<GenieSlider>& Sliders() const { return m_Sliders; }
    const std::vector<GenieSlotRect>& SlotRects() const { return m_SlotRects; }
    const std::vector<GenieMonsterEntry>& MonstersInView() const { return m_View; }
    const __Vector3& StartPoint() const { return m_vStart; }

    // The kit: controls that register their hit rectangles and sliders while they are drawn.
    void DrawToggle(int id, int x, int y, bool value, std::string_view label);
    void DrawSlider(int id, int x, int y, std::string_view label, int* setting, int min, int max, int step,
                    std::string_view unit);
    void DrawSectionHeader(std::string_view key, std::string_view text, int x, int y, int width);
    static void SetSliderFromMouse(const GenieSlider& slider, int cursorX);

private:
    void RenderPanel();
    void DrawSlotRow(GenieSlotKind kind, int first, int sx, int sy);
    void DrawSlotTooltip();
    void DrawAttackPage(int ox, int oy);
    void DrawRecoveryPage(int ox, int oy);
    void DrawSupportPage(int ox, int oy);
    void DrawOtherPage(int ox, int oy);
    void DrawTargetPage(int ox, int oy, int height);
    void Click(int id);
    const GenieSlotRect* SlotRectAt(const UIPoint& p) const;
    void SystemLine(const std::string& text, std::uint32_t color) const;

    // The steps of the tick; the Try steps say whether they acted.
    bool TryPotions(std::uint32_t now);
    bool TryHeal(std::uint32_t now);
    bool TrySupport(std::uint32_t now);
    bool TryLoot(std::uint32_t now);
    void TryRest();
    void Attack(CPlayerNPC& target, std::uint32_t now);
    bool IsValidTarget(const CPlayerBase* c) const;
    CPlayerNPC* FindNpc(std::int32_t id) const;
    CPlayerNPC* SearchTarget() const;
    CPlayerBase* SearchCorpse() const;
    // A slot's skill passes the cheap checks: MP, HP cost, the item it needs.
    bool PassesPreCheck(const __TABLE_UPC_SKILL& skill) const;
    // The first potion row in the bag whose skill is known, cast on the own player; false when that cast
    // failed or no row qualified.
    bool DrinkPotion(const std::uint32_t (*table)[2], int rows);
    void EndAutoMove();
    template <typename F>
    void ForEachTimer(F f);
    void SetStatus(std::string_view prefix, std::string_view name, std::size_t width);

    int m_iTab = TabAttack;
    int m_iPanelX = 0, m_iPanelY = 110;
    bool m_bDragging = false;
    int m_iGrabX = 0, m_iGrabY = 0;
    int m_iActiveSlider = -1;
    int m_iMonsterScroll = 0;
    bool m_bLauncherHovered = false, m_bLauncherPressed = false;
    UIRect m_rcLauncher{}, m_rcPanel{};
    std::vector<GenieSlider> m_Sliders;
    std::vector<GenieSlotRect> m_SlotRects;
    std::vector<GenieMonsterEntry> m_View;
    float m_fViewRefresh = 0.0f;
    std::string m_Status;
    __Vector3 m_vStart{0, 0, 0};

    // The state machine's members, set on start.
    GenieWorld* m_pWorld = nullptr;
    GenieDeadline m_NextSkill, m_NextPotion, m_NextSearch, m_NextSupport, m_NextPickUp;
    GenieDeadline m_LootDeadline;  // unset: no open loot window is being timed
    GenieDeadline m_LootWindowEnd; // the corpse search after a kill runs until then
    std::array<GenieDeadline, SupportSlotCount> m_RecastTimes{};
    std::int32_t m_iRememberedCorpse = -1;
    std::int32_t m_iLastTarget = -1;
    std::set<std::int32_t> m_TriedCorpses;
    // Texts built each frame, kept so that a steady frame needs no new memory.
    std::string m_szKey, m_szText, m_szTip, m_szValue, m_szPotion, m_szStatusName;
};

// The text cut to n characters: longer texts keep their first n - 2 and end in "..".
std::string FitTextLength(std::string_view text, std::size_t n);
// The same into a kept buffer.
const std::string& FitTextInto(std::string& buffer, std::string_view text, std::size_t n);

// The value of key in section "Genie" of Option.ini (empty when missing), cut at 4095 bytes.
std::string ReadGenieString(const char* key);
