#pragma once
// The two code-drawn panels of play as a busy moment shows them: the rankings window open on an all-time
// list of 30 players (25 rows drawn, each with a grade symbol and a clan symbol) and the drop finder's
// panel open on a monster search of 20 results with a monster's 12 drops in its detail pane. It writes the
// demo's texts, interface pictures and the panels' pictures into a folder, makes that folder the base path
// and puts the engine's fonts and textures in place; the caller makes the device (EngineDevice) first.
// For the panels' render test and their benchmark. Header-only.
#include "R4Base/base/BasePath.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/ui/EngineUIResources.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/ClanSymbols.h"
#include "client/ranking/CUIDropInfo.h"
#include "client/ranking/CUIRankings.h"
#include "client/ui/CUIManager.h"
#include "tools/demo/DemoAreas.h"
#include "tools/demo/DemoSocialWindows.h"
#include "tools/testserver/SocialPackets.h"

#include <filesystem>
#include <string>
#include <vector>

class CodeDrawnPanels {
public:
    static constexpr int kRankedPlayers = 30, kResults = 20, kDrops = 12, kClans = 6;

    explicit CodeDrawnPanels(const std::filesystem::path& folder)
    {
        const demo::DemoContext ctx{folder, demo::DemoOptions{}};
        m_written = demo::WriteTextsAndTables(ctx, &error) && demo::WriteInterfaceArt(ctx, &error)
                    && demo::WriteSocialArt(ctx, &error);
        m_savedBase = BasePath;
        SetBasePath(folder.string());
        m_previousTables = SetGameTables(&m_tables);
        if (m_written)
            m_written = m_tables.Texts.LoadFromFile(BasePath + "Data\\Texts_us.tbl");
        InstallEngineUIResources();
        m_previousManager = UIManager;
        UIManager = &manager;
        own.m_szName = "Aldric";
        own.m_eNation = 1;
        own.m_iClanID = 901;
        m_previousOwn = OwnPlayer;
        OwnPlayer = &own;
        if (m_written)
            Build();
    }
    ~CodeDrawnPanels()
    {
        OwnPlayer = m_previousOwn;
        UIManager = m_previousManager;
        SetUIFontFactory({});
        SetUITextureSource(nullptr);
        SetGameTables(m_previousTables);
        BasePath = m_savedBase;
    }
    CodeDrawnPanels(const CodeDrawnPanels&) = delete;
    CodeDrawnPanels& operator=(const CodeDrawnPanels&) = delete;

    bool Ready() const { return m_written && rankings.IsOpen() && drops.PanelOpen(); }

    // One frame of each panel alone, drawn by the UI manager with its render states.
    void RenderRankings() { RenderAlone(rankings, drops); }
    void RenderDropFinder() { RenderAlone(drops, rankings); }

    std::string error;
    CUIManager manager;
    CPlayerMySelf own;
    CUIRankings rankings;
    CUIDropInfo drops;

private:
    void RenderAlone(CR4UIBase& shown, CR4UIBase& hidden)
    {
        hidden.SetVisible(false);
        shown.SetVisible(true);
        manager.Render();
    }

    template <typename Receive>
    static void Feed(const testserver::Bytes& bytes, std::size_t skip, Receive receive)
    {
        Packet p(bytes.data(), bytes.size());
        for (std::size_t i = 0; i < skip; ++i)
            p.ReadUInt8();
        receive(p);
    }

    void Build()
    {
        using namespace testserver::play;
        // Every clan of the list has a symbol: a square of its own colour.
        for (int c = 0; c < kClans; ++c) {
            testserver::Bytes symbol{0x01};
            const std::int16_t clan = std::int16_t(900 + c), version = 1, size = kClanSymbolBytes;
            for (std::int16_t v : {clan, version, size}) {
                symbol.push_back(std::uint8_t(v));
                symbol.push_back(std::uint8_t(std::uint16_t(v) >> 8));
            }
            const std::uint16_t colour = std::uint16_t(0x8000 | (c * 5) << 10 | (31 - c * 4) << 5 | 16);
            for (int i = 0; i < kClanSymbolSide * kClanSymbolSide; ++i) {
                symbol.push_back(std::uint8_t(colour));
                symbol.push_back(std::uint8_t(colour >> 8));
            }
            Feed(symbol, 0, [](Packet& p) { MsgRecv_ClanSymbol(0x23, p); });
        }
        std::vector<RankingRowFields> rows;
        for (int i = 0; i < kRankedPlayers; ++i)
            rows.push_back({std::uint8_t(i + 1), i == 2 ? "Aldric" : "Knight of the realm " + std::to_string(i + 1),
                            "Clan " + std::to_string(900 + i % kClans), std::int16_t(900 + i % kClans), 1, 3,
                            std::uint8_t(70 - i), std::int16_t(101 + i % 12), 0, 250000 - i * 7100});
        rankings.Create(&manager);
        Feed(Rankings(1, 1, 150, rows, 3, 235800), 2, [&](Packet& p) { rankings.MsgRecv_Rankings(p); });
        rankings.Render();
        const UIRect launcher = rankings.LauncherRect();
        const UIPoint centre{(launcher.left + launcher.right) / 2, (launcher.top + launcher.bottom) / 2};
        rankings.HandleMouse(0x1 | 0x4, centre, centre);
        const UIPoint away{0, 0}; // the cursor leaves the button: no tooltip
        rankings.HandleMouse(0, away, away);

        drops.Create(&manager);
        drops.TogglePanel();
        std::vector<DropMonsterFields> monsters;
        for (int i = 0; i < kResults; ++i)
            monsters.push_back({1, std::int16_t(100 + i), std::int16_t(3 + i), "Monster of the hills " + std::to_string(i + 1)});
        Feed(DropMonsterSearch(monsters), 1, [&](Packet& p) { drops.MsgRecv_DropInfo(p); });
        std::vector<DropItemFields> items;
        for (int i = 0; i < kDrops; ++i)
            items.push_back({std::uint8_t(i % 4 == 3), 110000 + i, "Item that drops " + std::to_string(i + 1),
                             std::uint32_t(1250 * (i + 1) * (i + 1)), std::uint32_t(1000 * (i + 1))});
        Feed(DropMonsterDrops(monsters[4], 1200, 1234567, items), 1, [&](Packet& p) { drops.MsgRecv_DropInfo(p); });
    }

    bool m_written = false;
    std::string m_savedBase;
    GameTables m_tables;
    GameTables* m_previousTables = nullptr;
    CUIManager* m_previousManager = nullptr;
    CPlayerMySelf* m_previousOwn = nullptr;
};
