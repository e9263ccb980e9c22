/*
 * Builds an NPC's quest menu from a server packet and sends back the choice clicked. Load takes
 * four row templates out of the window; MsgRecv_QuestMenu drops the old rows, and AddEntry clones
 * the templates once for each choice offered. The window is then cut to the height of its rows and
 * centred. The clones are children of the window while m_Entries keeps plain pointers to them, so
 * rows are deleted either by ClearEntries or by the base release, not by both.
 */
#include "client/npc/CUIQuestMenu.h"

#include "R4Base/tables/GameTables.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIScrollBar.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/net/GameOpcode.h"
#include "client/net/Packet.h"
#include "client/net/PacketWriter.h"
#include "client/npc/NpcWindowKit.h"
#include "client/players/CPlayerNPC.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/ui/CUIManager.h"

#include <algorithm>

namespace {

// Takes the element out of the window's children; the caller owns it.
std::unique_ptr<CR4UIBase> TakeOut(CR4UIBase* element)
{
    // Once detached, the element is no longer deleted with the window's children, so the
    // unique_ptr can own it alone. A null element gives an empty pointer, which MsgRecv_QuestMenu
    // checks for.
    if (element)
        element->SetParent(nullptr);
    return std::unique_ptr<CR4UIBase>(element);
}

// A copy of the template moved by (dx, dy), made a child of parent.
template <typename T>
T* CopyOf(const CR4UIBase& tpl, CR4UIBase* parent, int dx, int dy)
{
    std::unique_ptr<CR4UIBase> copy = CR4UIBase::CreateByType(tpl.UIType());
    if (!copy)
        return nullptr;
    *copy = tpl;
    // The move is relative, so it has to follow the assignment that brings in the template's
    // place.
    copy->MoveBy(dx, dy);
    copy->SetParent(parent);
    // From here the parent owns the copy. The cast holds because the copy has the template's own
    // UI type, so T must be that type.
    return static_cast<T*>(copy.release());
}

std::string QuestText(const CR4TableBase<__TABLE_TEXTS>& table, std::uint32_t id, bool& found)
{
    const __TABLE_TEXTS* row = table.Find(id);
    // Lets the caller tell a missing row from a row whose text is empty.
    found = row != nullptr;
    return row ? npcwnd::LinesFromBars(row->szText) : std::string();
}

} // namespace

CUIQuestMenu::CUIQuestMenu() = default;

// Clones still present are deleted here; after a Release the list is empty and nothing is deleted
// twice.
CUIQuestMenu::~CUIQuestMenu() { ClearEntries(); }

void CUIQuestMenu::Release()
{
    m_Entries.clear(); // the rows are children: the base release deletes them
    CR4UIBase::Release();
    m_pTextTitle = m_pTextNpcName = nullptr;
    m_pBtnClose = nullptr;
    m_pScroll = nullptr;
    m_pImgBottom = nullptr;
    // The templates are not children, so the base release does not reach them.
    m_pTplText.reset();
    m_pTplButton.reset();
    m_pTplButtonImage.reset();
    m_pTplBack.reset();
}

bool CUIQuestMenu::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pTextTitle = FindChildString("Text_Title");
    m_pTextNpcName = FindChildString("Text_Npcname");
    m_pBtnClose = FindChildButton("btn_close");
    m_pScroll = FindChildScrollBar("scroll");
    m_pImgBottom = FindChildImage("img_Bottom");
    m_pTplText = TakeOut(FindChildString("Text_Menu"));
    m_pTplButton = TakeOut(FindChildButton("btn_menu"));
    m_pTplButtonImage = TakeOut(FindChildImage("img_button_menu"));
    m_pTplBack = TakeOut(FindChildImage("img_menu"));
    // The reference point for AddEntry, which moves each clone by the window's shift from here.
    m_ptLoaded = {m_rcRegion.left, m_rcRegion.top};
    return true;
}

void CUIQuestMenu::SetVisible(bool show) { SetVisibleWithRules(this, show); }

bool CUIQuestMenu::HandleKeyDown(int key) { return npcwnd::EscapeHides(*this, key); }

void CUIQuestMenu::ClearEntries()
{
    SetPos(0, 0);
    for (const Entry& e : m_Entries) {
        delete e.text;
        delete e.back;
        delete e.buttonImage;
        delete e.button;
    }
    m_Entries.clear();
}

void CUIQuestMenu::AddEntry(int slot, const std::string& text)
{
    // The row is the number of entries so far, not the slot, so skipped slots leave no gap: slots
    // 0 and 4 fill rows 0 and 1.
    const int row = int(m_Entries.size());
    const UIRect& backRect = m_pTplBack->Region();
    // The templates keep the place they were loaded at; the rows follow the window from there.
    const int dx = m_rcRegion.left - m_ptLoaded.x;
    // With a window loaded at (0, 0) and now at (100, 50) and rows 20 high, row 2 moves by dx 100
    // and dy 50 + 40 = 90.
    const int dy = m_rcRegion.top - m_ptLoaded.y + row * (backRect.bottom - backRect.top);
    Entry e;
    e.slot = slot;
    e.back = CopyOf<CR4UIImage>(*m_pTplBack, this, dx, dy);
    e.buttonImage = CopyOf<CR4UIImage>(*m_pTplButtonImage, this, dx, dy);
    e.button = CopyOf<CR4UIButton>(*m_pTplButton, this, dx, dy);
    e.text = CopyOf<CR4UIString>(*m_pTplText, this, dx, dy);
    if (e.text)
        e.text->SetString(text);
    // Stored even if a clone could not be made, so users of an entry have to expect null widgets.
    m_Entries.push_back(e);
}

void CUIQuestMenu::MsgRecv_QuestMenu(Packet& packet)
{
    ClearEntries();
    // AddEntry dereferences the templates unchecked, so this test has to come first.
    if (!m_pTplText || !m_pTplButtonImage || !m_pTplBack || !m_pTplButton)
        return;
    const std::uint16_t npcId = packet.ReadUInt16();
    const CPlayerNPC* npc = OtherPlayerMgr ? OtherPlayerMgr->NPCGetByID(npcId, false) : nullptr;
    if (!npc)
        return;
    if (m_pTextNpcName)
        m_pTextNpcName->SetString(npc->m_szName);
    bool found = false;
    const std::string title = QuestText(Tables().QuestTalks, packet.ReadUInt32(), found);
    if (!found)
        return;
    if (m_pTextTitle)
        m_pTextTitle->SetString(title);

    // Every slot with an id of 0 or more is a row that shows its own text and sends its own slot number,
    // also when an earlier slot had none.
    std::array<std::int32_t, kChoices> ids{};
    // All ten ids are read before any row is built; a negative id marks a slot without a choice.
    // An id that has no text still gives a row, with an empty string.
    for (std::int32_t& id : ids)
        id = packet.ReadInt32();
    for (int slot = 0; slot < kChoices; ++slot)
        if (ids[slot] >= 0)
            AddEntry(slot, QuestText(Tables().QuestMenus, std::uint32_t(ids[slot]), found));
    if (m_Entries.empty())
        return;

    if (m_pScroll)
        m_pScroll->SetCurrentPos(0);
    SetVisible(true);
    int bottom = m_rcRegion.bottom;
    // Searches back from the last row, because a row's background may be null. If none has one,
    // the window keeps its present bottom edge.
    for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it)
        if (it->back) {
            bottom = it->back->Region().bottom;
            break;
        }
    if (m_pImgBottom) {
        // The bottom image goes right under the last row and its own lower edge becomes the
        // window's: rows ending at 180 and an image 30 high give 210.
        m_pImgBottom->SetPos(m_rcRegion.left, bottom);
        bottom = m_pImgBottom->Region().bottom;
    }
    m_rcRegion.bottom = bottom;
    // Comes last, after the region has its final height.
    npcwnd::CentreOnScreen(*this);
}

bool CUIQuestMenu::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return true;
    if (code == UIMSG_STRING_CLICK) {
        const auto it = std::find_if(m_Entries.begin(), m_Entries.end(),
                                     [sender](const Entry& e) { return e.text == sender; });
        if (it != m_Entries.end()) {
            // Sends the slot kept in the entry, since the row index differs from it once a slot
            // was skipped.
            npcwnd::Send(PacketWriter(std::uint8_t(GameOpcode::QuestMenu)).U8(std::uint8_t(it->slot)));
            SetVisible(false);
        }
    } else if (code == UIMSG_PRESSED && sender == m_pBtnClose) {
        SetVisible(false);
    } else if (code == UIMSG_SCROLL_MOVED && sender == m_pScroll) {
        // The bar scrolls the title text; the choice rows stay where they are.
        npcwnd::ScrollText(m_pTextTitle, m_pScroll, kVisibleLines);
    }
    return true;
}
