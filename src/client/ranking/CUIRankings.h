#pragma once
// The rankings, a window drawn by code: the total and monthly national points and the clan points of each
// nation, asked from the game server on demand and kept; only a launcher button while closed. The clan
// packets' sub-opcode 0x47 goes to MsgRecv_Rankings. An open window asks for the list it shows every 2 s
// until a reply arrives and again once the reply is 30 s old; REFRESH asks at once.
#include "client/ui/CUICodeDrawn.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Packet;

class CR4Texture;

class CUIRankings : public CUICodeDrawn {
public:
    // One row; player rows (kinds 0 and 1) carry level and class, clan rows (kind 2) the member count.
    struct RankingRow {
        std::int32_t rank = 0;
        std::string name;       // player or clan name
        std::string secondName; // clan name of a player, leader of a clan
        std::int32_t clanId = 0;
        std::int32_t symbolVersion = 0;
        std::int32_t grade = 0;
        std::int32_t level = 0;
        std::int32_t classCode = 0;
        std::int32_t memberCount = 0;
        std::int32_t points = 0;
    };
    struct RankingList {
        bool loaded = false;
        std::uint32_t requestTick = 0;
        std::uint32_t receiveTick = 0;
        std::int32_t dataAge = 0; // seconds since the server built the ranking
        std::vector<RankingRow> rows;
        std::int32_t ownRank = 0;
        std::int32_t ownValue = 0;
    };

    static constexpr int kWidth = 700, kHeight = 640;
    static constexpr int kRowsPerPage = 25;
    static constexpr std::uint32_t kRetryMs = 2000, kStaleMs = 30000;

    CUIRankings();
    ~CUIRankings() override;

    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    bool HandleMouseWheel(int delta) override;
    void Render() override;

    // Attaches the window under parent (the interface manager when null), closed, not dragging, every list empty, centred at the top.
    void Create(CR4UIBase* parent = nullptr);
    // Asks for the list of the chosen kind and nation (force: even when one is kept or was asked lately).
    void MsgSend_Request(bool force);
    // One reply (read position after the clan sub-opcode).
    void MsgRecv_Rankings(Packet& packet);
    // The scroll position from a cursor height in the scroll track.
    void ScrollToMouse(int y);

    // 1 for rank 1, 2 for 2..4, 3 for 5..9, 4 for 10..25, 5 for 26..50, 6 for 51..100, 0 otherwise.
    static int GradeFromRank(int rank);
    static const std::string& GradeName(int grade);
    static std::uint32_t GradeColor(int grade);
    static std::string FormatThousands(int value);
    // The class name by class code % 100; "-" for others.
    static std::string ClassName(int classCode);
    // Whole seconds since the server built the list: the time since the reply plus the age it carried,
    // counted in 64 bits; never below 0.
    static std::int64_t DataAgeSeconds(const RankingList& list, std::uint32_t nowTick);

    bool IsOpen() const { return m_bOpen; }
    int Kind() const { return m_iKind; }
    int Nation() const { return m_iNation; }
    int Scroll() const { return m_iScroll; }
    void SetKind(int kind) { m_iKind = kind; }
    void SetNation(int nation) { m_iNation = nation; }
    void SetScroll(int scroll) { m_iScroll = scroll; }
    UIPoint WindowPos() const { return {m_iWindowX, m_iWindowY}; }
    const UIRect& LauncherRect() const { return m_rcLauncher; }
    const UIRect& ScrollTrack() const { return m_rcScrollTrack; }
    const UIRect& WindowRect() const { return m_rcWindow; }
    // lists[kind][nation]; nation slot 0 is never filled.
    const RankingList& List(int kind, int nation) const { return m_Lists[std::size_t(kind)][std::size_t(nation)]; }
    // The list shown: the chosen kind, the nation clamped to 1..2.
    const RankingList& ShownList() const;

private:
    void DrawPlayerTable(int a, int b, const RankingList& list, bool total);
    void DrawClanTable(int a, int b, const RankingList& list);
    void DrawScrollBar(int n);
    // The header band, the list back, the scroll track and bar, the clamped scroll and the empty text.
    void DrawTableFrame(int a, int b, int n, const char* emptyText);
    void DrawOwnLine(int x, int y, const RankingList& list);
    RankingList& Shown();
    void ToggleOpen();

    std::array<std::array<RankingList, 3>, 3> m_Lists{};
    bool m_bOpen = false;
    int m_iKind = 0;
    int m_iNation = 0;
    int m_iScroll = 0;
    UIRect m_rcScrollTrack{};
    bool m_bThumbDrag = false;
    int m_iWindowX = 0, m_iWindowY = 0;
    UIRect m_rcWindow{};
    bool m_bWindowDrag = false;
    int m_iDragOffsetX = 0, m_iDragOffsetY = 0;
    UIRect m_rcLauncher{};
    bool m_bLauncherHover = false;
    bool m_bLauncherPressed = false;
    // The texts of the last frame that change only with the data, kept so a steady frame builds none.
    std::string m_szRange, m_szAge, m_szOwn;
    std::vector<std::string> m_Cells;
    // The rows' symbols, drawn after the rows' texts (they never overlap them), so that the symbols of a
    // page go out together instead of between every row's texts.
    struct RowSymbol {
        const CR4Texture* texture;
        float x, y;
    };
    std::vector<RowSymbol> m_Symbols;
    void DrawRowSymbols();
};
