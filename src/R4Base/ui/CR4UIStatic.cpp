/*
 * Binds one image and one string out of the children, passes text calls to the string and turns a
 * left press inside the region into a click sound and a message to the parent. The child pointers
 * refer to entries of m_Children, while the click sound belongs to this object and is deleted by
 * it.
 */
#include "R4Base/ui/CR4UIStatic.h"

#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/UILoadHelpers.h"

CR4UIStatic::CR4UIStatic() { m_eType = UI_TYPE_STATIC; }

CR4UIStatic::~CR4UIStatic() { DeleteSound(m_pSnd_Click); }

void CR4UIStatic::Release()
{
    CR4UIBase::Release();
    m_pBuffOutRef = nullptr;
    m_pImageBkGnd = nullptr;
    DeleteSound(m_pSnd_Click);
}

// Each match overwrites the one before, so the last image and the last string in m_Children stay
// bound. Both pointers may end up null.
void CR4UIStatic::BindParts()
{
    m_pBuffOutRef = nullptr;
    m_pImageBkGnd = nullptr;
    for (CR4UIBase* child : m_Children) {
        if (child->UIType() == UI_TYPE_IMAGE)
            m_pImageBkGnd = static_cast<CR4UIImage*>(child);
        else if (child->UIType() == UI_TYPE_STRING)
            m_pBuffOutRef = static_cast<CR4UIString*>(child);
    }
}

bool CR4UIStatic::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    BindParts();
    std::string name;
    // The old sound is replaced only when a name was read; otherwise it stays.
    if (ui_load::ReadSizedText(file, kMaxSoundNameLength, "CR4UIStatic: invalid 'click' sound filename length", name)) {
        DeleteSound(m_pSnd_Click);
        m_pSnd_Click = CreateSound(name);
    }
    return true;
}

void CR4UIStatic::SetRect(const UIRect& rect)
{
    m_rcRegion = rect;
    for (CR4UIBase* child : m_Children)
        child->SetRect(rect);
}

std::uint32_t CR4UIStatic::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    // A press is consumed here and does not reach the base handler, whatever the parent answers.
    if (m_bVisible && (flags & MOUSE_LBCLICK) && IsIn(current)) {
        PlaySound(m_pSnd_Click);
        if (m_pParent)
            m_pParent->ReceiveMessage(this, UIMSG_PRESSED);
        return UI_MOUSEPROC_DONESOMETHING | UI_MOUSEPROC_INREGION;
    }
    return CR4UIBase::HandleMouse(flags, current, previous);
}

std::string CR4UIStatic::GetString() const { return m_pBuffOutRef ? m_pBuffOutRef->GetString() : std::string(); }

void CR4UIStatic::SetString(const std::string& text)
{
    if (m_pBuffOutRef)
        m_pBuffOutRef->SetString(text);
}

void CR4UIStatic::CopyOwnValues(const CR4UIBase& source)
{
    const auto& src = static_cast<const CR4UIStatic&>(source);
    BindParts();
    DeleteSound(m_pSnd_Click);
    // The copy creates its own sound from the file name. Sharing the pointer would let both
    // objects delete the same sound.
    if (src.m_pSnd_Click)
        m_pSnd_Click = CreateSound(SoundFileName(src.m_pSnd_Click));
}
