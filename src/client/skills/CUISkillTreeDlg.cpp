/*
 * Builds and runs the window that shows the own class's skills as icons, sorted into a category
 * for level skills and four for the class trees, each with pages of slots. InitIconUpdate fills
 * the grid from the skill table; SetPage then picks which icons are visible, since those of hidden
 * pages stay alive at the same screen places. Spending a point changes the local point counts,
 * sends a packet and rebuilds the grid, because a skill's lock picture is chosen when its entry is
 * made. A drag or right click works on a copy held in the global g_SkillIconDrag, so the tree's
 * own entry stays put while the copy goes to the hot-key bar or is freed. Render hides the info
 * lines first and refills them from the highlighted icon or the tab under the cursor.
 */
#include "client/skills/CUISkillTreeDlg.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/entries/CR4UIIcon.h"
#include "client/entries/ItemSlot.h"
#include "client/items/ItemWindowEntries.h"
#include "client/items/ScreenExtent.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"
#include "client/skills/CUIGenie.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "client/skills/SkillIcons.h"
#include "client/ui/CUIManager.h"
#include "client/ui/UIChildById.h"

#include <cstdlib>
#include <string_view>

namespace {

constexpr std::uint32_t kRefusalColour = 0xFFFF3B3B;

// The three trees of a class line and its master title picture.
struct ClassLine {
    // Part of control ids: "btn_" + word + digit names a tab and "img_" + word a picture, so the
    // spelling must match the window's controls.
    const char* word;
    // Used only in "img_" + title, so it is an id as well, spaces and capitals included.
    const char* title;
};

// The class line of a class code; null for the base classes and unknown codes.
const ClassLine* LineOf(int classCode)
{
    // The row is the nation less one, the column a pair of class numbers (5/6, 7/8, 9/10, 11/12).
    // Class 208 gives nation 2, n = 8, column (8 - 5) / 2 = 1: ranger with Kasar Hood.
    static constexpr ClassLine kLines[2][4] = {
        {{"berserker", "Berserker Hero"}, {"hunter", "Vavaza Vure"}, {"sorcerer", "Elemental Lord"},
         {"shaman", "Shadow Knight"}},
        {{"blade", "Blade Master"}, {"ranger", "Kasar Hood"}, {"mage", "Arc Mage"}, {"cleric", "Paladin"}},
    };
    const int nation = classCode / 100, n = classCode % 100;
    // Keeps both indexes inside the table: n from 5 to 12 gives columns 0 to 3.
    if ((nation != 1 && nation != 2) || n < 5 || n > 12)
        return nullptr;
    return &kLines[nation - 1][(n - 5) / 2];
}

// Within a line the even class number is the master and the odd one the first job: 106 is a
// master, 105 is not. The LineOf test comes first so that an even base class such as 102 does not
// pass.
bool IsMasterClass(int classCode) { return LineOf(classCode) && classCode % 2 == 0; }
bool IsFirstJobClass(int classCode) { return LineOf(classCode) && classCode % 2 == 1; }
bool IsBaseClass(int classCode)
{
    const int n = classCode % 100;
    return (classCode / 100 == 1 || classCode / 100 == 2) && n >= 1 && n <= 4;
}

// Without an own player the code is 0, which is neither a base class nor in a class line, so the
// class tests below fail for it.
int OwnClass() { return OwnPlayer ? OwnPlayer->m_eClass : 0; }
int OwnNation() { return OwnPlayer ? OwnPlayer->m_eNation : 0; }

// The category a skill's tree kind shows it in: 0 by level, 1..4 for trees 5..8; -1 not shown.
int CategoryOf(const __TABLE_UPC_SKILL& skill)
{
    // The last digit of the needed class is the tree kind: 0 goes to category 0, 5 to 1 and 8 to
    // 4. Kinds 1 to 4 and 9 get -1 and never reach the grid.
    const int kind = TableCol::SkillNeedClass(skill) % 10;
    if (kind == 0)
        return 0;
    if (kind >= 5 && kind <= 8)
        return kind - 4;
    return -1;
}

void Refuse(int text) { ThePlayerHost().AddMessage(GetText(text), kRefusalColour); }

// A missing string or one that does not start with a number counts as 0, which SpendSkillPoint
// then treats as no points.
int NumberOf(const CR4UIString* s) { return s ? std::atoi(s->GetString().c_str()) : 0; }

CR4UIString* StringChild(const CR4UIBase& window, const std::string& id) { return window.FindChildString(id); }

} // namespace

CUISkillTreeDlg::CUISkillTreeDlg() = default;

// The drag copy is made with this window as its parent but is not in the grid, so it has to be
// freed separately from the entries.
CUISkillTreeDlg::~CUISkillTreeDlg()
{
    DestroyDragCopy();
    FreeAllEntries();
}

void CUISkillTreeDlg::FreeAllEntries()
{
    for (auto& category : entries)
        for (auto& page : category)
            FreeEntries(page);
}

void CUISkillTreeDlg::DestroyDragCopy()
{
    // The drag record is shared with the hot-key bar. Without the window kind test this would free
    // an entry that the bar is dragging.
    if (g_SkillIconDrag.pos.wndKind != WndKindSkillTree || !g_SkillIconDrag.entry)
        return;
    FreeEntry(g_SkillIconDrag.entry);
}

void CUISkillTreeDlg::Release()
{
    DestroyDragCopy();
    FreeAllEntries();
    CR4UIBase::Release();
    slide = {};
    // These point to child strings found in InitIconWnd. They must not outlive the children, and
    // the drawing code takes null as "no such line".
    m_pStrInfo = m_pStrMP = m_pStrPoint = nullptr;
    m_pStrItem[0] = m_pStrItem[1] = m_pStrItem[2] = nullptr;
}

void CUISkillTreeDlg::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUISkillTreeDlg::SetVisibleQuiet(bool show, bool second, bool applyRules)
{
    SetVisibleQuietWithRules(this, show, applyRules);
}

void CUISkillTreeDlg::InitIconWnd(UIWndKind kind)
{
    CR4UIWndBase::InitIconWnd(kind);
    m_pStrInfo = FindChildString("string_info");
    m_pStrMP = FindChildString("string_skill_mp");
    m_pStrPoint = FindChildString("string_skill_point");
    m_pStrItem[0] = FindChildString("string_skill_item0");
    m_pStrItem[1] = FindChildString("string_skill_item1");
    m_pStrItem[2] = FindChildString("string_skill_item2");
}

// The number compared depends on the tree kind: the character's level for kind 0, the points put
// into that tree for 5 to 8. A skill of kind 6 that requires 10 stays locked while skillPoints[6]
// is 9. Other kinds are never unlocked.
bool CUISkillTreeDlg::IsUnlocked(const __TABLE_UPC_SKILL& skill) const
{
    const int kind = TableCol::SkillNeedClass(skill) % 10;
    int have = 0;
    if (kind == 0)
        have = OwnPlayer ? OwnPlayer->m_iLevel : 0;
    else if (kind >= 5 && kind <= 8)
        have = skillPoints[std::size_t(kind)];
    else
        return false;
    return have >= TableCol::SkillRequiredValue(skill);
}

void CUISkillTreeDlg::InitIconUpdate()
{
    // The entries are freed first because a rebuild may follow a class change, after which the old
    // skills would otherwise keep their places.
    FreeAllEntries();
    const int classCode = OwnClass();
    const auto& rows = Tables().Skills.Rows();
    // Skill ids are the class code times 1000 plus a number, and the rows are ordered by id. For
    // class 105 the walk starts at the first id from 105001 on and stops once id / 1000 is no
    // longer 105.
    for (auto it = rows.lower_bound(std::uint32_t(classCode) * 1000 + 1);
         it != rows.end() && int(it->first / 1000) == classCode; ++it) {
        if (it->first >= skill_icons::kFirstItemSkill)
            continue;
        const int category = CategoryOf(it->second);
        if (category >= 0)
            AddSkillIcon(&it->second, category, IsUnlocked(it->second));
    }
    // Refresh goes back to category 0, page 0, so a caller that wants to keep the shown page must
    // save it and call SetPage afterwards.
    Refresh();
}

// Looks first for the place that already holds the skill, so adding it again renews that entry
// instead of making a second one, and only then for the first empty place. Places fill in call
// order, which in InitIconUpdate is ascending skill id.
void CUISkillTreeDlg::AddSkillIcon(const __TABLE_UPC_SKILL* skill, int category, bool unlocked)
{
    if (!skill || category < 0 || category >= kCategories)
        return;
    auto& pages = entries[std::size_t(category)];
    ItemSlot** target = nullptr;
    int slotIndex = 0;
    for (int p = 0; p < kPages && !target; ++p)
        for (int s = 0; s < kSlots && !target; ++s) {
            const __TABLE_UPC_SKILL* held = skill_icons::SkillOf(pages[std::size_t(p)][std::size_t(s)]);
            if (held && held->dwID == skill->dwID) {
                target = &pages[std::size_t(p)][std::size_t(s)];
                slotIndex = s;
            }
        }
    for (int p = 0; p < kPages && !target; ++p)
        for (int s = 0; s < kSlots && !target; ++s)
            if (!pages[std::size_t(p)][std::size_t(s)]) {
                target = &pages[std::size_t(p)][std::size_t(s)];
                slotIndex = s;
            }
    if (!target)
        return; // all 42 places of the category are taken
    FreeEntry(*target);
    // The area depends on the slot alone, so the icons of different pages lie on top of each other
    // until SetPage hides those not shown. Without an area the icon gets an empty region.
    const CR4UIArea* area = GetChildAreaByIndex(AreaTypeSkillTree, slotIndex);
    *target = skill_icons::MakeEntry(skill, unlocked ? skill_icons::IconFile(skill->dwID) : skill_icons::kLockedIconFile,
                                     this, skill_icons::kStyleUsable, area ? area->Region() : UIRect{});
}

void CUISkillTreeDlg::Refresh()
{
    SetPage(0, 0);
    UpdateMasterTab();
    if (CR4UIString* free = StringChild(*this, "string_skillpoint"))
        free->SetStringAsInt(skillPoints[0]);
    // The string ids count from 0 and the trees from 1: "string_4" shows skillPoints[5]. Index 0
    // of skillPoints holds the free points.
    for (int t = 0; t < 8; ++t)
        if (CR4UIString* tree = StringChild(*this, "string_" + std::to_string(t)))
            tree->SetStringAsInt(skillPoints[std::size_t(t) + 1]);
    UpdateClassTabs();
}

// A category or page out of range changes nothing. Otherwise it goes through the icons of the
// whole grid, not just the page being left, so freshly made icons get the right visibility too.
void CUISkillTreeDlg::SetPage(int category, int page)
{
    if (category < 0 || category >= kCategories || page < 0 || page >= kPages)
        return;
    m_iCategory = category;
    m_iPage = page;
    for (int c = 0; c < kCategories; ++c)
        for (int p = 0; p < kPages; ++p)
            for (ItemSlot* entry : entries[std::size_t(c)][std::size_t(p)])
                if (entry && entry->icon)
                    entry->icon->SetVisibleQuiet(c == category && p == page);
    const auto& shown = entries[std::size_t(category)][std::size_t(page)];
    for (int s = 0; s < kSlots; ++s) {
        CR4UIString* line = StringChild(*this, "string_list_" + std::to_string(s));
        if (!line)
            continue;
        const __TABLE_UPC_SKILL* skill = skill_icons::SkillOf(shown[std::size_t(s)]);
        if (skill)
            line->SetString(skill_icons::ShownName(*skill));
        // An empty slot hides its name line, so the name from the page shown before cannot remain.
        line->SetVisibleQuiet(skill != nullptr);
    }
    UpdateClassTabs();
    if (CR4UIString* pageText = StringChild(*this, "string_page"))
        pageText->SetStringAsInt(page + 1);
}

// Works in two passes: the tabs of the own nation's four lines are hidden and set to normal, then
// those of the own line are shown and the one for the current category pressed. A missing button
// ends the update at that point, leaving the later tabs as they were.
void CUISkillTreeDlg::UpdateClassTabs()
{
    auto button = [this](const std::string& id) { return FindChild(UI_TYPE_BUTTON, id); };
    CR4UIBase* common = button("btn_public");
    if (!common)
        return;
    common->SetState(UI_STATE_BUTTON_NORMAL);
    CR4UIBase* master = button("btn_master");
    if (!master)
        return;
    master->SetVisibleQuiet(false);

    const bool firstNation = OwnNation() == 1;
    static constexpr const char* kWords[2][4] = {{"hunter", "berserker", "sorcerer", "shaman"},
                                                 {"ranger", "blade", "mage", "cleric"}};
    // The first nation's lines have buttons numbered 0 to 3, the second's only 0 to 2. Asking for
    // a fourth there would hit the early return and skip the rest.
    const int digits = firstNation ? 4 : 3;
    for (const char* word : kWords[firstNation ? 0 : 1])
        for (int d = 0; d < digits; ++d) {
            CR4UIBase* tab = button(std::string("btn_") + word + char('0' + d));
            if (!tab)
                return;
            tab->SetVisibleQuiet(false);
            tab->SetState(UI_STATE_BUTTON_NORMAL);
        }
    master->SetVisibleQuiet(false);
    master->SetState(UI_STATE_BUTTON_NORMAL);

    if (m_iCategory == 0)
        common->SetState(UI_STATE_BUTTON_DOWN);
    const int classCode = OwnClass();
    const ClassLine* line = LineOf(classCode);
    if (!line)
        return;
    for (int d = 0; d < 3; ++d) {
        CR4UIBase* tab = button(std::string("btn_") + line->word + char('0' + d));
        if (!tab)
            return;
        tab->SetVisibleQuiet(true);
        // Category 0 is the public tab, so the tab digit is one less than the category: category 3
        // presses the tab ending in 2.
        if (d == m_iCategory - 1)
            tab->SetState(UI_STATE_BUTTON_DOWN);
    }
    if (IsMasterClass(classCode)) {
        master->SetVisibleQuiet(true);
        if (m_iCategory == 4)
            master->SetState(UI_STATE_BUTTON_DOWN);
    }
}

// Switches one main picture and three numbered ones. The numbered ones take their name from second
// when it is given, which lets a master show its own title picture over the line's pictures:
// "img_Blade Master" with "img_blade_0" to "img_blade_2". Missing pictures are skipped.
void CUISkillTreeDlg::ShowImageGroup(const std::string& word, bool visible, const std::string& second)
{
    if (CR4UIBase* image = UIChildById(this, "img_" + word))
        image->SetVisibleQuiet(visible);
    const std::string& group = second.empty() ? word : second;
    for (int i = 0; i < 3; ++i)
        if (CR4UIBase* image = UIChildById(this, "img_" + group + "_" + std::to_string(i)))
            image->SetVisibleQuiet(visible);
}

void CUISkillTreeDlg::UpdateMasterTab()
{
    ShowImageGroup("public", false);
    const int nation = OwnNation();
    static constexpr const char* kGroups[2][8] = {
        {"berserker", "Berserker Hero", "hunter", "Vavaza Vure", "sorcerer", "Elemental Lord", "shaman", "Shadow Knight"},
        {"blade", "Blade Master", "ranger", "Kasar Hood", "mage", "Arc Mage", "cleric", "Paladin"}};
    // The pictures of the whole nation are hidden before the own ones are shown, so a change of
    // class leaves no old picture behind.
    if (nation == 1 || nation == 2)
        for (const char* group : kGroups[nation - 1])
            ShowImageGroup(group, false);

    const int classCode = OwnClass();
    if (const ClassLine* line = LineOf(classCode)) {
        if (IsMasterClass(classCode))
            ShowImageGroup(line->title, true, line->word);
        else
            ShowImageGroup(line->word, true);
    } else if (IsBaseClass(classCode)) {
        ShowImageGroup("public", true);
    }
    if (CR4UIBase* mark = UIChildById(this, "img_master"))
        mark->SetVisibleQuiet(IsMasterClass(classCode));
}

// Takes the tree number 1 to 8. The order of the checks decides which refusal is shown: a lack of
// free points comes before a tree that is closed to the class. Trees 1 to 4 are always refused, so
// only 5 to 8 reach the packet.
void CUISkillTreeDlg::SpendSkillPoint(int tree)
{
    CR4UIString* freeText = StringChild(*this, "string_skillpoint");
    // The counts come from the displayed strings, not from skillPoints, so the strings must be
    // current, as Refresh leaves them. If the free point string is missing, the count is 0 and the
    // request is refused.
    const int free = NumberOf(freeText);
    const int classCode = OwnClass();
    if (free <= 0) {
        Refuse(4102);
        return;
    }
    if (tree >= 1 && tree <= 4) {
        Refuse(4103);
        return;
    }
    if (tree >= 5 && tree <= 8 && IsBaseClass(classCode)) {
        Refuse(4101);
        return;
    }
    // The last tree belongs to the master classes: 105 is refused here, 106 goes on.
    if (tree == 8 && IsFirstJobClass(classCode)) {
        Refuse(4103);
        return;
    }
    if (tree < 1 || tree > 8)
        return;
    CR4UIString* treeText = StringChild(*this, "string_" + std::to_string(tree - 1));
    if (!treeText)
        return;
    const int points = NumberOf(treeText);
    // A tree cannot hold more points than the character's level: at level 40 a tree with 39 points
    // takes one more, a tree with 40 does not.
    if (points >= (OwnPlayer ? OwnPlayer->m_iLevel : 0)) {
        Refuse(4401);
        return;
    }

    // The second byte is the tree number as passed in, counted from 1. The local numbers below
    // change at once, without waiting for an answer.
    const std::uint8_t packet[2] = {0x32, std::uint8_t(tree)};
    ThePlayerHost().Send(packet, 2);
    if (freeText)
        freeText->SetStringAsInt(free - 1);
    // The string and the array must change together: the next click reads the string, while
    // IsUnlocked reads the array. With 3 free points and 4 in tree 6, this leaves 2 and 5.
    skillPoints[0] = free - 1;
    treeText->SetStringAsInt(points + 1);
    skillPoints[std::size_t(tree)] = points + 1;
    // Saved before the rebuild, which jumps to the first page; the SetPage at the end brings the
    // player back to where the point was spent.
    const int category = m_iCategory, page = m_iPage;
    if (tree >= 5)
        InitIconUpdate();
    SetPage(category, page);
}

// Changes only the icon style. Whether an icon shows the lock picture is settled when the entry is
// made, so a newly unlocked skill needs InitIconUpdate.
void CUISkillTreeDlg::UpdateDisableCheck()
{
    for (auto& category : entries)
        for (auto& page : category)
            for (ItemSlot* entry : page)
                if (entry && entry->icon)
                    entry->icon->SetStyle(skill_icons::StyleFor(skill_icons::SkillOf(entry)));
}

// Searches the hidden pages too, and a locked skill counts as present because it has an entry like
// the others.
bool CUISkillTreeDlg::HasSkill(std::uint32_t skillId) const
{
    for (const auto& category : entries)
        for (const auto& page : category)
            for (const ItemSlot* entry : page)
                if (const __TABLE_UPC_SKILL* skill = skill_icons::SkillOf(entry); skill && skill->dwID == skillId)
                    return true;
    return false;
}

ItemSlot* CUISkillTreeDlg::GetItemSlotByIcon(CR4UIIcon* icon)
{
    if (!icon)
        return nullptr;
    // Only the shown page is searched. The icon of a drag copy is not in the grid and gives null.
    for (ItemSlot* entry : entries[std::size_t(m_iCategory)][std::size_t(m_iPage)])
        if (entry && entry->icon == icon)
            return entry;
    return nullptr;
}

int CUISkillTreeDlg::GetSlotAtCursor() const
{
    const UIPoint cursor = skill_icons::Cursor();
    auto* self = const_cast<CUISkillTreeDlg*>(this);
    for (int i = 0; i < kSlots; ++i)
        if (const CR4UIArea* area = self->GetChildAreaByIndex(AreaTypeSkillTree, i);
            area && area->Region().ContainsInclusive(cursor))
            return i;
    return -1;
}

UIRect CUISkillTreeDlg::GetDragRect() const
{
    return const_cast<CUISkillTreeDlg*>(this)->DragRect(AreaTypeSkillTree, skill_icons::Cursor());
}

// The entry must not be null, since its icon file is read directly. The result is a separate entry
// with its own icon at the cursor, and the caller must hand it on or free it.
ItemSlot* CUISkillTreeDlg::MakeDragCopy(const ItemSlot* entry) const
{
    const __TABLE_UPC_SKILL* skill = skill_icons::SkillOf(entry);
    return skill_icons::MakeEntry(skill, entry->iconFile, const_cast<CUISkillTreeDlg*>(this),
                                  skill_icons::StyleFor(skill), GetDragRect());
}

void CUISkillTreeDlg::Close()
{
    // Only the tree's own copy goes (and the drag record with it); a hot key's drag goes on.
    DestroyDragCopy();
    SetState(UI_STATE_COMMON_NONE);
    // Ends the moving state and the highlight now, because the window stays on screen while it
    // slides out and would otherwise go on reacting as if a drag were running.
    ClearIconHighlights();
    SetPos(ScreenExtent().x - m_rcRegion.Width(), 10);
    slide.StartOut();
    PlaySound(m_pSnd_CloseUI);
    // Forgets a right press made before closing, so that a release after the next opening cannot
    // complete it.
    rightPressSlot = -1;
}

void CUISkillTreeDlg::Tick()
{
    slide.StepFromRight(*this, ScreenExtent().x, FrameTime);
    CR4UIBase::Tick();
}

bool CUISkillTreeDlg::HandleKeyDown(int key)
{
    switch (key) {
    case 1:
        // While the window is already sliding out the key is still taken, but the slide is not
        // started again.
        if (!slide.slidingOut)
            Close();
        return true;
    case 201:
        if (m_iPage > 0)
            SetPage(m_iCategory, m_iPage - 1);
        // At the first or last page the key changes nothing, yet it counts as handled and is not
        // passed on.
        return true;
    case 209:
        if (m_iPage < kPages - 1)
            SetPage(m_iCategory, m_iPage + 1);
        return true;
    default: return false;
    }
}

bool CUISkillTreeDlg::HandleMouseWheel(int delta)
{
    // Only the low 16 bits count, read as a signed number: 65416 becomes -120 and turns to the
    // next page. A value above 0 turns back.
    const std::int16_t d = std::int16_t(delta);
    if (d < 1) {
        if (m_iPage != kPages - 1)
            SetPage(m_iCategory, m_iPage + 1);
    } else if (m_iPage != 0) {
        SetPage(m_iCategory, m_iPage - 1);
    }
    return true;
}

std::uint32_t CUISkillTreeDlg::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    // While an answer from the server is awaited, the event goes straight to CR4UIBase and skips
    // the handling in CR4UIWndBase and the moving of the dragged icon.
    if (!m_bVisible || g_WaitingForServer)
        return CR4UIBase::HandleMouse(flags, current, previous);
    if (m_eState == UI_STATE_ICON_MOVING && g_SkillIconDrag.pos.wndKind == WndKindSkillTree && g_SkillIconDrag.entry)
        PlaceIcon(g_SkillIconDrag.entry->icon, GetDragRect());
    return CR4UIWndBase::HandleMouse(flags, current, previous);
}

// Button presses are told apart by the sender's id and icon events by bits of the code. The result
// is false in every case, even when the message was acted on.
bool CUISkillTreeDlg::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return false;
    if (code == UIMSG_PRESSED) {
        const std::string& id = sender->ID();
        static constexpr const char* kLineWords[] = {"ranger", "blade",     "mage",     "cleric",
                                                     "hunter", "berserker", "sorcerer", "shaman"};
        if (id == "btn_close") {
            Close();
        } else if (id == "btn_left") {
            if (m_iPage > 0)
                SetPage(m_iCategory, m_iPage - 1);
        } else if (id == "btn_right") {
            if (m_iPage != kPages - 1)
                SetPage(m_iCategory, m_iPage + 1);
        } else if (id.size() == 5 && id.compare(0, 4, "btn_") == 0 && id[4] >= '0' && id[4] <= '7') {
            SpendSkillPoint(id[4] - '0' + 1);
        } else if (id == "btn_public") {
            SetPage(0, 0);
        } else if (id == "btn_master") {
            SetPage(4, 0);
        } else {
            for (const char* word : kLineWords) {
                const std::string prefix = std::string("btn_") + word;
                // The id must be the word plus one digit: "btn_mage2" opens category 3, its first
                // page.
                if (id.size() == prefix.size() + 1 && id.compare(0, prefix.size(), prefix) == 0 &&
                    id.back() >= '0' && id.back() <= '2') {
                    SetPage(id.back() - '0' + 1, 0);
                    break;
                }
            }
        }
        return false;
    }

    const UIPoint cursor = skill_icons::Cursor();
    CUIHotKeyDlg* bar = TheMainProcHost().Windows().hotKey;
    // The mask keeps the bits that tell the icon events apart, so a code that carries further bits
    // outside it still matches.
    switch (code & 0x0F1F0000) {
    case UIMSG_ICON_DBLCLICK: SetState(UI_STATE_COMMON_NONE); break;
    case UIMSG_ICON_GRAB: {
        const ItemSlot* entry = GetItemSlotByIcon(static_cast<CR4UIIcon*>(sender));
        if (!entry)
            break;
        // A copy left from an earlier drag is freed before the record is overwritten, as nothing
        // else would point to it afterwards.
        DestroyDragCopy();
        g_SkillIconDrag.pos = {WndKindSkillTree, 0, 0};
        g_SkillIconDrag.entry = MakeDragCopy(entry);
        break;
    }
    case UIMSG_ICON_DRAG:
        if (m_eState == UI_STATE_ICON_MOVING && g_SkillIconDrag.pos.wndKind == WndKindSkillTree && g_SkillIconDrag.entry)
            PlaceIcon(g_SkillIconDrag.entry->icon, GetDragRect());
        break;
    case UIMSG_ICON_UP: {
        if (g_SkillIconDrag.pos.wndKind != WndKindSkillTree || !g_SkillIconDrag.entry)
            break;
        // Outside the tree the helper's slots come first (they keep only the skill's identity), then the
        // bar; a drop elsewhere only ends the drag.
        bool placed = false;
        CUIGenie* genie = TheMainProcHost().Windows().genie;
        // The order of the tests matters: DropSkill is called only when the cursor is outside the
        // tree, and a skill the helper accepts is not offered to the bar as well.
        const bool toHelper = !IsIn(cursor) && genie &&
                              genie->DropSkill(cursor, skill_icons::SkillOf(g_SkillIconDrag.entry),
                                               g_SkillIconDrag.entry->iconFile);
        if (!toHelper && !IsIn(cursor) && bar && bar->IsIn(cursor)) {
            for (int i = 0; i < CUIHotKeyDlg::kSlots && !placed; ++i) {
                const CR4UIArea* area = bar->GetChildAreaByIndex(AreaTypeHotKey, i);
                if (area && area->Region().ContainsInclusive(cursor)) {
                    bar->PlaceDraggedSkill(i);
                    placed = true;
                }
            }
        }
        // Once PlaceDraggedSkill has been called, the copy is no longer this window's to free. In
        // the other cases, the helper's included, it ends here.
        if (!placed)
            FreeEntry(g_SkillIconDrag.entry);
        // Cleared on both paths, so that a later DestroyDragCopy does not free the same entry
        // again.
        g_SkillIconDrag.entry = nullptr;
        SetState(UI_STATE_COMMON_NONE);
        if (bar)
            bar->SaveHotKeys();
        break;
    }
    // Remembers where the press began; the release acts only if it comes on the same slot. Outside
    // the slots this is -1, which the release rejects.
    case UIMSG_ICON_RPRESS: rightPressSlot = GetSlotAtCursor(); break;
    case UIMSG_ICON_RRELEASE: {
        const int slot = GetSlotAtCursor();
        if (slot == -1 || slot != rightPressSlot || !bar)
            break;
        // A full page of the bar ends the action before a copy is made, so there is nothing to
        // clean up.
        const int free = bar->FirstFreeSlot();
        if (free < 0)
            break;
        const ItemSlot* entry = entries[std::size_t(m_iCategory)][std::size_t(m_iPage)][std::size_t(slot)];
        const __TABLE_UPC_SKILL* skill = skill_icons::SkillOf(entry);
        if (!skill || !IsUnlocked(*skill))
            break;
        // PlaceDraggedSkill takes its skill from the global drag record, so the right click fills
        // that record as a drag would and empties it once the bar has the copy.
        DestroyDragCopy();
        g_SkillIconDrag.pos = {WndKindSkillTree, 0, 0};
        g_SkillIconDrag.entry = MakeDragCopy(entry);
        bar->PlaceDraggedSkill(free);
        g_SkillIconDrag.entry = nullptr;
        bar->SaveHotKeys();
        break;
    }
    default: break;
    }
    return false;
}

// Draws the line at once instead of only making it visible, because the child loop in Render may
// already have passed it while it was hidden.
void CUISkillTreeDlg::ShowInfoLine(CR4UIString* line, const std::string& text)
{
    if (!line)
        return;
    line->SetVisibleQuiet(true);
    line->SetString(text);
    line->Render();
}

// Fills the six info lines for one entry and leaves them hidden for an empty one. A line whose
// control is missing is skipped by ShowInfoLine.
void CUISkillTreeDlg::ShowSkillInfo(const ItemSlot* entry)
{
    const __TABLE_UPC_SKILL* skill = skill_icons::SkillOf(entry);
    if (!skill)
        return;
    ShowInfoLine(m_pStrInfo, TableCol::SkillDescription(*skill));
    const int mp = TableCol::SkillMPCost(*skill);
    ShowInfoLine(m_pStrMP, mp == 0 ? GetText(4320) : format_text_resource(4323, mp));
    // The required value is a level for tree kind 0 and points in the tree otherwise, as in
    // IsUnlocked, so the wording has to follow the same digit.
    ShowInfoLine(m_pStrPoint, format_text_resource(TableCol::SkillNeedClass(*skill) % 10 == 0 ? 4324 : 4325,
                                                   TableCol::SkillRequiredValue(*skill)));
    const int weapon = TableCol::SkillNeedWeapon(*skill);
    // The text used for values outside the ranges below, such as 9 or 14. The ranges map to
    // neighbouring texts: 1 to 8 give 4312 to 4319, 10 to 13 give 4304 to 4307, and 21 to 24 give
    // 4308 to 4311.
    int weaponText = 4328;
    if (weapon == 0)
        weaponText = 4303;
    else if (weapon >= 1 && weapon <= 8)
        weaponText = 4311 + weapon;
    else if (weapon >= 10 && weapon <= 13)
        weaponText = 4294 + weapon;
    else if (weapon >= 21 && weapon <= 24)
        weaponText = 4287 + weapon;
    ShowInfoLine(m_pStrItem[0], GetText(weaponText));

    const std::uint32_t item = std::uint32_t(TableCol::SkillNeedItem(*skill));
    auto itemName = [](std::uint32_t id) -> const std::string* {
        // The basic item row is looked up by the id rounded down to a full thousand: 379063005
        // finds row 379063000. Without a row the line is shown empty.
        const __TABLE_ITEM_BASIC* basic = Tables().ItemBasic.Find(id / 1000 * 1000);
        return basic ? &TableCol::ItemName(*basic) : nullptr;
    };
    if (item == 0) {
        ShowInfoLine(m_pStrItem[1], GetText(4330));
    } else {
        const std::string* name = itemName(item);
        ShowInfoLine(m_pStrItem[1], name ? format_text_resource(4329, *name) : std::string());
    }
    // Exactly four ids pass: 379063000, 379064000, 379065000 and 379066000. The second item named
    // is the one 4000 lower, so 379063000 gives 379059000.
    if (item >= 379063000 && item <= 379066000 && item % 1000 == 0) {
        const std::string* name = itemName(item - 4000);
        ShowInfoLine(m_pStrItem[2], name ? format_text_resource(4321, *name) : std::string());
    } else {
        ShowInfoLine(m_pStrItem[2], GetText(4322));
    }
}

void CUISkillTreeDlg::RenderTabHint()
{
    if (!m_pStrInfo)
        return;
    const bool firstNation = OwnNation() == 1;
    // One line's buttons stand in for the tabs of the whole nation, so the hint depends on the
    // other lines' tabs lying at the same places.
    const char* line = firstNation ? "btn_berserker" : "btn_blade";
    const UIPoint cursor = skill_icons::Cursor();
    int tab = 0;
    for (int k = 1; k <= 4 && !tab; ++k) {
        const std::string id = k == 4 ? std::string("btn_master") : std::string(line) + char('0' + k - 1);
        const CR4UIButton* button = FindChildButton(id);
        if (!button)
            continue;
        const UIRect& r = button->ClickRect();
        // Pixels on the edge do not count here, unlike in the slot test of GetSlotAtCursor.
        if (cursor.x > r.left && cursor.x < r.right && cursor.y > r.top && cursor.y < r.bottom)
            tab = k;
    }
    if (!tab)
        return;
    const int classCode = OwnClass();
    const int n = classCode % 100;
    const int group = LineOf(classCode) ? (n - 5) / 2 : -1;
    std::string text;
    // Each line has a block of eight text ids: group 1 with tab 2 gives 6035 + 2 + 8 = 6045, and
    // its master tab 6047. The nation plays no part. A class without a line, or a first job class
    // on the master tab, gets an empty text.
    if (group >= 0 && tab <= 3)
        text = GetText(6035 + tab + 8 * group);
    else if (group >= 0 && IsMasterClass(classCode))
        text = GetText(6039 + 8 * group);
    ShowInfoLine(m_pStrInfo, text);
}

void CUISkillTreeDlg::Render()
{
    if (!m_bVisible)
        return;
    // Hidden on each frame, so a description disappears as soon as its icon is no longer
    // highlighted.
    for (CR4UIString* line : {m_pStrInfo, m_pStrMP, m_pStrPoint, m_pStrItem[0], m_pStrItem[1], m_pStrItem[2]})
        if (line)
            line->SetVisibleQuiet(false);
    const bool dragging = m_eState == UI_STATE_ICON_MOVING && g_SkillIconDrag.pos.wndKind == WndKindSkillTree &&
                          g_SkillIconDrag.entry && g_SkillIconDrag.entry->icon;
    const CR4UIBase* dragged = dragging ? g_SkillIconDrag.entry->icon : nullptr;
    // The children are drawn from the back of the list to the front, so the first child ends up on
    // top.
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it) {
        CR4UIBase* child = *it;
        // The dragged icon is left out here and drawn last, so that it lies above the other
        // children and the info text.
        if (child == dragged)
            continue;
        child->Render();
        for (CR4UIBase* dlg = child->ChildDialog(); dlg; dlg = dlg->ChildDialog())
            dlg->Render();
        // The description is shown only in the idle state, so icons passed over during a drag do
        // not bring it up.
        if (child->UIType() == UI_TYPE_ICON && (child->Style() & UISTYLE_ICON_HIGHLIGHT) &&
            m_eState == UI_STATE_COMMON_NONE)
            ShowSkillInfo(GetItemSlotByIcon(static_cast<CR4UIIcon*>(child)));
    }
    // Comes after the loop because it writes to the same line as the skill description; over a tab
    // the hint replaces that text.
    RenderTabHint();
    if (dragged)
        const_cast<CR4UIBase*>(dragged)->Render();
}
