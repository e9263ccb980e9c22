#pragma once
// What the NPC, board and clan window suites share: a UI manager with the fixed font, the recording
// hosts (the exact bytes sent, the system lines, the message boxes), an own player, and game tables of the
// test's own: text n reads "T<n>" and one " {}" per argument it takes, the quest tables and the help
// table hold the rows a test gives.
#include "R4Base/tables/GameTables.h"
#include "R4Base/ui/CR4UIBase.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"
#include "tests/support/FixedFont.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tests/support/WidgetTree.h"
#include "tools/fixtures/TableWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace npc_test {

using Bytes = std::vector<std::uint8_t>;

inline void LoadRows(CR4TableBase<__TABLE_TEXTS>& table, const std::vector<std::pair<std::uint32_t, std::string>>& rows)
{
    fixtures::TableWriter w({6, 7});
    for (const auto& [id, text] : rows)
        w.Row({std::int64_t{id}, text});
    const std::string stored = w.Stored();
    ASSERT_TRUE(table.LoadFromStoredBytes(stored.data(), stored.size(), "test"));
}

// The layout of a window with these controls; scroll bars get their track bar and edits the string child
// that shows their text.
inline fixtures::UifElement Tree(const std::string& id, fixtures::UifRect region, std::vector<widgets::Widget> controls)
{
    fixtures::UifElement root = fixtures::UifBase(id, region);
    for (const widgets::Widget& w : controls) {
        fixtures::UifElement e = widgets::WidgetTree("x", {}, {w}).children.front();
        if (w.type == 5) {
            fixtures::UifElement track = fixtures::UifBase("track", w.rect);
            track.type = 7;
            e.children.push_back(track);
        }
        if (w.type == 8) {
            fixtures::UifElement text = fixtures::UifString("text", w.rect);
            text.face = "face";
            e.children.push_back(text);
        }
        root.children.insert(root.children.begin(), e);
    }
    return root;
}

// The clan name entry's layout.
inline fixtures::UifElement ClanNameTree()
{
    return Tree("clanname", {0, 0, 100, 100},
                {{6, "Text_Message", {0, 0, 100, 20}, 0, "face"},
                 {8, "Edit_Clan", {0, 30, 100, 50}, 0, "face"},
                 {1, "btn_yes", {0, 60, 40, 80}},
                 {1, "btn_no", {50, 60, 90, 80}}});
}

struct Kit : ::testing::Test {
    void SetUp() override
    {
        UIManager = &manager;
        m_previousTables = SetGameTables(&tables);
        std::vector<std::pair<std::uint32_t, std::string>> texts;
        for (std::uint32_t n = 1900; n <= 10100; ++n) {
            std::string text = "T" + std::to_string(n);
            for (int i = 0; i < TextArgs(n); ++i)
                text += " {}";
            texts.emplace_back(n, text);
        }
        LoadRows(tables.Texts, texts);
        own.SetIDAndName(1, "Me", 0xFFFFFFFF);
        own.m_eNation = 1;
        own.m_iLevel = 30;
        OwnPlayer = &own;
        OtherPlayerMgr = &others;
    }
    void TearDown() override
    {
        others.Release();
        OwnPlayer = nullptr;
        OtherPlayerMgr = nullptr;
        SetGameTables(m_previousTables);
        UIManager = nullptr;
    }
    // The texts that take arguments.
    static int TextArgs(std::uint32_t n)
    {
        switch (n) {
        case 6501: case 6506: case 6603: case 6604: case 6123: case 6302: case 6303: case 6304: case 10100:
            return n == 6123 ? 2 : 1;
        default: return 0;
        }
    }
    // Every payload sent, and forgetting them.
    std::vector<Bytes> Sent() const { return player.sent; }
    void ClearSent() { player.sent.clear(); }

    FixedFont::Install fonts;
    CUIManager manager;
    GameTables tables;
    RecordingPlayerHost player;
    RecordingMainProcHost host;
    CPlayerMySelf own;
    CPlayerOtherMgr others;

private:
    GameTables* m_previousTables = nullptr;
};

} // namespace npc_test
