/*
 * Keeps the tree of interface elements: it builds the tree from a layout file, copies it, moves
 * it, draws it and routes mouse input through it. A parent owns its children; deleting or
 * releasing a child unlinks it from the parent's list. That list runs front to back, so input
 * walks it forwards and drawing walks it backwards. Beside the tree, m_pChildUI and m_pParentUI
 * link a window to the dialog it opened; these links own nothing and are cleared on both sides
 * when either one is hidden or destroyed.
 */
#include "R4Base/ui/CR4UIBase.h"

#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/audio/CR4SndObj.h"
#include "R4Base/files/File.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIList.h"
#include "R4Base/ui/CR4UIProgress.h"
#include "R4Base/ui/CR4UIScrollBar.h"
#include "R4Base/ui/CR4UIStatic.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/CR4UITooltip.h"
#include "R4Base/ui/CR4UITrackBar.h"
#include "R4Base/ui/UILoadHelpers.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

// Areas and buttons ignore the mouse while this is set; the base class does not look at it.
bool g_WaitingForServer = false;
CR4UITooltip* CR4UIBase::s_pTooltip = nullptr;

namespace {
// Folds only A to Z, independent of the locale: "OK" equals "ok", while bytes above 127 must match
// exactly.
bool EqualsIgnoreCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}
} // namespace

CR4UIBase::CR4UIBase() = default;

CR4UIBase::~CR4UIBase()
{
    if (m_pParent)
        m_pParent->RemoveChild(this);
    // An owner and its child dialog must not keep a link to an element that is gone.
    if (m_pParentUI && m_pParentUI->m_pChildUI == this)
        m_pParentUI->m_pChildUI = nullptr;
    if (m_pChildUI && m_pChildUI->m_pParentUI == this)
        m_pChildUI->m_pParentUI = nullptr;
    DeleteSound(m_pSnd_OpenUI);
    DeleteSound(m_pSnd_CloseUI);
    while (!m_Children.empty())
        delete m_Children.front(); // the child's destructor unlinks it
}

void CR4UIBase::RemoveChild(CR4UIBase* child)
{
    auto it = std::find(m_Children.begin(), m_Children.end(), child);
    if (it != m_Children.end())
        m_Children.erase(it);
}

void CR4UIBase::MoveChildToFront(CR4UIBase* child)
{
    auto it = std::find(m_Children.begin(), m_Children.end(), child);
    // splice relinks the existing node, so no element is copied or recreated.
    if (it != m_Children.end())
        m_Children.splice(m_Children.begin(), m_Children, it);
}

void CR4UIBase::Release()
{
    // m_pParent itself keeps its value, so SetParent in Init calls RemoveChild once more, which
    // then finds nothing to erase.
    if (m_pParent)
        m_pParent->RemoveChild(this);
    m_rcRegion = {};
    m_rcMovable = {};
    m_szID.clear();
    m_szToolTip.clear();
    m_crToolTipColor = 0xFFFFFFFF;
    m_eState = UI_STATE_COMMON_NONE;
    m_dwStyle = 0;
    m_iReserveIndex = 0;
    m_bVisible = true;
    DeleteSound(m_pSnd_OpenUI);
    DeleteSound(m_pSnd_CloseUI);
    while (!m_Children.empty())
        delete m_Children.front();
    CR4BaseFileAccess::Release();
}

void CR4UIBase::Init(CR4UIBase* parent)
{
    // Release comes first because it empties the element and drops its drawing resources;
    // CreateResources must therefore run last.
    Release();
    SetParent(parent);
    CreateResources();
}

void CR4UIBase::SetParent(CR4UIBase* parent)
{
    if (m_pParent)
        m_pParent->RemoveChild(this);
    m_pParent = parent;
    // The newest child becomes the front-most. Children stored in a file as A, B, C (back-most
    // first) end up in the list as C, B, A.
    if (parent)
        parent->m_Children.push_front(this);
}

std::unique_ptr<CR4UIBase> CR4UIBase::CreateByType(std::int32_t type)
{
    switch (type) {
    case UI_TYPE_BASE: return std::make_unique<CR4UIBase>();
    case UI_TYPE_BUTTON: return std::make_unique<CR4UIButton>();
    case UI_TYPE_STATIC: return std::make_unique<CR4UIStatic>();
    case UI_TYPE_PROGRESS: return std::make_unique<CR4UIProgress>();
    case UI_TYPE_IMAGE: return std::make_unique<CR4UIImage>();
    case UI_TYPE_SCROLLBAR: return std::make_unique<CR4UIScrollBar>();
    case UI_TYPE_STRING: return std::make_unique<CR4UIString>();
    case UI_TYPE_TRACKBAR: return std::make_unique<CR4UITrackBar>();
    case UI_TYPE_EDIT: return std::make_unique<CR4UIEdit>();
    case UI_TYPE_AREA: return std::make_unique<CR4UIArea>();
    case UI_TYPE_TOOLTIP: return std::make_unique<CR4UITooltip>();
    case UI_TYPE_LIST: return std::make_unique<CR4UIList>();
    default: return nullptr;
    }
}

bool CR4UIBase::LoadWithVersions(File& file) { return LoadWithVersionList(file, "CR4UIBase"); }

// Release drops what Init made (fonts, vertex buffers); the next try and the emptied element need them.
void CR4UIBase::AfterFailedVersion() { CreateResources(); }

bool CR4UIBase::Load(File& file)
{
    using namespace ui_load;
    if (!CR4BaseFileAccess::Load(file))
        return false;

    std::int32_t count = 0;
    if (m_iFileFormatVersion < 1264) {
        count = ReadI32(file);
    } else {
        count = ReadI16(file);
        ReadI16(file); // reserved
    }
    // Checked before the loop, so a damaged count cannot drive it; a count of 0 is valid and makes
    // a leaf.
    if (count < 0 || count > kMaxChildren)
        throw std::runtime_error("CR4UIBase: invalid child count");

    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t type = ReadI32(file, 15);
        // CreateByType can make a tooltip, but as a child it is refused: the tooltip is a single
        // shared object made by CreateTooltip.
        if (type == UI_TYPE_TOOLTIP)
            throw std::runtime_error("CR4UIBase: invalid or unhandled UI type");
        std::unique_ptr<CR4UIBase> child = CreateByType(type);
        if (!child)
            throw std::runtime_error("CR4UIBase: invalid or unhandled UI type");
        // The root has depth 0, so a child at depth 64 still loads and one at depth 65 is refused.
        if (m_iLoadDepth + 1 > kMaxDepth)
            throw std::runtime_error("CR4UIBase: layout nested too deeply");
        CR4UIBase* raw = child.release(); // owned by this element from Init on
        // Init puts the child into m_Children before its record is read. If Load throws, the child
        // is still owned by this list and is deleted along with it.
        raw->Init(this);
        raw->m_iLoadDepth = m_iLoadDepth + 1;
        // The child's Load chooses its own child count layout by this version, so it has to be set
        // before that call.
        raw->m_iFileFormatVersion = m_iFileFormatVersion;
        raw->Load(file);
        // Back to 0, so that a later load started on this child counts its nesting from itself.
        raw->m_iLoadDepth = 0;
    }

    std::string text;
    ReadSizedText(file, kMaxIdLength, "CR4UIBase: invalid ID length", m_szID);
    m_rcRegion = ReadRect(file);
    m_rcMovable = ReadRect(file);
    m_dwStyle = ReadU32(file);
    m_iReserveIndex = ReadI32(file, 0);
    if (ReadSizedText(file, kMaxTooltipLength, "CR4UIBase: invalid tooltip length", text))
        m_szToolTip = text;
    if (ReadSizedText(file, kMaxSoundNameLength, "CR4UIBase: invalid 'open' sound filename length", text)) {
        // A sound from an earlier load is deleted before its pointer is overwritten.
        DeleteSound(m_pSnd_OpenUI);
        m_pSnd_OpenUI = CreateSound(text);
    }
    if (ReadSizedText(file, kMaxSoundNameLength, "CR4UIBase: invalid 'close' sound filename length", text)) {
        DeleteSound(m_pSnd_CloseUI);
        m_pSnd_CloseUI = CreateSound(text);
    }
    return true;
}

// Expressed as a shift so that the children come along: with left at 10, x = 25 moves the whole
// subtree by 15.
void CR4UIBase::SetPos(int x, int y) { MoveBy(x - m_rcRegion.left, y - m_rcRegion.top); }

// Changes this region only; children and the move rectangle keep their places. Areas and buttons
// override it to pass the rectangle on to their children.
void CR4UIBase::SetRect(const UIRect& rect) { m_rcRegion = rect; }

// Children hold absolute coordinates, not offsets from the parent, so each one has to be shifted
// too. The result is false when there is no shift; CR4UIButton relies on that to skip its click
// area.
bool CR4UIBase::MoveBy(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return false;
    m_rcRegion = {m_rcRegion.left + dx, m_rcRegion.top + dy, m_rcRegion.right + dx, m_rcRegion.bottom + dy};
    // A move rectangle without width or height means the element cannot be dragged, and it is left
    // as it is.
    if (m_rcMovable.Width() != 0 && m_rcMovable.Height() != 0)
        m_rcMovable = {m_rcMovable.left + dx, m_rcMovable.top + dy, m_rcMovable.right + dx, m_rcMovable.bottom + dy};
    for (CR4UIBase* child : m_Children)
        child->MoveBy(dx, dy);
    return true;
}

void CR4UIBase::SetSize(int width, int height)
{
    // The top left corner stays: left 100 with width 50 gives right 150. Calling the virtual
    // SetRect lets overriding classes resize their children as well.
    SetRect({m_rcRegion.left, m_rcRegion.top, m_rcRegion.left + width, m_rcRegion.top + height});
}

// Closes the dialog this element opened and cuts its links in both directions. It does not touch
// m_bVisible, which both callers have already set to false.
void CR4UIBase::HideWithLinks(bool playSound)
{
    if (playSound)
        PlaySound(m_pSnd_CloseUI);
    if (CR4UIBase* dialog = m_pChildUI) {
        dialog->SetVisible(false); // clears our link through its owner check
        // SetVisible returns early for a dialog that is already hidden and then leaves the links
        // alone, so they are also cleared here.
        if (dialog->m_pParentUI == this)
            dialog->m_pParentUI = nullptr;
    }
    m_pChildUI = nullptr;
    if (m_pParentUI && m_pParentUI->m_pChildUI == this)
        m_pParentUI->m_pChildUI = nullptr;
    m_pParentUI = nullptr;
    m_iChildID = -1;
}

void CR4UIBase::SetVisible(bool show)
{
    // Repeated calls with the same value must not play the sound again.
    if (show == m_bVisible)
        return;
    // Set before the dialog links are followed, so a chain of dialogs leading back here stops at
    // the check above.
    m_bVisible = show;
    if (show)
        PlaySound(m_pSnd_OpenUI);
    else
        HideWithLinks(true);
}

// Runs the hide steps even if the element is already hidden. The two unnamed flags have no effect
// in this class.
void CR4UIBase::SetVisibleQuiet(bool show, bool, bool)
{
    m_bVisible = show;
    if (!show)
        HideWithLinks(false);
}

void CR4UIBase::ShowAsChildDialog(int code, CR4UIBase* owner)
{
    // The links are made before the dialog is shown. Without an owner, an earlier m_pParentUI
    // remains; the code is stored in the dialog, not in its owner.
    if (owner) {
        owner->m_pChildUI = this;
        m_pParentUI = owner;
    }
    m_iChildID = code;
    SetVisible(true);
}

bool CR4UIBase::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    // The sender is passed on unchanged, so an ancestor still sees which element raised the
    // message. A root has no parent, and the message ends there; the parent's answer is not used.
    if (m_pParent && sender)
        m_pParent->ReceiveMessage(sender, code);
    return true;
}

bool CR4UIBase::FollowMove(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    if (m_eState != UI_STATE_COMMON_MOVE)
        return false;
    // The release only ends the drag. Otherwise the window shifts by the cursor's step: from
    // (100,50) to (104,47) it moves by 4 and -3.
    if (flags & MOUSE_LBCLICKED)
        SetState(UI_STATE_COMMON_NONE);
    else
        MoveBy(current.x - previous.x, current.y - previous.y);
    return true;
}

std::uint32_t CR4UIBase::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    if (!m_bVisible)
        return 0;
    // Tested before the region, because a fast cursor can leave the window during a drag and the
    // window must still follow.
    if (FollowMove(flags, current, previous))
        return UI_MOUSEPROC_DONESOMETHING;
    std::uint32_t result = 0;
    if (IsIn(current)) {
        // Set before the children are visited, so that a child under the cursor which runs this
        // method replaces the text with its own.
        if (s_pTooltip)
            CR4UITooltip::SetText(m_szToolTip, m_crToolTipColor);
        result = UI_MOUSEPROC_INREGION;
    } else if (IsIn(previous)) {
        // The cursor has just left. The event still goes down to the children, so that a button
        // can drop its highlight.
        result = UI_MOUSEPROC_INREGION | UI_MOUSEPROC_PREVINREGION;
    } else {
        return 0;
    }
    // An open dialog blocks this element's children and the start of a drag, while the cursor
    // still counts as being in the region.
    if (m_pChildUI && m_pChildUI->IsVisible())
        return result;
    // The front-most child is asked first, and the first one that handles the event ends the
    // search, so elements behind it do not react to the same click. Children outside this region
    // get no event at all.
    for (CR4UIBase* child : m_Children) {
        if (child->HandleMouse(flags, current, previous) & UI_MOUSEPROC_DONESOMETHING)
            return result | UI_MOUSEPROC_DONESOMETHING | UI_MOUSEPROC_CHILDDONESOMETHING;
    }
    // Reached only when no child wanted the event, so a button lying on the move rectangle still
    // works.
    if (m_eState != UI_STATE_COMMON_MOVE && m_rcMovable.Contains(current) && (flags & MOUSE_LBCLICK)) {
        SetState(UI_STATE_COMMON_MOVE);
        return result | UI_MOUSEPROC_DONESOMETHING;
    }
    return result;
}

// Hidden elements tick as well; visibility is not checked.
void CR4UIBase::Tick()
{
    for (CR4UIBase* child : m_Children)
        child->Tick();
}

void CR4UIBase::Render()
{
    if (!m_bVisible)
        return;
    // Back to front, so that front children are drawn over the others. The dialogs a child has
    // opened follow directly after it, each linked to the next, and so cover that child.
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it) {
        (*it)->Render();
        for (CR4UIBase* dlg = (*it)->m_pChildUI; dlg; dlg = dlg->m_pChildUI)
            dlg->Render();
    }
}

CR4UIBase* CR4UIBase::FindChild(std::int32_t type, const std::string& id) const
{
    if (id.empty())
        return nullptr;
    for (CR4UIBase* child : m_Children)
        if (child->m_eType == type && EqualsIgnoreCase(child->m_szID, id))
            return child;
    return nullptr;
}

// The casts in these finders hold because FindChild compares the UI type and CreateByType makes
// exactly that class for it. An element whose type is changed with SetUIType must still fit its
// class.
CR4UIButton* CR4UIBase::FindChildButton(const std::string& id) const { return static_cast<CR4UIButton*>(FindChild(UI_TYPE_BUTTON, id)); }
CR4UIProgress* CR4UIBase::FindChildProgress(const std::string& id) const { return static_cast<CR4UIProgress*>(FindChild(UI_TYPE_PROGRESS, id)); }
// Type 4 holds images and double-click buttons, both CR4UIImage.
CR4UIImage* CR4UIBase::FindChildImage(const std::string& id) const { return static_cast<CR4UIImage*>(FindChild(UI_TYPE_IMAGE, id)); }
CR4UIScrollBar* CR4UIBase::FindChildScrollBar(const std::string& id) const { return static_cast<CR4UIScrollBar*>(FindChild(UI_TYPE_SCROLLBAR, id)); }
CR4UIString* CR4UIBase::FindChildString(const std::string& id) const { return static_cast<CR4UIString*>(FindChild(UI_TYPE_STRING, id)); }
CR4UIEdit* CR4UIBase::FindChildEdit(const std::string& id) const { return static_cast<CR4UIEdit*>(FindChild(UI_TYPE_EDIT, id)); }
CR4UIArea* CR4UIBase::FindChildArea(const std::string& id) const { return static_cast<CR4UIArea*>(FindChild(UI_TYPE_AREA, id)); }
CR4UIList* CR4UIBase::FindChildList(const std::string& id) const { return static_cast<CR4UIList*>(FindChild(UI_TYPE_LIST, id)); }

// The source must be of the same class as this element, since CopyOwnValues casts it without a
// check. For children, CreateByType sees to that.
void CR4UIBase::CopyFrom(const CR4UIBase& source)
{
    if (&source == this)
        return;
    // This also takes the element out of its parent, so the caller has to attach it again.
    Init(nullptr);
    for (const CR4UIBase* child : source.m_Children) {
        std::unique_ptr<CR4UIBase> copy = CreateByType(child->m_eType);
        if (!copy)
            continue;
        // Copy first, attach second: CopyFrom begins with Init(nullptr), which would undo an
        // earlier SetParent.
        copy->CopyFrom(*child);
        copy.release()->SetParent(this);
    }
    m_bVisible = source.m_bVisible;
    m_iReserveIndex = source.m_iReserveIndex;
    m_dwStyle = source.m_dwStyle;
    m_eState = source.m_eState;
    m_eType = source.m_eType;
    DeleteSound(m_pSnd_OpenUI);
    DeleteSound(m_pSnd_CloseUI);
    // Each element deletes its own sounds, so the copy creates new ones from the file names and
    // does not share the pointers.
    if (source.m_pSnd_OpenUI)
        m_pSnd_OpenUI = CreateSound(SoundFileName(source.m_pSnd_OpenUI));
    if (source.m_pSnd_CloseUI)
        m_pSnd_CloseUI = CreateSound(SoundFileName(source.m_pSnd_CloseUI));
    m_rcMovable = source.m_rcMovable;
    m_rcRegion = source.m_rcRegion;
    m_szID = source.m_szID;
    m_szToolTip = source.m_szToolTip;
    // Runs last because an override may need the copied children; a button finds its state images
    // among them.
    CopyOwnValues(source);
}

CR4SndObj* CR4UIBase::CreateSound(const std::string& fileName)
{
    if (fileName.empty())
        return nullptr;
    return SndMgr.CreateSound(fileName, SOUND_TYPE_2D);
}

void CR4UIBase::DeleteSound(CR4SndObj*& sound)
{
    if (sound)
        SndMgr.DeleteSound(sound);
    // The pointer is taken by reference and cleared, so a second call for the same member does
    // nothing.
    sound = nullptr;
}

void CR4UIBase::PlaySound(CR4SndObj* sound)
{
    if (sound)
        sound->Play(nullptr, 0.0f, 0.0f);
}

std::string CR4UIBase::SoundFileName(const CR4SndObj* sound) { return sound ? sound->FileName() : std::string(); }

bool CR4UIBase::CreateTooltip(const std::string& fileName)
{
    DeleteTooltip();
    if (fileName.empty())
        return false;
    s_pTooltip = new CR4UITooltip();
    // The tooltip has no parent and so belongs to no tree; DeleteTooltip is what frees it.
    s_pTooltip->Init(nullptr);
    s_pTooltip->LoadFromFile(fileName);
    return true;
}

void CR4UIBase::DeleteTooltip()
{
    delete s_pTooltip;
    s_pTooltip = nullptr;
}
