/*
 * Gives the icon windows their common mouse handling, child look-ups and sounds. HandleMouse
 * offers an event to a running window move first, then to the children, and only then lets a press
 * start a new move. The look-ups match a child's UI type and its identifier as decimal text. The
 * overlay and sounds are static and live by the instance count, so the constructor and destructor
 * must keep that count exact.
 */
#include "client/items/CR4UIWndBase.h"

#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/CR4UITooltip.h"
#include "client/entries/CR4UIIcon.h"

#include <charconv>
#include <string_view>

int CR4UIWndBase::s_iInstances = 0;
CR4SndObj* CR4UIWndBase::s_pSounds[5] = {};
CR4UIImage* CR4UIWndBase::s_pOverlay = nullptr;

namespace {

// The order of the shared sounds.
constexpr int kSoundIds[5] = {CR4UIWndBase::kSoundItem, CR4UIWndBase::kSoundItemClass1,
                              CR4UIWndBase::kSoundItemClass2, CR4UIWndBase::kSoundGold,
                              CR4UIWndBase::kSoundRepair};

// An unknown sound number gives -1, which PlayShared ignores.
int SoundIndex(int soundId)
{
    for (int i = 0; i < 5; ++i)
        if (kSoundIds[i] == soundId)
            return i;
    return -1;
}

// The decimal text of an index, without allocating.
std::string_view IndexText(int index, char (&buffer)[16])
{
    // to_chars writes no terminator, so the length comes from the end pointer. The view points
    // into the caller's buffer and is valid only as long as that is; 16 characters are enough for
    // a 32-bit number, which needs 11 at most.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, index);
    return ec == std::errc() ? std::string_view(buffer, std::size_t(end - buffer)) : std::string_view();
}

} // namespace

CR4UIWndBase::CR4UIWndBase()
{
    // The overlay and the sounds are made once for all icon windows: the tints of every icon use one image.
    if (s_iInstances == 0) {
        s_pOverlay = new CR4UIImage();
        // Without a parent no window's child list owns the overlay, so the last destructor has to
        // delete it.
        s_pOverlay->Init(nullptr);
        s_pOverlay->SetUVRect({0.0f, 0.0f, 1.0f, 1.0f});
        s_pOverlay->UpdateVertices();
        s_pOverlay->SetVisibleQuiet(false);
        CR4UIIcon::SetOverlay(s_pOverlay);
        for (int i = 0; i < 5; ++i)
            s_pSounds[i] = SndMgr.CreateSoundById(std::uint32_t(kSoundIds[i]), SOUND_TYPE_2D);
    }
    ++s_iInstances;
}

CR4UIWndBase::~CR4UIWndBase()
{
    if (--s_iInstances == 0) {
        for (CR4SndObj*& sound : s_pSounds)
            if (sound)
                SndMgr.DeleteSound(sound);
        // The icons lose their pointer before the image is deleted, so none is left pointing at
        // freed memory. The sound slots need no such reset, as the next first window fills all
        // five again.
        CR4UIIcon::SetOverlay(nullptr);
        delete s_pOverlay;
        s_pOverlay = nullptr;
    }
}

std::uint32_t CR4UIWndBase::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    if (!m_bVisible)
        return 0;
    if (FollowMove(flags, current, previous))
        return UI_MOUSEPROC_DONESOMETHING;
    std::uint32_t result = 0;
    if (IsIn(current)) {
        result = UI_MOUSEPROC_INREGION;
        if (s_pTooltip)
            CR4UITooltip::SetText(m_szToolTip, m_crToolTipColor);
    } else if (IsIn(previous) || m_eState == UI_STATE_ICON_MOVING) {
        // The cursor has just left, or an icon is being dragged: the children still get this event
        // although the point lies outside.
        result = UI_MOUSEPROC_INREGION | UI_MOUSEPROC_PREVINREGION;
    } else {
        return 0;
    }
    // The first child that handles the event ends the walk, so a press on a child never starts a
    // window move.
    for (CR4UIBase* child : m_Children)
        if (child->HandleMouse(flags, current, previous) & UI_MOUSEPROC_DONESOMETHING)
            return result + UI_MOUSEPROC_DONESOMETHING + UI_MOUSEPROC_CHILDDONESOMETHING;
    if (m_eState != UI_STATE_COMMON_MOVE && m_rcMovable.Contains(current) && (flags & MOUSE_LBCLICK) &&
        MayStartMoving()) {
        SetState(UI_STATE_COMMON_MOVE);
        result += UI_MOUSEPROC_DONESOMETHING;
    }
    return result;
}

void CR4UIWndBase::InitIconWnd(UIWndKind kind) { m_eWndKind = kind; }

void CR4UIWndBase::ForgetEntry(const ItemSlot& entry)
{
    // The two drag records are shared by the icon windows, so the window kind must match as well
    // as the entry; otherwise this window would end another one's drag.
    const auto mine = [&](const __SelectedIconInfo& drag) {
        return drag.entry == &entry && drag.pos.wndKind == m_eWndKind;
    };
    if (m_eState != UI_STATE_ICON_MOVING || !(mine(SelectedIconInfo) || mine(g_SkillIconDrag)))
        return;
    SetState(UI_STATE_COMMON_NONE);
    ClearIconHighlights();
}

CR4UIArea* CR4UIWndBase::GetChildAreaByIndex(UIAreaType areaType, int index)
{
    char buffer[16];
    const std::string_view id = IndexText(index, buffer);
    for (CR4UIBase* child : m_Children) {
        // Areas of different types may carry the same number, so a match on the identifier alone
        // does not end the search. The type test also makes the static_cast below valid.
        if (child->UIType() != UI_TYPE_AREA || child->ID() != id)
            continue;
        auto* area = static_cast<CR4UIArea*>(child);
        if (area->AreaType() == areaType)
            return area;
    }
    return nullptr;
}

CR4UIString* CR4UIWndBase::GetChildStringByIndex(int index)
{
    char buffer[16];
    const std::string_view id = IndexText(index, buffer);
    for (CR4UIBase* child : m_Children)
        if (child->UIType() == UI_TYPE_STRING && child->ID() == id)
            return static_cast<CR4UIString*>(child);
    return nullptr;
}

void CR4UIWndBase::ClearIconHighlights()
{
    for (CR4UIBase* child : m_Children)
        if (child->UIType() == UI_TYPE_ICON)
            child->SetStyle(child->Style() & ~UISTYLE_ICON_HIGHLIGHT);
}

// The class is the leading part of the item number: 210000000 / 100000000 = 2 picks
// kSoundItemClass2.
int CR4UIWndBase::ItemSoundId(const __TABLE_ITEM_BASIC* basic)
{
    if (!basic)
        return 0;
    switch (basic->dwID / 100000000) {
    case 1: return kSoundItemClass1;
    case 2: return kSoundItemClass2;
    default: return kSoundItem;
    }
}

// A slot without a sound is passed over silently, as is index -1.
void CR4UIWndBase::PlayShared(int index)
{
    if (index >= 0 && s_pSounds[index])
        s_pSounds[index]->Play(nullptr, 0.0f, 0.0f);
}

void CR4UIWndBase::PlayItemSound(const __TABLE_ITEM_BASIC* basic)
{
    if (basic)
        PlayShared(SoundIndex(ItemSoundId(basic)));
}

void CR4UIWndBase::PlayGoldSound() { PlayShared(SoundIndex(kSoundGold)); }

void CR4UIWndBase::PlayRepairSound() { PlayShared(SoundIndex(kSoundRepair)); }

// Halving drops an odd pixel: an area 45 wide with the cursor at x = 100 gives 78 to 122, which is
// 44 wide.
UIRect CR4UIWndBase::DragRect(UIAreaType firstArea, const UIPoint& cursor)
{
    const CR4UIArea* area = GetChildAreaByIndex(firstArea, 0);
    if (!area)
        return {};
    const int halfW = area->Region().Width() / 2, halfH = area->Region().Height() / 2;
    return {cursor.x - halfW, cursor.y - halfH, cursor.x + halfW, cursor.y + halfH};
}

void CR4UIWndBase::PlaceIcon(CR4UIIcon* icon, const UIRect& rect)
{
    if (!icon)
        return;
    icon->SetRect(rect);
    icon->SetMoveRect(rect);
}
