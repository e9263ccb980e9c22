#pragma once
// The automatic looting, a window drawn by code: a launcher button beside the HUD and a settings panel.
// While the switch is on, the server is told so and announces every loot bundle of the player's kills;
// the window asks for exactly the items that pass the player's filters (item type, rarity, upgrade class),
// which never leave the client. The switch and the 16 filters live in the "AutoLoot" section of
// Option.ini, written after every change.
#include "client/ui/CUICodeDrawn.h"
#include "client/ui/TitleBarDrag.h"

#include <array>
#include <cstdint>
#include <string>

class Packet;

class CUIAutoLoot : public CUICodeDrawn {
public:
    enum Type { Coins, Weapons, Armors, Accessories, Scrolls, Potions, Other };
    enum Rarity { Normal, Magic, Rare, Craft, Unique, Upgrade };
    static constexpr int TypeCount = 7, RarityCount = 6;
    static constexpr int ClassCount = 3;
    // Types, rarities and classes in one run, as "Select all" and "Clear" see them.
    static constexpr int FilterCount = TypeCount + RarityCount + ClassCount;
    static constexpr int kPanelWidth = 380, kPanelHeight = 420;
    // A bundle notice asks for at most this many items.
    static constexpr int kMaxBundleItems = 6;

    CUIAutoLoot();
    ~CUIAutoLoot() override;

    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    void Tick() override;
    void Render() override;

    // Attaches the window under parent, closes the panel, ends a drag, places the panel centred 110
    // pixels down and forgets that the switch was sent, so that the next tick in play sends it again.
    void Init(CR4UIBase* parent) override;

    // Reads the switch and the filters (defaults for what is missing).
    void LoadSettings();
    void SaveSettings();
    // Sends the switch to the server; without a connection nothing is sent and the next tick tries again.
    void SendState();
    // Whether the filters take that item.
    bool IsWanted(std::uint32_t itemId) const;
    // A reply (opcode 0x7E, read position after the opcode).
    void MsgRecv_AutoLoot(Packet& packet);

    // The type an item counts as for the filters.
    static Type TypeOf(std::uint32_t itemId);

    bool Enabled() const { return m_bEnabled; }
    void SetEnabled(bool on) { m_bEnabled = on; }
    // Filter i of the run (types, then rarities, then classes).
    bool Filter(int i) const { return m_Filters[std::size_t(i)]; }
    void SetFilter(int i, bool on) { m_Filters[std::size_t(i)] = on; }
    bool StateSent() const { return m_bStateSent; }
    int Picked() const { return m_iPicked; }
    int Skipped() const { return m_iSkipped; }
    bool PanelOpen() const { return m_bPanelOpen; }
    UIPoint PanelPos() const { return {m_iPanelX, m_iPanelY}; }
    const UIRect& PanelRect() const { return m_rcPanel; }
    const UIRect& ButtonRect() const { return m_rcButton; }

private:
    void Click(int id);
    void DrawSection(const std::string& key, const std::string& title, int x, int y);
    void DrawToggleRow(int x, int y, int width, int id, bool on, const std::string& label);

    bool m_bEnabled = false;
    std::array<bool, FilterCount> m_Filters{};
    bool m_bStateSent = false;
    int m_iPicked = 0, m_iSkipped = 0;
    bool m_bPanelOpen = false;
    int m_iPanelX = 0, m_iPanelY = 110;
    UIRect m_rcPanel{};
    TitleBarDrag m_Drag;
    UIRect m_rcButton{};
    bool m_bButtonHover = false;
    bool m_bButtonPressed = false;
    std::string m_szStats;
};
