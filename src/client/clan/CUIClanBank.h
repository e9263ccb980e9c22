#pragma once
// The clan bank, a window drawn by code: the clan's shared store of 96 item slots on the server; every
// member may put items in, the leader and the assistants may take them out. A "Clan Bank" button under the
// character window opens it while that window shows its clan page. Requests are clan packets 0x3C 0x48;
// the replies arrive as clan sub-opcode 0x48 (MsgRecv_ClanBank). Puts and takes closer together than
// 400 ms are dropped (unsigned tick differences, so the rule holds across the tick's wrap).
#include "client/items/ItemIconCache.h"
#include "client/ui/CUICodeDrawn.h"
#include "client/ui/TitleBarDrag.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

class Packet;

struct ClanBankSlot {
    std::uint32_t itemId = 0; // 0: empty
    int durability = 0;
    int count = 0;
};

class CUIClanBank : public CUICodeDrawn {
public:
    static constexpr int kSlots = 96;
    static constexpr int kWidth = 770, kHeight = 412;
    static constexpr std::uint32_t kRequestGapMs = 400;

    CUIClanBank();
    ~CUIClanBank() override;

    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    void Render() override;
    // Attaches the window under parent and places it centred across the screen, 90 pixels down.
    void Init(CR4UIBase* parent) override;

    // Attaches the window under the interface manager (parent, when given), placed and visible to it; the
    // window itself stays closed and draws only its button. The window set-up of play calls it.
    void InitWindow(CR4UIBase* parent = nullptr);
    // Opens (asking for the contents) or closes the window, as its button does.
    void ToggleOpen();
    // A reply (clan sub-opcode 0x48, read position after the sub-opcode).
    void MsgRecv_ClanBank(Packet& packet);
    // The item's name: a unique extension's own name, else the basic row's, else "Item {id}".
    static std::string GetItemName(std::uint32_t itemId);
    // The item's icon file, built once per id and kept; empty when a row is missing.
    const std::string& GetIconFileName(std::uint32_t itemId);

    bool IsOpen() const { return m_bOpen; }
    bool Loaded() const { return m_bLoaded; }
    bool MayTake() const { return m_bMayTake; }
    const std::array<ClanBankSlot, kSlots>& Slots() const { return m_Slots; }
    const std::string& Status() const { return m_szStatus; }
    std::uint32_t StatusColor() const { return m_crStatus; }
    UIPoint WindowPos() const { return {m_iX, m_iY}; }
    const UIRect& WindowRect() const { return m_rcWindow; }
    const UIRect& LauncherRect() const { return m_rcLauncher; }
    std::size_t CachedIconCount() const { return m_Icons.size(); }

private:
    void SetStatus(const char* text, std::uint32_t color);
    bool SendRequest(const std::uint8_t* bytes, int length);
    void Click(int id);
    bool LauncherShown() const;
    void DrawSlot(const std::string& key, std::uint32_t itemId, const std::string& icon, int count, int x, int y,
                  bool hovered);

    std::array<ClanBankSlot, kSlots> m_Slots{};
    bool m_bLoaded = false;
    bool m_bMayTake = false;
    bool m_bOpen = false;
    int m_iX = 0, m_iY = 90;
    UIRect m_rcWindow{};
    UIRect m_rcLauncher{};
    TitleBarDrag m_Drag;
    std::string m_szStatus;
    std::uint32_t m_crStatus = 0xFF9C9584;
    std::uint32_t m_dwLastRequest = 0;
    ItemIconCache m_Icons;
    std::string m_szCounter, m_szTip, m_szCount;
};
