/*
 * Runs the state machine of push and check buttons and draws the child image that matches the
 * state. BindStateImages picks those images out of the children by their reserve index, so it has
 * to run after the children are loaded or copied. HandleMouse turns press, release, hover and
 * leaving into state changes, plays the sounds and reports a completed click to the parent as
 * UIMSG_PRESSED. CancelPending takes back a press that was not completed.
 */
#include "R4Base/ui/CR4UIButton.h"

#include "R4Base/base/BasePath.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/UILoadHelpers.h"

CR4UIButton::CR4UIButton()
{
    m_eType = UI_TYPE_BUTTON;
    m_dwStyle = UISTYLE_BTN_NORMAL;
    m_eState = UI_STATE_BUTTON_NORMAL;
}

CR4UIButton::~CR4UIButton()
{
    DeleteSound(m_pSnd_On);
    DeleteSound(m_pSnd_Click);
}

void CR4UIButton::Release()
{
    // The base sets style and state to its own defaults and deletes the children, so the button's
    // values are set afterwards. The image pointers own nothing and would otherwise point at
    // deleted children.
    CR4UIBase::Release();
    m_dwStyle = UISTYLE_BTN_NORMAL;
    m_eState = UI_STATE_BUTTON_NORMAL;
    m_ImageRef.fill(nullptr);
    m_rcClick = {};
    DeleteSound(m_pSnd_On);
    DeleteSound(m_pSnd_Click);
}

void CR4UIButton::BindStateImages()
{
    m_ImageRef.fill(nullptr);
    for (CR4UIBase* child : m_Children) {
        const int role = child->ReserveIndex();
        // The type test protects the cast and the range test protects the array index. If two
        // images have the same index, the one further back in the list wins.
        if (child->UIType() == UI_TYPE_IMAGE && role >= 0 && role < BTN_IMAGE_COUNT)
            m_ImageRef[std::size_t(role)] = static_cast<CR4UIImage*>(child);
    }
}

bool CR4UIButton::Load(File& file)
{
    using namespace ui_load;
    if (!CR4UIBase::Load(file))
        return false;
    m_rcClick = ReadRect(file);
    // Needs the children and their reserve indexes, which the base Load has read by now.
    BindStateImages();
    std::string name;
    if (ReadSizedText(file, kMaxSoundNameLength, "CR4UIButton: invalid 'on' sound filename length", name)) {
        DeleteSound(m_pSnd_On);
        m_pSnd_On = CreateSound(name);
    }
    if (ReadSizedText(file, kMaxSoundNameLength, "CR4UIButton: invalid 'click' sound filename length", name)) {
        DeleteSound(m_pSnd_Click);
        m_pSnd_Click = CreateSound(name);
    }
    return true;
}

void CR4UIButton::SetRect(const UIRect& rect)
{
    m_rcRegion = rect;
    // The click area becomes the whole button, whatever smaller area the layout gave it.
    m_rcClick = rect;
    for (CR4UIBase* child : m_Children)
        child->SetRect(rect);
}

bool CR4UIButton::MoveBy(int dx, int dy)
{
    // False means a shift of zero, so the click area needs no change either.
    if (!CR4UIBase::MoveBy(dx, dy))
        return false;
    m_rcClick = {m_rcClick.left + dx, m_rcClick.top + dy, m_rcClick.right + dx, m_rcClick.bottom + dy};
    return true;
}

void CR4UIButton::Render()
{
    if (!m_bVisible)
        return;
    CR4UIImage* shown = nullptr;
    switch (m_eState) {
    case UI_STATE_BUTTON_NORMAL: shown = m_ImageRef[BTN_IMAGE_NORMAL]; break;
    case UI_STATE_BUTTON_DOWN:
    case UI_STATE_BUTTON_DOWN_2CHECKDOWN:
    case UI_STATE_BUTTON_DOWN_2CHECKUP: shown = m_ImageRef[BTN_IMAGE_DOWN]; break;
    case UI_STATE_BUTTON_ON: shown = m_ImageRef[BTN_IMAGE_ON]; break;
    case UI_STATE_BUTTON_DISABLE: shown = m_ImageRef[BTN_IMAGE_DISABLE]; break;
    default: break;
    }
    // Drawn before the other children, so that captions and similar elements lie on top of the
    // image.
    if (shown)
        shown->Render();
    // All state images are left out here, not just the one shown; otherwise the images of the
    // other states would cover it.
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it) {
        bool isStateImage = false;
        for (CR4UIImage* img : m_ImageRef)
            isStateImage = isStateImage || img == *it;
        if (!isStateImage)
            (*it)->Render();
    }
}

// A check button returns to the state it had before the press: a pending uncheck goes back to
// DOWN, a pending check to NORMAL. Plain hover also ends in NORMAL. A settled DOWN stays, so a
// checked button does not lose its check when the cursor leaves.
void CR4UIButton::CancelPending()
{
    if (IsPush()) {
        SetState(UI_STATE_BUTTON_NORMAL);
    } else if (IsCheck()) {
        if (m_eState == UI_STATE_BUTTON_DOWN_2CHECKUP)
            SetState(UI_STATE_BUTTON_DOWN);
        else if (m_eState == UI_STATE_BUTTON_DOWN_2CHECKDOWN || m_eState == UI_STATE_BUTTON_ON)
            SetState(UI_STATE_BUTTON_NORMAL);
    }
}

std::uint32_t CR4UIButton::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    if (!m_bVisible || g_WaitingForServer)
        return 0;
    const std::uint32_t inRegion = UI_MOUSEPROC_INREGION;
    const std::uint32_t done = UI_MOUSEPROC_DONESOMETHING | UI_MOUSEPROC_INREGION;
    if (IsIn(current)) {
        if (m_eState == UI_STATE_BUTTON_DISABLE)
            return inRegion;
        // The cursor can be within the region but outside the click area; that counts as leaving,
        // so a held press is dropped.
        if (!m_rcClick.Contains(current)) {
            CancelPending();
            return inRegion;
        }
        if (IsPush()) {
            if (flags & MOUSE_LBCLICK) {
                SetState(UI_STATE_BUTTON_DOWN);
                PlaySound(m_pSnd_Click);
                return done;
            }
            if (flags & MOUSE_LBCLICKED) {
                // A release counts only if the press was made on this button; pressing elsewhere
                // and releasing here sends nothing. The state changes before the message, so the
                // receiver finds the button already settled.
                if (m_pParent && m_eState == UI_STATE_BUTTON_DOWN) {
                    SetState(UI_STATE_BUTTON_ON);
                    m_pParent->ReceiveMessage(this, UIMSG_PRESSED);
                }
                return done;
            }
            if (m_eState == UI_STATE_BUTTON_NORMAL) {
                SetState(UI_STATE_BUTTON_ON);
                PlaySound(m_pSnd_On);
            }
            return CR4UIBase::HandleMouse(flags, current, previous) | inRegion;
        }
        if (IsCheck()) {
            if (flags & MOUSE_LBCLICK) {
                // A press only enters an in-between state and the release completes it. From
                // NORMAL, the first click runs through DOWN_2CHECKDOWN to DOWN (checked), the
                // second through DOWN_2CHECKUP to ON (unchecked, cursor still over it).
                if (m_eState == UI_STATE_BUTTON_NORMAL || m_eState == UI_STATE_BUTTON_ON)
                    SetState(UI_STATE_BUTTON_DOWN_2CHECKDOWN);
                else if (m_eState == UI_STATE_BUTTON_DOWN)
                    SetState(UI_STATE_BUTTON_DOWN_2CHECKUP);
                else
                    return CR4UIBase::HandleMouse(flags, current, previous) | inRegion;
                PlaySound(m_pSnd_Click);
                return done;
            }
            if (flags & MOUSE_LBCLICKED) {
                if (m_eState == UI_STATE_BUTTON_DOWN_2CHECKDOWN)
                    SetState(UI_STATE_BUTTON_DOWN);
                else if (m_eState == UI_STATE_BUTTON_DOWN_2CHECKUP)
                    SetState(UI_STATE_BUTTON_ON);
                else
                    return CR4UIBase::HandleMouse(flags, current, previous) | inRegion;
                // Sent for checking and unchecking alike; the receiver tells them apart by the
                // button's state.
                if (m_pParent)
                    m_pParent->ReceiveMessage(this, UIMSG_PRESSED);
                return done;
            }
            if (m_eState == UI_STATE_BUTTON_NORMAL) {
                SetState(UI_STATE_BUTTON_ON);
                PlaySound(m_pSnd_On);
            }
            return CR4UIBase::HandleMouse(flags, current, previous) | inRegion;
        }
        return CR4UIBase::HandleMouse(flags, current, previous) | inRegion;
    }
    // From here on the cursor is outside. Only the event in which it leaves matters, and a
    // disabled button keeps its state even then.
    if (!IsIn(previous))
        return 0;
    if (m_eState == UI_STATE_BUTTON_DISABLE)
        return UI_MOUSEPROC_PREVINREGION;
    CancelPending();
    return UI_MOUSEPROC_PREVINREGION;
}

void CR4UIButton::CopyOwnValues(const CR4UIBase& source)
{
    const auto& src = static_cast<const CR4UIButton&>(source);
    m_rcClick = src.m_rcClick;
    DeleteSound(m_pSnd_On);
    DeleteSound(m_pSnd_Click);
    // Sound names are kept relative to the engine base path, as a loaded button's are.
    auto recreate = [](const CR4SndObj* s) -> CR4SndObj* {
        if (!s)
            return nullptr;
        CR4BaseFileAccess name;
        name.SetFileName(SoundFileName(s));
        return CreateSound(name.FileName());
    };
    m_pSnd_On = recreate(src.m_pSnd_On);
    m_pSnd_Click = recreate(src.m_pSnd_Click);
    // The source's pointers refer to the source's children, so the copy looks up its own images
    // instead of taking them over.
    BindStateImages();
}
