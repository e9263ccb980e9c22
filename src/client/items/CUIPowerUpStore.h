#pragma once
// The premium store: the products the server lists, bought with Wyrmcoin. Its frame comes from a layout
// ("btn_close" and the area "area_web"); everything inside the area is drawn by code every frame: the
// balance, five category tabs, a grid of product cards with a scroll bar, a status bar, a purchase
// confirmation and the tooltip of the hovered card. The state bar's button opens and closes it; opcode 0x6A
// goes to MsgRecv_PowerUpStore. Balances and prices are unsigned 32-bit amounts.
#include "client/ui/CUICodeDrawn.h"

#include <cstdint>
#include <string>
#include <vector>

class Packet;

struct PowerUpProduct {
    int productId = 0; // sent back (low 16 bits) when buying
    int category = 0;  // 1..4 a tab; any other value only under "All Items"
    int badge = 0;     // 1 "NEW", 2 "HOT"
    std::uint32_t itemId = 0;
    int count = 0;
    std::uint32_t price = 0;
    std::string name, description, iconFile;
};

// The amount with "," between groups of three digits and " WR" after it.
std::string FormatPremiumAmount(std::uint32_t amount);

class CUIPowerUpStore : public CUICodeDrawn {
public:
    static constexpr int kCategories = 5;

    CUIPowerUpStore();
    ~CUIPowerUpStore() override;

    void Release() override;
    bool Load(File& file) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    void Render() override;
    bool HandleKeyDown(int key) override;
    bool HandleMouseWheel(int delta) override;
    void SetVisible(bool show) override;

    // Shows the store waiting for the server's list and asks for it ([0x6A][0x01]).
    void Open();
    // Hides a shown store and tells the server ([0x6A][0x02]); nothing when hidden.
    void Close();
    // A reply (opcode 0x6A, read position after the opcode).
    void MsgRecv_PowerUpStore(Packet& packet);
    // The indexes of the products of the selected category (0: all), in list order.
    const std::vector<std::size_t>& GetVisibleProducts();
    // The rectangle the store draws in: the layout's "area_web", or the window less its border and title.
    UIRect ContentRect() const;

    const std::vector<PowerUpProduct>& Products() const { return m_Products; }
    std::uint32_t Balance() const { return m_dwBalance; }
    bool Loaded() const { return m_bLoaded; }
    int Category() const { return m_iCategory; }
    int ScrollRow() const { return m_iScrollRow; }
    int MaxScrollRow() const { return m_iMaxScrollRow; }
    void SetScrollRow(int row) { m_iScrollRow = row; }
    CR4UIBase* WebArea() const { return m_pWebArea; }

    // The waiting state the opening sets: no confirmation (-1), busy, and the status line.
    int ConfirmIndex = -1;
    bool Busy = false;
    std::string Status;
    std::uint32_t StatusColor = 0xFF9C9584;

private:
    void FindWebArea();
    void ReadList(Packet& packet);
    void SetStatus(std::string text, std::uint32_t color);
    void Click(int id);
    void DrawStore();
    void DrawProductCard(std::size_t index, int x, int y, int w);
    void DrawProductTooltip(const PowerUpProduct& product);
    void DrawPurchaseConfirm(const UIRect& content);

    CR4UIBase* m_pWebArea = nullptr;
    std::vector<PowerUpProduct> m_Products;
    std::vector<std::size_t> m_Visible;
    std::uint32_t m_dwBalance = 0;
    bool m_bLoaded = false;
    int m_iCategory = 0;
    int m_iScrollRow = 0;
    int m_iMaxScrollRow = 0;
    int m_iHovered = -1; // the product whose card is under the cursor this frame
    std::string m_szBalance, m_szPrice, m_szAfter;
    std::vector<std::string> m_CardTexts;
};
