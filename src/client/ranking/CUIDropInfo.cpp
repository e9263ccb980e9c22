/*
 * Runs the state and input of the drop finder: it sends searches and drop requests, stores the
 * replies and turns mouse input into actions. A click is resolved to an identifier, OnClick turns
 * that into a state change or a request, and MsgRecv_DropInfo later fills the lists. Requests for
 * a monster's drops are also queued, because the panel and the popup get the same kind of reply
 * and the queue tells whose it is. Create must run before the search field can be used, and
 * Release drops it again.
 */
#include "client/ranking/CUIDropInfo.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/hud/CUITargetBar.h"
#include "client/input/CGameInput.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerNPC.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"
#include "client/ui/CUIManager.h"
#include "client/ranking/CUIDropSearchEdit.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>

namespace {

// Flag bits that make HandleMouse report an event over its areas as handled, not merely as inside
// the region.
constexpr std::uint32_t kFlagMask = 0x1C7;
// Bounds the queue when requests go unanswered; the oldest entry gives way to a new one.
constexpr std::size_t kMaxPendingDrops = 32;

// A name as [u8 length][bytes] (zero bytes when the packet is too short).
std::string ReadByteString(Packet& packet)
{
    std::string out;
    packet.ReadString(out, packet.ReadUInt8());
    return out;
}

// Without a render device the size is 0, so callers clamp their results at 0 to avoid negative
// positions.
int ViewportWidth() { return EngineDevice ? int(EngineDevice->GetViewport().width) : 0; }
int ViewportHeight() { return EngineDevice ? int(EngineDevice->GetViewport().height) : 0; }

// Writes the low 16 bits, low byte first: 300 becomes 2C 01 and -1 becomes FF FF.
void PutU16(std::uint8_t* out, int value)
{
    out[0] = std::uint8_t(std::uint32_t(value) & 0xFF);
    out[1] = std::uint8_t((std::uint32_t(value) >> 8) & 0xFF);
}

} // namespace

CUIDropInfo::CUIDropInfo() = default;

CUIDropInfo::~CUIDropInfo() = default;

void CUIDropInfo::Release()
{
    // The pointer is cleared after the base has deleted the children, since the other methods test
    // it for null before they use the field.
    CR4UIBase::Release(); // deletes the search field with the other children
    m_pSearchField = nullptr;
}

void CUIDropInfo::Create(CR4UIBase* parent)
{
    Init(parent ? parent : UIManager);
    m_pSearchField = nullptr; // Init released the window and its children
    m_bPanelOpen = m_bDragging = m_bPopupOpen = m_bLoading = m_bTargetRequestPending = false;
    // Requests made before this set-up no longer have a view waiting for them.
    m_PendingDrops.clear();
    // Centred across the viewport: a width of 1024 gives (1024 - 680) / 2 = 172. A viewport
    // narrower than the panel gives 0.
    m_iPanelX = std::max(0, (ViewportWidth() - kPanelWidth) / 2);
    m_iPanelY = 90;

    auto* field = new CUIDropSearchEdit(); // owned by this window from Init on
    field->Init(this);
    auto* text = new CR4UIString(); // owned by the field from Init on
    text->Init(field);
    text->SetFont("Arial", 10, false, false);
    text->SetStyle(0x4300000);
    text->SetColor(0xFFEDE4D2);
    field->SetTextElement(text);
    field->SetMaxLength(kSearchMaxBytes);
    // Hidden because the panel starts closed; TogglePanel shows and hides the field together with
    // the panel.
    field->SetVisible(false);
    m_pSearchField = field;

    // The window's own rectangle is only a token size, as HandleMouse tests the separate launcher,
    // panel, popup and drops box areas.
    SetRect({0, 0, 1, 1});
    SetStyle(UISTYLE_INDEPENDENT);
    SetVisible(true);
}

void CUIDropInfo::SendPacket(const std::uint8_t* bytes, int length) { ThePlayerHost().Send(bytes, length); }

void CUIDropInfo::MsgSend_Search()
{
    std::string text = m_pSearchField ? m_pSearchField->GetString() : std::string();
    // Trims trailing spaces, then leading ones. A text of spaces alone has no last non-space, so
    // it is erased from 0 and ends up empty, which the length test below turns away.
    const std::size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    text.erase(0, text.find_first_not_of(' '));
    if (text.size() < 2) {
        m_szStatus = "Type at least 2 letters.";
        return;
    }
    // The cut keeps the copy inside the packet buffer, which has room for 3 header bytes and
    // kSearchMaxBytes of text. The limit counts bytes, not characters.
    if (text.size() > std::size_t(kSearchMaxBytes))
        text.resize(std::size_t(kSearchMaxBytes));
    std::uint8_t packet[3 + kSearchMaxBytes];
    packet[0] = 0x7D;
    // Search mode 1 looks for items, any other mode for monsters. The reply carries the same
    // number, which tells the receiver how to read its rows.
    packet[1] = m_iSearchMode == 1 ? 0x02 : 0x01;
    packet[2] = std::uint8_t(text.size());
    std::copy(text.begin(), text.end(), packet + 3);
    SendPacket(packet, 3 + int(text.size()));
    m_bLoading = true;
    m_szStatus = "Searching...";
}

// Asks for one monster's drops on behalf of the panel. The kind and id are queued with the request
// so that TakeReplyOwner can recognise the reply by the monster it names.
void CUIDropInfo::MsgSend_MonsterDrops(std::uint8_t kind, int id)
{
    std::uint8_t packet[5] = {0x7D, 0x03, kind, 0, 0};
    PutU16(packet + 3, id);
    SendPacket(packet, 5);
    if (m_PendingDrops.size() >= kMaxPendingDrops)
        m_PendingDrops.pop_front();
    m_PendingDrops.push_back({DropsFor::Panel, kind, id});
    m_bLoading = true;
}

// Asks for the drops of a targeted NPC on behalf of the popup. Only the target's id is known here,
// not the monster's kind and id, so the queue entry carries the owner alone.
void CUIDropInfo::MsgSend_TargetDrops(int targetId)
{
    std::uint8_t packet[4] = {0x7D, 0x04, 0, 0};
    PutU16(packet + 2, targetId);
    SendPacket(packet, 4);
    if (m_PendingDrops.size() >= kMaxPendingDrops)
        m_PendingDrops.pop_front();
    m_PendingDrops.push_back({DropsFor::Target});
    // TargetCheck compares the current target with this value, so one change of target sends one
    // request and not one per call.
    m_iLastRequestedTarget = targetId;
    m_bTargetRequestPending = true;
    m_iPopupScroll = 0;
}

// Not queued: the reply to this request has its own number and repeats the item id, so it can't be
// mistaken for another. The id goes out low byte first.
void CUIDropInfo::MsgSend_ItemSources(std::uint32_t itemId)
{
    const std::uint8_t packet[6] = {0x7D, 0x05, std::uint8_t(itemId), std::uint8_t(itemId >> 8),
                                    std::uint8_t(itemId >> 16), std::uint8_t(itemId >> 24)};
    SendPacket(packet, 6);
    m_bLoading = true;
}

CUIDropInfo::DropsFor CUIDropInfo::TakeReplyOwner(const MonsterDrops& record)
{
    // The server answers in order, so a reply is the oldest request's unless one went unanswered. A found
    // record names its monster: the first panel request for that monster, else the first target request,
    // is the one answered, and every request before it was lost. A record without a monster goes to the
    // oldest request.
    auto it = m_PendingDrops.begin();
    if (record.valid) {
        const auto panel = std::find_if(m_PendingDrops.begin(), m_PendingDrops.end(), [&](const PendingDrops& p) {
            // The request carried only 16 bits of the id and the reply is read as signed, so both
            // sides are cut to 16 bits. An id of 40000 comes back as -25536 and still matches.
            return p.owner == DropsFor::Panel && p.kind == record.kind && std::uint16_t(p.id) == std::uint16_t(record.id);
        });
        const auto target = std::find_if(m_PendingDrops.begin(), m_PendingDrops.end(),
                                         [](const PendingDrops& p) { return p.owner == DropsFor::Target; });
        it = panel != m_PendingDrops.end() ? panel : target != m_PendingDrops.end() ? target : m_PendingDrops.begin();
    }
    // With nothing queued, the reply is treated as the panel's.
    if (it == m_PendingDrops.end())
        return DropsFor::Panel;
    const DropsFor owner = it->owner;
    // Erases the answered request along with those before it. With panel A, target, panel B
    // queued, a reply naming B empties the queue and returns Panel.
    m_PendingDrops.erase(m_PendingDrops.begin(), std::next(it));
    return owner;
}

// Stores one reply, chosen by its leading number: 1 and 2 are search results, 3 is a monster's
// drop list for either the panel or the popup, and 5 is the list of monsters that drop an item.
// Other numbers are ignored.
void CUIDropInfo::MsgRecv_DropInfo(Packet& packet)
{
    const std::uint8_t sub = packet.ReadUInt8();
    switch (sub) {
    case 1:
    case 2: {
        m_bLoading = false;
        m_Results.clear();
        m_bResultsAreItems = sub == 2;
        m_iResultScroll = 0;
        m_iSelectedResult = -1;
        const int count = packet.ReadInt16();
        // Stops at the announced count or when the bytes run out, so a count larger than the data
        // doesn't fill the list with empty rows. A negative count reads nothing.
        for (int i = 0; i < count && packet.Remaining() > 0; ++i) {
            DropResult r;
            if (sub == 1) {
                r.kind = packet.ReadUInt8();
                r.id = packet.ReadInt16();
                r.level = packet.ReadInt16();
            } else {
                r.itemId = packet.ReadUInt32();
            }
            r.name = ReadByteString(packet);
            m_Results.push_back(std::move(r));
        }
        if (m_Results.empty()) {
            m_szStatus = sub == 1 ? "No monster found." : "No droppable item found.";
        } else {
            m_szStatus = std::to_string(m_Results.size()) + " result(s).";
            // A single match is opened at once, as if its row had been clicked. The request sets
            // m_bLoading again, so the panel goes on waiting for the second reply.
            if (m_Results.size() == 1) {
                m_iSelectedResult = 0;
                const DropResult& only = m_Results.front();
                if (sub == 1)
                    MsgSend_MonsterDrops(only.kind, only.id);
                else
                    MsgSend_ItemSources(only.itemId);
            }
        }
        break;
    }
    case 3: {
        MonsterDrops record;
        // When this byte is 0 no further fields are read and the record keeps its defaults.
        record.valid = packet.ReadUInt8() != 0;
        if (record.valid) {
            record.kind = packet.ReadUInt8();
            record.id = packet.ReadInt16();
            record.level = packet.ReadInt16();
            record.name = ReadByteString(packet);
            record.moneyMin = packet.ReadInt32();
            record.moneyMax = packet.ReadInt32();
            const int count = packet.ReadInt16();
            for (int i = 0; i < count && packet.Remaining() > 0; ++i) {
                DropItemEntry e;
                e.placeholder = packet.ReadUInt8() != 0;
                e.itemId = packet.ReadInt32();
                e.name = ReadByteString(packet);
                e.rate = packet.ReadUInt32();
                e.originalRate = packet.ReadUInt32();
                record.drops.push_back(std::move(e));
            }
        }
        // The owner is settled while the record is still whole, because the match needs its kind
        // and id and the branches below move it away.
        const DropsFor owner = TakeReplyOwner(record);
        // Worked out again from the queue, not just cleared, since several requests may have been
        // removed at once or another target request may still be waiting.
        m_bTargetRequestPending = std::any_of(m_PendingDrops.begin(), m_PendingDrops.end(),
                                              [](const PendingDrops& p) { return p.owner == DropsFor::Target; });
        if (owner == DropsFor::Target) {
            // The popup takes even a record that isn't valid, which leaves its list empty. The
            // panel, in contrast, keeps its earlier detail and only changes the status text.
            m_TargetDrops = std::move(record);
            m_iPopupScroll = 0;
        } else {
            m_bLoading = false;
            if (record.valid) {
                m_Detail = std::move(record);
                m_iDetailMode = 1;
                m_iDetailScroll = 0;
            } else {
                m_szStatus = "No drop information.";
            }
        }
        break;
    }
    case 5: {
        m_bLoading = false;
        m_dwSourcesItemId = packet.ReadUInt32();
        m_szSourcesItemName = ReadByteString(packet);
        m_Sources.clear();
        const int count = packet.ReadInt16();
        for (int i = 0; i < count && packet.Remaining() > 0; ++i) {
            DropResult r;
            r.kind = packet.ReadUInt8();
            r.id = packet.ReadInt16();
            r.level = packet.ReadInt16();
            r.name = ReadByteString(packet);
            r.rate = packet.ReadUInt32();
            r.originalRate = packet.ReadUInt32();
            m_Sources.push_back(std::move(r));
        }
        // Mode 2 shows m_Sources in the detail pane, where mode 1 shows m_Detail; the scroll
        // restarts because the list is a different one.
        m_iDetailMode = 2;
        m_iDetailScroll = 0;
        break;
    }
    default: break;
    }
}

// The search field follows the panel: opening gives it the keyboard focus, closing takes the focus
// away so that typing no longer goes to a hidden field. The open flag changes even when there is
// no field yet.
void CUIDropInfo::TogglePanel()
{
    m_bPanelOpen = !m_bPanelOpen;
    if (!m_pSearchField)
        return;
    m_pSearchField->SetVisible(m_bPanelOpen);
    if (m_bPanelOpen)
        m_pSearchField->SetFocus();
    else
        m_pSearchField->KillFocus();
}

// Identifiers 1 to 8 are fixed controls. Rows are a base plus an index: from 1000 the search
// results, from 3000 the detail pane, from 5000 the popup, so 3004 is the fifth detail row. The
// index is checked against the current list, and a row beyond its end does nothing.
void CUIDropInfo::OnClick(int id)
{
    switch (id) {
    case 1: TogglePanel(); return;
    case 2:
        if (m_bPanelOpen)
            TogglePanel();
        return;
    // The two mode buttons map to modes 0 and 1, and the focus returns to the field so that typing
    // can go on.
    case 3:
    case 4:
        m_iSearchMode = id - 3;
        if (m_pSearchField)
            m_pSearchField->SetFocus();
        return;
    case 5: MsgSend_Search(); return;
    case 6:
        if (m_bPopupOpen) {
            m_bPopupOpen = false;
        } else {
            m_bPopupOpen = true;
            // The old list is emptied before the request, so the popup doesn't show another
            // target's drops while it waits. Without an own player the target sent is -1.
            m_TargetDrops = MonsterDrops();
            MsgSend_TargetDrops(OwnPlayer ? OwnPlayer->m_iIDTarget : -1);
        }
        return;
    case 7: m_bPopupOpen = false; return;
    // Shows the popup's list in the panel without a new request; it does nothing until a valid
    // list has arrived.
    case 8:
        if (!m_TargetDrops.valid)
            return;
        if (!m_bPanelOpen)
            TogglePanel();
        m_Detail = m_TargetDrops; // a copy: the popup keeps its own list
        m_iDetailMode = 1;
        m_iDetailScroll = 0;
        return;
    default: break;
    }
    if (id >= 1000 && id < 1000 + int(m_Results.size())) {
        const DropResult& r = m_Results[std::size_t(id - 1000)];
        m_iSelectedResult = id - 1000;
        if (m_bResultsAreItems)
            MsgSend_ItemSources(r.itemId);
        else
            MsgSend_MonsterDrops(r.kind, r.id);
    } else if (id >= 3000 && id < 5000) {
        const std::size_t i = std::size_t(id - 3000);
        // The two detail modes lead to each other: a dropped item asks for the monsters that drop
        // it, and a monster in that list asks for its own drops.
        if (m_iDetailMode == 1 && i < m_Detail.drops.size() && !m_Detail.drops[i].placeholder)
            MsgSend_ItemSources(std::uint32_t(m_Detail.drops[i].itemId));
        else if (m_iDetailMode == 2 && i < m_Sources.size())
            MsgSend_MonsterDrops(m_Sources[i].kind, m_Sources[i].id);
    } else if (id >= 5000) {
        const std::size_t i = std::size_t(id - 5000);
        if (i < m_TargetDrops.drops.size() && !m_TargetDrops.drops[i].placeholder) {
            // The reply appears in the panel's detail pane, so the panel has to be open for the
            // click to show anything.
            if (!m_bPanelOpen)
                TogglePanel();
            MsgSend_ItemSources(std::uint32_t(m_TargetDrops.drops[i].itemId));
        }
    }
}

// Enter in the search field starts the search; messages from other senders, and other codes, are
// passed to the parent when there is one. The result is true in either case.
bool CUIDropInfo::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (sender && sender == m_pSearchField && code == UIMSG_EDIT_ENTER)
        MsgSend_Search();
    else if (Parent() && sender)
        Parent()->ReceiveMessage(sender, code);
    return true;
}

// Decides whether the drops box is shown and keeps the popup in step with the target. The box
// needs a visible target bar and a target found among the NPCs.
void CUIDropInfo::TargetCheck()
{
    m_bDropsBoxShown = false;
    const CUITargetBar* bar = TheMainProcHost().Windows().targetBar;
    // The order matters: the lookup at the end dereferences OwnPlayer and OtherPlayerMgr, and &&
    // reaches it only once both are known to be set.
    const bool applies = TheMainProcHost().Exists() && OwnPlayer && bar && bar->IsVisible() && OtherPlayerMgr &&
                         [&] {
                             const auto it = OtherPlayerMgr->NPCs().find(OwnPlayer->m_iIDTarget);
                             return it != OtherPlayerMgr->NPCs().end() && it->second != nullptr;
                         }();
    if (!applies) {
        // Losing the target closes the popup, and it stays closed until it is opened again by a
        // click.
        m_bPopupOpen = false;
        return;
    }
    const int target = OwnPlayer->m_iIDTarget;
    // The target changed under an open popup: the old drops are cleared and the new ones
    // requested.
    if (m_bPopupOpen && target != m_iLastRequestedTarget) {
        m_TargetDrops = MonsterDrops();
        MsgSend_TargetDrops(target);
    }
    m_bDropsBoxShown = true;
}

// Handles a running drag first, then focus, then clicks. It returns 0 when the cursor is over none
// of the areas, so that the event isn't claimed.
std::uint32_t CUIDropInfo::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint&)
{
    if (!IsVisible())
        return 0;
    SetMousePos(current);
    m_bLauncherHover = LauncherTakes(m_rcLauncher, current);
    if (!(flags & MOUSE_LBDOWN))
        m_bLauncherPressed = false;
    const std::uint32_t done = UI_MOUSEPROC_DONESOMETHING | UI_MOUSEPROC_INREGION;
    // While the button is held a drag claims each event, even when the cursor has left the panel.
    // Once the button is up the drag ends and the event goes on through the normal tests.
    if (m_bDragging) {
        if (flags & MOUSE_LBDOWN) {
            // Keeps the whole panel in view: at 800x600 both x and y are limited to 120. The inner
            // max keeps the upper bound from falling below 0, which std::clamp doesn't allow.
            m_iPanelX = std::clamp(current.x - m_iDragOffsetX, 0, std::max(0, ViewportWidth() - kPanelWidth));
            m_iPanelY = std::clamp(current.y - m_iDragOffsetY, 0, std::max(0, ViewportHeight() - kPanelHeight));
            return done;
        }
        m_bDragging = false;
    }
    const bool inPanel = m_bPanelOpen && m_rcPanel.Contains(current);
    const bool inPopup = m_bPopupOpen && m_rcPopup.Contains(current);
    const bool inBox = m_bDropsBoxShown && m_rcDropsBox.Contains(current);
    const bool pressed = flags & MOUSE_LBCLICK;
    // This comes before the region test, so a click outside all the areas also takes the focus
    // from the field.
    if (pressed && m_pSearchField && m_pSearchField->HasFocus() && !m_rcSearchField.Contains(current))
        m_pSearchField->KillFocus();
    if (!m_bLauncherHover && !inPanel && !inPopup && !inBox)
        return 0;
    if (pressed) {
        if (m_bLauncherHover)
            m_bLauncherPressed = true;
        // The field is tested before the other controls, so a click on it only gives it the focus.
        if (inPanel && m_pSearchField && m_rcSearchField.Contains(current)) {
            m_pSearchField->SetFocus();
            return done;
        }
        const int id = HitTest(current);
        if (id >= 0) {
            OnClick(id);
            return done;
        }
        // A press in the top 30 pixels that hit no control starts a drag. The offset keeps the
        // grabbed point under the cursor: a panel at x 172 grabbed at 200 has offset 28, so moving
        // to 300 puts it at 272.
        if (inPanel && current.y - m_rcPanel.top < 30) {
            m_bDragging = true;
            m_iDragOffsetX = current.x - m_iPanelX;
            m_iDragOffsetY = current.y - m_iPanelY;
        }
    }
    return (flags & kFlagMask) ? done : UI_MOUSEPROC_INREGION;
}

bool CUIDropInfo::HandleMouseWheel(int delta)
{
    if (!GameInput)
        return false;
    // The wheel call brings no position, so the cursor is taken from the game input.
    const UIPoint p = GameInput->MousePos();
    // Three rows for each call; a positive delta moves toward the start of the list.
    const int step = delta > 0 ? -3 : 3;
    // The popup is tested before the panel, so where the two overlap the popup scrolls.
    if (m_bPopupOpen && m_rcPopup.Contains(p)) {
        // The last scroll position leaves 8 rows in view: 20 drops allow 0 to 12, and 8 or fewer
        // don't scroll.
        m_iPopupScroll = std::clamp(m_iPopupScroll + step, 0, std::max(0, int(m_TargetDrops.drops.size()) - 8));
        return true;
    }
    if (!m_bPanelOpen || !m_rcPanel.Contains(p))
        return false;
    if (m_rcResultList.Contains(p)) {
        // Rows are 22 pixels high, so a list 330 high shows 15 and 40 results scroll to 25 at
        // most. At least one row is assumed, even for a very low list.
        const int rows = std::max(1, m_rcResultList.Height() / 22);
        m_iResultScroll = std::clamp(m_iResultScroll + step, 0, std::max(0, int(m_Results.size()) - rows));
    } else if (m_rcDetail.Contains(p) && (m_iDetailMode == 1 || m_iDetailMode == 2)) {
        const int entries = m_iDetailMode == 1 ? int(m_Detail.drops.size()) : int(m_Sources.size());
        // Drop rows are 30 high and source rows 24, which gives 10 or 12 in view. With 25 entries
        // the last position is 15 or 13.
        const int rows = std::max(1, 300 / (m_iDetailMode == 1 ? 30 : 24));
        m_iDetailScroll = std::clamp(m_iDetailScroll + step, 0, std::max(0, entries - rows));
    }
    // The wheel is used up anywhere over the panel, even where there is no list to scroll.
    return true;
}
