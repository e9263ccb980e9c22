/*
 * Lets the player pick a cloak colour and pattern, previews the pair on the own character and asks
 * the server to buy it. Open seeds the choice from the worn cloak, clicks change it in
 * ReceiveMessage, and Refresh redraws the pages, grade and price from it. ChoiceCode turns the
 * pair into the one code that the table lookup, the preview and the purchase share. A sent
 * purchase sets m_bWaiting, which the answer clears in MsgRecv_Result. Tick turns and animates the
 * preview model, and Render dresses it in the chosen cloak before drawing it.
 */
#include "client/clan/CUIMantleShop.h"

#include "R4Base/chr/CR4CPlug_Cloak.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/base/CGameBase.h"
#include "client/net/GameOpcode.h"
#include "client/net/PacketWriter.h"
#include "client/npc/NpcWindowKit.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/ChrCloak.h"
#include "client/players/PlayerHost.h"
#include "client/ui/CUIManager.h"

#include <algorithm>
#include <fmt/format.h>
#include <numbers>

namespace {

constexpr std::uint32_t kSuccess = 0xFF4CE070;
constexpr std::uint32_t kRefusal = 0xFFE8553F;
constexpr std::uint32_t kNotice = 0xFFFFFF00;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// Tints of the page slots: the chosen one, the others, and the patterns that colour 0 cannot take.
constexpr std::uint32_t kChosen = 0xFFFFFFFF;
constexpr std::uint32_t kOther = 0xFF8C8C8C;
constexpr std::uint32_t kBlocked = 0xFF3A3A3A;
// Both in degrees: a held turn button adds 120 a second in Tick, and a press message adds 30 at
// once.
constexpr float kTurnPerSecond = 120.0f;
constexpr float kTurnPerPress = 30.0f;

// Indexed by the colour digit. Raising kColours without adding a name here would leave a null
// entry.
constexpr const char* kColourNames[CUIMantleShop::kColours] = {
    "Basic", "Black", "Blue", "Red", "Purple", "Green", "Yellow", "Dark purple", "Orange", "Light green"};

void Show(CR4UIBase* w, bool show)
{
    if (w)
        w->SetVisible(show);
}

void SetText(CR4UIString* text, const std::string& value, std::uint32_t colour)
{
    if (!text)
        return;
    text->SetString(value);
    text->SetColor(colour);
}

// Negative gold counts as 0, because Affordable casts the result to unsigned and -1 would
// otherwise pass for a huge sum.
std::int64_t OwnGold() { return OwnPlayer ? std::max<std::int64_t>(OwnPlayer->m_iGold, 0) : 0; }

// Unsigned as the price is compared: a negative price is never affordable.
bool Affordable(std::int32_t price) { return std::uint64_t(OwnGold()) >= std::uint64_t(std::uint32_t(price)); }

bool GradeAccepted(const __TABLE_CLOAK& row)
{
    // A smaller number is the higher grade: a row with byGrade 3 accepts clan grades 1 to 3. Grade
    // 0, also used when there is no player, is refused.
    const int grade = OwnPlayer ? OwnPlayer->m_iClanGrade : 0;
    return grade >= 1 && grade <= int(row.byGrade);
}

} // namespace

std::string GetMantleName(int cloakCode)
{
    if (cloakCode < 0)
        return "None";
    if (cloakCode == 0)
        return "Basic Mantle";
    // The last digit is the colour, which keeps the index within 0..9. Code 203 gives colour 3 and
    // pattern 2, so "Red Mantle (Pattern 2)"; code 15 gives "Green Mantle".
    const int colour = cloakCode % 100 % 10;
    const int pattern = cloakCode / 100;
    if (pattern != 0)
        return fmt::format("{} Mantle (Pattern {})", kColourNames[colour], pattern);
    return fmt::format("{} Mantle", kColourNames[colour]);
}

CR4UIBase* FindChildDeep(const CR4UIBase* window, const std::string& id)
{
    if (!window)
        return nullptr;
    const auto same = [&id](const std::string& other) {
        // Comparing both ranges to their ends also compares the lengths, so "btn" does not match
        // "btn_left". The casts are needed because tolower is undefined for negative char values.
        return std::equal(id.begin(), id.end(), other.begin(), other.end(),
                          [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
    };
    for (CR4UIBase* child : window->Children())
        if (same(child->ID()))
            return child;
    // Each subtree is searched to its end before the next one, so a deep match under the first
    // child wins over a shallower one under the second.
    for (CR4UIBase* child : window->Children())
        if (CR4UIBase* found = FindChildDeep(child, id))
            return found;
    return nullptr;
}

CUIMantleShop::CUIMantleShop() = default;

CUIMantleShop::~CUIMantleShop() = default;

void CUIMantleShop::Release()
{
    CR4UIBase::Release();
    // Refresh, Tick and Render test these pointers for null, so after a release they skip the
    // controls instead of using stale ones.
    m_pImgColour.fill(nullptr);
    m_pAreaColour.fill(nullptr);
    m_pImgBack.fill(nullptr);
    m_pImgPattern.fill(nullptr);
    m_pAreaPattern.fill(nullptr);
    m_pAreaChar = nullptr;
    m_pTextGrade = m_pTextItem = m_pTextMoney = m_pTextColourPage = m_pTextPatternPage = nullptr;
    m_pBtnLeft = m_pBtnRight = nullptr;
    m_iColourPage = m_iPatternPage = m_iColour = m_iPattern = 0;
    m_fRotation = 180.0f;
    m_bWaiting = false;
}

bool CUIMantleShop::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    // Controls of the expected kind only: a misnamed control of another kind is treated as missing.
    const auto image = [this](const std::string& id) {
        CR4UIBase* w = FindChildDeep(this, id);
        return w && w->UIType() == UI_TYPE_IMAGE ? static_cast<CR4UIImage*>(w) : nullptr;
    };
    const auto text = [this](const std::string& id) {
        CR4UIBase* w = FindChildDeep(this, id);
        return w && w->UIType() == UI_TYPE_STRING ? static_cast<CR4UIString*>(w) : nullptr;
    };
    const auto button = [this](const std::string& id) {
        CR4UIBase* w = FindChildDeep(this, id);
        return w && w->UIType() == UI_TYPE_BUTTON ? static_cast<CR4UIButton*>(w) : nullptr;
    };
    for (int i = 0; i < kColourSlots; ++i) {
        m_pImgColour[i] = image(fmt::format("img_color{}", i));
        // The areas are only shown, hidden, measured or compared with a sender, so a control of
        // another kind will do and no type is checked.
        m_pAreaColour[i] = FindChildDeep(this, fmt::format("area_color_{}", i));
    }
    for (int j = 0; j < kPatternSlots; ++j) {
        m_pImgBack[j] = image(fmt::format("img_backcolor{}", j));
        m_pImgPattern[j] = image(fmt::format("img_pattern{}", j));
        m_pAreaPattern[j] = FindChildDeep(this, fmt::format("area_pattern_{}", j));
    }
    m_pAreaChar = FindChildDeep(this, "area_char");
    m_pTextGrade = text("text_grade");
    m_pTextItem = text("text_item");
    m_pTextMoney = text("text_money");
    m_pTextColourPage = text("text_colorpage");
    m_pTextPatternPage = text("text_patternpage");
    m_pBtnLeft = button("btn_left");
    m_pBtnRight = button("btn_right");
    return true;
}

void CUIMantleShop::SetVisible(bool show)
{
    // Only hiding an open panel takes the preview cloak off. The marker -2 equals no code that
    // Render can ask for, so the next opening dresses the model again.
    if (!show && m_bVisible && OwnPlayer) {
        SetChrCloak(OwnPlayer->PreviewModel(), std::int8_t(OwnPlayer->m_eRace), -1);
        OwnPlayer->m_iPreviewCloak = -2;
    }
    SetVisibleWithRules(this, show);
}

bool CUIMantleShop::HandleKeyDown(int key) { return npcwnd::EscapeHides(*this, key); }

void CUIMantleShop::Open(const CR4TableBase<__TABLE_CLOAK>* table)
{
    m_pTable = table;
    const int cloak = OwnPlayer ? OwnPlayer->m_iCloakCode : -1;
    // Code 405 gives colour 5, pattern 4 and pattern page 1, since four patterns of 100 codes each
    // fill a page; code 305 stays on page 0.
    m_iColour = cloak < 0 ? 1 : cloak % 100;
    m_iPattern = cloak < 0 ? 0 : cloak / 100;
    m_iPatternPage = cloak < 0 ? 0 : cloak / 400;
    // A code off the table's grid still opens on a page that exists.
    m_iColour = std::clamp(m_iColour, 0, kColours - 1);
    m_iPattern = std::clamp(m_iPattern, 0, kPatterns - 1);
    m_iPatternPage = std::clamp(m_iPatternPage, 0, 1);
    // Taken after the clamp, so the page is at most 9 / 6 = 1. Colour 7 opens on page 1.
    m_iColourPage = m_iColour / kColourSlots;
    m_fRotation = 180.0f;
    // Reopening ends a wait, so an answer that never came does not block the purchase button for
    // good.
    m_bWaiting = false;
    Refresh();
    SetVisible(true);
}

int CUIMantleShop::ChoiceCode() const
{
    // Colour 4 with pattern 2 gives 204.
    if (m_iColour != 0)
        return m_iColour + 100 * m_iPattern;
    return m_iPattern == 0 ? 0 : -1;
}

const __TABLE_CLOAK* CUIMantleShop::ChoiceRow() const
{
    // The sign is tested before the cast, which would turn -1 into the key 4294967295.
    const int code = ChoiceCode();
    return code >= 0 && m_pTable ? m_pTable->Find(std::uint32_t(code)) : nullptr;
}

std::string CUIMantleShop::CheckPurchase(const __TABLE_CLOAK* row)
{
    // The first reason that applies is returned, so the order decides the message: a member who is
    // neither chief nor rich enough is told about the chief. The null test has to stay first
    // because later tests read the row.
    if (!row)
        return "This mantle is not sold.";
    const CPlayerMySelf* me = OwnPlayer;
    if (!me || me->m_iClanID <= 0 || me->m_byClanBar != 1)
        return "Only the clan chief can buy a mantle.";
    if (me->m_byClanKind != 2)
        return "Your clan must be promoted to a full clan first.";
    if (me->m_iCloakCode == std::int32_t(row->dwID))
        return "Your clan already wears this mantle.";
    if (!GradeAccepted(*row))
        return "Your clan grade is too low for this mantle.";
    if (!Affordable(row->iPrice))
        return "Not enough Talm.";
    return {};
}

void CUIMantleShop::Refresh()
{
    for (int i = 0; i < kColourSlots; ++i) {
        // On page 1 the slots 0 to 3 show colours 6 to 9; slots 4 and 5 would be 10 and 11, so
        // they are hidden.
        const int k = i + kColourSlots * m_iColourPage;
        Show(m_pImgColour[i], k < kColours);
        Show(m_pAreaColour[i], k < kColours);
        if (m_pImgColour[i] && k < kColours) {
            m_pImgColour[i]->SetTexture(CloakColourTexture(k));
            m_pImgColour[i]->SetColor(k == m_iColour ? kChosen : kOther);
        }
    }
    for (int j = 0; j < kPatternSlots; ++j) {
        const int p = j + kPatternSlots * m_iPatternPage;
        // Blocked is tested before chosen. Pattern 0 is never blocked, as it is the one pattern
        // colour 0 can have.
        const std::uint32_t tint = m_iColour == 0 && p > 0 ? kBlocked : p == m_iPattern ? kChosen : kOther;
        Show(m_pImgBack[j], p < kPatterns);
        Show(m_pAreaPattern[j], p < kPatterns);
        if (m_pImgBack[j] && p < kPatterns) {
            // Pattern slots are painted in the chosen colour, so a new colour changes this page
            // too.
            m_pImgBack[j]->SetTexture(CloakColourTexture(m_iColour));
            m_pImgBack[j]->SetColor(tint);
        }
        // Pattern 0 is the plain cloak: its slot shows the background colour without a pattern
        // image.
        const bool patterned = p >= 1 && p < kPatterns;
        Show(m_pImgPattern[j], patterned);
        if (m_pImgPattern[j] && patterned) {
            m_pImgPattern[j]->SetTexture(CloakPatternTexture(p));
            m_pImgPattern[j]->SetColor(tint);
        }
    }
    // The page count is fixed at 2: ten colours in six slots and six patterns in four slots both
    // need two pages. Changing those counts means changing this and the page clamps.
    SetText(m_pTextColourPage, fmt::format("{}/{}", m_iColourPage + 1, 2), kWhite);
    SetText(m_pTextPatternPage, fmt::format("{}/{}", m_iPatternPage + 1, 2), kWhite);

    const int code = ChoiceCode();
    const __TABLE_CLOAK* row = ChoiceRow();
    // With no valid code or no table row there is nothing to price, so the grade and money texts
    // are emptied; otherwise they would still show the previous choice.
    if (code < 0 || !row) {
        SetText(m_pTextItem, code < 0 ? "The basic mantle has no pattern" : GetMantleName(code), kRefusal);
        SetText(m_pTextGrade, "", kWhite);
        SetText(m_pTextMoney, "", kWhite);
        return;
    }
    // The table's name wins over the built one. The success colour appears only if the whole
    // purchase check passes, while the grade and price below are coloured by their own tests.
    SetText(m_pTextItem, row->szName.empty() ? GetMantleName(code) : row->szName,
            CheckPurchase(row).empty() ? kSuccess : kWhite);
    SetText(m_pTextGrade, fmt::format("Grade {} or higher", int(row->byGrade)), GradeAccepted(*row) ? kWhite : kRefusal);
    SetText(m_pTextMoney, CGameBase::FormatThousands(std::uint32_t(row->iPrice)), Affordable(row->iPrice) ? kWhite : kRefusal);
}

void CUIMantleShop::MsgRecv_Result(std::uint8_t code, std::int16_t cloakCode)
{
    // Refusals end the wait as well, so the player can try again.
    m_bWaiting = false;
    std::string text;
    std::uint32_t colour = kRefusal;
    switch (code) {
    case 1:
        text = "Your clan now wears the " + GetMantleName(cloakCode) + ".";
        colour = kSuccess;
        break;
    case 2: text = "Only the clan chief can buy a mantle."; break;
    case 3: text = "Your clan must be promoted to a full clan first."; break;
    case 4: text = "Your clan grade is too low for this mantle."; break;
    case 5: text = "Not enough Talm."; break;
    case 7:
        text = "Your clan already wears this mantle.";
        colour = kNotice;
        break;
    // Codes without a case of their own, such as 0 and 6, end here.
    default: text = "This mantle cannot be bought."; break;
    }
    ThePlayerHost().AddMessage("[Mantle] " + text, colour);
    // A hidden panel needs no redraw, because Open refreshes it.
    if (m_bVisible)
        Refresh();
}

bool CUIMantleShop::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code != UIMSG_PRESSED || !sender)
        return CR4UIBase::ReceiveMessage(sender, code);
    if (npcwnd::IdIs(sender, "btn_cancel")) {
        SetVisible(false);
    } else if (npcwnd::IdIs(sender, "btn_purchase")) {
        // Presses are swallowed until the answer arrives, so one purchase is not requested twice.
        if (m_bWaiting)
            return true;
        const __TABLE_CLOAK* row = ChoiceRow();
        const std::string reason = CheckPurchase(row);
        if (!reason.empty()) {
            ThePlayerHost().AddMessage("[Mantle] " + reason, kRefusal);
            return true;
        }
        // A row was found, so the code is not negative here; the largest one, 509, fits the 16-bit
        // field.
        npcwnd::Send(PacketWriter(std::uint8_t(GameOpcode::Clan)).U8(0x41).I16(std::int16_t(ChoiceCode())));
        m_bWaiting = true;
    } else if (npcwnd::IdIs(sender, "btn_colorup") || npcwnd::IdIs(sender, "btn_colordown")) {
        // The clamp makes "up" on the first page and "down" on the last one do nothing.
        m_iColourPage = std::clamp(m_iColourPage + (npcwnd::IdIs(sender, "btn_colorup") ? -1 : 1), 0, 1);
        Refresh();
    } else if (npcwnd::IdIs(sender, "btn_patternup") || npcwnd::IdIs(sender, "btn_patterndown")) {
        m_iPatternPage = std::clamp(m_iPatternPage + (npcwnd::IdIs(sender, "btn_patternup") ? -1 : 1), 0, 1);
        Refresh();
    } else if (npcwnd::IdIs(sender, "btn_left")) {
        m_fRotation -= kTurnPerPress;
    } else if (npcwnd::IdIs(sender, "btn_right")) {
        m_fRotation += kTurnPerPress;
    } else if (const auto c = std::find(m_pAreaColour.begin(), m_pAreaColour.end(), sender); c != m_pAreaColour.end()) {
        // The slot's position in the array gives the colour: slot 2 on page 1 is 8. The sender is
        // not null here, so an unbound area cannot match.
        const int colour = m_iColourPage * kColourSlots + int(c - m_pAreaColour.begin());
        if (colour < kColours) {
            m_iColour = colour;
            // Colour 0 takes no pattern. Keeping the old one would make ChoiceCode return -1.
            if (colour == 0)
                m_iPattern = 0;
            Refresh();
        }
    } else if (const auto p = std::find(m_pAreaPattern.begin(), m_pAreaPattern.end(), sender); p != m_pAreaPattern.end()) {
        const int pattern = m_iPatternPage * kPatternSlots + int(p - m_pAreaPattern.begin());
        // Refuses the empty slots of the last page and, on colour 0, patterns other than the plain
        // one.
        if (pattern < kPatterns && (m_iColour != 0 || pattern == 0)) {
            m_iPattern = pattern;
            Refresh();
        }
    } else {
        return CR4UIBase::ReceiveMessage(sender, code);
    }
    return true;
}

void CUIMantleShop::Tick()
{
    if (!m_bVisible)
        return;
    // Scaled by the frame time, so the speed does not depend on the frame rate: a frame of 0.05
    // seconds turns the model 6 degrees.
    if (m_pBtnLeft && m_pBtnLeft->State() == UI_STATE_BUTTON_DOWN)
        m_fRotation -= kTurnPerSecond * FrameTime;
    if (m_pBtnRight && m_pBtnRight->State() == UI_STATE_BUTTON_DOWN)
        m_fRotation += kTurnPerSecond * FrameTime;
    if (OwnPlayer) {
        CR4Chr& model = OwnPlayer->PreviewModel();
        model.SetPosition(OwnPlayer->Position());
        model.Tick();
    }
    CR4UIBase::Tick();
}

void CUIMantleShop::Render()
{
    if (!m_bVisible)
        return;
    // The panel is drawn first so that the model appears on top of it.
    CR4UIBase::Render();
    if (!m_pAreaChar || !OwnPlayer)
        return;
    // A pattern on colour 0, as Open would take from code 300, is previewed as the basic mantle.
    const int code = std::max(ChoiceCode(), 0);
    // The cloak is set only when the code differs from the one the model wears, not on each frame.
    if (code != OwnPlayer->m_iPreviewCloak) {
        SetChrCloak(OwnPlayer->PreviewModel(), std::int8_t(OwnPlayer->m_eRace), code);
        OwnPlayer->m_iPreviewCloak = code;
    }
    // Degrees become radians, so the starting 180 is pi. The cloak's wind gets the same angle as
    // the model.
    const float turn = m_fRotation * std::numbers::pi_v<float> / 180.0f;
    if (CR4CPlug_Cloak* cloak = OwnPlayer->PreviewModel().CloakPlug())
        cloak->m_Cloak.SetWind(0, turn);
    OwnPlayer->RenderPreviewModel(m_pAreaChar->Region(), {0.902f, 0.941f, 0.902f, 0.0f}, turn);
}
