#pragma once
// The chaotic generator, a window drawn by code: an NPC service that breaks gems and fragments of the bag
// into random items. The server says which items it takes (the open notice), what each can give with
// which chance and what an unwanted result sells for (the results); the player marks results to be sold
// at once, chooses where kept results go (inventory or warehouse) and breaks one piece or all of them.
// The marks and the destination live in the "ChaoticGenerator" section of Option.ini. Requests and
// replies are opcode 0x5B subs 4 to 6; the window keeps an open flag of its own and stays visible to the
// interface manager. A break that gets no answer blocks further breaks for at most 5 s (unsigned tick
// differences, so the rule holds across the tick's wrap).
#include "client/items/ItemIconCache.h"
#include "client/ui/CUICodeDrawn.h"
#include "client/ui/TitleBarDrag.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class Packet;

struct ChaoticResult {
    std::uint32_t itemId = 0;
    int chance = 0; // hundredths of a percent
    std::int32_t sellPrice = 0;
};

enum ChaoticDestination : std::uint8_t { ChaoticToInventory = 0, ChaoticToWarehouse = 1 };

struct ChaoticLogEntry {
    std::uint32_t itemId = 0;
    std::uint8_t where = 0; // 0 inventory, 1 warehouse, 2 (and any other value) sold
    // Counted, told and drawn alike: every place but the inventory and the warehouse is a sale.
    bool Sold() const { return where != 0 && where != 1; }
};

// The pieces of that full item id in the inventory's bag (an entry below a count of 2 counts 1).
int CountItemInBag(std::uint32_t itemId);
// The name the generator shows: a unique extension's own name, else the basic row's ("Item {id}"
// without one), with " (+n)" for a single item whose id ends in n unless the name holds a "+".
std::string GetGeneratorItemName(std::uint32_t itemId);
// Signed decimal with "," between groups of three digits.
std::string FormatCoins(std::int64_t value);

class CUIChaoticGenerator : public CUICodeDrawn {
public:
    static constexpr int kWidth = 676, kHeight = 452;
    static constexpr int kRowsPerPage = 11;
    static constexpr int kMaxBreak = 200;
    static constexpr int kLogSize = 9;
    static constexpr std::uint32_t kBusyTimeoutMs = 5000;
    // Sold marks sent with one break at most: the 13 + 4n bytes of the request, with the 8 bytes the
    // cipher adds, must fit the frame's 16-bit length.
    static constexpr int kMaxSoldMarks = (0xFFFF - 8 - 13) / 4;

    CUIChaoticGenerator();
    ~CUIChaoticGenerator() override;

    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    void Render() override;
    // Attaches the window under parent, closed, its origin centred across the screen 80 pixels down.
    void Init(CR4UIBase* parent) override;

    void LoadSettings();
    void SaveSettings();
    // Asks to break that many pieces of the selected source (1 .. min(owned, 200)).
    void RequestBreak(int count);
    // The replies of opcode 0x5B subs 4 to 6 (read position after the sub-opcode).
    void MsgRecv_ChaoticGenerator(std::uint8_t sub, Packet& packet);

    bool IsOpen() const { return m_bOpen; }
    int NpcId() const { return m_iNpcId; }
    bool Busy() const { return m_bBusy; }
    std::uint32_t SelectedSource() const { return m_dwSource; }
    int ResultScroll() const { return m_iScroll; }
    ChaoticDestination Destination() const { return m_eDestination; }
    const std::set<std::uint32_t>& Accepted() const { return m_Accepted; }
    const std::map<std::uint32_t, std::vector<ChaoticResult>>& Results() const { return m_Results; }
    const std::map<std::uint32_t, std::set<std::uint32_t>>& SoldMarks() const { return m_SoldMarks; }
    std::map<std::uint32_t, std::set<std::uint32_t>>& SoldMarks() { return m_SoldMarks; }
    const std::vector<ChaoticLogEntry>& Log() const { return m_Log; }
    const std::string& Status() const { return m_szStatus; }
    std::uint32_t StatusColor() const { return m_crStatus; }
    UIPoint WindowPos() const { return {m_iX, m_iY}; }
    const UIRect& WindowRect() const { return m_rcWindow; }

private:
    void SetStatus(std::string text, std::uint32_t color);
    void Click(int id);
    void ClickBagEntry(int i);
    void DrawWindow();
    void DrawItemCell(const std::string& key, std::uint32_t itemId, int count, int x, int y, int size,
                      bool highlighted, bool dimmed);
    const std::vector<ChaoticResult>* SourceResults() const;

    bool m_bOpen = false;
    int m_iNpcId = -1;
    int m_iX = 0, m_iY = 80;
    UIRect m_rcWindow{};
    TitleBarDrag m_Drag;
    std::set<std::uint32_t> m_Accepted;
    std::map<std::uint32_t, std::vector<ChaoticResult>> m_Results;
    std::map<std::uint32_t, std::set<std::uint32_t>> m_SoldMarks;
    std::uint32_t m_dwSource = 0;
    int m_iScroll = 0;
    ChaoticDestination m_eDestination = ChaoticToInventory;
    bool m_bBusy = false;
    std::uint32_t m_dwBusySince = 0;
    std::vector<ChaoticLogEntry> m_Log;
    std::string m_szStatus;
    std::uint32_t m_crStatus = 0xFF9C9584;
    ItemIconCache m_Icons;
    std::string m_szTip, m_szText, m_szCount;
};
