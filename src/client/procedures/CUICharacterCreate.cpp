/*
 * Runs the character-creation window, from finding its controls to sending the request for a new
 * character. The choices are written straight into the shared OwnPlayer, whose race and class stay
 * 255 until picked; the window itself keeps only the bonus points and pointers to its controls.
 * Presses arrive in ReceiveMessage: a race decides which classes are offered, a class loads its
 * starting statistics and bonus points, and the points can then be moved within those limits.
 * CreateRequest checks the result and builds the packet. The tables at the top share one order of
 * statistics and one of classes, and must be changed together.
 */
#include "client/procedures/CUICharacterCreate.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/CR4UITooltip.h"
#include "client/net/CAPISocket.h"
#include "client/net/GameOpcode.h"
#include "client/players/CPlayerMySelf.h"
#include "client/procedures/CGameProcCharacterCreate.h"
#include "client/procedures/CGameProcCharacterSelect.h"
#include "client/ui/CUIManager.h"
#include "client/ui/UIChildById.h"
#include "platform/device/RenderDevice.h"

#include <vector>

namespace {

// These names complete the control ids, such as "text_str" or "btn_str_left". Their order is the
// order of statistics everywhere here: kStatTooltips, StatOf, BaseOf, kClassMarks and the bytes of
// the packet.
const char* const kStatNames[CUICharacterCreate::kStats] = {"str", "sta", "dex", "int", "map"};
constexpr int kStatTooltips[CUICharacterCreate::kStats] = {3219, 3220, 3202, 3210, 3201};
const char* const kClassButtons[4] = {"btn_class_warrior", "btn_class_rogue", "btn_class_mage", "btn_class_priest"};
const char* const kClassImages[4] = {"img_warrior", "img_rogue", "img_mage", "img_priest"};
// The first index is the one from NationIndex, the second the class line.
constexpr int kClassTooltips[2][4] = {{3217, 3215, 3212, 3213}, {3209, 3208, 3205, 3207}};

// One race button: its control id, the race code stored in the player, the text id of its tooltip
// and the class lines the race may take.
struct RaceInfo {
    const char* button;
    int race;
    int tooltip;
    bool classes[4]; // warrior, rogue, mage, priest
};
// The row is chosen by NationIndex and the column is the button's place. The second nation has
// three races; its last entry has race 0, which RaceOf skips.
const RaceInfo kRaces[2][4] = {
    {{"btn_race_ka_at", 1, 3211, {true, false, false, false}},
     {"btn_race_ka_tu", 2, 3216, {false, true, false, true}},
     {"btn_race_ka_wt", 3, 3218, {false, false, true, false}},
     {"btn_race_ka_pt", 4, 3214, {false, false, false, true}}},
    {{"btn_race_el_ba", 11, 3203, {true, false, false, false}},
     {"btn_race_el_rm", 12, 3206, {true, true, true, true}},
     {"btn_race_el_rf", 13, 3204, {true, true, true, true}},
     {"", 0, 0, {false, false, false, false}}},
};

// Nation 1 gives row 0. Any other nation, and a missing player, gives row 1, so code that needs a
// real nation tests for 1 or 2 itself.
int NationIndex()
{
    return (OwnPlayer && OwnPlayer->m_eNation == 1) ? 0 : 1;
}

// Searches both nations' rows, which works because no race code occurs twice. An unchosen race of
// 255 finds nothing and gives null.
const RaceInfo* RaceOf(int race)
{
    for (const auto& set : kRaces)
        for (const RaceInfo& r : set)
            if (r.race != 0 && r.race == race)
                return &r;
    return nullptr;
}

// Returns the address of the player's statistic so that callers can change it in place. It is null
// only without a player; the index must be 0 to 4.
std::int32_t* StatOf(int i)
{
    if (!OwnPlayer)
        return nullptr;
    std::int32_t* stats[CUICharacterCreate::kStats] = {&OwnPlayer->m_iStrength, &OwnPlayer->m_iStamina,
                                                       &OwnPlayer->m_iDexterity, &OwnPlayer->m_iIntelligence,
                                                       &OwnPlayer->m_iMagicPower};
    return stats[i];
}

// The starting value of the same statistic, in the order of StatOf. It is also the floor below
// which the minus buttons can't go.
std::int32_t BaseOf(const __TABLE_NEW_CHR& row, int i)
{
    const std::int32_t values[CUICharacterCreate::kStats] = {row.iStrength, row.iStamina, row.iDexterity,
                                                            row.iIntelligence, row.iMagicPower};
    return values[i];
}

// The row key joins race and class: race 12 with class 203 looks up 12 * 10000 + 203 = 120203.
// Null when the procedure, the player or the row is missing.
const __TABLE_NEW_CHR* NewChrRow()
{
    if (!ProcCharacterCreate || !OwnPlayer)
        return nullptr;
    return ProcCharacterCreate->NewChrTable().Find(std::uint32_t(OwnPlayer->m_eRace) * 10000u + OwnPlayer->m_eClass);
}

// Refused name bytes: the space and the printable symbols but colon, semicolon and underscore.
bool RefusedNameByte(unsigned char c)
{
    return (c >= 0x20 && c <= 0x2F) || (c >= 0x3C && c <= 0x40) || (c >= 0x5B && c <= 0x5E) || c == 0x60 ||
           (c >= 0x7B && c <= 0x7E);
}

// Class line 0..3 of a class code (warrior, rogue, mage, priest), -1 for others.
int ClassLine(int klass)
{
    if (klass >= 101 && klass <= 104)
        return klass - 101;
    if (klass >= 201 && klass <= 204)
        return klass - 201;
    return -1;
}

// The statistics each class line marks.
constexpr int kClassMarks[4][2] = {{0, 1}, {1, 2}, {3, 4}, {0, 3}};

} // namespace

void CUICharacterCreate::Release()
{
    CR4UIBase::Release();
    // The points go back to zero with the controls, and the pointers are cleared here without
    // being deleted.
    m_iBonusPoints = m_iBonusPointsStart = 0;
    m_pBtnRaces = {};
    m_pBtnClasses = {};
    m_pImgClasses = {};
    m_pImgStats = {};
    m_pStrStats = {};
    m_pAreaStats = {};
    m_pStrDesc = m_pStrBonus = nullptr;
    m_pBtnFace = {};
    m_pBtnHair = {};
    m_pAreaCharacter = nullptr;
    m_pEditName = nullptr;
}

// The base class loads the controls first, since the lookups below search among them. Controls the
// layout lacks stay null, which is why the other methods test each pointer. The player's nation
// has to be set before this runs, because it picks the race buttons.
bool CUICharacterCreate::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    if (OwnPlayer) {
        // 255 stands for not chosen; CreateRequest refuses a character that still has it.
        OwnPlayer->m_eRace = 255;
        OwnPlayer->m_eClass = 255;
    }
    m_pEditName = FindChildEdit("edit_name");
    if (m_pEditName)
        m_pEditName->SetString("");
    m_pStrDesc = FindChildString("text_desc");
    if (m_pStrDesc && OwnPlayer && (OwnPlayer->m_eNation == 1 || OwnPlayer->m_eNation == 2))
        m_pStrDesc->SetString(GetText(OwnPlayer->m_eNation == 1 ? 6124 : 6125));
    m_pAreaCharacter = FindChildArea("area_character");
    for (int i = 0; i < kStats; ++i) {
        const std::string n = kStatNames[i];
        m_pStrStats[std::size_t(i)] = FindChildString("text_" + n);
        m_pAreaStats[std::size_t(i)] = FindChildArea("area_" + n);
        // The statistic marks are looked up as strings although their ids begin with "img_".
        m_pImgStats[std::size_t(i)] = FindChildString("img_" + n);
        if (m_pAreaStats[std::size_t(i)])
            m_pAreaStats[std::size_t(i)]->SetTooltipText(GetText(kStatTooltips[i]));
    }
    m_pStrBonus = FindChildString("text_bonus");
    m_pBtnFace = {FindChildButton("btn_face_left"), FindChildButton("btn_face_right")};
    m_pBtnHair = {FindChildButton("btn_hair_left"), FindChildButton("btn_hair_right")};
    const int nation = NationIndex();
    for (int i = 0; i < 4; ++i) {
        const RaceInfo& r = kRaces[nation][i];
        // The nation's row is fixed into the buttons here, while the later methods ask NationIndex
        // again; a change of nation after loading would pair buttons with the wrong races.
        m_pBtnRaces[std::size_t(i)] = r.button[0] ? FindChildButton(r.button) : nullptr;
        if (m_pBtnRaces[std::size_t(i)])
            m_pBtnRaces[std::size_t(i)]->SetTooltipText(GetText(r.tooltip));
        // Both nations share the class buttons and images; only the tooltips differ.
        m_pBtnClasses[std::size_t(i)] = FindChildButton(kClassButtons[i]);
        m_pImgClasses[std::size_t(i)] = FindChildImage(kClassImages[i]);
        if (m_pBtnClasses[std::size_t(i)])
            m_pBtnClasses[std::size_t(i)]->SetTooltipText(GetText(kClassTooltips[nation][i]));
    }
    if (EngineDevice) {
        const wf::gfx::Viewport& vp = EngineDevice->GetViewport();
        // The window is centred before ResetDisplay, which passes the region of the preview area
        // on to the procedure.
        SetPos((int(vp.width) - Region().Width()) / 2, (int(vp.height) - Region().Height()) / 2);
    }
    ResetDisplay();
    return true;
}

// Puts the window in the state where no class can be picked: all four images shown, all four
// buttons hidden. UpdateRaceButtons then swaps in the buttons the race allows.
void CUICharacterCreate::ResetDisplay()
{
    if (m_pAreaCharacter && ProcCharacterCreate)
        ProcCharacterCreate->SetPreviewRect(m_pAreaCharacter->Region());
    for (int i = 0; i < 4; ++i) {
        if (m_pImgClasses[std::size_t(i)])
            m_pImgClasses[std::size_t(i)]->SetVisible(true);
        if (m_pBtnClasses[std::size_t(i)])
            m_pBtnClasses[std::size_t(i)]->SetVisible(false);
    }
    UpdateStatDisplay();
}

// Writes the numbers and hides all the statistic marks. A caller that wants marks must therefore
// show them afterwards.
void CUICharacterCreate::UpdateStatDisplay()
{
    for (int i = 0; i < kStats; ++i) {
        if (m_pImgStats[std::size_t(i)])
            m_pImgStats[std::size_t(i)]->SetVisible(false);
        if (m_pStrStats[std::size_t(i)] && StatOf(i))
            m_pStrStats[std::size_t(i)]->SetStringAsInt(*StatOf(i));
    }
    if (m_pStrBonus)
        m_pStrBonus->SetStringAsInt(m_iBonusPoints);
}

// Stores the race and drops the chosen class, as the new race may not allow it. For each class
// either the button or the image is visible: race 2 shows the rogue and priest buttons, with the
// images of warrior and mage. An unknown race offers no class.
void CUICharacterCreate::UpdateRaceButtons(int race)
{
    if (OwnPlayer) {
        OwnPlayer->m_eRace = std::uint8_t(race);
        OwnPlayer->m_eClass = 255;
    }
    const int nation = NationIndex();
    for (int i = 0; i < 4; ++i)
        if (CR4UIButton* b = m_pBtnRaces[std::size_t(i)])
            b->SetState(kRaces[nation][i].race == race ? UI_STATE_BUTTON_DOWN : UI_STATE_BUTTON_NORMAL);
    const RaceInfo* info = RaceOf(race);
    for (int i = 0; i < 4; ++i) {
        const bool can = info && info->classes[i];
        if (CR4UIButton* b = m_pBtnClasses[std::size_t(i)]) {
            b->SetState(can ? UI_STATE_BUTTON_NORMAL : UI_STATE_BUTTON_DISABLE);
            b->SetVisible(can);
        }
        if (CR4UIImage* img = m_pImgClasses[std::size_t(i)])
            img->SetVisible(!can);
    }
}

// Sets the statistics back to the starting values of the race and class and refills the bonus
// points, so points already spent are returned when the class changes. Without a row the numbers
// stay as they are.
void CUICharacterCreate::UpdateClassButtons(int klass)
{
    if (const __TABLE_NEW_CHR* row = NewChrRow()) {
        for (int i = 0; i < kStats; ++i)
            if (StatOf(i))
                *StatOf(i) = BaseOf(*row, i);
        m_iBonusPoints = m_iBonusPointsStart = row->iBonusPoints;
    }
    // Must come before the marks are shown below, because it hides them all.
    UpdateStatDisplay();
    const int line = ClassLine(klass);
    // The buttons other than the chosen one become normal here, including those UpdateRaceButtons
    // had disabled.
    for (int i = 0; i < 4; ++i)
        if (CR4UIButton* b = m_pBtnClasses[std::size_t(i)])
            b->SetState(i == line ? UI_STATE_BUTTON_DOWN : UI_STATE_BUTTON_NORMAL);
    if (line >= 0)
        for (int s : kClassMarks[line])
            if (m_pImgStats[std::size_t(s)])
                m_pImgStats[std::size_t(s)]->SetVisible(true);
}

// Compares the sender with each group of controls in turn. A race or class press doesn't return
// early but falls through the later groups, where it matches nothing.
bool CUICharacterCreate::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code != UIMSG_PRESSED)
        return true;
    if (!sender || !OwnPlayer)
        return true;
    const int nation = NationIndex();
    for (int i = 0; i < 4; ++i) {
        if (!m_pBtnRaces[std::size_t(i)] || sender != m_pBtnRaces[std::size_t(i)])
            continue;
        if (!(OwnPlayer->m_eNation == 1 || OwnPlayer->m_eNation == 2))
            break;
        const int race = kRaces[nation][i].race;
        // The model is rebuilt only for a different race. Pressing the current race again just
        // reaches the UpdateRaceButtons call after this block, which clears the class.
        if (race != OwnPlayer->m_eRace) {
            OwnPlayer->m_eRace = std::uint8_t(race);
            if (const __TABLE_PLAYER_LOOKS* looks = Tables().DefaultLooks.Find(std::uint32_t(race))) {
                OwnPlayer->InitChr(looks);
                OwnPlayer->PreviewModel().SetScale(1.0f, 1.0f, 1.0f);
                // Parts 0, 1, 3 and 4 come from the default looks. Face and hair have their own
                // setters, which are also called when the arrow buttons change m_iFace or m_iHair.
                for (int part : {0, 1})
                    OwnPlayer->SetPart(part, looks->szPartFiles[part], nullptr, nullptr);
                OwnPlayer->SetFacePart();
                for (int part : {3, 4})
                    OwnPlayer->SetPart(part, looks->szPartFiles[part], nullptr, nullptr);
                OwnPlayer->SetHairPart();
            }
            ResetDisplay();
            UpdateRaceButtons(race);
            UpdateClassButtons(OwnPlayer->m_eClass);
            OwnPlayer->ResetInventoryModelAnimation();
            OwnPlayer->Action(0, true, nullptr, true);
        }
        // Needed again after a race change: UpdateClassButtons has just set all the class buttons
        // to normal, and this disables those the race can't use.
        UpdateRaceButtons(race);
    }
    if (sender->ID() == "btn_cancel") {
        CGameProcedure::ProcActiveSet(ProcCharacterSelect);
        return true;
    }
    if (sender->ID() == "btn_create" && m_pEditName)
        return CreateRequest();
    // The old values are kept so that a part is set again only if its number changed. Faces run
    // from 0 to 3 and hair from 0 to 2, and both stop at the ends instead of wrapping round.
    const std::int32_t face = OwnPlayer->m_iFace, hair = OwnPlayer->m_iHair;
    if (sender == m_pBtnFace[0] && m_pBtnFace[0] && OwnPlayer->m_iFace > 0)
        --OwnPlayer->m_iFace;
    if (sender == m_pBtnFace[1] && m_pBtnFace[1] && OwnPlayer->m_iFace < 3)
        ++OwnPlayer->m_iFace;
    if (sender == m_pBtnHair[0] && m_pBtnHair[0] && OwnPlayer->m_iHair > 0)
        --OwnPlayer->m_iHair;
    if (sender == m_pBtnHair[1] && m_pBtnHair[1] && OwnPlayer->m_iHair < 2)
        ++OwnPlayer->m_iHair;
    if (OwnPlayer->m_iFace != face)
        OwnPlayer->SetFacePart();
    if (OwnPlayer->m_iHair != hair)
        OwnPlayer->SetHairPart();
    for (int i = 0; i < 4; ++i) {
        if (!m_pBtnClasses[std::size_t(i)] || sender != m_pBtnClasses[std::size_t(i)])
            continue;
        // The third button, the mage, gives 103 for nation 1 and 203 for nation 2. The class is
        // stored first because UpdateClassButtons looks up its row through the player.
        if (OwnPlayer->m_eNation == 1)
            OwnPlayer->m_eClass = std::uint8_t(101 + i);
        else if (OwnPlayer->m_eNation == 2)
            OwnPlayer->m_eClass = std::uint8_t(201 + i);
        UpdateClassButtons(OwnPlayer->m_eClass);
    }
    // Each plus press moves one point from the bonus to the statistic, so their sum stays the
    // same: with 10 points left and a value of 50, one press gives 9 and 51.
    for (int i = 0; i < kStats; ++i) {
        if (sender->ID() == std::string("btn_") + kStatNames[i] + "_right" && m_iBonusPoints > 0) {
            ++*StatOf(i);
            --m_iBonusPoints;
            UpdateStatDisplay();
        }
    }
    // The minus buttons need the starting values, so without a row for race and class they do
    // nothing.
    const __TABLE_NEW_CHR* row = NewChrRow();
    if (!row)
        return true;
    // A point comes back only if one was spent and this statistic is above its starting value, so
    // no statistic can be lowered to raise another beyond the bonus.
    for (int i = 0; i < kStats; ++i) {
        if (sender->ID() == std::string("btn_") + kStatNames[i] + "_left" && m_iBonusPoints < m_iBonusPointsStart &&
            *StatOf(i) > BaseOf(*row, i)) {
            --*StatOf(i);
            ++m_iBonusPoints;
            UpdateStatDisplay();
        }
    }
    return true;
}

// Sends the request and returns true, or reports the first failed check and returns false. It uses
// the player and the name control without testing them, as ReceiveMessage has already done so.
bool CUICharacterCreate::CreateRequest()
{
    const std::string name = m_pEditName->GetString();
    // The name goes into the player before the checks, so it is set even when the request is
    // refused.
    OwnPlayer->SetIDAndName(0, name, 0);
    int error = 0;
    // The order decides which error is reported: an empty name comes before a missing race, then a
    // missing class, then unspent points. The characters of the name are examined only when all of
    // these pass.
    if (name.empty())
        error = 6;
    else if (OwnPlayer->m_eRace == 255)
        error = 7;
    else if (OwnPlayer->m_eClass == 255)
        error = 9;
    else if (m_iBonusPoints > 0)
        error = 10;
    else
        for (unsigned char c : name)
            if (RefusedNameByte(c))
                error = 5;
    if (error) {
        CGameProcCharacterCreate::ReportCreateError(error);
        return false;
    }
    // Layout: opcode, slot, name length in two bytes, name, race, class in two bytes, face, hair
    // and five statistics of one byte each. Two-byte values go low byte first. A name of 3 letters
    // gives 4 + 3 + 1 + 2 + 2 + 5 = 17 bytes.
    std::vector<std::uint8_t> out{std::uint8_t(GameOpcode::NewCharacter), std::uint8_t(CharacterSlotIndex),
                                  std::uint8_t(name.size()), std::uint8_t(name.size() >> 8)};
    out.insert(out.end(), name.begin(), name.end());
    const int klass = OwnPlayer->m_eClass;
    out.push_back(OwnPlayer->m_eRace);
    out.push_back(std::uint8_t(klass));
    out.push_back(std::uint8_t(klass >> 8));
    out.push_back(std::uint8_t(OwnPlayer->m_iFace));
    out.push_back(std::uint8_t(OwnPlayer->m_iHair));
    for (int i = 0; i < kStats; ++i)
        out.push_back(std::uint8_t(*StatOf(i)));
    if (GameSocket)
        GameSocket->Send(out.data(), int(out.size()));
    // The interface is still disabled when this returns, so enabling it again is left to other
    // code.
    if (UIManager)
        UIManager->SetEnabled(false);
    return true;
}

// Shows the tooltip text of the control under the pointer in the description field. When nothing
// is hit, the last text stays.
std::uint32_t CUICharacterCreate::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    if (m_pStrDesc) {
        m_pStrDesc->SetColor(0xFFFFFF00);
        auto offer = [&](auto& elements) {
            for (auto* e : elements)
                if (e && e->Region().ContainsInclusive(current)) {
                    m_pStrDesc->SetString(e->Tooltip());
                    return;
                }
        };
        // Each call can overwrite the one before, so where regions overlap a race button wins over
        // a class button, and that over a statistic.
        offer(m_pAreaStats);
        offer(m_pBtnClasses);
        offer(m_pBtnRaces);
    }
    // The floating tooltip is hidden before the base class handles the mouse.
    if (CR4UIBase::s_pTooltip)
        CR4UIBase::s_pTooltip->SetVisible(false);
    return CR4UIBase::HandleMouse(flags, current, previous);
}
