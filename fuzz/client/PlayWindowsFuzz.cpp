// Feeds runs of server packets and player actions to the procedure of play with its windows loaded, as the
// game has them after entering play: the demo data as the game's folder, its tables, the engine on the
// OpenGL device of a hidden window (headless with SDL_VIDEODRIVER=offscreen) with the engine's textures,
// the windows set up from the demo layouts by the procedure's own entry, and the own character, the demo
// user and the NPCs of the test server's play zone, which answered what the client asked for while it
// entered. Texts are measured with fixed metrics and not rasterised (MeasuringFont).
//
// The input (PlayWindowsInput.h) is a run of packets through CGameProcMain::ProcessPacket with the player's
// actions between them: the mouse on a window's slot, widget or any point (a drag started, carried or
// dropped, a button pressed), a key, a target, a chat command, typed text, a frame drawn, or the character
// list left and play entered again. So packets meet a player in the middle of a drag, a purchase or a trade.
//
// Play is entered once per process (entering it again loads every window, which is far slower than a run).
// Each run starts from play as entering left it, put back through the game's own paths: the mouse let go
// and the keys up, message boxes closed, a running trade cancelled by the partner, a waiting request of an
// item window refused, every window hidden as the show rules hide one (which leaves a store or the repair
// mode) or shown again as entering shows it, the own character
// revived and back in the demo zone, its values, items and skills set again by the packets that set them,
// and the characters a run brought, killed or sent away replaced by the zone's. What those cannot put back,
// entering play again does. Nothing is sent anywhere (the program has no network, support/NoNetwork.cpp)
// and no one answers what play sends during a run. Play's own frame step (CGameProcMain::Tick) stops after
// the shared update without a connected game socket, so its timers, minimap markers, target bar refresh, the
// helper's step and the characters' steps are not run here; the windows' own steps run in that shared update.
#include "R4Base/base/BasePath.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/fx/CR4FXMgr.h"
#include "R4Base/fx/FXHost.h"
#include "R4Base/ini/CIniFile.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/log/Clock.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/EngineUIResources.h"
#include "R4Base/ui/UIFont.h"
#include "client/app/ClientOptions.h"
#include "client/character/CUIClanPage.h"
#include "client/character/CUIFriends.h"
#include "client/character/CUIQuest.h"
#include "client/character/CUIState.h"
#include "client/character/CUIVarious.h"
#include "client/chat/CUIChat.h"
#include "client/chat/CUIChat2.h"
#include "client/chat/CUIHelp.h"
#include "client/chat/CUIMessageWnd.h"
#include "client/chat/CUIMessageWnd2.h"
#include "client/chat/CUINotice.h"
#include "client/clan/CUIClanBank.h"
#include "client/clan/CUIClanList.h"
#include "client/clan/CUICreateClanName.h"
#include "client/clan/CUIMantle.h"
#include "client/entries/UIIconCodes.h"
#include "client/fx/GameEffectHost.h"
#include "client/hud/CUIClassChange.h"
#include "client/hud/CUICmd.h"
#include "client/hud/CUIExitMenu.h"
#include "client/hud/CUIPartyOrForce.h"
#include "client/hud/CUIStateBar.h"
#include "client/hud/CUITargetBar.h"
#include "client/input/CGameInput.h"
#include "client/items/CCountableItemEditDlg.h"
#include "client/items/CR4UIWndBase.h"
#include "client/items/CUIAutoLoot.h"
#include "client/items/CUIChaoticGenerator.h"
#include "client/items/CUIDroppedItemDlg.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUIItemUpgrade.h"
#include "client/items/CUINPCEvent.h"
#include "client/items/CUIPerTradeDlg.h"
#include "client/items/CUIPowerUpStore.h"
#include "client/items/CUIRepairTooltipDlg.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/CUIUpgradeSelect.h"
#include "client/items/CUIWareHouseDlg.h"
#include "client/net/Packet.h"
#include "client/npc/CUIDead.h"
#include "client/npc/CUIEvents.h"
#include "client/npc/CUIInn.h"
#include "client/npc/CUILevelGuide.h"
#include "client/npc/CUINPCChangeEvent.h"
#include "client/npc/CUIPartyBBS.h"
#include "client/npc/CUIQuestMenu.h"
#include "client/npc/CUIQuestTalk.h"
#include "client/npc/CUITradeBBSEditDlg.h"
#include "client/npc/CUITradeBBSSelector.h"
#include "client/npc/CUITradeSellBBS.h"
#include "client/npc/CUIWarp.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/CSubProcPerTrade.h"
#include "client/procedures/CGameProcedure.h"
#include "client/procmain/CGameProcMain.h"
#include "client/procmain/ChatCommandWords.h"
#include "client/ranking/CUIDropInfo.h"
#include "client/ranking/CUIRankings.h"
#include "client/skills/CUICmdEdit.h"
#include "client/skills/CUICmdList.h"
#include "client/skills/CUIGenie.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "client/startup/GamePlayerHost.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "client/world/CR4WorldManager.h"
#include "fuzz/client/PlayWindowsInput.h"
#include "fuzz/support/InFolder.h"
#include "platform/base/Paths.h"
#include "platform/device/ThirdPartyAllocationScope.h"
#include "platform/device_gl/GlAdapter.h"
#include "platform/window/DikCodes.h"
#include "platform/window/GameWindow.h"
#include "platform/window/KeyboardState.h"
#include "platform/window/MouseState.h"
#include "tests/support/FixedFont.h"
#include "tests/support/SystemLibraryLeaks.h"
#include "tests/support/TempDir.h"
#include "tools/demo/DemoData.h"
#include "tools/demo/DemoOutdoorZone.h"
#include "tools/testserver/PlayPackets.h"
#include "tools/testserver/PlayZone.h"
#include "tools/testserver/ProcMainPackets.h"
#include "tools/testserver/WorldPackets.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using testserver::Bytes;
namespace play = testserver::play;
namespace world = testserver::world;
namespace dik = platform::dik;
using namespace playwindows;

// The game's host of the characters (system lines into the message window, the world of the holder), whose
// sends are kept while play is entered, for the zone to answer, and dropped during a run.
class FuzzPlayerHost : public GamePlayerHost {
public:
    FuzzPlayerHost() : GamePlayerHost(&GameSocket) {}
    bool Send(const std::uint8_t* data, int length) override
    {
        if (keeping && data && length > 0)
            sent.emplace_back(data, data + length);
        return true;
    }
    bool keeping = false;
    std::vector<Bytes> sent;
};

// Texts measured with fixed metrics and drawn as nothing: the windows lay their texts out as with the game's
// fonts, without rasterising glyphs, which would take most of a run under the sanitizers.
class MeasuringFont : public FixedFont {
public:
    using FixedFont::FixedFont;
    void Draw(float, float, std::uint32_t, std::uint32_t) override {}
};

// The engine clock, moved on by every frame of input.
float g_Clock = 100.0f;

class Session {
public:
    Session()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        // Settings the game stores go below the scratch folder, never into the user's.
        setenv("XDG_CONFIG_HOME", (dir.Path() / "config").c_str(), 1);
        std::string error;
        if (!demo::WriteDemoData(dir.Path(), {}, &error))
            Fail("demo data: " + error);
        InFolder in(dir.Path());
        SetBasePath(dir.Path().string());
        CIniFile ini;
        ini.Load(platform::ResolveExisting(platform::WidenPath(BasePath + "Option.ini")));
        Options = ClientOptions();
        Options.Read(ini);
        {
            // The window system keeps what it makes for the first window for the whole run.
            wf::ThirdPartyAllocationScope windowSystem;
            window = platform::GameWindow::Create({"fuzz", 1024, 768, true, true}, &error);
        }
        if (!window)
            Fail("window: " + error);
        GameEngine = &engine;
        engine.SetAdapter(std::make_unique<wf::gfx::GlAdapter>());
        if (!engine.Init(true, window->Handle(), 1024, 768, 32))
            Fail("no OpenGL device");
        InstallEngineUIResources();
        SetUIFontFactory([](const std::string& face, int height, std::uint32_t flags) -> std::unique_ptr<IUIFont> {
            return std::make_unique<MeasuringFont>(face, height, flags);
        });
        LoadGameTables();

        WorldManager = &worlds;
        OtherPlayerMgr = &others;
        OwnPlayer = &me;
        GameSocket = nullptr;
        GameSocketPump = nullptr;
        CGameProcedure::WaitWhilePumping = [](int) {};
        CGameProcedure::ShutdownPause = [](int) {};
        CGameProcMain::PostQuit = [](int) {};
        CGameProcMain::WarpCursor = nullptr;
        keyboard.SetFocus(true);
        input.Init(&keyboard, &mouse);
        input.SetClientSize(1024, 768);
        GameInput = &input;
        WindowActive = true;
        SetTimeSecondsSource([] { return g_Clock; });
        FXManager = &effects;
        SetEffectHost(&effectHost);
        SetPlayerHost(&host);
        UIManager = &ui;
        MessageBoxManager = &boxes;
        if (const __TABLE_UI_RESRC* row = Tables().UIs.Find(2))
            CR4UIBase::CreateTooltip(row->Column(25));
        proc = std::make_unique<CGameProcMain>();
        ProcMain = proc.get();
        // What the log-in and the character list leave in the own character.
        me.m_eNation = 1;
        me.m_iSelectKind = 1;
        me.SetIDAndName(-1, "Player", 0xFFFFFFFF);
        if (!Enter())
            Fail("play was not entered");
    }

    [[noreturn]] static void Fail(const std::string& what)
    {
        std::fprintf(stderr, "fuzz_play_windows: set-up failed: %s\n", what.c_str());
        std::abort();
    }

    // Entering play as the game does after the selection's answer: the answer read, the procedure made
    // active and initialised (windows, zone, preload, game start), then what the server sends on the game
    // start, and what the zone answers to what the client asks for, until it asks no more. The records
    // fed are kept for the start of every run.
    bool Enter()
    {
        const Bytes reply = play::CharacterSelectReply(1, testserver::PlayZone::kOutdoorZone, kStartX10, kStartZ10, 0, 0);
        Packet select(reply.data(), reply.size());
        select.ReadUInt8();
        if (!proc->CGameProcedure::MsgRecv_CharacterSelect(select))
            return false;
        CGameProcedure::ProcActiveSet(proc.get());
        PreviousProcedure = proc.get();
        host.keeping = true;
        host.sent.clear();
        proc->Init();
        zone = testserver::PlayZone();
        testserver::PlayZone::Own own;
        own.name = "Player";
        own.x10 = kStartX10;
        own.z10 = kStartZ10;
        own.clanId = 1;
        own.clanDuty = 1;
        own.clanName = "Wardens";
        std::vector<Bytes> incoming{play::GameStart(), play::Time(2024, 6, 1, 12, 0), play::Weather(1, 20)};
        for (int round = 0; round < 8 && !incoming.empty(); ++round) {
            for (const Bytes& p : incoming)
                Feed(p);
            incoming.clear();
            std::vector<Bytes> asked;
            asked.swap(host.sent);
            for (const Bytes& a : asked) {
                std::vector<Bytes> answers = zone.Answer(a);
                if (a.size() >= 2 && a[0] == 0x0D && a[1] == 0x02)
                    answers = zone.Enter(own);
                for (Bytes& p : answers) {
                    if (p[0] == 0x0E)
                        ownRecord = p;
                    incoming.push_back(std::move(p));
                }
            }
        }
        host.keeping = false;
        host.sent.clear();
        if (!proc->m_iZoneReady || others.NPCs().empty() || others.Users().empty())
            return false;
        // The help that a first entry shows is put away, as a player does.
        proc->m_pUIHelp->SetVisible(false);
        shownAtEntry.clear();
        for (CR4UIBase* w : Windows())
            if (w && w->IsVisible())
                shownAtEntry.insert(w);
        Remember();
        orderAtEntry.assign(ui.Children().begin(), ui.Children().end());
        return true;
    }

    // Leaving play for the character list and coming back: the procedure released and entered again.
    void EnterAgain()
    {
        proc->Release();
        ActiveProcedure = PreviousProcedure = nullptr;
        if (!Enter())
            Fail("play was not entered again");
    }

    void Feed(const Bytes& p)
    {
        Packet packet(p.data(), p.size());
        proc->ProcessPacket(packet);
    }

    // The windows of play in the order of the input's window numbers; null for one that does not exist.
    std::array<CR4UIBase*, kWindowCount> Windows() const
    {
        const CGameProcMain& p = *proc;
        CR4UIBase* trade = p.m_pSubProcPerTrade ? dynamic_cast<CR4UIBase*>(p.m_pSubProcPerTrade->TradeWindow()) : nullptr;
        return {p.m_pUIMsgDlg, p.m_pUIMsgDlg2, p.m_pUIChatDlg, p.m_pUIChatDlg2, p.m_pUIStateBarAndMiniMap, p.m_pUIVar,
                p.m_pUICmd, p.m_pUITargetBar, p.m_pUIExitMenu, p.m_pUIHelp, p.m_pUINotice, p.m_pUIClassChange,
                p.m_pUINpcEvent, p.m_pUIRepairTooltip, p.m_pUIDroppedItemDlg, p.m_pUITransactionDlg, p.m_pUIInventory,
                p.m_pUIPartyOrForce, p.m_pUISkillTreeDlg, p.m_pUICmdListDlg, p.m_pUICmdEditDlg, p.m_pUIHotKeyDlg,
                p.m_pUIGenie, p.m_pUIMantle, p.m_pUIDropInfo, p.m_pUIAutoLoot, p.m_pUIPowerUpStore, p.m_pUIEvents,
                p.m_pUIRankings, p.m_pUIClanBank, p.m_pUIChaoticGenerator, p.m_pUIClanList, p.m_pUIPartyBBS,
                p.m_pUIWareHouseDlg, p.m_pUINpcChange, p.m_pUIWarp, p.m_pUIInn, p.m_pUICreateClanName, p.m_pUITradeBBS,
                p.m_pUITradeBBSSelector, p.m_pUITradeBBSEdit, p.m_pUIQuestMenu, p.m_pUIQuestTalk, p.m_pUIDead,
                p.m_pUIUpgradeSelect, p.m_pUIItemUpgrade, p.m_pUILevelGuide, CountableItemEditDlg, trade,
                boxes.FocusedBox()};
    }
    CR4UIWndBase* IconWindowAt(std::uint8_t n) const
    {
        const CGameProcMain& p = *proc;
        const std::array<CR4UIWndBase*, kIconWindowCount> windows = {
            p.m_pUIInventory, p.m_pUITransactionDlg, p.m_pUIWareHouseDlg, p.m_pUIDroppedItemDlg, p.m_pUISkillTreeDlg,
            p.m_pUIHotKeyDlg,
            p.m_pSubProcPerTrade ? dynamic_cast<CUIPerTradeDlg*>(p.m_pSubProcPerTrade->TradeWindow()) : nullptr};
        return windows[n % windows.size()];
    }
    // The launcher (0) or the panel (1) of a code-drawn window, where its last frame drew it.
    UIRect DrawnRect(std::uint8_t n, std::uint8_t which) const
    {
        const CGameProcMain& p = *proc;
        const bool launcher = which % 2 == 0;
        switch (n % kDrawnWindowCount) {
        case kDrawnClanBank: return launcher ? p.m_pUIClanBank->LauncherRect() : p.m_pUIClanBank->WindowRect();
        case kDrawnAutoLoot: return p.m_pUIAutoLoot->PanelRect();
        case kDrawnGenerator: return p.m_pUIChaoticGenerator->WindowRect();
        case kDrawnEvents: return launcher ? p.m_pUIEvents->LauncherRect() : p.m_pUIEvents->PanelRect();
        case kDrawnDropFinder: return launcher ? p.m_pUIDropInfo->LauncherRect() : p.m_pUIDropInfo->PanelRect();
        case kDrawnRankings: return launcher ? p.m_pUIRankings->LauncherRect() : p.m_pUIRankings->WindowRect();
        default: return launcher ? p.m_pUIGenie->LauncherRect() : p.m_pUIGenie->PanelRect();
        }
    }

    // --- input frames ---

    // One frame of input as the game's update reads it: the mouse and keys as they are now, the shared
    // update (message boxes and windows take the mouse, the focused window its keys, the windows tick),
    // then the mouse and keys of play.
    void InputFrame()
    {
        g_Clock += 0.05f;
        FrameTime = 0.05f;
        input.Update(m_nowMs += 50);
        // The shared update reads the input itself while the game window is active; it was read above,
        // with the run's own clock.
        WindowActive = false;
        proc->CGameProcedure::Tick();
        WindowActive = true;
        proc->ProcessLocalInput(input.MouseFlag());
    }
    void Mouse(const UIPoint& at, std::uint8_t event)
    {
        mouse.x = std::clamp(at.x, 0, 1023);
        mouse.y = std::clamp(at.y, 0, 767);
        const auto press = [this](bool left, bool down) {
            bool& button = left ? mouse.left : mouse.right;
            if (down && !button)
                ++(left ? mouse.leftPresses : mouse.rightPresses);
            button = down;
        };
        switch (event % kEventCount) {
        case kMove: InputFrame(); break;
        case kLeftDown: press(true, true); InputFrame(); break;
        case kLeftUp: press(true, false); InputFrame(); break;
        case kLeftClick:
        case kLeftDouble:
            for (int i = event % kEventCount == kLeftDouble ? 2 : 1; i > 0; --i) {
                press(true, true);
                InputFrame();
                press(true, false);
                InputFrame();
            }
            break;
        case kRightClick: press(false, true); InputFrame(); press(false, false); InputFrame(); break;
        case kRightDown: press(false, true); InputFrame(); break;
        case kRightUp: press(false, false); InputFrame(); break;
        default: break;
        }
    }
    void Key(std::uint8_t key, std::uint8_t mode)
    {
        switch (mode % 3) {
        case 0: keyboard.OnKey(key, true); InputFrame(); keyboard.OnKey(key, false); InputFrame(); break;
        case 1: keyboard.OnKey(key, true); InputFrame(); break;
        default: keyboard.OnKey(key, false); InputFrame(); break;
        }
    }
    static UIPoint Centre(const CR4UIBase& w)
    {
        const UIRect& r = w.Region();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static void Descendants(CR4UIBase* w, std::vector<CR4UIBase*>& out)
    {
        for (CR4UIBase* child : w->Children()) {
            out.push_back(child);
            Descendants(child, out);
        }
    }
    static CR4UIBase* Named(CR4UIBase* w, const std::string& id)
    {
        for (CR4UIBase* child : w->Children()) {
            if (child->ID() == id)
                return child;
            if (CR4UIBase* found = Named(child, id))
                return found;
        }
        return nullptr;
    }

    // --- the player's actions ---

    void Act(const std::uint8_t* p, std::size_t n)
    {
        const auto arg = [&](std::size_t i) -> std::uint8_t { return i < n ? p[i] : 0; };
        const auto text = [&](std::size_t from) {
            return from < n ? std::string(reinterpret_cast<const char*>(p) + from, n - from) : std::string();
        };
        switch (arg(0) % kActionCount) {
        case kMouseOnWidget:
            if (CR4UIBase* w = Windows()[arg(1) % kWindowCount]) {
                std::vector<CR4UIBase*> widgets{w};
                Descendants(w, widgets);
                Mouse(Centre(*widgets[std::size_t(arg(2) | arg(3) << 8) % widgets.size()]), arg(4));
            }
            break;
        case kMouseOnArea:
            if (CR4UIWndBase* w = IconWindowAt(arg(1))) {
                const CR4UIBase* area = w->GetChildAreaByIndex(UIAreaType(arg(2)), arg(3));
                Mouse(Centre(area ? *area : *w), arg(4));
            }
            break;
        case kMouseAt: Mouse({arg(1) * 4, arg(2) * 3}, arg(3)); break;
        case kMouseOnNamed:
            if (CR4UIBase* w = Windows()[arg(1) % kWindowCount]) {
                const CR4UIBase* widget = Named(w, text(3));
                Mouse(Centre(widget ? *widget : *w), arg(2));
            }
            break;
        case kMouseOnDrawn: {
            const UIRect r = DrawnRect(arg(1), arg(2));
            Mouse({r.left + r.Width() * arg(3) / 256, r.top + r.Height() * arg(4) / 256}, arg(5));
            break;
        }
        case kKey:
            // The numeric pad's minus writes a screenshot into the game's folder.
            if (arg(1) != dik::Subtract && arg(1) != 0)
                Key(arg(1), arg(2));
            break;
        case kTarget:
            proc->TargetSelect(others.CharacterGetByID(std::int16_t(arg(1) | arg(2) << 8), false));
            break;
        case kChatCommand: {
            std::string line = "/" + ChatCommandWords[arg(1) % ChatCommandWords.size()];
            if (n > 2)
                line += " " + text(2);
            proc->ParseChatCommand(line);
            break;
        }
        case kType:
            if (CR4UIEdit* edit = CR4UIEdit::FocusedEdit())
                edit->SetString(text(1));
            break;
        case kFrame:
            // The windows' part of a frame of play; the world under them is left out, since a software
            // rasteriser drawing it takes longer than the rest of a run.
            if (EngineDevice) {
                engine.Clear(0);
                EngineDevice->BeginScene();
                proc->CGameProcedure::Render();
                EngineDevice->EndScene();
                engine.Present();
            }
            break;
        case kEnterAgain:
            if (arg(1) == 'R' && arg(2) == 'E' && !m_enteredAgain) {
                m_enteredAgain = true;
                EnterAgain();
            }
            break;
        default: break;
        }
    }

    // With WF_FUZZ_TRACE set, each item of a run is told on the error output, with the windows it left
    // open, the trade's state and whether an item window waits for the server: for reading what a
    // reproducer does.
    void Trace(const std::uint8_t* p, std::size_t n) const
    {
        std::string line = p[0] ? fmt::format("packet {:02x} ({} bytes)", p[0], n)
                                 : fmt::format("action {}", n > 1 ? p[1] % kActionCount : -1);
        line += ":";
        const auto windows = Windows();
        for (std::size_t i = 0; i < windows.size(); ++i)
            if (windows[i] && windows[i]->IsVisible() && !shownAtEntry.count(windows[i]))
                line += fmt::format(" window {}", i);
        if (proc->m_pSubProcPerTrade)
            line += fmt::format(" trade {}", int(proc->m_pSubProcPerTrade->State()));
        if (g_WaitingForServer)
            line += " waiting";
        for (std::size_t i = 0; i < windows.size(); ++i)
            if (windows[i] && windows[i] == ui.FocusedUI())
                line += fmt::format(" focus {}", i);
        if (boxes.FocusedBox() && boxes.FocusedBox()->IsVisible())
            line += " box";
        line += fmt::format(" target {} at {:.1f},{:.1f} yaw {:.2f} moves {}{}{}{}", me.m_iIDTarget, me.Position().x,
                            me.Position().z, me.m_fYaw, me.m_bTargetOrPosMove, me.m_bMoveContinous,
                            me.m_bAttackContinous, me.m_bSitDown);
        line += " bag";
        for (const ItemSlot* e : proc->m_pUIInventory->bag)
            line += e ? fmt::format(" {}x{}", e->ItemID(), e->count) : std::string(" -");
        line += " pane";
        for (const ItemSlot* e : proc->m_pUITransactionDlg->pane)
            line += e ? fmt::format(" {}x{}", e->ItemID(), e->count) : std::string(" -");
        std::fprintf(stderr, "%s\n", line.c_str());
    }

    // --- the start of a run ---

    void Settle()
    {
        m_enteredAgain = false;
        // Every run plays at the same times (a clock that went on from run to run would lose the precision
        // of a float within a long session, and change which of a run's steps fall within a rate limit).
        g_Clock = kRunClock;
        m_nowMs = kRunInputMs;
        for (int key = 1; key < 256; ++key)
            if (keyboard.IsDown(std::uint8_t(key)))
                keyboard.OnKey(std::uint8_t(key), false);
        // Any drag ends over the world, away from every window.
        mouse.left = mouse.right = false;
        mouse.x = 512;
        mouse.y = 330;
        InputFrame();
        CGameProcedure::MessageBoxCloseAll();
        if (CR4UIEdit* edit = CR4UIEdit::FocusedEdit())
            edit->KillFocus();
        if (proc->m_pSubProcPerTrade && proc->m_pSubProcPerTrade->State() != PERTRADE_IDLE)
            Feed(play::TradePartnerCancelled());
        // A request of an item window that waits is refused, as a server that gave up on it would answer,
        // so no window keeps the bag for a reply that never comes.
        if (g_WaitingForServer)
            for (const Bytes& refusal : {world::ShopRefused(0), world::ShopPaneMove(false), world::WareHouseResult(2, 0),
                                         world::WareHouseResult(3, 0), world::WareHouseResult(4, 0),
                                         world::WareHouseResult(5, 0), world::AbilityChange(0), world::ItemDestroy(0)})
                Feed(refusal);
        // Hidden as the show rules hide a window that another one displaces (which leaves a store, the repair
        // mode or an upgrade), shown again quietly as entering shows them.
        for (CR4UIBase* w : Windows()) {
            const bool shown = shownAtEntry.count(w) != 0;
            if (w && w->IsVisible() != shown)
                w->SetVisibleQuiet(shown, !shown, false);
        }
        ui.ApplyShowRules();
        // The code-drawn panels keep their own open state: set up again as entering sets them up, the
        // helper stopped and folded.
        proc->InitCodeDrawnPanels();
        if (proc->m_pUIGenie->IsRunning())
            proc->m_pUIGenie->Stop({});
        proc->m_pUIGenie->SetPanelOpen(false);
        // The windows in the order entering left them, none focused.
        for (auto it = orderAtEntry.rbegin(); it != orderAtEntry.rend(); ++it)
            ui.BringToFront(*it);
        ui.BringToFront(nullptr);
        if (CGameProcMain::s_iLastZone != demo::OutdoorZone)
            Feed(play::ZoneChange(testserver::PlayZone::kOutdoorZone, kStartX10, kStartZ10, 0));
        if (!me.IsAlive())
            Feed(world::Regeneration(kStartX10, kStartZ10, 0));
        RestoreOwnCharacter();
        RestoreOwnMovement();
        RestoreOthers();
        proc->TargetSelect(nullptr);
        CGameProcedure::MessageBoxCloseAll();
        // The camera back behind the own character, as a frame of play places it.
        proc->UpdateCameraAndLight();
        // What the packets could not put back, entering play again does.
        if (OwnNow() != entered.own || OthersNow() != entered.others) {
            if (std::getenv("WF_FUZZ_TRACE")) {
                const Own o = OwnNow();
                const Own& e = entered.own;
                std::fprintf(stderr, "fuzz_play_windows: play entered again for the next run (%s%s%s%s%s%s%s)\n",
                             o.values != e.values ? " values" : "", o.stats != e.stats ? " stats" : "",
                             o.gold != e.gold ? " gold" : "", o.x10 != e.x10 || o.z10 != e.z10 ? " place" : "",
                             o.slots != e.slots ? " items" : "", o.rest != e.rest || o.hotKeys != e.hotKeys ? " record" : "",
                             OthersNow() != entered.others ? " others" : "");
            }
            EnterAgain();
        }
    }

    // The own character as entering left it, each part through the packet that sets it, and the whole
    // record again only for what no smaller packet sets (it rebuilds the item and skill windows).
    void RestoreOwnCharacter()
    {
        const Own& e = entered.own;
        const Own now = OwnNow();
        if (now.stats != e.stats || now.attack != e.attack)
            for (std::uint8_t stat = 0; stat < 5; ++stat)
                Feed(world::PointChange(std::uint8_t(stat + 1), std::int16_t(e.stats[stat]), std::int16_t(e.hpMax),
                                        std::int16_t(e.mpMax), std::int16_t(e.attack), std::uint16_t(e.weightMax)));
        if (now.values != e.values || now.stats != e.stats) {
            world::LevelDesc l;
            l.id = std::int16_t(me.m_iID);
            l.level = std::uint8_t(e.level);
            l.statPoints = std::uint8_t(e.bonus);
            l.skillPoints = std::uint8_t(e.freeSkillPoints);
            l.expNeeded = std::int32_t(e.expNext);
            l.exp = std::int32_t(e.exp);
            l.hpMax = std::int16_t(e.hpMax);
            l.hp = std::int16_t(e.hp);
            l.mpMax = std::int16_t(e.mpMax);
            l.mp = std::int16_t(e.mp);
            l.weightMax = std::int16_t(e.weightMax);
            l.weight = std::int16_t(e.weight);
            Feed(world::LevelChange(l));
        }
        if (now.gold != e.gold)
            Feed(world::GoldChange(0, 0, std::uint32_t(e.gold)));
        if (now.x10 != e.x10 || now.z10 != e.z10)
            Feed(play::Warp(std::uint16_t(e.x10), std::uint16_t(e.z10)));
        std::vector<world::CountDesc> counts;
        for (std::size_t i = 0; i < now.slots.size(); ++i) {
            const Slot& was = e.slots[i];
            const Slot& is = now.slots[i];
            if (was == is)
                continue;
            const std::uint8_t area = i < CUIInventory::kEquipmentSlots ? CUIInventory::kAreaEquipment : CUIInventory::kAreaBag;
            const auto slot = std::uint8_t(area == CUIInventory::kAreaBag ? i - CUIInventory::kEquipmentSlots : i);
            if (is.item != 0 && (is.item != was.item || is.durability != was.durability))
                counts.push_back({area, slot, is.item, 0, 0, 0});
            if (was.item != 0)
                counts.push_back({area, slot, was.item, std::uint32_t(was.count), 0, std::uint16_t(was.durability)});
        }
        if (!counts.empty())
            Feed(world::ItemCountChange(counts));
        // The bar's keys are the player's, kept in the settings: set back as a refused promotion sets them,
        // which the record then loads.
        if (OwnNow().hotKeys != e.hotKeys) {
            std::vector<CUIHotKeyDlg::Record> keys;
            for (std::size_t i = 0; i + 2 < e.hotKeys.size(); i += 3)
                keys.push_back({e.hotKeys[i], e.hotKeys[i + 1], e.hotKeys[i + 2]});
            proc->m_pUIHotKeyDlg->Restore(keys);
        }
        if (OwnNow().rest != e.rest)
            Feed(ownRecord);
    }
    // What the player's own commands changed, through the same commands: attacks, moves, sitting, walking
    // or running, the camera; the buffs go as a death takes them. No packet turns the own character, so its
    // facing is set back as it was.
    void RestoreOwnMovement()
    {
        if (me.m_bAttackContinous)
            proc->CommandDisableAttack(nullptr);
        if (me.m_bMoveContinous)
            proc->CommandToggleMoveContinous();
        if (me.m_bTargetOrPosMove || me.m_bMoveContinous)
            proc->CommandMove(0, true);
        if (me.m_bSitDown)
            proc->CommandSitDown(false, false, true);
        if (me.m_bRunMode != entered.runMode)
            proc->CommandToggleWalkRun();
        RestoreCamera();
        if (proc->m_pMagicSkillMng)
            proc->m_pMagicSkillMng->RemoveAllBuffs();
        me.m_fYaw = me.m_fYawNext = entered.yaw;
    }
    // The camera of each view mode through the engine's own turns and zoom (which go by the frame time),
    // then the view mode entering chose, through the camera command.
    void RestoreCamera()
    {
        const CameraState& e = entered.camera;
        for (int i = 0; i < 4; ++i) {
            const int mode = engine.ViewMode() & 3;
            if (engine.Pitch(mode) != e.pitch[std::size_t(mode)])
                engine.CameraPitchAdd((e.pitch[std::size_t(mode)] - engine.Pitch(mode)) / FrameTime);
            if (mode == 3) {
                engine.CameraYawAdd((e.yaw3 - engine.Yaw3()) / FrameTime);
                engine.CameraZoom((engine.Distance3() - e.distance3) / (4.0f * FrameTime));
            } else if (mode == 0 || mode == 2) {
                engine.CameraZoom((engine.Zoom() - e.zoom) / FrameTime);
            }
            if (CameraNow() == e)
                break;
            proc->CommandCameraChange();
        }
        for (int i = 0; i < 4 && engine.ViewMode() != e.viewMode; ++i)
            proc->CommandCameraChange();
    }
    struct CameraState {
        std::uint8_t viewMode = 0;
        std::array<float, 4> pitch{};
        float yaw3 = 0, distance3 = 0, zoom = 0;
        bool operator==(const CameraState&) const = default;
    };
    CameraState CameraNow() const
    {
        return {engine.ViewMode(), {engine.Pitch(0), engine.Pitch(1), engine.Pitch(2), engine.Pitch(3)}, engine.Yaw3(),
                engine.Distance3(), engine.Zoom()};
    }
    struct Slot {
        std::uint32_t item = 0;
        std::int32_t count = 0, durability = 0;
        bool operator==(const Slot&) const = default;
    };
    struct Own {
        std::int64_t level = 0, bonus = 0, freeSkillPoints = 0, expNext = 0, exp = 0, hp = 0, hpMax = 0, mp = 0,
                     mpMax = 0, weight = 0, weightMax = 0, gold = 0, attack = 0, x10 = 0, z10 = 0;
        std::array<std::int64_t, 5> stats{};
        std::vector<std::int64_t> values; // the values of the level packet, in one list
        std::vector<Slot> slots;          // equipment, then the bag
        std::vector<std::int32_t> hotKeys; // page, slot and skill of each key on the bar
        std::vector<std::int64_t> rest;   // what only the whole record sets
        bool operator==(const Own&) const = default;
    };
    Own OwnNow() const
    {
        Own o;
        o.level = me.m_iLevel;
        o.bonus = me.m_iBonusPointRemain;
        o.freeSkillPoints = proc->m_pUISkillTreeDlg->skillPoints[0];
        o.expNext = me.m_iExpNext;
        o.exp = me.m_iExp;
        o.hp = me.m_iHP;
        o.hpMax = me.m_iHPMax;
        o.mp = me.m_iMSP;
        o.mpMax = me.m_iMSPMax;
        o.weight = me.m_iWeight;
        o.weightMax = me.m_iWeightMax;
        o.values = {o.level, o.bonus, o.freeSkillPoints, o.expNext, o.exp, o.hp, o.hpMax, o.mp, o.mpMax, o.weight,
                    o.weightMax};
        o.gold = me.m_iGold;
        o.attack = me.m_iAttack;
        o.stats = {me.m_iStrength, me.m_iStamina, me.m_iDexterity, me.m_iIntelligence, me.m_iMagicPower};
        o.x10 = std::int64_t(me.Position().x * 10);
        o.z10 = std::int64_t(me.Position().z * 10);
        const auto slot = [](const ItemSlot* e) {
            return e ? Slot{e->ItemID(), e->count, e->durability} : Slot{};
        };
        for (const ItemSlot* e : proc->m_pUIInventory->equipment)
            o.slots.push_back(slot(e));
        for (const ItemSlot* e : proc->m_pUIInventory->bag)
            o.slots.push_back(slot(e));
        o.rest = {me.m_iID, me.m_eClass, me.m_eRace, me.m_eNation, me.m_iClanID, me.m_iAuthority, me.m_iCloakCode,
                  me.m_iGuard};
        o.rest.insert(o.rest.end(), proc->m_pUISkillTreeDlg->skillPoints.begin() + 1,
                      proc->m_pUISkillTreeDlg->skillPoints.end());
        for (const CUIHotKeyDlg::Record& r : proc->m_pUIHotKeyDlg->Records())
            o.hotKeys.insert(o.hotKeys.end(), {r.page, r.slot, r.skillId});
        const auto entry = [&o](const ItemSlot* e) { o.rest.push_back(e ? std::int64_t(e->ItemID()) : -1); };
        for (const auto& category : proc->m_pUISkillTreeDlg->entries)
            for (const auto& page : category)
                for (const ItemSlot* e : page)
                    entry(e);
        return o;
    }
    // Who is around: each user and NPC by id (NPCs above 10000) and whether it lives (what it does, where
    // it stands and its HP may differ from run to run).
    using Character = bool;
    std::map<int, Character> OthersNow() const
    {
        std::map<int, Character> out;
        const auto add = [&out](int id, const CPlayerBase& c) { out[id] = c.IsAlive(); };
        for (const auto& [id, user] : others.Users())
            add(id, *user);
        for (const auto& [id, npc] : others.NPCs())
            add(id, *npc);
        return out;
    }
    // The users and NPCs as entering left them: those a run brought leave, and those it killed or sent
    // away leave and come back with their records, as the zone sends them.
    void RestoreOthers()
    {
        const std::map<int, Character> now = OthersNow();
        std::vector<std::int16_t> users, npcs;
        for (const auto& [id, c] : now) {
            const auto was = entered.others.find(id);
            if (was != entered.others.end() && was->second == c)
                continue;
            Feed(IsNpc(id) ? world::NPCOut(std::int16_t(id)) : world::UserOut(std::int16_t(id)));
        }
        for (const auto& [id, c] : entered.others) {
            const auto is = now.find(id);
            if (is == now.end() || is->second != c)
                (IsNpc(id) ? npcs : users).push_back(std::int16_t(id));
        }
        for (const auto& [ids, opcode] : {std::pair{users, std::uint8_t(0x16)}, std::pair{npcs, std::uint8_t(0x1D)}}) {
            if (ids.empty())
                continue;
            const Bytes ask = opcode == 0x16 ? world::RegionUserInfoRequest(ids) : world::RegionNPCInfoRequest(ids);
            for (const Bytes& answer : zone.Answer(ask))
                Feed(answer);
        }
    }
    static bool IsNpc(int id) { return id > 10000; }
    struct Entered {
        Own own;
        std::uint8_t runMode = 0;
        CameraState camera;
        float yaw = 0;
        std::map<int, Character> others;
    };
    void Remember() { entered = {OwnNow(), me.m_bRunMode, CameraNow(), me.m_fYaw, OthersNow()}; }

    static constexpr float kRunClock = 1000.0f;
    static constexpr std::uint32_t kRunInputMs = 1000000;
    static constexpr std::uint16_t kStartX10 = std::uint16_t(demo::OutdoorStartX * 10);
    static constexpr std::uint16_t kStartZ10 = std::uint16_t(demo::OutdoorStartZ * 10);

    TempDir dir;
    std::unique_ptr<platform::GameWindow> window;
    CGameEng engine;
    CR4WorldManager worlds;
    CPlayerOtherMgr others;
    CPlayerMySelf me;
    platform::KeyboardState keyboard;
    platform::MouseState mouse;
    CGameInput input;
    CR4FXMgr effects;
    GameEffectHost effectHost{&GameSocket};
    FuzzPlayerHost host;
    CUIManager ui;
    CUIMessageBoxManager boxes;
    std::unique_ptr<CGameProcMain> proc;
    testserver::PlayZone zone;
    Bytes ownRecord;
    std::set<CR4UIBase*> shownAtEntry;
    std::vector<CR4UIBase*> orderAtEntry;
    Entered entered;

private:
    std::uint32_t m_nowMs = kRunInputMs;
    bool m_enteredAgain = false;
};

} // namespace

extern "C" const char* __lsan_default_suppressions() { return SystemLibrarySuppressions(); }

// Play is entered before the first run, so its time counts for no run's time limit.
Session* g_Session = nullptr;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PinSystemLibraries();
    CLogWriter::SetCaptureSink([](std::string_view) {});
    static Session session;
    g_Session = &session;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Session& session = *g_Session;
    static const bool trace = std::getenv("WF_FUZZ_TRACE") != nullptr;
    InFolder in(session.dir.Path());
    session.Settle();
    if (trace)
        std::fprintf(stderr, "run of %zu bytes\n", size);
    std::size_t at = 0;
    while (at < size) {
        std::size_t n = data[at++];
        if (n == 0) {
            if (size - at < 2)
                break;
            n = std::size_t(data[at] | data[at + 1] << 8);
            at += 2;
        }
        n = std::min(n, size - at);
        const std::uint8_t* p = data + at;
        at += n;
        if (n == 0)
            continue;
        if (p[0] == 0) {
            session.Act(p + 1, n - 1);
        } else {
            Packet packet(p, n);
            session.proc->ProcessPacket(packet);
        }
        if (trace)
            session.Trace(p, n);
    }
    return 0;
}
