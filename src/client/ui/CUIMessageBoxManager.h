#pragma once
// The one holder of all message boxes, keyed by their text (byte-wise order). Boxes live outside the UI
// manager's window list, are drawn above all windows and take the mouse and keys first; the focused box
// takes the mouse first and receives the keys.
#include "R4Base/base/CR4Base.h"
#include "client/ui/CUIMessageBoxHost.h"

#include <map>
#include <memory>
#include <string>

class CUIMessageBox;

class CUIMessageBoxManager : public CR4Base {
public:
    CUIMessageBoxManager();
    ~CUIMessageBoxManager() override;

    // Deletes every box; no focused box.
    void Release() override;

    // The box of a text, or null.
    CUIMessageBox* Find(const std::string& text) const;
    // Makes an empty box for the text (owned by the manager), or returns the one there is.
    CUIMessageBox* Create(const std::string& text);
    // Deletes every hidden box but keep.
    void DeleteHiddenExcept(const CUIMessageBox* keep);
    // The last visible box in key order, or null; becomes the focused box.
    CUIMessageBox* FocusLastVisible();

    const std::map<std::string, std::unique_ptr<CUIMessageBox>>& Boxes() const { return m_Boxes; }
    CUIMessageBox* FocusedBox() const { return m_pFocusedBox; }
    void SetFocusedBox(CUIMessageBox* box) { m_pFocusedBox = box; }

    // Where the answers' actions go (not owned); null uses a host that does nothing.
    void SetHost(CUIMessageBoxHost* host) { m_pHost = host; }
    CUIMessageBoxHost& Host() { return m_pHost ? *m_pHost : m_defaultHost; }

    // Mouse for the focused box, then the other visible boxes; the first result that is not 0 ends it.
    std::uint32_t HandleMouse(std::uint32_t flags, const struct UIPoint& current, const struct UIPoint& previous);
    // Keys for the focused box.
    bool HandleKeyDown(int key);
    void Render();

private:
    std::map<std::string, std::unique_ptr<CUIMessageBox>> m_Boxes;
    CUIMessageBox* m_pFocusedBox = nullptr;
    CUIMessageBoxHost* m_pHost = nullptr;
    CUIMessageBoxHost m_defaultHost;
};

// The game's one message-box manager (owned by the game globals; null before start-up).
extern CUIMessageBoxManager* MessageBoxManager;
// Draws every visible box of the global manager in key order, the focused one last.
void RenderMessageBoxes();
