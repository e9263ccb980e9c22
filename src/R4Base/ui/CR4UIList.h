#pragma once
// A vertical list of text items (strings the list creates and owns as children), with an optional
// scroll-bar child whose position tells how many items are skipped at the top.
// Tail: face name (int32 length <= 32 + bytes); when the name is not empty, height (int32), colour
// (uint32), bold (int32), italic (int32).
#include "R4Base/ui/CR4UIBase.h"

#include <vector>

class CR4UIList : public CR4UIBase {
public:
    CR4UIList();

    void Release() override;
    bool Load(File& file) override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    void Render() override;

    int AddString(const std::string& text);
    bool GetString(int index, std::string& out) const;
    CR4UIString* FindString(const std::string& text) const;
    void ClearItems();
    void UpdateLayout();

    int Selection() const { return m_iCurSel; }
    void SetSelection(int index) { m_iCurSel = index; }
    int ItemCount() const { return int(m_ListString.size()); }
    CR4UIString* Item(int index) const;
    // Colours one item; false for a bad index.
    bool SetItemColor(int index, std::uint32_t color);
    CR4UIScrollBar* ScrollBar() const { return m_pScrollBarRef; }
    const std::string& FontFace() const { return m_szFontName; }
    int FontHeight() const { return m_iFontHeight; }
    std::uint32_t ItemColor() const { return m_crFont; }

protected:
    void CopyOwnValues(const CR4UIBase& source) override;
    void ResetFont();

    int m_iCurSel = 0;
    std::vector<CR4UIString*> m_ListString;
    CR4UIScrollBar* m_pScrollBarRef = nullptr;
    std::string m_szFontName;
    int m_iFontHeight = 10;
    int m_bFontBold = 0;
    int m_bFontItalic = 0;
    std::uint32_t m_crFont = 0xFFFFFFFF;
};

// The default face of list items (GulimChe, in the game code page).
extern const std::string kDefaultListFace;
