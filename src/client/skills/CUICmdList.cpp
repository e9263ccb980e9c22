/*
 * Builds a table of commands keyed by category from fixed text ranges, shows one category of it at
 * a time and runs the command picked. CreateCategoryList has to run after Load, since it needs
 * both lists, and it ends by filling the command list for the current category. Mouse messages and
 * keys then change the same two values, the current category and the focused list, which decide
 * what is filled, moved and framed. Each frame Tick moves the slide before the base class ticks.
 */
#include "client/skills/CUICmdList.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIList.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/items/ScreenExtent.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/skills/CUICmdEdit.h"
#include "client/ui/CUIManager.h"

#include <algorithm>

namespace {

// The commands of each category: its texts and where its words begin in the table of command words.
struct CommandRange {
    std::uint8_t category;
    std::uint8_t firstWord;
    std::int32_t firstText, lastText;
};
// Texts and words run in step within a range, so only the first word is stored: category 3 has the
// nine texts 8600..8608 and thus the words 21..29, and category 4 goes on at 30. Category 7 takes
// the words 35..55, which is why category 5 starts at 56. A command added to a range shifts the
// words of those behind it.
constexpr CommandRange kRanges[CUICmdList::kCategories] = {
    {0, 0, 8000, 8011},  {1, 12, 8200, 8203}, {2, 16, 8400, 8404}, {3, 21, 8600, 8608},
    {4, 30, 8800, 8804}, {5, 56, 9200, 9206}, {6, 63, 9400, 9407}, {7, 35, 9000, 9020},
};
constexpr int kGameMasterCategory = 7;

std::string TextOrEmpty(int id)
{
    std::string text;
    get_from_texts(std::uint32_t(id), text);
    return text;
}

} // namespace

CUICmdList::CUICmdList() = default;

CUICmdList::~CUICmdList() = default;

void CUICmdList::Release()
{
    slide = {};
    m_iCurrentCategory = 0;
    m_pBtnCancel = nullptr;
    m_pCategoryList = m_pContentList = nullptr;
    m_iFocus = 0;
    CR4UIBase::Release();
}

bool CUICmdList::Load(File& file)
{
    const bool loaded = CR4UIBase::Load(file);
    m_pBtnCancel = FindChildButton("btn_cancel");
    m_pCategoryList = FindChildList("list_curtailment");
    m_pContentList = FindChildList("list_content");
    return loaded;
}

void CUICmdList::SetVisible(bool show) { SetVisibleWithRules(this, show); }

bool CUICmdList::CreateCategoryList()
{
    if (!m_pCategoryList || !m_pContentList)
        return false;
    // Every own-character record rebuilds the list: the categories of the previous one go first.
    m_pCategoryList->ClearItems();
    // The name of category i is text 7800 + i and its tooltip text 7900 + i. All eight names are
    // listed for everyone; without authority 0 the last one just has no commands to show.
    for (int i = 0; i < kCategories; ++i) {
        const std::string name = TextOrEmpty(7800 + i);
        m_pCategoryList->AddString(name);
        if (CR4UIString* item = m_pCategoryList->FindString(name)) {
            item->SetTooltipText(TextOrEmpty(7900 + i));
            item->SetTooltipColor(kTooltipColour);
        }
    }
    for (int i = 0; i < m_pCategoryList->ItemCount(); ++i)
        m_pCategoryList->SetItemColor(i, kCategoryColour);

    // A multimap keeps equal keys, so without the clear each rebuild would add every command once
    // more.
    m_Commands.clear();
    const bool gameMaster = OwnPlayer && OwnPlayer->m_iAuthority == 0;
    for (const CommandRange& r : kRanges)
        if (r.category != kGameMasterCategory || gameMaster)
            AddCommandRange(r.category, r.firstWord, r.firstText, r.lastText);
    FillCommandList(m_iCurrentCategory);
    return true;
}

void CUICmdList::AddCommandRange(std::uint8_t category, std::uint8_t firstWord, std::int32_t firstText,
                                 std::int32_t lastText)
{
    // For category 1 the text 8202 gets the word 12 + (8202 - 8200) = 14.
    for (std::int32_t t = firstText; t <= lastText; ++t)
        m_Commands.emplace(category, Command{t, std::uint8_t(firstWord + (t - firstText))});
}

bool CUICmdList::FillCommandList(int category)
{
    if (category < 0 || category >= kCategories || !m_pContentList)
        return false;
    m_pContentList->ClearItems();
    const MainProcHost& host = TheMainProcHost();
    const auto [first, last] = m_Commands.equal_range(std::uint8_t(category));
    for (auto it = first; it != last; ++it) {
        const std::string word = host.ChatCommandWord(it->second.wordIndex);
        m_pContentList->AddString(word);
        if (CR4UIString* item = m_pContentList->FindString(word)) {
            // The help text has the word formatted into it: the command with text 8203 takes its
            // tooltip from text 8303.
            item->SetTooltipText(format_text_resource(it->second.textId + 100, word));
            item->SetTooltipColor(kTooltipColour);
        }
    }
    return true;
}

bool CUICmdList::ChooseCommand(int index)
{
    const auto first = m_Commands.find(std::uint8_t(m_iCurrentCategory));
    if (first == m_Commands.end())
        return false;
    std::string word;
    if (m_pContentList)
        m_pContentList->GetString(index, word);
    MainProcHost& host = TheMainProcHost();
    // Row 2 of category 1 is command 12 + 2 = 14. Only command 0, the first row of category 0,
    // goes to the entry window, and an entry already visible is left as it is.
    const int command = first->second.wordIndex + index;
    if (command != 0) {
        host.ParseChatCommand("/" + word);
    } else if (CUICmdEdit* entry = host.Windows().cmdEdit; entry && !entry->IsVisible()) {
        entry->Open(word);
    }
    return true;
}

void CUICmdList::Close()
{
    // The window is put flush with the right edge before it slides out: 300 wide on a screen of
    // 1280, it starts from x = 980.
    SetPos(ScreenExtent().x - m_rcRegion.Width(), 10);
    slide.StartOut();
}

void CUICmdList::Tick()
{
    slide.StepFromRight(*this, ScreenExtent().x, FrameTime);
    CR4UIBase::Tick();
}

bool CUICmdList::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return false;
    if (code == UIMSG_PRESSED && sender == m_pBtnCancel && m_pBtnCancel) {
        Close();
        return true;
    }
    if (code == UIMSG_LIST_SELECT && sender == m_pCategoryList && m_pCategoryList) {
        m_iCurrentCategory = m_pCategoryList->Selection();
        m_iFocus = 0;
        FillCommandList(m_iCurrentCategory);
        return true;
    }
    if (code == UIMSG_LIST_SELECT && sender == m_pContentList && m_pContentList) {
        m_iFocus = 1;
        return true;
    }
    if (code == UIMSG_LIST_DBLCLICK && sender == m_pContentList && m_pContentList) {
        ChooseCommand(m_pContentList->Selection());
        return true;
    }
    return false;
}

void CUICmdList::MoveSelection(int step)
{
    CR4UIList* list = m_iFocus == 0 ? m_pCategoryList : m_pContentList;
    if (!list)
        return;
    const int count = list->ItemCount();
    // The selection stops at both ends instead of wrapping: in a list of four, a step down from 3
    // stays at 3. An empty list gives -1, which FillCommandList refuses when it arrives as a
    // category.
    const int selection = count == 0 ? -1 : std::clamp(list->Selection() + step, 0, count - 1);
    list->SetSelection(selection);
    if (m_iFocus == 0) {
        m_iCurrentCategory = selection;
        FillCommandList(selection);
    }
}

bool CUICmdList::HandleKeyDown(int key)
{
    switch (key) {
    case 1: Close(); return true;
    case 15: m_iFocus = m_iFocus == 0 ? 1 : 0; return true;
    case 28:
        if (m_pContentList)
            ChooseCommand(m_pContentList->Selection());
        return true;
    case 200: MoveSelection(-1); return true;
    case 208: MoveSelection(1); return true;
    default: return false;
    }
}

bool CUICmdList::HandleMouseWheel(int delta)
{
    // Only the sign of the low 16 bits counts, so a wheel message moves the selection by one row
    // however large its delta is.
    return HandleKeyDown(std::int16_t(delta) > 0 ? 200 : 208);
}

void CUICmdList::Render()
{
    if (!m_bVisible)
        return;
    CR4UIBase::Render();
    const CR4UIList* focused = m_iFocus == 0 ? m_pCategoryList : m_pContentList;
    if (!focused)
        return;
    const UIRect& r = focused->Region();
    // The frame lies two pixels outside the focused list and is drawn after the children, to show
    // which list the keys act on.
    const std::int32_t rect[4] = {r.left - 2, r.top - 2, r.right + 2, r.bottom + 2};
    DrawScreenRectLines(rect, kCategoryColour);
}
