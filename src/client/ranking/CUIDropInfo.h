#pragma once
// The drop finder, a window drawn by code: a launcher button, a panel that searches the server's monster and
// item lists by name and shows drop lists, a drops box beside the target bar and its popup. Every packet of
// opcode 0x7D goes to MsgRecv_DropInfo. The server answers in order on one connection, so the monster-drops
// requests of the panel and of the popup wait in one queue and each reply goes to the oldest.
#include "client/ui/CUICodeDrawn.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <vector>

class CUIDropSearchEdit;
class Packet;

// One search result, or one monster that drops an item (with its rates).
struct DropResult {
    std::uint8_t kind = 0;
    std::int32_t id = 0;
    std::int32_t level = 0;
    std::uint32_t itemId = 0;
    std::string name;
    std::uint32_t rate = 0;
    std::uint32_t originalRate = 0;
};

// One item a monster can drop; a placeholder names no item of its own and cannot be clicked.
struct DropItemEntry {
    bool placeholder = false;
    std::int32_t itemId = 0;
    std::string name;
    std::uint32_t rate = 0;
    std::uint32_t originalRate = 0;
};

// One monster with its drop list; an all-zero record is not valid.
struct MonsterDrops {
    MonsterDrops() = default;
    MonsterDrops(const MonsterDrops&) = default;
    MonsterDrops(MonsterDrops&&) noexcept = default;
    MonsterDrops& operator=(const MonsterDrops&) = default;
    MonsterDrops& operator=(MonsterDrops&&) noexcept = default;

    bool valid = false;
    std::uint8_t kind = 0;
    std::int32_t id = 0;
    std::int32_t level = 0;
    std::string name;
    std::int32_t moneyMin = 0;
    std::int32_t moneyMax = 0;
    std::vector<DropItemEntry> drops;
};

// A rate in millionths as a percent text: "50%", "12.3%", "0.125%", "0%".
std::string FormatDropRate(std::uint32_t rate);
// The colour of a rate: green from 500,000, gold from 50,000, light from 5,000, else grey.
std::uint32_t DropRateColor(std::uint32_t rate);
// max(1, list height / row height).
int VisibleRowCount(const UIRect& list, int rowHeight);

class CUIDropInfo : public CUICodeDrawn {
public:
    static constexpr int kPanelWidth = 680, kPanelHeight = 480;
    static constexpr int kPopupWidth = 330, kPopupHeight = 290;
    static constexpr int kSearchMaxBytes = 30;

    CUIDropInfo();
    ~CUIDropInfo() override;

    void Release() override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    bool HandleMouseWheel(int delta) override;
    void Render() override;

    // Made again by each window set-up of play: attached under parent (the interface manager when null), panel and popup closed, a new
    // search field; the results, detail and caches are kept.
    void Create(CR4UIBase* parent = nullptr);
    // The reply (read position after the opcode).
    void MsgRecv_DropInfo(Packet& packet);
    void MsgSend_Search();
    void MsgSend_MonsterDrops(std::uint8_t kind, int id);
    void MsgSend_ItemSources(std::uint32_t itemId);
    void MsgSend_TargetDrops(int targetId);
    // Opens a closed panel or closes an open one.
    void TogglePanel();
    // The action of a hit identifier.
    void OnClick(int id);

    bool PanelOpen() const { return m_bPanelOpen; }
    bool PopupOpen() const { return m_bPopupOpen; }
    bool Loading() const { return m_bLoading; }
    bool TargetRequestPending() const { return m_bTargetRequestPending; }
    int SearchMode() const { return m_iSearchMode; }
    void SetSearchMode(int mode) { m_iSearchMode = mode; }
    const std::string& StatusText() const { return m_szStatus; }
    const std::vector<DropResult>& Results() const { return m_Results; }
    bool ResultsAreItems() const { return m_bResultsAreItems; }
    int SelectedResult() const { return m_iSelectedResult; }
    int ResultScroll() const { return m_iResultScroll; }
    int DetailMode() const { return m_iDetailMode; }
    const MonsterDrops& Detail() const { return m_Detail; }
    const MonsterDrops& TargetDrops() const { return m_TargetDrops; }
    std::uint32_t SourcesItemId() const { return m_dwSourcesItemId; }
    const std::string& SourcesItemName() const { return m_szSourcesItemName; }
    const std::vector<DropResult>& Sources() const { return m_Sources; }
    int DetailScroll() const { return m_iDetailScroll; }
    int PopupScroll() const { return m_iPopupScroll; }
    UIPoint PanelPos() const { return {m_iPanelX, m_iPanelY}; }
    CUIDropSearchEdit* SearchField() const { return m_pSearchField; }
    const UIRect& PanelRect() const { return m_rcPanel; }
    const UIRect& PopupRect() const { return m_rcPopup; }
    const UIRect& DropsBoxRect() const { return m_rcDropsBox; }
    const UIRect& ResultListRect() const { return m_rcResultList; }
    const UIRect& DetailRect() const { return m_rcDetail; }
    bool DropsBoxShown() const { return m_bDropsBoxShown; }
    std::size_t IconCacheSize() const { return m_IconCache.size(); }

private:
    enum class DropsFor : std::uint8_t { Panel, Target };
    struct PendingDrops {
        DropsFor owner = DropsFor::Panel;
        std::uint8_t kind = 0; // the panel's request: the monster asked for
        int id = 0;
    };
    // The owner of a monster-drops reply; drops the requests it shows were lost.
    DropsFor TakeReplyOwner(const MonsterDrops& record);

    void SendPacket(const std::uint8_t* bytes, int length);
    void TargetCheck();
    void DrawDropsBox(const UIRect& targetBar);
    void DrawPopup(const UIRect& targetBar);
    void DrawPanel();
    void DrawResultList();
    void DrawDetailPane();
    // keyPrefix is "d" (detail pane) or "p" (popup).
    void DrawDropRows(const MonsterDrops& record, const UIRect& list, int scroll, int rowHeight, int baseId,
                      const char* keyPrefix);
    void DrawScrollBar(const UIRect& list, int count, int rows, int first);
    void DrawItemIcon(bool placeholder, std::uint32_t itemId, int x, int y, int size);
    const std::string& IconFileOf(std::uint32_t itemId);
    // The font key of a row's text, prefix + row + suffix (both literals); made once per key.
    const std::string& RowKey(const char* prefix, int row, const char* suffix);

    bool m_bPanelOpen = false;
    std::int32_t m_iSearchMode = 0;
    std::int32_t m_iPanelX = 0, m_iPanelY = 0;
    UIRect m_rcPanel{};
    bool m_bDragging = false;
    std::int32_t m_iDragOffsetX = 0, m_iDragOffsetY = 0;
    CUIDropSearchEdit* m_pSearchField = nullptr;
    UIRect m_rcSearchField{};
    std::string m_szStatus;
    bool m_bLoading = false;
    std::vector<DropResult> m_Results;
    bool m_bResultsAreItems = false;
    std::int32_t m_iResultScroll = 0;
    std::int32_t m_iSelectedResult = -1;
    UIRect m_rcResultList{};
    std::int32_t m_iDetailMode = 0;
    MonsterDrops m_Detail;
    std::uint32_t m_dwSourcesItemId = 0;
    std::string m_szSourcesItemName;
    std::vector<DropResult> m_Sources;
    std::int32_t m_iDetailScroll = 0;
    UIRect m_rcDetail{};
    UIRect m_rcDropsBox{};
    bool m_bDropsBoxShown = false;
    bool m_bPopupOpen = false;
    std::int32_t m_iLastRequestedTarget = -1;
    bool m_bTargetRequestPending = false;
    MonsterDrops m_TargetDrops;
    std::int32_t m_iPopupScroll = 0;
    UIRect m_rcPopup{};
    UIRect m_rcPopupList{};
    UIRect m_rcLauncher{};
    bool m_bLauncherHover = false;
    bool m_bLauncherPressed = false;
    std::map<std::uint32_t, std::string> m_IconCache;
    // The monster-drops requests not yet answered, oldest first.
    std::deque<PendingDrops> m_PendingDrops;
    // Texts of the frame kept between frames, so a steady frame makes none.
    std::map<std::tuple<const char*, int, const char*>, std::string> m_RowKeys;
    std::string m_szText[4];
};
