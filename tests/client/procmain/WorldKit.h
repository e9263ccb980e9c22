#pragma once
// What the tests of the world's packets share: the character kit (a humanoid of race 1 with its looks row,
// the tables, a recording host with a plane world, an own player and the manager of the others), an NPC
// looks row, a set of items for every part and hand with their model files, texts whose text N reads
// "tN" followed by one "{}" per argument, message boxes with the layout of an OK box, and the procedure of
// play fed through its own packet switch.
#include "R4Base/tables/GameTableColumns.h"
#include "client/net/Packet.h"
#include "client/procmain/CGameProcMain.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "tests/client/players/PlayerTestKit.h"
#include "tests/support/CaptureMessageBoxHost.h"
#include "tests/support/LogCapture.h"
#include "tools/fixtures/CharacterWriter.h"
#include "tools/fixtures/TableWriter.h"
#include "tools/fixtures/UifWriter.h"
#include "tools/testserver/WorldPackets.h"

#include <string>
#include <utility>
#include <vector>

namespace worldkit {

// Items of the kit: basic numbers (extension 0 makes the full number) and the slot codes they are worn in.
enum Item : std::uint32_t {
    kSword = 110000,    // right hand
    kShield = 120000,   // left hand
    kCoat = 140000,     // upper body
    kTrousers = 150000, // lower body
    kHelmet = 170000,   // head, in place of the hair
    kGloves = 180000,   // part 3
    kBoots = 190000,    // part 4
    kRing = 200000,     // no model
    kUnknown = 990000,  // no table row
};

constexpr int kNPCLooks = 7; // the NPC looks row's key

} // namespace worldkit

class WorldKit : public PlayerKit {
public:
    WorldKit()
    {
        using namespace worldkit;
        const std::pair<std::uint32_t, std::uint8_t> items[] = {{kSword, 1},   {kShield, 2}, {kCoat, 5},  {kTrousers, 6},
                                                                 {kHelmet, 7}, {kGloves, 8}, {kBoots, 9}, {kRing, 10}};
        std::vector<__TABLE_ITEM_BASIC> basics;
        for (const auto& [id, slot] : items) {
            __TABLE_ITEM_BASIC r;
            r.dwID = id;
            r.iModelNumber = std::int32_t(id / 100);
            r.iIconNumber = std::int32_t(id / 100);
            TableCol::ItemSlot(r) = slot;
            TableCol::ItemMaxDurability(r) = 100;
            basics.push_back(r);
        }
        EXPECT_TRUE(fixtures::LoadRows(tables.ItemBasic, basics));
        __TABLE_ITEM_EXT ext;
        ext.dwID = 0;
        EXPECT_TRUE(fixtures::LoadRows(tables.ItemExt[0], {ext}));
        for (const __TABLE_ITEM_BASIC& r : basics) {
            std::string file;
            std::uint8_t part = 255, plug = 255;
            const int kind = CGameBase::BuildItemFileNames(&r, tables.ItemExt[0].Find(0), &file, nullptr, part, plug, kRace);
            if (kind == 2)
                Copy(files.parts[0], file);
            else if (kind == 1)
                Copy(plug == 0 ? files.sword : files.shield, file);
        }

        // The race's animation table reaches the emotes (104..110) by repeating its entries.
        std::vector<__AnimEntry> animations = fixtures::MakeHumanoidAnimations();
        while (animations.size() <= 110)
            animations.push_back(animations[animations.size() % 16]);
        fixtures::BinaryWriter table;
        fixtures::WriteAnimTable(table, animations);
        EXPECT_TRUE(fixtures::SaveDataFile(dir.Path(), files.anim, table));

        __TABLE_PLAYER_LOOKS npc = looks;
        npc.dwID = kNPCLooks;
        EXPECT_TRUE(fixtures::LoadRows(tables.NpcLooks, {npc}));

        log.Clear(); // what the procedure's construction wrote
        boxes.SetHost(&boxHost);
        MessageBoxManager = &boxes;
        ProcMain = &proc;
    }
    ~WorldKit()
    {
        others.Release();
        MessageBoxManager = nullptr;
        ProcMain = nullptr;
    }

    // Texts N "tN" with count "{}" each (text N formatted with a, b reads "tN a b").
    void PutTexts(const std::vector<std::pair<int, int>>& numbersAndArguments)
    {
        fixtures::TableWriter w({6, 7});
        for (const auto& [number, arguments] : numbersAndArguments) {
            std::string text = "t" + std::to_string(number);
            for (int i = 0; i < arguments; ++i)
                text += " {}";
            w.Row({std::int64_t{number}, text});
        }
        const std::string stored = w.Stored();
        EXPECT_TRUE(tables.Texts.LoadFromStoredBytes(stored.data(), stored.size(), "texts"));
    }

    // The payload through the procedure's packet switch, as the frame update hands it over.
    bool Feed(const testserver::Bytes& payload)
    {
        Packet p(payload.data(), payload.size());
        return proc.ProcessPacket(p);
    }
    template <typename... Payloads>
    void FeedAll(const Payloads&... payloads)
    {
        (Feed(payloads), ...);
    }

    // The payloads sent with this opcode, in order.
    std::vector<testserver::Bytes> SentOf(std::uint8_t opcode) const
    {
        std::vector<testserver::Bytes> out;
        for (const auto& p : host.sent)
            if (!p.empty() && p[0] == opcode)
                out.push_back(p);
        return out;
    }
    bool HasMessage(const std::string& text) const
    {
        for (const auto& [line, colour] : host.messages)
            if (line == text)
                return true;
        return false;
    }

    // The message box of a text, loaded with OK, Yes, No and Cancel buttons so that a key answers it.
    CUIMessageBox* Box(const std::string& text)
    {
        CUIMessageBox* box = boxes.Find(text);
        if (!box || box->BtnOk())
            return box;
        fixtures::UifElement root = fixtures::UifBase("msgbox", {0, 0, 300, 150});
        root.children = {fixtures::UifString("text_message", {10, 30, 290, 70}, "", 0),
                         fixtures::UifButton("btn_ok", {120, 110, 180, 140}),
                         fixtures::UifButton("btn_yes", {60, 110, 120, 140}),
                         fixtures::UifButton("btn_no", {180, 110, 240, 140}),
                         fixtures::UifButton("btn_cancel", {120, 110, 180, 140})};
        const std::string bytes = fixtures::WriteUif(root);
        const bool visible = box->IsVisible();
        const int style = box->ButtonStyle();
        const std::int8_t behaviour = box->Behavior();
        dir.WriteFile("box.uif", bytes);
        EXPECT_TRUE(box->LoadFromFile("box.uif"));
        box->SetButtonStyle(style);
        box->SetBehavior(behaviour);
        box->SetVisible(visible);
        return box;
    }

    CUIMessageBoxManager boxes;
    CaptureMessageBoxHost boxHost;
    LogCapture log;
    CGameProcMain proc;
};
