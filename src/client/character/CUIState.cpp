/*
 * Shows the character's figures and turns a press on a stat button into a request to the server.
 * Load binds the text, button and image pointers by identifier, and Release clears them. Each
 * numeric setter first stores its pair in m_Values through Keep and then writes the text if it is
 * bound, so Value answers even before a layout is loaded. Release and Load leave the stored pairs
 * alone, and Load does not write them into the new texts; a row shows its figures from the next
 * setter call on.
 */
#include "client/character/CUIState.h"

#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUITransactionDlg.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"
#include "client/ui/UIChildById.h"

#include <fmt/format.h>

namespace {

// The stat codes of the buttons, in the order of m_pBtn.
constexpr std::uint8_t kStatCodes[5] = {1, 2, 3, 5, 4};
// Shares its index with kStatCodes and m_pBtn, so the three must be reordered together: index 3 is
// magic attack with code 5, index 4 intelligence with code 4. The images below swap those two, so
// an index from one group must not be used in the other.
constexpr const char* kButtons[5] = {"Btn_Strength", "Btn_Stamina", "Btn_Dexterity", "Btn_MagicAttack", "Btn_Intelligence"};
// Strength, stamina, dexterity, intelligence, magic attack.
constexpr const char* kImages[5] = {"img_str", "img_sta", "img_dex", "img_int", "img_map"};

} // namespace

CUIState::CUIState() = default;

CUIState::~CUIState() = default;

// Looks up with find, so asking for an unknown row neither adds an entry nor fails; the empty pair
// gives 0 and 0.
std::pair<std::int64_t, std::int64_t> CUIState::Value(const std::string& row) const
{
    const auto it = m_Values.find(row);
    return it == m_Values.end() ? std::pair<std::int64_t, std::int64_t>{} : it->second;
}

// Adds the row the first time and overwrites both numbers afterwards; no older values are kept.
void CUIState::Keep(const char* row, std::int64_t first, std::int64_t second) { m_Values[row] = {first, second}; }

// Once the base has released the controls, these pointers must not be used again. Null makes the
// setters skip the text and keeps ReceiveMessage from matching an old button. A newly added
// control needs its line here as well as in Load.
void CUIState::Release()
{
    CR4UIBase::Release();
    m_pText_ID = m_pText_Level = m_pText_RealmPoint = m_pText_Class = m_pText_Race = m_pText_Nation = nullptr;
    m_pText_HP = m_pText_MP = m_pText_Exp = m_pText_AP = m_pText_GP = m_pText_Weight = m_pText_BonusPoint = nullptr;
    m_pText_Strength = m_pText_Stamina = m_pText_Dexterity = m_pText_MagicAttack = m_pText_Intelligence = nullptr;
    m_pText_RegistFire = m_pText_RegistMagic = m_pText_RegistIce = nullptr;
    m_pText_RegistCurse = m_pText_RegistLight = m_pText_RegistPoison = nullptr;
    for (CR4UIButton*& b : m_pBtn)
        b = nullptr;
    for (CR4UIBase*& i : m_pImg)
        i = nullptr;
}

// Only a failure of the base load is reported. A control the layout lacks does not stop the others
// from being bound.
bool CUIState::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pText_ID = FindChildString("Text_ID");
    m_pText_Level = FindChildString("Text_Level");
    m_pText_RealmPoint = FindChildString("Text_RealmPoint");
    m_pText_Class = FindChildString("Text_Class");
    m_pText_Race = FindChildString("Text_Race");
    m_pText_Nation = FindChildString("Text_Nation");
    m_pText_HP = FindChildString("Text_HP");
    m_pText_MP = FindChildString("Text_MP");
    m_pText_Exp = FindChildString("Text_Exp");
    m_pText_AP = FindChildString("Text_AP");
    m_pText_GP = FindChildString("Text_GP");
    m_pText_Weight = FindChildString("Text_Weight");
    m_pText_BonusPoint = FindChildString("Text_BonusPoint");
    for (int i = 0; i < 5; ++i)
        m_pBtn[i] = FindChildButton(kButtons[i]);
    m_pText_Strength = FindChildString("Text_Strength");
    m_pText_Stamina = FindChildString("Text_Stamina");
    m_pText_Dexterity = FindChildString("Text_Dexterity");
    m_pText_MagicAttack = FindChildString("Text_MagicAttack");
    m_pText_Intelligence = FindChildString("Text_Intelligence");
    m_pText_RegistFire = FindChildString("Text_RegistFire");
    m_pText_RegistMagic = FindChildString("Text_RegistMagic");
    m_pText_RegistIce = FindChildString("Text_RegistIce");
    m_pText_RegistCurse = FindChildString("Text_RegistCurse");
    // This identifier ends in "LightR", unlike the member's name. UpdateRegistLight stores under
    // the same spelling, so Value needs "Text_RegistLightR" too.
    m_pText_RegistLight = FindChildString("Text_RegistLightR");
    m_pText_RegistPoison = FindChildString("Text_RegistPoison");
    for (int i = 0; i < 5; ++i)
        m_pImg[i] = UIChildById(this, kImages[i]);
    return true;
}

// Nothing on the page changes on a press: the points and the stat stay as they are until
// UpdateBonusPoint and the stat's setter are called with new figures.
bool CUIState::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code != UIMSG_PRESSED || !sender)
        return true;
    for (int i = 0; i < 5; ++i)
        if (m_pBtn[i] && sender == m_pBtn[i]) {
            // The last two bytes are the number 1, low byte first. The dexterity button, index 2,
            // sends 28 03 01 00; the magic attack button, index 3, sends 28 05 01 00.
            const std::uint8_t packet[4] = {0x28, kStatCodes[i], 0x01, 0x00};
            ThePlayerHost().Send(packet, 4);
            break;
        }
    return true;
}

// A base of 50 gives "50" with bonus 0, "50(+7)" with 7 and "50(-3)" with -3. Only the plus is
// written by the format, as a negative number brings its own sign.
std::string CUIState::ValueWithBonus(int base, int bonus)
{
    if (bonus == 0)
        return std::to_string(base);
    return bonus > 0 ? fmt::format("{}(+{})", base, bonus) : fmt::format("{}({})", base, bonus);
}

// Both numbers are in tenths: 1234 of 5000 becomes "123.4/500.0". One decimal is shown even when
// it is zero.
std::string CUIState::WeightText(int carried, int maximum)
{
    return fmt::format("{:.1f}/{:.1f}", float(carried) * 0.1f, float(maximum) * 0.1f);
}

// The common path of the attack, guard, stat and resistance setters. The pair is kept before the
// null check, so Value stays current without a control. The stored numbers are base and bonus, not
// their sum.
void CUIState::SetBonusRow(const char* row, CR4UIString* text, int base, int bonus)
{
    Keep(row, base, bonus);
    if (!text)
        return;
    if (bonus == 0)
        text->SetStringAsInt(base);
    else
        text->SetString(ValueWithBonus(base, bonus));
}

void CUIState::UpdateBonusPoint(int points)
{
    Keep("Text_BonusPoint", points, 0);
    if (!m_pText_BonusPoint)
        return;
    m_pText_BonusPoint->SetStringAsInt(points);
    // The buttons are shown or hidden on each call, so the change from 1 point to 0 hides them and
    // the next point brings them back. This is the page's only guard against spending without
    // points, as ReceiveMessage does not check the number.
    for (CR4UIButton* b : m_pBtn)
        if (b)
            b->SetVisible(points > 0);
}

// The all-time figure is the first of the stored pair and this month's the second, the same order
// as in the text.
void CUIState::UpdateRealmPoint(int allTime, int thisMonth)
{
    Keep("Text_RealmPoint", allTime, thisMonth);
    if (m_pText_RealmPoint)
        m_pText_RealmPoint->SetString(fmt::format("{} / {}", allTime, thisMonth));
}

// The numbers are shown as given, without clamping: a current value above the maximum appears that
// way.
void CUIState::UpdateHP(std::int64_t current, std::int64_t maximum)
{
    Keep("Text_HP", current, maximum);
    if (m_pText_HP)
        m_pText_HP->SetString(fmt::format("{} / {}", current, maximum));
}

void CUIState::UpdateMSP(std::int64_t current, std::int64_t maximum)
{
    Keep("Text_MP", current, maximum);
    if (m_pText_MP)
        m_pText_MP->SetString(fmt::format("{} / {}", current, maximum));
}

// Both figures are 64-bit from the parameters through the map to the text, so values beyond the
// 32-bit range are not cut.
void CUIState::UpdateExp(std::int64_t current, std::int64_t needed)
{
    Keep("Text_Exp", current, needed);
    if (m_pText_Exp)
        m_pText_Exp->SetString(fmt::format("{} / {}", current, needed));
}

// The raw tenths are kept, so Value returns 1234 where the text says 123.4.
void CUIState::UpdateWeight(int carried, int maximum)
{
    Keep("Text_Weight", carried, maximum);
    if (!m_pText_Weight)
        return;
    const std::string text = WeightText(carried, maximum);
    m_pText_Weight->SetString(text);
    // The inventory and the NPC shop show the same weight after their label.
    const PlayWindows& windows = TheMainProcHost().Windows();
    // Either window, or its weight text, may be absent; the null entry is then skipped and the
    // other one still written.
    CR4UIString* others[2] = {windows.inventory ? windows.inventory->WeightText() : nullptr,
                              windows.transaction ? windows.transaction->WeightText() : nullptr};
    for (CR4UIString* other : others)
        if (other)
            other->SetString(GetText(6605) + text);
}

// In these one-line setters the string is the key for Value and matches the identifier bound in
// Load. A new row needs the same spelling in both places, or lookups by layout identifier would
// give zeros.
void CUIState::UpdateAttackPoint(int base, int bonus) { SetBonusRow("Text_AP", m_pText_AP, base, bonus); }
void CUIState::UpdateGuardPoint(int base, int bonus) { SetBonusRow("Text_GP", m_pText_GP, base, bonus); }
void CUIState::UpdateStrength(int base, int bonus) { SetBonusRow("Text_Strength", m_pText_Strength, base, bonus); }
void CUIState::UpdateStamina(int base, int bonus) { SetBonusRow("Text_Stamina", m_pText_Stamina, base, bonus); }
void CUIState::UpdateDexterity(int base, int bonus) { SetBonusRow("Text_Dexterity", m_pText_Dexterity, base, bonus); }
void CUIState::UpdateIntelligence(int base, int bonus) { SetBonusRow("Text_Intelligence", m_pText_Intelligence, base, bonus); }
void CUIState::UpdateMagicAttack(int base, int bonus) { SetBonusRow("Text_MagicAttack", m_pText_MagicAttack, base, bonus); }
void CUIState::UpdateRegistFire(int base, int bonus) { SetBonusRow("Text_RegistFire", m_pText_RegistFire, base, bonus); }
void CUIState::UpdateRegistIce(int base, int bonus) { SetBonusRow("Text_RegistIce", m_pText_RegistIce, base, bonus); }
void CUIState::UpdateRegistLight(int base, int bonus) { SetBonusRow("Text_RegistLightR", m_pText_RegistLight, base, bonus); }
void CUIState::UpdateRegistMagic(int base, int bonus) { SetBonusRow("Text_RegistMagic", m_pText_RegistMagic, base, bonus); }
void CUIState::UpdateRegistCurse(int base, int bonus) { SetBonusRow("Text_RegistCurse", m_pText_RegistCurse, base, bonus); }
void CUIState::UpdateRegistPoison(int base, int bonus) { SetBonusRow("Text_RegistPoison", m_pText_RegistPoison, base, bonus); }
