#pragma once
// The procedure of play: active from entering the world until leaving it for character selection or
// quitting. One object lives for the whole run (the shell keeps it in ProcMain); every entry into play
// runs Init on it and leaving runs Release, so its windows and managers are reused. It owns every window
// of play, the player trade, the skill manager, the target marker, the war banner and the light manager.
//
// The class is split by concern, one source each, in the order of the sections below:
//   CGameProcMain.cpp          life cycle (construction, Init, Release, destruction) and the preload
//   CGameProcMain_Windows.cpp  creating, releasing and deleting the windows
//   CGameProcMain_InitUI.cpp   setting the windows up for play
//   CGameProcMain_Tick.cpp     the frame update of play
//   CGameProcMain_Render.cpp   the frame render of play
//   CGameProcMain_Camera.cpp   placement of the own character, camera and zone lights
//   CGameProcMain_Recv.cpp     the packet switch, bundles, the short handlers, the reconnection overrides
//   CGameProcMain_Zone.cpp     zone change and the music
//   CGameProcMain_Users.cpp    other players: presence, movement, looks and states
//   CGameProcMain_Npcs.cpp     NPCs and object NPCs
//   CGameProcMain_Attack.cpp   attack, death, revival, target HP
//   CGameProcMain_MyInfo.cpp   the own character's record and value changes
//   CGameProcMain_Items.cpp    item, loot, shop, warehouse and upgrade packets
//   CGameProcMain_Warp.cpp     warp list, class change and re-point packets
//   CGameProcMain_Input.cpp    keys and mouse of play
//   CGameProcMain_Commands.cpp commands of the own character and small requests
//   CGameProcMain_Chat.cpp     chat packets and chat commands
//   CGameProcMain_Clan.cpp     clan packets
//   CGameProcMain_Party.cpp    party packets
//   CGameProcMain_Events.cpp   trade, skill, skill-point and object-event packets
// Each section below holds the declarations of one of these files; add to the section of your file.
//
// Main thread only.
#include "R4Base/math/__Vector3.h"
#include "R4Base/ui/UITypes.h"
#include "client/procedures/CGameProcedure.h"
#include "client/procmain/WorldRecords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CR4UIBase;
class CR4Shape;
class CR4SndObj;
class CLightMgr;
class CWarMessage;
class CMagicSkillMng;
class CSubProcPerTrade;
class CPlayerBase;
struct __TABLE_ITEM_BASIC;
struct __TABLE_ITEM_EXT;
class GameMainProcHost;
class CPlayerOther;
struct ChatCommandLine;
class PacketWriter;
struct PartyMember;
struct __TABLE_ZONE;
class Packet;
enum class GameOpcode : std::uint8_t;

// The windows of play.
class CUIMessageWnd;
class CUIMessageWnd2;
class CUIChat;
class CUIChat2;
class CUIState;
class CUIStateBar;
class CUIVarious;
class CUICmd;
class CUITargetBar;
class CUIExitMenu;
class CUIHelp;
class CUINotice;
class CUIClassChange;
class CUINPCEvent;
class CUIRepairTooltipDlg;
class CUIDroppedItemDlg;
class CUITransactionDlg;
class CUIInventory;
class CUIPartyOrForce;
class CUISkillTreeDlg;
class CUICmdList;
class CUICmdEdit;
class CUIHotKeyDlg;
class CUIGenie;
class CUIMantle;
class CUIDropInfo;
class CUIAutoLoot;
class CUIPowerUpStore;
class CUIEvents;
class CUIRankings;
class CUIClanBank;
class CUIChaoticGenerator;
class CUIClanList;
class CUIPartyBBS;
class CUIWareHouseDlg;
class CUINPCChangeEvent;
class CUIWarp;
class CUIInn;
class CUICreateClanName;
class CUITradeSellBBS;
class CUITradeBBSSelector;
class CUITradeBBSEditDlg;
class CUIQuestMenu;
class CUIQuestTalk;
class CUIDead;
class CUIUpgradeSelect;
class CUIItemUpgrade;
class CUILevelGuide;
class CUIState;

class CGameProcMain : public CGameProcedure {
public:
    // ===================================================================================================
    // Life cycle (CGameProcMain.cpp)
    // ===================================================================================================
    CGameProcMain();
    ~CGameProcMain() override;
    CGameProcMain(const CGameProcMain&) = delete;
    CGameProcMain& operator=(const CGameProcMain&) = delete;

    void Release() override;
    void Init() override;
    // Deletes the trade, the skill manager, the war banner, the target marker and the light manager (the
    // destructor's order) and clears their pointers.
    void DeleteOwnedObjects();
    // Loads every character animation and joint and every item texture, skin and mesh of the data folder
    // into the resource managers, with progress on the loading screen; the references are kept for the run.
    void PreloadCharacterData();


    // The procedure's adapter for what the players, the windows and the interface manager ask of play;
    // installed by Init, removed by Release.
    GameMainProcHost* Host() const { return m_pHost.get(); }

    // How long the last entry into play spent on its heavy parts, in seconds (what a maintainer looks at
    // when entering play feels slow; the benchmark reports it).
    struct EntryTimes {
        double world = 0;         // the new zone's world loading
        double preparedFrame = 0; // the frame prepared behind the loading screen
        double preload = 0;       // the character data preload
    };
    const EntryTimes& LastEntryTimes() const { return m_EntryTimes; }

    // ===================================================================================================
    // Windows (CGameProcMain_Windows.cpp)
    // ===================================================================================================
    // Constructs the windows in the order of the owned-object table; the constructor calls it. When one
    // fails to construct, those already made are deleted before the failure goes on.
    void CreateWindows();
    // The release of play's windows in Release's order (the inventory, shop, loot, trade board, quest and
    // death windows keep their contents); an item request still waiting is forgotten.
    void ReleaseWindows();
    // Deletes the windows in the destructor's order and clears their pointers. The repair tooltip is
    // deleted here too: a window leaves the UI manager's list when it is deleted, so it is freed once
    // whether play was left before or not.
    void DeleteWindows();

    // The windows, in the order they are constructed; never null while the procedure lives.
    CUIMessageWnd* m_pUIMsgDlg = nullptr;       // system message window
    CUIMessageWnd2* m_pUIMsgDlg2 = nullptr;     // its small toggle
    CUIChat* m_pUIChatDlg = nullptr;            // chat window
    CUIChat2* m_pUIChatDlg2 = nullptr;          // its small toggle
    CUIStateBar* m_pUIStateBarAndMiniMap = nullptr;
    CUIVarious* m_pUIVar = nullptr;             // character information (state, clan, quest, friends)
    CUICmd* m_pUICmd = nullptr;                 // command bar
    CUITargetBar* m_pUITargetBar = nullptr;
    CUIExitMenu* m_pUIExitMenu = nullptr;
    CUIHelp* m_pUIHelp = nullptr;
    CUINotice* m_pUINotice = nullptr;
    CUIClassChange* m_pUIClassChange = nullptr;
    CUINPCEvent* m_pUINpcEvent = nullptr;
    CUIRepairTooltipDlg* m_pUIRepairTooltip = nullptr;
    CUIDroppedItemDlg* m_pUIDroppedItemDlg = nullptr;
    CUITransactionDlg* m_pUITransactionDlg = nullptr;
    CUIInventory* m_pUIInventory = nullptr;
    CUIPartyOrForce* m_pUIPartyOrForce = nullptr;
    CUISkillTreeDlg* m_pUISkillTreeDlg = nullptr;
    CUICmdList* m_pUICmdListDlg = nullptr;
    CUICmdEdit* m_pUICmdEditDlg = nullptr;
    CUIHotKeyDlg* m_pUIHotKeyDlg = nullptr;
    CUIGenie* m_pUIGenie = nullptr;
    CUIMantle* m_pUIMantle = nullptr;
    CUIDropInfo* m_pUIDropInfo = nullptr;
    CUIAutoLoot* m_pUIAutoLoot = nullptr;
    CUIPowerUpStore* m_pUIPowerUpStore = nullptr;
    CUIEvents* m_pUIEvents = nullptr;
    CUIRankings* m_pUIRankings = nullptr;
    CUIClanBank* m_pUIClanBank = nullptr;
    CUIChaoticGenerator* m_pUIChaoticGenerator = nullptr;
    CUIClanList* m_pUIClanList = nullptr;
    CUIPartyBBS* m_pUIPartyBBS = nullptr;
    CUIWareHouseDlg* m_pUIWareHouseDlg = nullptr;
    CUINPCChangeEvent* m_pUINpcChange = nullptr;
    CUIWarp* m_pUIWarp = nullptr;
    CUIInn* m_pUIInn = nullptr;
    CUICreateClanName* m_pUICreateClanName = nullptr;
    CUITradeSellBBS* m_pUITradeBBS = nullptr;
    CUITradeBBSSelector* m_pUITradeBBSSelector = nullptr;
    CUITradeBBSEditDlg* m_pUITradeBBSEdit = nullptr;
    CUIQuestMenu* m_pUIQuestMenu = nullptr;
    CUIQuestTalk* m_pUIQuestTalk = nullptr;
    CUIDead* m_pUIDead = nullptr;
    CUIUpgradeSelect* m_pUIUpgradeSelect = nullptr;
    CUIItemUpgrade* m_pUIItemUpgrade = nullptr;
    CUILevelGuide* m_pUILevelGuide = nullptr;

    // ===================================================================================================
    // Window set-up (CGameProcMain_InitUI.cpp)
    // ===================================================================================================
    void InitUI();

    // ===================================================================================================
    // Frame update (CGameProcMain_Tick.cpp)
    // ===================================================================================================
    void Tick() override;

    // The benchmark of the update times its steps one by one.
    friend struct PlayUpdateSteps;

    // The timers of play that run for the whole program (not reset by Init or Release), in seconds.
    struct RunTimers {
        float request37 = 0;  // the periodic one-byte request
        float clientTime = 0; // the client clock report
        float tip = 0;        // beginner tips
        float notice = 0;     // continuous notices
        float previousClock = 0;
        bool started = false; // previousClock holds a clock
        float sitDown = 0;       // clock of the last rate-limited sit or stand
        bool sitDownUsed = false; // sitDown holds a clock
    };
    static RunTimers s_Timers;
    // Ends the program with the exit code (the delayed quit); the program's event pump by default.
    static std::function<void(int exitCode)> PostQuit;

    // ===================================================================================================
    // Frame render (CGameProcMain_Render.cpp)
    // ===================================================================================================
    void Render() override;

    // ===================================================================================================
    // Placement, camera and lights (CGameProcMain_Camera.cpp)
    // ===================================================================================================
    // Puts the own character on the ground at the position, stands it up, clears its target and moves
    // the camera.
    void SetPlayerPosition(const __Vector3& position);
    // Where the own character put at position stands in the current world: x and z kept on an outdoor
    // map; y the ground or object surface (indoors the higher, outdoors the one nearer to position.y);
    // where there is neither, position.y, or old.y when position.y is no height; x or z that is not a
    // number keeps old's.
    static __Vector3 GroundPosition(const __Vector3& position, const __Vector3& old);
    // The height a user or NPC record stands at: the higher of the ground and the object surface at the
    // position; where there is neither, position.y.
    static float RecordHeight(const __Vector3& position);
    // The ground's height at (x, z), objects aside (an NPC's walk); fallback where there is no ground.
    static float TerrainHeight(float x, float z, float fallback);
    void UpdateCameraAndLight();

    // ===================================================================================================
    // Packet dispatch (CGameProcMain_Recv.cpp)
    // ===================================================================================================
    bool ProcessPacket(Packet& packet) override;
    int MsgRecv_VersionCheck(Packet& packet) override;
    bool MsgRecv_CharacterSelect(Packet& packet) override;
    void MsgSend_CharacterSelect() override;
    void MsgSend_GameStart();

    void MsgRecv_PacketBundle(Packet& packet);
    void MsgRecv_GameStart(Packet& packet);
    void MsgRecv_Time(Packet& packet);
    void MsgRecv_Weather(Packet& packet);
    void MsgRecv_MyInfo_HP(Packet& packet);
    void MsgRecv_MyInfo_MP(Packet& packet);
    void MsgRecv_MyInfo_Exp(Packet& packet);
    void MsgRecv_Warp(Packet& packet);
    void MsgRecv_MyInfo_RealmPoint(Packet& packet);
    void MsgRecv_ChatSelectTarget(Packet& packet);
    void MsgRecv_CountQuery(Packet& packet);
    void MsgRecv_ZoneAbility(Packet& packet);
    bool MsgRecv_QuestStart(Packet& packet);
    void MsgRecv_DebugText(Packet& packet);

    // Bundles inside bundles open at most this deep; a deeper one is logged and dropped.
    static constexpr int kMaxBundleDepth = 8;

    // ===================================================================================================
    // Zone change and music (CGameProcMain_Zone.cpp)
    // ===================================================================================================
    // Puts the own character into the zone at the position; false for a zone the data does not know,
    // which tears nothing of the old zone down but stops play and leaves it at the next update.
    bool InitZone(int zone, const __Vector3& position);
    void MsgRecv_ZoneChange(Packet& packet);
    void PlayBGM_Battle();
    void ReleaseSound();

    // The zone loaded last, for the whole run (-1 before the first).
    static int s_iLastZone;

    // ===================================================================================================
    // Other players (CGameProcMain_Users.cpp)
    // ===================================================================================================
    // The packet handlers of users, NPCs and fights return nothing: the dispatch uses no handler's result
    // but the quest start's. The record readers (MsgRecv_UserIn, MsgRecv_NPCIn) tell their callers
    // whether a character was made.
    void MsgRecv_UserMove(Packet& packet);
    void MsgRecv_UserInOut(Packet& packet);
    void MsgRecv_Rotation(Packet& packet);
    void MsgRecv_RegionUserList(Packet& packet);
    void MsgRecv_RegionUserInfo(Packet& packet);
    void MsgRecv_UserStateChange(Packet& packet);
    void MsgRecv_UserLookChange(Packet& packet);
    void MsgRecv_Corpse(Packet& packet);
    // Reads one user record and puts the user into the world; false (the record read all the same) for
    // the own id and for an id already present. revived shows the revival effect of its nation.
    bool MsgRecv_UserIn(Packet& packet, bool revived);
    // [0x16] (users) or [0x1D] (NPCs): [u16 count][count x i16 id], the records the client lacks.
    void MsgSend_RegionUserInfoRequest(const std::vector<std::int32_t>& ids);
    void MsgSend_RegionNPCInfoRequest(const std::vector<std::int32_t>& ids);
    // An error the server should see: logged and sent as [0xFE][u16 length][text] in the game's code page
    // (text is UTF-8); nothing for an empty text.
    void MsgSend_DebugText(const std::string& text);

    // ===================================================================================================
    // NPCs (CGameProcMain_Npcs.cpp)
    // ===================================================================================================
    void MsgRecv_NPCInOut(Packet& packet);
    void MsgRecv_NPCMove(Packet& packet);
    void MsgRecv_RegionNPCList(Packet& packet);
    void MsgRecv_RegionNPCInfo(Packet& packet);
    // Reads one NPC record and puts the NPC into the world; false (the record read all the same) for an id
    // already present, which stands up again at the record's position.
    bool MsgRecv_NPCIn(Packet& packet);

    // ===================================================================================================
    // Attack, death, revival, target HP (CGameProcMain_Attack.cpp)
    // ===================================================================================================
    void MsgRecv_Attack(Packet& packet);
    void MsgRecv_Dead(Packet& packet);
    void MsgRecv_Regeneration(Packet& packet);
    void MsgRecv_TargetHP(Packet& packet);
    // [0x22][i16 id][u8 kind]: the id is taken as the 16 bits the packet carries, so a caller narrows it
    // where it knows the id is a character's.
    void MsgSend_TargetHPRequest(std::int16_t id, std::uint8_t kind);
    // The own character died: the death box (text 3701 with an OK that asks for the revival in town) and,
    // clear of it, the death dialog with both ways back.
    void ShowOwnDeath();
    // The own character standing again at position (given as the server sent it): placed, its collision
    // box rebuilt, its death timer and revival request reset, its buffs and own effects ended, the
    // revival effect of its nation shown and the death dialog put away.
    void ReviveOwn(const __Vector3& position);

    // ===================================================================================================
    // Own character record and value changes (CGameProcMain_MyInfo.cpp)
    // ===================================================================================================
    void MsgRecv_MyInfo_All(Packet& packet);
    void MsgRecv_LevelChange(Packet& packet);
    void MsgRecv_MyInfo_AbilityChange(Packet& packet);
    void MsgRecv_PointChange(Packet& packet);
    void MsgRecv_GoldChange(Packet& packet);
    void MsgRecv_WeightChange(Packet& packet);
    // The character state page (of the character information window), or null.
    CUIState* StatePage() const;
    // Every text and value of the state page from the own character (its name too with withName) and the
    // two stat images of its class; RefreshStatePageStats does the five stats and six resistances only.
    void RefreshStatePage(bool withName);
    void RefreshStatePageStats();
    // HP and MP on the state page, and experience, HP and MP on the state bar (each bar at once or with
    // its slow animation).
    void UpdateOwnBars(bool hpAtOnce, bool expAtOnce);
    // The own gold, shown by the inventory and the NPC shop while they are open and by an open trade.
    void SetOwnGold(std::uint32_t gold);

    // ===================================================================================================
    // Item, loot, shop, warehouse and upgrade packets (CGameProcMain_Items.cpp)
    // ===================================================================================================
    void MsgRecv_ItemTradeResult(Packet& packet);
    void MsgRecv_ItemBundleDrop(Packet& packet);
    void MsgRecv_ItemBundleOpen(Packet& packet);
    void MsgRecv_NpcEvent(Packet& packet);
    void MsgRecv_ItemBundleTake(Packet& packet);
    void MsgRecv_ItemDurabilityChange(Packet& packet);
    void MsgRecv_RepairNpcEvent(Packet& packet);
    void MsgRecv_ItemRepair(Packet& packet);
    void MsgRecv_ItemCountChange(Packet& packet);
    void MsgRecv_ItemDestroy(Packet& packet);
    void MsgRecv_WareHouse(Packet& packet);
    void MsgRecv_ItemUpgrade(Packet& packet);
    // The NPC menu of the own target, when it is a living NPC: kind 0 sale (0x25), 1 repair (0x3A).
    void OpenNpcMenu(int kind, std::uint32_t shopList);

    // ===================================================================================================
    // Warp list, class change and re-point packets (CGameProcMain_Warp.cpp)
    // ===================================================================================================
    void MsgRecv_WarpList(Packet& packet);
    void MsgRecv_WarpResult(Packet& packet);
    // The warp window's selected destination: [0x4B][i16 id] when the own gold pays its price, else a
    // line that says so; nothing without a selection or for a destination without a name.
    void MsgSend_WarpListSelect();
    // The loot window remembers the bundle, then [0x24][u32 bundle] asks for its contents.
    void MsgSend_ItemBundleOpen(std::uint32_t bundleId);
    void MsgRecv_ClassChange(Packet& packet);
    void MsgRecv_StatPointReset(Packet& packet);
    void MsgRecv_SkillPointReset(Packet& packet);
    void MsgRecv_ClassChanged(Packet& packet);
    // The refusal lines of a re-point answer; true for the accepted result 1.
    bool RepointAccepted(std::uint8_t result, std::uint32_t gold);

    // ===================================================================================================
    // Keys and mouse of play (CGameProcMain_Input.cpp)
    // ===================================================================================================
    // The keys of play: those a window took stay the window's; Enter with no window taking it puts the
    // focus into the chat line, and a line sent from there gives the focus back to play.
    void ProcessUIKeyInput(bool enabled = true) override;
    // The mouse and keys of play for this frame (mouse flags of the input); nothing while a player trade
    // runs or the game window is not the active one.
    void ProcessLocalInput(std::uint32_t mouseFlags);
    // The mouse handlers of play; each is false when a window took the mouse this frame.
    bool OnMouseMove(const UIPoint& cursor, const UIPoint& previous);
    bool OnMouseLBtnPress(const UIPoint& cursor);
    bool OnMouseLBtnHold(const UIPoint& cursor);
    // Attacks the own target or runs to it (also key R); true when one of them started.
    bool OnMouseLDblClick();
    bool OnMouseRBtnPress(const UIPoint& cursor);
    bool OnMouseRBtnHold(const UIPoint& cursor, const UIPoint& previous);
    // Puts the system pointer back to a point of the game window's client area while the right button
    // turns the view (the program's window by default; nothing in tests that set none).
    static std::function<void(int x, int y)> WarpCursor;

    float m_fLBClickTime = 0; // clock of the last left press in view mode 3

    // ===================================================================================================
    // Commands and small requests (CGameProcMain_Commands.cpp)
    // ===================================================================================================
    // --- movement, attack, posture and camera ---
    // The move report (0x06): moving reports where the own character will be in 1.5 s, otherwise a stop
    // (which also ends a walk to a point or after a character); periodic marks the frame update's re-send.
    void MsgSend_Move(bool moving, bool periodic);
    // Direction 0 stop, 1 forward, 2 backward; with start the first step is tried and the move reported.
    void CommandMove(std::uint8_t direction, bool start);
    // The run flag inverted; the flag afterwards.
    bool CommandToggleWalkRun();
    // Auto-move inverted; the flag afterwards (false, nothing changed, while dying or dead).
    bool CommandToggleMoveContinous();
    // Continuous attack on the own target inverted; the attack flag afterwards.
    bool CommandToggleAttack();
    // Starts (on, with a character) or ends continuous attack; nothing when on equals the attack flag.
    void CommandEnableAttack(bool on, CPlayerBase* target);
    // Ends a running continuous attack: the own action back to stand toward the character.
    void CommandDisableAttack(CPlayerBase* target);
    // Sit (true) or stand (false); nothing when already so; rate-limited calls at most once per 3 s;
    // forced is passed on to the action change.
    void CommandSitDown(bool rateLimited, bool sit, bool forced = false);
    // The next camera view mode (0, 1, 2, 3, then 0 again); the new mode.
    std::uint8_t CommandCameraChange();

    // --- window toggles ---
    // The chat and message windows against their folded-away windows: exactly one of each pair shows.
    void CommandToggleUIChat();
    void CommandToggleUIMsgWnd();
    // Character information window (slides in from the left): true when it was hidden before the call.
    bool CommandToggleUIState();
    // Inventory: true only when it opened (refused while trading or an NPC menu, the inn or the clan name
    // entry is open; only closes while the warehouse or the NPC shop is open).
    bool CommandToggleUIInventory();
    // Skill tree and command list (refused while trading): true when they were hidden before the call.
    bool CommandToggleUISkillTree();
    bool CommandToggleCmdList();
    // The state bar's minimap: its new visibility (false without one).
    bool CommandToggleUIMiniMap();

    // --- target selection and small requests ---
    // Makes the character the own target (null, or a game master: no target): target bar, HP request,
    // party buttons. Nothing while casting.
    void TargetSelect(CPlayerBase* target);
    // The nearest party member in view becomes the target, faced.
    void TargetSelectNearestPartyMember();
    // Whether the own player leads a party and whether it is in one, the party index of the own target
    // (-1 when absent) and the own target (a living NPC, else a living user); the target's member record.
    const PartyMember* PartyOrForceConditionGet(bool& leader, bool& inParty, int& memberIndex,
                                                CPlayerBase*& target);
    // The party window's selected member and the command bar's invite and disband buttons.
    void UpdateUI_PartyOrForceButtons();
    // [0x33][u16 event][u16 value]
    void MsgSend_ObjectEvent(int eventNumber, int value);
    // [0x14][u8 kind][u16 amount], only for kinds 1..3 and amounts up to 100.
    void MsgSend_Weather(unsigned kind, unsigned amount);
    // [0x30][0x01][u16 id][u8 kind]: kind 1 for a direct request, 2 for one from the trade board.
    void MsgSend_PerTradeReq(int targetId, std::uint8_t direct);
    // The trade board's request to trade with a seller (nothing while the NPC shop is open).
    void MsgSend_PerTradeBBSReq(const std::string& sellerName, int sellerId);
    // [0x41][sub][f32 engine clock in seconds].
    void MsgSend_ClientTime(std::uint8_t sub);

    // ===================================================================================================
    // Chat packets and chat commands (CGameProcMain_Chat.cpp)
    // ===================================================================================================
    void MsgRecv_Chat(Packet& packet);
    void MsgRecv_Notice(Packet& packet);
    // A chat line of that type ([0x10][type][u16 length][text]): only 1 to 127 bytes, clan lines only in a
    // clan.
    void MsgSend_Chat(std::uint8_t type, const std::string& text);
    // The private-chat partner ([0x35][0x01][u16 length][name]): only names of 1 to 20 bytes.
    void MsgSend_ChatSelectTarget(const std::string& name);
    // Runs a line beginning with '/' as a chat command: a few fixed words, then the 71 command words.
    void ParseChatCommand(const std::string& line);

    // ===================================================================================================
    // Clan packets (CGameProcMain_Clan.cpp)
    // ===================================================================================================
    void MsgRecv_Clan(Packet& packet);
    void MsgRecv_ClanList(Packet& packet);
    // The answer to a clan invitation (1 accept, 0 decline) for the last one received.
    void MsgSend_ClanJoinReply(std::uint8_t answer);
    // The chief's removal and appointment of a member by name; names above 60 bytes are refused, logged.
    void MsgSend_ClanRemove(const std::string& name);
    void MsgSend_ClanAppoint(const std::string& name);

    // The last clan invitation: who asked and into which clan.
    std::int32_t m_iClanInviterId = 0;
    std::int32_t m_iClanInviteClanId = 0;

    // ===================================================================================================
    // Party packets (CGameProcMain_Party.cpp)
    // ===================================================================================================
    void MsgRecv_PartyOrForce(Packet& packet);
    // Invites the named character: sub 0x01 while the list holds fewer than two records, else 0x03; the
    // own record becomes the first of an empty list. False, nothing sent, for a name not 1 to 20 bytes or
    // a member who does not lead the party.
    bool MsgSend_PartyOrForceCreate(const std::string& name);
    // The leader removes the targeted member or disbands; a member leaves. Nothing while only the own
    // record is listed (an invitation is pending).
    void MsgSend_PartyOrForceLeave();

    // ===================================================================================================
    // Trade, skill, skill-point and object-event packets (CGameProcMain_Events.cpp)
    // ===================================================================================================
    void MsgRecv_PerTrade(Packet& packet);
    void MsgRecv_MagicProcess(Packet& packet);
    void MsgRecv_SkillChange(Packet& packet);
    void MsgRecv_ObjectEvent(Packet& packet);

    // ===================================================================================================
    // Owned objects besides the windows, and the state of play
    // ===================================================================================================
    CSubProcPerTrade* m_pSubProcPerTrade = nullptr;
    CMagicSkillMng* m_pMagicSkillMng = nullptr;
    CR4Shape* m_pTargetSymbol = nullptr; // the target marker
    CWarMessage* m_pWarMessage = nullptr;
    CLightMgr* m_pLightMgr = nullptr;

    // 0 while a zone is being built, 1 once play can run; the frame update and render wait for it.
    int m_iZoneReady = 0;
    float m_fMsgSendTimeMove = 0;        // engine clock of the last moving update sent
    float m_fMsgSendTimeRot = 0;         // engine clock of the last rotation sent
    float m_fPlayerYawSended = 0;        // yaw of the last rotation sent
    float m_fRequest37Elapsed = 300.0f;  // seconds since the one-byte request by chat command
    __Vector3 m_vPlayerPosSended{0, 0, 0};
    __Vector3 m_vMouseLBClickedPos{0, 0, 0}; // the last picked ground point
    __Vector3 m_vMouseSkillPos{0, 0, 0};     // the point an area skill waits for
    // Seconds since the last attack that involved the own character; -1 out of combat.
    float m_fCombatTimer = -1.0f;
    int m_iCombatTimerRunning = 0;
    // Exit asked for in combat: 0 none, 1 back to character selection, 2 quit.
    std::uint8_t m_iExitMode = 0;
    int m_iExitCountdownShown = 10; // the last countdown second shown
    float m_fTurnAround = -1.0f;   // half turn progress in radians, -1 idle
    CR4SndObj* m_pSnd_Town = nullptr;   // zone music
    CR4SndObj* m_pSnd_Battle = nullptr; // battle music
    std::string m_szWarpDestination;

private:
    // --- frame update (CGameProcMain_Tick.cpp) ---
    // Updates users, NPCs (a dead one becomes a corpse) and corpses (removed at 90 s), with their sounds
    // by distance; returns the detail load of the characters.
    int TickCharacters();
    // A character the own one may attack within range (NPCs first).
    bool HostileNear(float range) const;
    void TickBattleMusic();
    void TickTimers();
    void TickDelayedExit();
    void TickHalfTurn();
    // Play cannot go on (no zone to show): back to character selection with the message.
    void LeaveForCharacterSelect();
    // The minimap's markers of the characters around, while the state bar shows.
    void UpdateMiniMapMarkers();
    bool PartyHasMember(int id) const;
    // The target bar follows the own target: hidden when it died or went, its HP asked every 2 s.
    void UpdateTargetBar();

    // --- frame render (CGameProcMain_Render.cpp) ---
    // Everything of a frame of play between the scene's begin and end; the effects advance only in a
    // frame that is shown.
    void DrawPlay(bool tickEffects);
    void RenderTargetMarker();
    void DrapeTargetMarker(float width, float height, const __Vector3& position);

    // --- zone change (CGameProcMain_Zone.cpp) ---
    // The own model's box from its current frame, and the own collision box from it.
    void RebuildOwnCollision();
    // A zone the data lacks: logged, play stops (the zone-ready flag cleared) and the next update leaves
    // for the character list with a word.
    void ZoneMissing(int zone);
    // Whether InitZone can enter the zone: the one loaded, or one the zones table holds.
    static bool ZoneKnown(int zone);
    // The light manager's built-in lights made again and handed to the engine.
    void ResetLights();
    void LoadZoneLights(const std::string& file);
    // The revival effect of the own nation on the own character.
    void TriggerRevivalEffect();
    // The buff icons of the state bar cleared.
    void ClearStateBarMagic();
    // The state bar's minimap for the zone: the world's size, the zone's picture and the class's zoom.
    void SetUpMiniMap(const __TABLE_ZONE& row);

    // --- the records and id lists the world's packets are read into (CGameProcMain_Users.cpp, _Npcs.cpp) ---
    // Kept between packets so that reading one allocates nothing once they have grown.
    void MsgSend_RegionInfoRequest(std::uint8_t opcode, const std::vector<std::int32_t>& ids);
    // The count of a region list or a batch of records: 1..999, or 0 (nothing to do) for none and for a
    // count out of range, which is reported to the server with the report's text (its {} the count).
    int RegionCount(Packet& packet, std::string_view report);
    // --- the own record (CGameProcMain_MyInfo.cpp) ---
    // The item names that hold "<selfname>" get the own name: the rows with the name as the table gave
    // it, kept for the run (the procedure lives as long): the basic rows are looked for on every record
    // until one is found, the extension rows on the first record only.
    struct SelfNameRows {
        std::map<std::uint32_t, std::string> basic;
        std::map<std::pair<int, std::uint32_t>, std::string> ext;
        bool extScanned = false;
    };
    SelfNameRows m_SelfNameRows;
    void PutOwnNameIntoItems(const std::string& own);
    // --- the item and skill windows the own record fills (CGameProcMain_MyInfo.cpp) ---
    void FillSkillWindows(const MyInfoRecord& record);
    void SetFreeSkillPoints(int points);
    void RefreshPartyBars();
    void RefreshCommandList();
    void ClearInventory();
    // area 0 equipment, 1 bag.
    void PutInventoryItem(int area, int slot, const std::string& icon, const __TABLE_ITEM_BASIC* basic,
                          const __TABLE_ITEM_EXT* ext, int count, int durability);
    void FinishInventory();
    // The skill tree and the hot-key bar check again which skills can be used.
    void UpdateSkillDisableChecks();
    void InventoryMoveResult(std::uint8_t result);
    void RefreshGoldTexts();
    UserRecord m_UserRecord;
    NPCRecord m_NPCRecord;
    MyInfoRecord m_MyInfoRecord;
    std::vector<std::int32_t> m_RegionIds;  // the listed ids of a region list, sorted, without repeats
    std::vector<std::int32_t> m_UnknownIds; // the ids to ask the server for
    std::vector<std::uint8_t> m_SendBuffer;
    // --- commands (CGameProcMain_Commands.cpp) ---
    // Whether a player trade is asked, offered or running.
    bool TradeRunning() const;
    // The back buffer's width in pixels (0 without a device).
    static int ScreenWidth();
    // A button of the command bar: its state (2 normal, 3 down) and its visibility; nothing without it.
    void SetCmdButtonState(const char* id, std::uint8_t state);
    void ShowCmdButton(const char* id, bool shown);
    // The character of the own target id: the NPC, else the user (dead ones included); null for none.
    CPlayerBase* OwnTargetCharacter() const;
    // Sends a payload built by a writer (nothing when it overflowed).
    static void SendPayload(const PacketWriter& payload);
    // Set while CommandMove tries the first step: a blocked step's own stop is then not reported.
    bool m_bTryingFirstStep = false;

    // --- keys and mouse (CGameProcMain_Input.cpp) ---
    // Whether a window took the mouse this frame.
    static bool UITookMouse();
    // The facing from the own character toward the cursor on the screen (turned by the free camera's yaw
    // in view mode 3).
    float CursorFacing(const UIPoint& cursor) const;
    // Opens the loot bundle of a corpse within reach (below 2 x its radius + 6); true when it did.
    bool OpenCorpseLoot(CPlayerBase* corpse);
    // The NPC nearest to the own character within the view distance (the lowest id wins a tie).
    CPlayerBase* NearestNpcInView() const;
    // The skill of a hot-key slot of the shown page on the own target.
    void UseHotKey(int slot);
    // Mouse-look: the view turns by the cursor's movement, which is then undone.
    void KeepCursorInPlace(const UIPoint& previous);
    // The keys of the table of play after the keyboard guard.
    void ProcessPlayKeys();
    // The own character's walk goes to a point; it runs after its target; it attacks its target afresh.
    void SetWalkPoint(const __Vector3& point);
    void ChaseOwnTarget();
    void AttackAnew();

    // --- chat commands (CGameProcMain_Chat.cpp) ---
    void RunChatCommand(int text, const ChatCommandLine& command, const std::string& line);
    void RequestTradeWithTarget(CPlayerOther* target);

    // --- party (CGameProcMain_Party.cpp) ---
    // Text n after a member's name (or alone) in the message window, white.
    static void PartyMessage(const std::string& text);
    // The member with the id among the first eight records of the list, or null.
    PartyMember* PartyMemberOfFirstRows(int id);

    // --- clan (CGameProcMain_Clan.cpp) ---
    void MsgRecv_ClanCreate(Packet& packet);
    void MsgRecv_ClanJoin(Packet& packet, bool remove);
    void MsgRecv_ClanWithdraw(Packet& packet);
    void MsgRecv_ClanAppoint(Packet& packet);
    void MsgRecv_ClanDisband(Packet& packet);
    static void MsgRecv_ClanGradeList(Packet& packet);
    void MsgRecv_ClanDutyChange(Packet& packet);
    void MsgRecv_ClanJoinRequest(Packet& packet);
    void MsgRecv_ClanMantle(Packet& packet);
    void MsgRecv_ClanCloak(Packet& packet);
    void MsgRecv_ClanMantleResult(Packet& packet);
    static void MsgRecv_ClanRankingPlaces(Packet& packet);
    static void MsgRecv_ClanKing(Packet& packet);
    // The clan page empties its member list and asks for it again, with the own duty's buttons.
    void RefreshClanPage();
    // The own gold shown again by the windows that show it.
    void RefreshGoldWindows();
    // [0x3C][sub][u16 length][name] for a name of at most 60 bytes.
    static void SendClanName(std::uint8_t sub, const std::string& name);

    // The bundle being opened: its sub-packets are dispatched from these buffers, one per level, so
    // unpacking allocates nothing once they have grown.
    int m_iBundleDepth = 0;
    std::array<std::unique_ptr<Packet>, kMaxBundleDepth> m_BundlePackets;

    std::unique_ptr<GameMainProcHost> m_pHost;
    // The characters of one group in drawing order (reused every frame).
    std::vector<CPlayerBase*> m_RenderList;
    // Set when play cannot go on; the next update leaves for character selection with it.
    std::string m_szLeaveMessage;
    EntryTimes m_EntryTimes;
};
