/*
 * Owns the message boxes in a map keyed by text and tracks which one has the focus. That box is
 * offered the mouse first, is the only one to get keys and is drawn last, above the others. Boxes
 * call FocusLastVisible when they are hidden, so the focus passes on without help from the caller.
 */
#include "client/ui/CUIMessageBoxManager.h"

#include "client/ui/CUIMessageBox.h"
#include "client/ui/UIRenderStates.h"

CUIMessageBoxManager* MessageBoxManager = nullptr;

CUIMessageBoxManager::CUIMessageBoxManager() = default;

CUIMessageBoxManager::~CUIMessageBoxManager() { Release(); }

void CUIMessageBoxManager::Release()
{
    m_pFocusedBox = nullptr;
    // A box hidden while it is deleted asks for the focus again; empty the map first.
    auto boxes = std::move(m_Boxes);
    m_Boxes.clear();
    for (auto& [text, box] : boxes)
        box->SetVisibleQuiet(false);
    boxes.clear();
    m_pFocusedBox = nullptr;
}

CUIMessageBox* CUIMessageBoxManager::Find(const std::string& text) const
{
    const auto it = m_Boxes.find(text);
    return it == m_Boxes.end() ? nullptr : it->second.get();
}

CUIMessageBox* CUIMessageBoxManager::Create(const std::string& text)
{
    // Asking again with the same text returns the existing box, with whatever state it has.
    auto& slot = m_Boxes[text];
    if (!slot)
        slot = std::make_unique<CUIMessageBox>(this);
    return slot.get();
}

void CUIMessageBoxManager::DeleteHiddenExcept(const CUIMessageBox* keep)
{
    for (auto it = m_Boxes.begin(); it != m_Boxes.end();) {
        if (it->second.get() != keep && !it->second->IsVisible()) {
            // Cleared before the erase destroys the box, so the pointer never refers to a deleted
            // one.
            if (m_pFocusedBox == it->second.get())
                m_pFocusedBox = nullptr;
            it = m_Boxes.erase(it);
        } else {
            ++it;
        }
    }
}

CUIMessageBox* CUIMessageBoxManager::FocusLastVisible()
{
    m_pFocusedBox = nullptr;
    // Last means last in the map's order, not the one shown most recently.
    for (auto it = m_Boxes.rbegin(); it != m_Boxes.rend(); ++it) {
        if (it->second && it->second->IsVisible()) {
            m_pFocusedBox = it->second.get();
            break;
        }
    }
    return m_pFocusedBox;
}

std::uint32_t CUIMessageBoxManager::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    if (m_pFocusedBox && m_pFocusedBox->IsVisible())
        if (std::uint32_t r = m_pFocusedBox->HandleMouse(flags, current, previous))
            return r;
    for (auto& [text, box] : m_Boxes) {
        // The focused box has already declined the event above, so it is not asked twice.
        if (box.get() == m_pFocusedBox || !box->IsVisible())
            continue;
        if (std::uint32_t r = box->HandleMouse(flags, current, previous))
            return r;
    }
    return 0;
}

bool CUIMessageBoxManager::HandleKeyDown(int key) { return m_pFocusedBox && m_pFocusedBox->HandleKeyDown(key); }

void CUIMessageBoxManager::Render()
{
    for (auto& [text, box] : m_Boxes) {
        if (box && box.get() != m_pFocusedBox && box->IsVisible()) {
            // Saved and restored around each box, so the state one leaves behind does not affect
            // the next.
            SaveUIRenderStates();
            box->Render();
            RestoreUIRenderStates();
        }
    }
    if (m_pFocusedBox && m_pFocusedBox->IsVisible()) {
        SaveUIRenderStates();
        m_pFocusedBox->Render();
        RestoreUIRenderStates();
    }
}

void RenderMessageBoxes()
{
    if (MessageBoxManager)
        MessageBoxManager->Render();
}
