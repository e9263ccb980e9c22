// The own character's record (0x0E) and the changes of its values: the answer to an inventory move with
// the values the equipment gives (0x1F), the carried weight (0x54), a level change of any character (0x1B),
// a stat point spent (0x28) and the gold (0x4A).
//
// Own record after the opcode, 568 + n + m bytes (WorldRecords.h lists the fields): identity and position,
// level and experience, realm points, clan, HP, MP, weight, stats, attack, defence, resistances, gold,
// authority, ranking places, skill points, 14 equipment and 28 bag slot records of 11 bytes (u32 item |
// i16 durability | i16 count | 3 skipped), then 9 bytes not read.
//   0x1F: u8 result, and for a result other than 0: i16 attack | i16 defence | i16 weight maximum |
//         i16 HP maximum | i16 MP maximum | 5 x u16 stat bonuses | 6 x u16 resistances
//   0x54: i16 weight
//   0x1B: i16 id | u8 level, and for the own id: u8 stat points | u8 skill points | i32 experience needed |
//         i32 experience | i16 HP maximum | i16 HP | i16 MP maximum | i16 MP | i16 weight maximum | i16 weight
//   0x28: u8 stat (1..5) | i16 value | i16 HP maximum | i16 MP maximum | i16 attack | u16 weight maximum
//   0x4A: u8 kind (1 gain, 2 loss, 3 a change) | i32 amount | u32 gold
#include "client/procmain/CGameProcMain.h"

#include "R4Base/chr/CR4CPart.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/character/CUIClanPage.h"
#include "client/character/CUIState.h"
#include "client/character/CUIVarious.h"
#include "client/entries/ItemSlot.h"
#include "client/hud/CUIPartyOrForce.h"
#include "client/hud/CUIStateBar.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUIPagedStoreWnd.h"
#include "client/items/CUITransactionDlg.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/CSubProcPerTrade.h"
#include "client/players/MainProcHost.h"
#include "client/players/PerTradeWindows.h"
#include "client/players/PlayerHost.h"
#include "client/skills/CUICmdList.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "client/ui/UIChildById.h"

#include <array>
#include <map>
#include <string_view>

namespace {

// kLoss also colours the message of kind 3 in MsgRecv_GoldChange, not only a plain loss.
constexpr std::uint32_t kOwnName = 0xFF64D2FF, kGain = 0xFF6565FF, kLoss = 0xFFFF3B3B;
// Placeholder inside item names of the loaded tables; PutOwnNameIntoItems swaps it for the
// character's name.
constexpr std::string_view kSelfName = "<selfname>";
constexpr int kLevelUpNation1 = 10012, kLevelUpNation2 = 10018;

// Works on a copy, so the saved text keeps its placeholder. Only the first placeholder is
// replaced: "<selfname> Ring" with own name "Hero" gives "Hero Ring". A text without one comes
// back unchanged, and the npos test matters because replace would throw for that position.
std::string WithOwnName(const std::string& loaded, const std::string& own)
{
    std::string name = loaded;
    if (const std::size_t at = name.find(kSelfName); at != std::string::npos)
        name.replace(at, kSelfName.size(), own);
    return name;
}

// The two stat images a class highlights (none for other classes).
std::array<const char*, 2> StatImagesOf(int classCode)
{
    // Codes that differ only in the hundreds digit share a pair: 105 and 205 both highlight
    // strength and stamina. The two nulls of the default case must be tested by the caller.
    switch (classCode) {
    case 101: case 105: case 201: case 205: return {"img_str", "img_sta"};
    case 102: case 107: case 202: case 207: return {"img_sta", "img_dex"};
    case 103: case 109: case 203: case 209: return {"img_int", "img_map"};
    case 104: case 111: case 204: case 211: return {"img_str", "img_int"};
    default: return {nullptr, nullptr};
    }
}

// What an equipment position of the own record puts on the model: the resource kind it expects (0 not
// checked) and the plug of a hand.
struct OwnSlot {
    // 2 means a body part and 1 a hand plug; MsgRecv_MyInfo_All branches on this value, not on the
    // kind the item really has.
    int expectedKind;
    int plug;
};
// Positions 6 and 8 are the two hands, plugs 0 and 1. Positions 5 and 7 are accepted unchecked,
// and those of the default case must be of kind 3; neither group changes the model, so such items
// show up in the inventory only.
OwnSlot OwnSlotOf(int position)
{
    switch (position) {
    case 1: case 4: case 10: case 12: case 13: return {2, -1};
    case 6: return {1, 0};
    case 8: return {1, 1};
    case 5: case 7: return {0, -1};
    default: return {3, -1};
    }
}

// The level-up effect of a nation (none for others), on the character itself.
void LevelUpEffect(const CPlayerBase& c)
{
    // 0 stands for no effect, so a nation other than 1 or 2 triggers nothing.
    const int fx = c.m_eNation == 1 ? kLevelUpNation1 : c.m_eNation == 2 ? kLevelUpNation2 : 0;
    if (fx)
        ThePlayerHost().TriggerBundle(c.m_iID, -1, fx, c.m_iID, -1, 0, -1);
}

} // namespace

// Writes the own name into the item tables themselves, so whatever reads a row afterwards sees the
// finished name. The texts as loaded are kept in m_SelfNameRows before the first overwrite; a
// later call with another name starts from them, since the rows no longer hold the placeholder by
// then.
void CGameProcMain::PutOwnNameIntoItems(const std::string& own)
{
    SelfNameRows& rows = m_SelfNameRows;
    GameTables& tables = Tables();
    // Filled on the first call. If no basic row has the placeholder the map stays empty and the
    // table is searched again on the next call, which finds the rows still untouched.
    if (rows.basic.empty())
        for (const auto& [key, row] : tables.ItemBasic.Rows())
            if (TableCol::ItemName(row).find(kSelfName) != std::string::npos)
                rows.basic.emplace(key, TableCol::ItemName(row));
    // Rows are looked up again by key for each write, and a key that is no longer found is
    // skipped.
    for (const auto& [key, loaded] : rows.basic)
        if (__TABLE_ITEM_BASIC* row = tables.ItemBasic.FindToEdit(key))
            TableCol::ItemName(*row) = WithOwnName(loaded, own);
    // A flag instead of an emptiness test: the extension tables are searched once even when
    // nothing in them matches.
    if (!rows.extScanned) {
        rows.extScanned = true;
        for (int t = 0; t < GameTables::ItemExtCount; ++t)
            for (const auto& [key, row] : tables.ItemExt[std::size_t(t)].Rows())
                if (TableCol::ExtName(row).find(kSelfName) != std::string::npos)
                    rows.ext.emplace(std::make_pair(t, key), TableCol::ExtName(row));
    }
    // The key is a pair of table index and row key, because the same row key can occur in several
    // extension tables.
    for (const auto& [key, loaded] : rows.ext)
        if (__TABLE_ITEM_EXT* row = tables.ItemExt[std::size_t(key.first)].FindToEdit(key.second))
            TableCol::ExtName(*row) = WithOwnName(loaded, own);
}

// Null while the window that holds the page does not exist, so callers test the result before
// using it.
CUIState* CGameProcMain::StatePage() const
{
    return m_pUIVar ? m_pUIVar->StatePage() : nullptr;
}

// Copies the character's current values to the page and computes none, so the fields of OwnPlayer
// must be stored before the call. The name is written only on request: the full record sets it, a
// level change leaves it alone.
void CGameProcMain::RefreshStatePage(bool withName)
{
    CUIState* page = StatePage();
    if (!page || !OwnPlayer)
        return;
    const CPlayerMySelf& me = *OwnPlayer;
    // A text control missing from the page's layout is skipped, and the remaining ones are still
    // filled.
    const auto text = [page](const char* id, const std::string& value) {
        if (CR4UIString* s = page->FindChildString(id))
            s->SetString(value);
    };
    if (withName)
        text("Text_ID", me.m_szName);
    std::string name;
    CGameBase::GetTextByClass(me.m_eClass, name);
    text("Text_Class", name);
    CGameBase::GetTextByRace(me.m_eRace, name);
    text("Text_Race", name);
    // The text ids run against the nation numbers: nation 1 takes 3102 and nation 2 takes 3101;
    // any other value takes 3103.
    text("Text_Nation", GetText(me.m_eNation == 1 ? 3102 : me.m_eNation == 2 ? 3101 : 3103));
    if (CR4UIString* level = page->FindChildString("Text_Level"))
        level->SetStringAsInt(me.m_iLevel);
    page->UpdateExp(me.m_iExp, me.m_iExpNext);
    page->UpdateHP(me.m_iHP, me.m_iHPMax);
    page->UpdateMSP(me.m_iMSP, me.m_iMSPMax);
    page->UpdateWeight(me.m_iWeight, me.m_iWeightMax);
    page->UpdateAttackPoint(me.m_iAttack, me.m_iAttack_Delta);
    page->UpdateGuardPoint(me.m_iGuard, me.m_iGuard_Delta);
    page->UpdateBonusPoint(me.m_iBonusPointRemain);
    RefreshStatePageStats();
    page->UpdateRealmPoint(int(me.m_iRealmPoint), int(me.m_iRealmPointMonthly));
    // All five images are hidden first, otherwise the pair of a previous class would stay lit
    // beside the new one.
    for (const char* image : {"img_str", "img_sta", "img_dex", "img_int", "img_map"})
        if (CR4UIBase* child = UIChildById(page, image))
            child->SetVisible(false);
    // The array holds nulls for a class without highlights, so the pointer is tested before it is
    // used as a child id.
    for (const char* image : StatImagesOf(me.m_eClass))
        if (CR4UIBase* child = image ? UIChildById(page, image) : nullptr)
            child->SetVisible(true);
}

// Repeats the checks for page and player because the equipment and stat point handlers call it
// directly, not only through RefreshStatePage.
void CGameProcMain::RefreshStatePageStats()
{
    CUIState* page = StatePage();
    if (!page || !OwnPlayer)
        return;
    const CPlayerMySelf& me = *OwnPlayer;
    page->UpdateStrength(me.m_iStrength, me.m_iStrength_Delta);
    page->UpdateStamina(me.m_iStamina, me.m_iStamina_Delta);
    page->UpdateDexterity(me.m_iDexterity, me.m_iDexterity_Delta);
    page->UpdateIntelligence(me.m_iIntelligence, me.m_iIntelligence_Delta);
    page->UpdateMagicAttack(me.m_iMagicPower, me.m_iMagicPower_Delta);
    page->UpdateRegistFire(me.m_iRegistFire, me.m_iRegistFire_Delta);
    page->UpdateRegistIce(me.m_iRegistIce, me.m_iRegistIce_Delta);
    page->UpdateRegistLight(me.m_iRegistLight, me.m_iRegistLight_Delta);
    page->UpdateRegistMagic(me.m_iRegistMagic, me.m_iRegistMagic_Delta);
    page->UpdateRegistCurse(me.m_iRegistCurse, me.m_iRegistCurse_Delta);
    page->UpdateRegistPoison(me.m_iRegistPoison, me.m_iRegistPoison_Delta);
}

// Shows the stored values on the state page and on the state bar; either may be missing without
// affecting the other. The two flags concern the bar alone, and hpAtOnce covers MP as well as HP.
void CGameProcMain::UpdateOwnBars(bool hpAtOnce, bool expAtOnce)
{
    if (!OwnPlayer)
        return;
    const CPlayerMySelf& me = *OwnPlayer;
    if (CUIState* page = StatePage()) {
        page->UpdateHP(me.m_iHP, me.m_iHPMax);
        page->UpdateMSP(me.m_iMSP, me.m_iMSPMax);
    }
    if (CUIStateBar* bar = m_pUIStateBarAndMiniMap) {
        bar->UpdateExp(me.m_iExp, me.m_iExpNext, expAtOnce);
        bar->UpdateHP(me.m_iHP, me.m_iHPMax, hpAtOnce);
        bar->UpdateMSP(me.m_iMSP, me.m_iMSPMax, hpAtOnce);
    }
}

// Rebuilds the own character from one record. The order matters: release the old state, set
// identity and looks, store the values, refresh the windows that read them, then fill the
// inventory and dress the model, and finally place the character and mark the zone ready.
void CGameProcMain::MsgRecv_MyInfo_All(Packet& packet)
{
    MyInfoRecord& r = m_MyInfoRecord;
    // The record is read before the player check, so the packet is consumed and m_MyInfoRecord is
    // filled even without a character.
    ReadMyInfoRecord(packet, r);
    if (!OwnPlayer)
        return;
    CPlayerMySelf& me = *OwnPlayer;

    // The zone is saved across Release and put back, because it is not taken from the record here.
    const int zone = me.m_iZone;
    me.Release();
    me.m_iZone = zone;
    me.SetIDAndName(r.id, r.name, kOwnName);
    // Done before the inventory is filled below, so the rows handed to its entries already carry
    // the own name.
    PutOwnNameIntoItems(r.name);

    me.m_eNation = r.nation;
    me.m_eRace = r.race;
    // The highest class code that StatImagesOf knows is 211, which still fits in the eight bits.
    me.m_eClass = std::uint8_t(r.classCode);
    me.m_iFace = r.face;
    me.m_iHair = r.hair;
    const __TABLE_PLAYER_LOOKS* looks = Tables().DefaultLooks.Find(r.race);
    if (!looks)
        WriteLog("CGameProcMain::MsgRecv_MyInfo_All : failed find character resource data (Race : {})", r.race);
    me.InitChr(looks);

    me.m_byRank = r.rank;
    me.m_byRank2 = r.rank2;
    me.m_iLevel = r.level;
    me.m_iLevelAtExp = r.level;
    me.m_iBonusPointRemain = r.statPoints;
    me.m_iExpNext = r.expNeeded;
    me.m_iExp = r.exp;
    me.m_iRealmPoint = std::uint32_t(r.realmPoints);
    me.m_iRealmPointMonthly = std::uint32_t(r.realmPoints2);
    me.m_byKept = r.kept;

    me.m_byClanBar = r.clanDuty;
    me.m_byClanKind = r.clanKind;
    me.SetClanAddOn(r.clanId, r.clanName, r.clanGrade, r.clanRanking);
    me.m_iClanSymbolVersion = r.clanSymbolVersion;
    me.m_iSpecialCloak = r.rank;
    // A character without a clan (id 0 or below) gets -1, whatever cloak number the record holds.
    me.SetCloak(r.clanId > 0 ? r.cloak : -1);
    if (CUIClanPage* clan = m_pUIVar ? m_pUIVar->ClanPage() : nullptr)
        clan->UpdateClanInfo();

    me.m_iHPMax = r.hpMax;
    me.m_iHP = r.hp;
    me.m_iMSPMax = r.mpMax;
    me.m_iMSP = r.mp;
    me.m_iWeightMax = r.weightMax;
    me.m_iWeight = r.weight;
    // Each pair is a base value and its bonus. The order has to match the record's stats and
    // statBonuses arrays, because the loop assigns by index alone.
    std::int32_t* stats[5][2] = {{&me.m_iStrength, &me.m_iStrength_Delta},
                                 {&me.m_iStamina, &me.m_iStamina_Delta},
                                 {&me.m_iDexterity, &me.m_iDexterity_Delta},
                                 {&me.m_iIntelligence, &me.m_iIntelligence_Delta},
                                 {&me.m_iMagicPower, &me.m_iMagicPower_Delta}};
    for (std::size_t i = 0; i < 5; ++i) {
        *stats[i][0] = r.stats[i];
        *stats[i][1] = r.statBonuses[i];
    }
    me.m_iAttack = r.attack;
    me.m_iGuard = r.defence;
    // Same rule as for the stats: fire, ice, light, magic, curse, poison is the order of the
    // record's array.
    std::int32_t* resistances[6] = {&me.m_iRegistFire,  &me.m_iRegistIce,   &me.m_iRegistLight,
                                    &me.m_iRegistMagic, &me.m_iRegistCurse, &me.m_iRegistPoison};
    for (std::size_t i = 0; i < 6; ++i)
        *resistances[i] = r.resistances[i];
    me.m_iGold = std::int32_t(r.gold);
    me.m_iAuthority = r.authority;
    me.m_iRank1 = r.rankPlace1;
    me.m_iRank2 = r.rankPlace2;

    FillSkillWindows(r);

    m_fMsgSendTimeMove = m_fMsgSendTimeRot = 0.0f;
    m_fPlayerYawSended = 0.0f;
    m_vPlayerPosSended = me.Position();

    // From here on the windows read from OwnPlayer, so these calls have to stay below the
    // assignments above.
    RefreshStatePage(true);
    UpdateOwnBars(true, true);
    RefreshPartyBars();

    // Equipment: the model wears what it can, the inventory holds every known item.
    ClearInventory();
    // Marks the body parts covered by equipment; the parts left false get their default looks or
    // hair further down.
    std::array<bool, CPlayerBase::kParts> worn{};
    for (int position = 0; position < MyInfoRecord::kEquipmentSlots; ++position) {
        const MyInfoRecord::Slot& slot = r.equipment[std::size_t(position)];
        if (slot.itemId == 0)
            continue;
        const __TABLE_ITEM_BASIC* basic = nullptr;
        const __TABLE_ITEM_EXT* ext = nullptr;
        // An item without table rows is logged and left out, so its slot stays empty after the
        // clearing above.
        if (!FindItemRows(slot.itemId, basic, ext)) {
            WriteLog("MyInfo - slot - Unknown Item {}, IDNumber", slot.itemId);
            continue;
        }
        std::string model, icon;
        std::uint8_t partIndex = 255, plugKind = 255;
        // Returns the item's kind, with 255 for unknown, and fills in the model file, the icon and
        // the part index for the character's race.
        const int kind = CGameBase::BuildItemFileNames(basic, ext, &model, &icon, partIndex, plugKind, me.m_eRace);
        if (kind == 255)
            CLogWriter::Write("MyInfo - slot - Unknown Item");
        const OwnSlot own = OwnSlotOf(position);
        // A mismatch is only logged. An item of kind 1 in position 4, which expects 2, writes the
        // line and is still put into the inventory.
        if (own.expectedKind != 0 && kind != own.expectedKind)
            CLogWriter::Write("MyInfo - slot - Invalid Item");
        if (own.expectedKind == 2) {
            me.SetPart(partIndex, model, basic, ext);
            // partIndex starts at 255 and can keep that value, so it is checked before it indexes
            // the array.
            if (partIndex < CPlayerBase::kParts)
                worn[partIndex] = true;
        } else if (own.expectedKind == 1) {
            me.SetPlug(own.plug, model, basic, ext);
        }
        me.SetDurability(std::uint8_t(position), slot.durability);
        PutInventoryItem(0, position, icon, basic, ext, slot.count, slot.durability);
    }
    // Bag items are not worn: no model file is asked for, and only the icon and the table rows go
    // to the inventory.
    for (int bagSlot = 0; bagSlot < MyInfoRecord::kBagSlots; ++bagSlot) {
        const MyInfoRecord::Slot& slot = r.bag[std::size_t(bagSlot)];
        if (slot.itemId == 0)
            continue;
        const __TABLE_ITEM_BASIC* basic = nullptr;
        const __TABLE_ITEM_EXT* ext = nullptr;
        if (!FindItemRows(slot.itemId, basic, ext)) {
            WriteLog("MyInfo - Inv - Unknown Item {}, IDNumber", slot.itemId);
            continue;
        }
        std::string icon;
        std::uint8_t partIndex = 255, plugKind = 255;
        if (CGameBase::BuildItemFileNames(basic, ext, nullptr, &icon, partIndex, plugKind, me.m_eRace) == 255)
            CLogWriter::Write("MyInfo - slot - Unknown Item");
        PutInventoryItem(1, bagSlot, icon, basic, ext, slot.count, slot.durability);
    }
    // Runs once after both loops, so the icons are updated for the complete set of items.
    FinishInventory();

    // Parts without equipment get the default files of the race. looks is null when the race has
    // no row, and then there is nothing to take them from.
    if (looks)
        for (int part : {0, 1, 3, 4})
            if (!worn[std::size_t(part)])
                me.SetPart(part, TableCol::LooksPartFile(*looks, part), nullptr, nullptr);
    me.SetFacePart();
    // An equipped item on the hair part takes the place of the hair, so the hair is set only when
    // that part is free.
    if (!worn[CPlayerBase::kHairPart])
        me.SetHairPart();
    me.ResetInventoryModelAnimation();
    me.InitSoundsAndFonts(0);

    // Without a stored setting the character runs.
    std::int32_t run = 1;
    if (!RegGetSetting("UserRun", &run, sizeof run))
        run = 1;
    // The command only toggles, so it is sent just when the current mode differs from the stored
    // one. A stored value other than 0 or 1 leaves the mode as it is.
    if ((run == 1 && !me.m_bRunMode) || (run == 0 && me.m_bRunMode))
        CommandToggleWalkRun();

    // View mode 3 applies when no setting is stored.
    std::int32_t camera = 3;
    if (!RegGetSetting("CameraMode", &camera, sizeof camera))
        camera = 3;
    if (GameEngine) {
        // The test is made on the low byte: 0 to 3 are used directly, while a stored -1 becomes
        // 255 and goes to the other branch.
        if (std::uint8_t(camera) <= 3) {
            GameEngine->SetViewMode(std::uint8_t(camera));
        } else {
            // Takes the mode after the current one, with wrap-around: 1 gives 2, and 3 gives (3 +
            // 1) % 4 = 0. The clamp keeps a current value outside 0 to 3 from leaving that range.
            const int current = std::clamp(int(std::int8_t(GameEngine->ViewMode())), 0, 3);
            GameEngine->SetViewMode(std::uint8_t((current + 1) % 4));
        }
    }

    // The position is set before the collision is rebuilt, and the other characters held so far
    // are dropped; later records add them anew.
    SetPlayerPosition(r.position);
    RebuildOwnCollision();
    if (OtherPlayerMgr)
        OtherPlayerMgr->Release();
    RefreshCommandList();
    // Set last, when character, windows and position are in place. The early return without a
    // character does not reach it.
    m_iZoneReady = 1;
}

void CGameProcMain::MsgRecv_MyInfo_AbilityChange(Packet& packet)
{
    const std::uint8_t result = packet.ReadUInt8();
    // With result 0 the message ends after its first byte, so nothing more may be read. The
    // character's values then stay as they were.
    if (result != 0 && OwnPlayer) {
        CPlayerMySelf& me = *OwnPlayer;
        me.m_iAttack = packet.ReadInt16();
        me.m_iGuard = packet.ReadInt16();
        me.m_iWeightMax = packet.ReadInt16();
        me.m_iHPMax = packet.ReadInt16();
        me.m_iMSPMax = packet.ReadInt16();
        // Only the bonuses arrive here, in the order of the five stats; the base values do not
        // change with equipment.
        for (std::int32_t* bonus : {&me.m_iStrength_Delta, &me.m_iStamina_Delta, &me.m_iDexterity_Delta,
                                    &me.m_iIntelligence_Delta, &me.m_iMagicPower_Delta})
            *bonus = packet.ReadUInt16();
        for (std::int32_t* resistance : {&me.m_iRegistFire, &me.m_iRegistIce, &me.m_iRegistLight, &me.m_iRegistMagic,
                                         &me.m_iRegistCurse, &me.m_iRegistPoison})
            *resistance = packet.ReadUInt16();
        // Lower maxima can leave the current values too high: with 900 HP and a new maximum of
        // 800, HP becomes 800. This has to happen before the bars are drawn.
        me.m_iHP = std::min(me.m_iHP, me.m_iHPMax);
        me.m_iMSP = std::min(me.m_iMSP, me.m_iMSPMax);
        UpdateOwnBars(false, true);
        if (CUIState* page = StatePage()) {
            page->UpdateAttackPoint(me.m_iAttack, me.m_iAttack_Delta);
            page->UpdateGuardPoint(me.m_iGuard, me.m_iGuard_Delta);
            page->UpdateWeight(me.m_iWeight, me.m_iWeightMax);
        }
        RefreshStatePageStats();
    }
    // Reached for every result, also without a character, because the inventory may still be
    // waiting for the answer to its move.
    InventoryMoveResult(result);
}

void CGameProcMain::MsgRecv_WeightChange(Packet& packet)
{
    const std::int16_t weight = packet.ReadInt16();
    if (!OwnPlayer)
        return;
    // The maximum is not part of this message; the page combines the new weight with the stored
    // maximum.
    OwnPlayer->m_iWeight = weight;
    if (CUIState* page = StatePage())
        page->UpdateWeight(OwnPlayer->m_iWeight, OwnPlayer->m_iWeightMax);
}

void CGameProcMain::MsgRecv_LevelChange(Packet& packet)
{
    const std::int32_t id = packet.ReadInt16();
    const std::uint8_t level = packet.ReadUInt8();
    if (!OwnPlayer)
        return;
    // For another character the message stops after the level, so this branch must return before
    // the own fields are read.
    if (id != OwnPlayer->m_iID) {
        CPlayerOther* user = OtherPlayerMgr ? OtherPlayerMgr->UserGetByID(id, false) : nullptr;
        if (!user)
            return;
        // Compared before the new level is stored. A rise from 59 to 60 shows the effect; a drop
        // or an equal level does not.
        if (level > user->m_iLevel)
            LevelUpEffect(*user);
        user->m_iLevel = level;
        return;
    }
    CPlayerMySelf& me = *OwnPlayer;
    // Kept because the field is overwritten at once, while the decision about the effect comes at
    // the end.
    const int old = me.m_iLevel;
    me.m_iLevel = level;
    me.m_iBonusPointRemain = packet.ReadUInt8();
    // Held in a local until the windows are updated: free skill points live in the skill window,
    // not in the character.
    const std::uint8_t skillPoints = packet.ReadUInt8();
    me.m_iExpNext = packet.ReadInt32();
    me.m_iExp = packet.ReadInt32();
    me.m_iHPMax = packet.ReadInt16();
    me.m_iHP = packet.ReadInt16();
    me.m_iMSPMax = packet.ReadInt16();
    me.m_iMSP = packet.ReadInt16();
    me.m_iWeightMax = packet.ReadInt16();
    me.m_iWeight = packet.ReadInt16();
    RefreshStatePage(false);
    UpdateOwnBars(false, true);
    SetFreeSkillPoints(skillPoints);
    if (level > old)
        LevelUpEffect(me);
}

// Reads the whole message first. The maxima, attack and weight limit are then stored for any stat
// number, while the stat itself and the point count change only for 1 to 5.
void CGameProcMain::MsgRecv_PointChange(Packet& packet)
{
    const std::uint8_t stat = packet.ReadUInt8();
    const std::int16_t value = packet.ReadInt16();
    const std::int16_t hpMax = packet.ReadInt16();
    const std::int16_t mpMax = packet.ReadInt16();
    const std::int16_t attack = packet.ReadInt16();
    const std::uint16_t weightMax = packet.ReadUInt16();
    if (!OwnPlayer)
        return;
    CPlayerMySelf& me = *OwnPlayer;
    me.m_iHPMax = hpMax;
    me.m_iMSPMax = mpMax;
    me.m_iAttack = attack;
    me.m_iWeightMax = weightMax;
    UpdateOwnBars(false, true);
    CUIState* page = StatePage();
    if (page) {
        page->UpdateAttackPoint(me.m_iAttack, me.m_iAttack_Delta);
        page->UpdateWeight(me.m_iWeight, me.m_iWeightMax);
    }
    // Guards the array index below; 0 or 6 would point outside the five entries.
    if (stat < 1 || stat > 5)
        return;
    // Stat numbers start at 1: stat 3 uses index 2, dexterity. The value replaces the base and is
    // not added to it.
    std::int32_t* bases[5] = {&me.m_iStrength, &me.m_iStamina, &me.m_iDexterity, &me.m_iIntelligence,
                              &me.m_iMagicPower};
    *bases[stat - 1] = value;
    // The message does not carry the remaining points, so one is taken off here: 5 becomes 4.
    --me.m_iBonusPointRemain;
    RefreshStatePageStats();
    if (page)
        page->UpdateBonusPoint(me.m_iBonusPointRemain);
}

void CGameProcMain::MsgRecv_GoldChange(Packet& packet)
{
    const std::uint8_t kind = packet.ReadUInt8();
    const std::int32_t amount = packet.ReadInt32();
    const std::uint32_t gold = packet.ReadUInt32();
    // The amount is used for the message line only. An unknown kind prints nothing, but the gold
    // below is still taken over.
    switch (kind) {
    case 1: ThePlayerHost().AddMessage(format_text_resource(6088, amount), kGain); break;
    case 2: ThePlayerHost().AddMessage(format_text_resource(6089, amount), kLoss); break;
    case 3: ThePlayerHost().AddMessage(format_text_resource(6099, amount), kLoss); break;
    default: break;
    }
    SetOwnGold(gold);
}

// Takes the new total, not a difference, stores it and passes it to the windows that show gold.
void CGameProcMain::SetOwnGold(std::uint32_t gold)
{
    if (!OwnPlayer)
        return;
    OwnPlayer->m_iGold = std::int32_t(gold);
    RefreshGoldTexts();
    // The trade window is not covered by RefreshGoldTexts, so it is told separately, and only
    // while it is open.
    if (m_pSubProcPerTrade)
        if (PerTradeWindow* trade = m_pSubProcPerTrade->TradeWindow(); trade && trade->IsVisible())
            trade->ShowOwnGold(OwnPlayer->m_iGold);
}

// --- the item, skill and party windows the record fills ---

void CGameProcMain::FillSkillWindows(const MyInfoRecord& record)
{
    // The points are copied before the icons are updated, so the update works with the new
    // numbers.
    if (m_pUISkillTreeDlg) {
        for (std::size_t i = 0; i < record.skillPoints.size(); ++i)
            m_pUISkillTreeDlg->skillPoints[i] = record.skillPoints[i];
        m_pUISkillTreeDlg->InitIconUpdate();
    }
    if (m_pUIHotKeyDlg) {
        // The old hot keys are released before the stored ones are loaded, and the dialog goes
        // back to page 0.
        m_pUIHotKeyDlg->ReleaseItems();
        m_pUIHotKeyDlg->SetHotKeyPage(0);
        m_pUIHotKeyDlg->LoadHotKeys();
    }
}

void CGameProcMain::SetFreeSkillPoints(int points)
{
    if (!m_pUISkillTreeDlg)
        return;
    // Entry 0 holds the free points; the other entries that FillSkillWindows wrote stay untouched.
    m_pUISkillTreeDlg->skillPoints[0] = points;
    m_pUISkillTreeDlg->InitIconUpdate();
}

void CGameProcMain::RefreshPartyBars()
{
    if (m_pUIPartyOrForce)
        m_pUIPartyOrForce->RefreshBars();
}

void CGameProcMain::RefreshCommandList()
{
    if (m_pUICmdListDlg)
        m_pUICmdListDlg->CreateCategoryList();
}

// Comes before the PutInventoryItem calls of a new record, so slots that are empty in it do not
// keep old items.
void CGameProcMain::ClearInventory()
{
    if (m_pUIInventory)
        m_pUIInventory->ReleaseItem();
}

// Puts one entry into the equipment or the bag. The slot is used as an index unchecked, so the
// caller has to keep it in range, as the loops over the record's slots do.
void CGameProcMain::PutInventoryItem(int area, int slot, const std::string& icon, const __TABLE_ITEM_BASIC* basic,
                                     const __TABLE_ITEM_EXT* ext, int count, int durability)
{
    if (!m_pUIInventory)
        return;
    // The bag's entries go where the bag is now: a window's pane while one holds it.
    ItemSlot*& place = area == CUIInventory::kAreaEquipment ? m_pUIInventory->equipment[std::size_t(slot)]
                                                             : (*m_pUIInventory->bagLoan.Now().slots)[std::size_t(slot)];
    // place is a reference to the window's own pointer. The old entry is freed before the pointer
    // is overwritten, which would otherwise lose it.
    FreeEntry(place);
    place = new ItemSlot{nullptr, icon, basic, ext, count, durability};
}

// Closes a series of PutInventoryItem calls: icons first, then closed stores, then the checks of
// the skill windows.
void CGameProcMain::FinishInventory()
{
    if (m_pUIInventory)
        m_pUIInventory->InitIconUpdate();
    // A shop or warehouse closed with a request outstanding gives its pane back once nothing waits.
    CUIPagedStoreWnd::SettleClosedStores();
    UpdateSkillDisableChecks();
}

void CGameProcMain::UpdateSkillDisableChecks()
{
    if (m_pUISkillTreeDlg)
        m_pUISkillTreeDlg->UpdateDisableCheck();
    if (m_pUIHotKeyDlg)
        m_pUIHotKeyDlg->UpdateDisableCheck();
}

void CGameProcMain::InventoryMoveResult(std::uint8_t result)
{
    // A refusal undoes the inventory's own pending move only; with none there is nothing to undo.
    const bool inventoryMove = PendingIconMove.moved && PendingIconMove.movedFrom.wndKind == WndKindInventory;
    // A result other than 0 is passed on whether or not a move is pending; the pending test
    // matters for 0 only.
    if (m_pUIInventory && (result != 0 || inventoryMove))
        m_pUIInventory->ReceiveResultFromServer(result);
}

// Hidden windows are left out, so only the ones on screen are updated.
void CGameProcMain::RefreshGoldTexts()
{
    if (m_pUIInventory && m_pUIInventory->IsVisible())
        m_pUIInventory->GoldUpdate();
    if (m_pUITransactionDlg && m_pUITransactionDlg->IsVisible())
        m_pUITransactionDlg->GoldUpdate();
}
