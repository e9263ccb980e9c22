#pragma once
// The base of every interface element: identifier, region, style, state, a parent and an ordered list
// of owned children (front-most first), loaded from layout files (.uif). Input travels down the tree
// through HandleMouse and the key operations; notifications travel up through ReceiveMessage.
//
// Layout record of one element (little-endian): object-name record; child count (int32 before format
// 1264, from 1264 an int16 and an ignored int16; 0..4096); per child an int32 UI type and the child's
// whole record (back-most child first); identifier (int32 length <= 128 + bytes); region and move
// rectangle (4 x int32 each); style (uint32); role index (int32); tooltip (int32 length <= 1024 +
// bytes); open and close sound names (int32 length <= 260 + bytes); then the class's tail.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/ui/UITypes.h"

#include <list>
#include <memory>
#include <string>

class CR4SndObj;
class CR4UITooltip;
class CR4UIButton;
class CR4UIString;
class CR4UIEdit;
class CR4UIImage;
class CR4UIList;
class CR4UIProgress;
class CR4UIScrollBar;
class CR4UIArea;

class CR4UIBase : public CR4BaseFileAccess {
public:
    static constexpr int kMaxChildren = 4096;
    static constexpr std::uint32_t kMaxIdLength = 128;
    static constexpr std::uint32_t kMaxTooltipLength = 1024;
    static constexpr std::uint32_t kMaxSoundNameLength = 260;
    // Deepest nesting a layout may have; deeper files are refused so a hostile file cannot exhaust the stack.
    static constexpr int kMaxDepth = 64;

    CR4UIBase();
    ~CR4UIBase() override;
    CR4UIBase(const CR4UIBase&) = delete;
    // Deep copy of the source's children and values; see CopyFrom.
    CR4UIBase& operator=(const CR4UIBase& source)
    {
        CopyFrom(source);
        return *this;
    }

    void Release() override;
    bool LoadWithVersions(File& file) override;
    bool Load(File& file) override;

    virtual void SetPos(int x, int y);
    virtual void SetRect(const UIRect& rect);
    virtual bool MoveBy(int dx, int dy);
    virtual void SetSize(int width, int height);
    virtual void SetState(std::uint8_t state) { m_eState = state; }
    virtual void SetStyle(std::uint32_t style) { m_dwStyle = style; }
    virtual void SetVisible(bool show);
    // Shows or hides without comparing and without sounds. Game windows override it and read the two
    // further flags (the second is unused; applyRules lets them run the UI manager's show rules).
    virtual void SetVisibleQuiet(bool show, bool second = false, bool applyRules = false);
    virtual void OnChildDialogResult(int code, int result) {}
    virtual void ShowAsChildDialog(int code, CR4UIBase* owner);
    virtual bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code);
    virtual std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous);
    virtual void Tick();
    virtual void Render();
    // Release, SetParent, then CreateResources.
    virtual void Init(CR4UIBase* parent);
    virtual bool HandleKeyDown(int key) { return false; }
    virtual bool HandleKeyUp(int key) { return false; }
    virtual bool HandleMouseWheel(int delta) { return false; }

    // Leaves the old parent's list and goes to the front of the new parent's list.
    void SetParent(CR4UIBase* parent);

    // First direct child (front to back) of that type whose identifier equals id ignoring ASCII case.
    CR4UIBase* FindChild(std::int32_t type, const std::string& id) const;
    CR4UIButton* FindChildButton(const std::string& id) const;
    CR4UIProgress* FindChildProgress(const std::string& id) const;
    CR4UIImage* FindChildImage(const std::string& id) const;
    CR4UIScrollBar* FindChildScrollBar(const std::string& id) const;
    CR4UIString* FindChildString(const std::string& id) const;
    CR4UIEdit* FindChildEdit(const std::string& id) const;
    CR4UIArea* FindChildArea(const std::string& id) const;
    CR4UIList* FindChildList(const std::string& id) const;

    // Deep copy: this element is emptied (Init with no parent), each source child of types 0..10 and 14
    // is copied into a new element of its class, and the base values are copied; child dialog links,
    // parent and tooltip colour are not. Nothing happens when source is this element.
    void CopyFrom(const CR4UIBase& source);

    // A new element of the class the layout loader makes for a UI type (0..10 and 14), or null.
    static std::unique_ptr<CR4UIBase> CreateByType(std::int32_t type);

    // The shared tooltip (null until CreateTooltip runs); every user checks it.
    static CR4UITooltip* s_pTooltip;
    // Replaces the shared tooltip with one loaded from fileName; an empty name leaves none (false).
    static bool CreateTooltip(const std::string& fileName);
    static void DeleteTooltip();

    // --- accessors ---
    const std::string& ID() const { return m_szID; }
    void SetID(const std::string& id) { m_szID = id; }
    const std::string& Tooltip() const { return m_szToolTip; }
    void SetTooltipText(const std::string& text) { m_szToolTip = text; }
    std::uint32_t TooltipColor() const { return m_crToolTipColor; }
    void SetTooltipColor(std::uint32_t c) { m_crToolTipColor = c; }
    std::int32_t UIType() const { return m_eType; }
    // The window set-up of play marks the icon windows (the manager's drop targets) by their type.
    void SetUIType(std::int32_t type) { m_eType = type; }
    std::uint8_t State() const { return m_eState; }
    std::uint32_t Style() const { return m_dwStyle; }
    std::int32_t ReserveIndex() const { return m_iReserveIndex; }
    void SetReserveIndex(std::int32_t i) { m_iReserveIndex = i; }
    const UIRect& Region() const { return m_rcRegion; }
    const UIRect& MoveRect() const { return m_rcMovable; }
    void SetMoveRect(const UIRect& r) { m_rcMovable = r; }
    bool IsVisible() const { return m_bVisible; }
    bool IsIn(const UIPoint& p) const { return m_rcRegion.ContainsInclusive(p); }
    CR4UIBase* Parent() const { return m_pParent; }
    const std::list<CR4UIBase*>& Children() const { return m_Children; }
    CR4UIBase* ChildDialog() const { return m_pChildUI; }
    CR4UIBase* Owner() const { return m_pParentUI; }
    int ChildDialogCode() const { return m_iChildID; }
    CR4SndObj* OpenSound() const { return m_pSnd_OpenUI; }
    CR4SndObj* CloseSound() const { return m_pSnd_CloseUI; }

protected:
    void AfterFailedVersion() override;
    // Makes what the class draws with (a string's font, an image's vertex buffer); Init calls it.
    virtual void CreateResources() {}
    // The per-class values of a deep copy, after the children and base values are copied.
    virtual void CopyOwnValues(const CR4UIBase& source) {}
    // Creates a 2D effect sound through the sound manager; null when none can be had.
    static CR4SndObj* CreateSound(const std::string& fileName);
    static void DeleteSound(CR4SndObj*& sound);
    static void PlaySound(CR4SndObj* sound);
    static std::string SoundFileName(const CR4SndObj* sound);

    // Moves a child to the front of the list (used by the UI manager's z-order).
    void MoveChildToFront(CR4UIBase* child);
    // Takes a child out of the list; a child leaving its parent (released or destroyed) calls it.
    virtual void RemoveChild(CR4UIBase* child);
    void HideWithLinks(bool playSound);
    // A window being moved (state 1) follows the cursor until the left button is released: true while it
    // is, and then the mouse is handled.
    bool FollowMove(std::uint32_t flags, const UIPoint& current, const UIPoint& previous);

    std::string m_szID;
    std::string m_szToolTip;
    std::uint32_t m_crToolTipColor = 0xFFFFFFFF;
    CR4UIBase* m_pChildUI = nullptr;
    CR4UIBase* m_pParentUI = nullptr;
    int m_iChildID = -1;
    CR4UIBase* m_pParent = nullptr;
    std::list<CR4UIBase*> m_Children;
    std::int32_t m_eType = UI_TYPE_BASE;
    std::uint8_t m_eState = UI_STATE_COMMON_NONE;
    std::uint32_t m_dwStyle = 0;
    std::int32_t m_iReserveIndex = 0;
    UIRect m_rcRegion;
    UIRect m_rcMovable;
    bool m_bVisible = true;
    CR4SndObj* m_pSnd_OpenUI = nullptr;
    CR4SndObj* m_pSnd_CloseUI = nullptr;

private:
    int m_iLoadDepth = 0;
};
