// The keys and mouse of play: the key table, the keyboard guard, hot keys, the screen edges, the six mouse
// handlers on a world with scripted picks, and the key routing of the chat line.
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "client/app/ClientOptions.h"
#include "client/chat/CUIChat.h"
#include "client/chat/CUIHelp.h"
#include "client/entries/CR4UIIcon.h"
#include "client/entries/ItemSlot.h"
#include "client/items/CUIDroppedItemDlg.h"
#include "client/items/CUITransactionDlg.h"
#include "client/ranking/CUIDropInfo.h"
#include "client/ranking/CUIDropSearchEdit.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "tests/client/procmain/HandsKit.h"
#include "tests/support/WidgetTree.h"
#include "tools/testserver/ChatPackets.h"
#include "tools/testserver/CommandPackets.h"

#include <algorithm>
#include <functional>

namespace play = testserver::play;
namespace dik = platform::dik;
using testserver::Bytes;

namespace {

// DirectInput codes. The function keys run on from F1, so F3 is F1 + 2. The arrow and page codes
// have the high bit set and still fit the 1 to 255 that Frame walks, so they are pressed like any
// letter.
constexpr int kDown = 0xD0, kPageUp = 0xC9, kPageDown = 0xD1, kF9 = 0x43, kF3 = dik::F1 + 2;

// HandsKit with texts and hot-key slots. Its constructor sets the global pointers and its
// destructor nulls them, so two kits must not be alive at once. That is why the tests build one
// per loop pass or per block.
struct InputKit : HandsKit {
    InputKit()
    {
        // The refusals come back from Lines() as "t" and the number, so 4008 reads "t4008" and
        // 6116 reads "t6116".
        PutTexts({{1914, 0}, {6116, 0}, {3901, 0}, {1002, 0}, {4008, 0}, {4006, 0}, {3001, 0}, {3002, 1}, {3003, 0}});
        // View 0 is the start the F9 checks count from: one press must give 1, and a blocked press
        // must leave 0.
        engine.SetViewMode(0);
    }
    // This body runs before the members and the base are destroyed, so the bar can still be walked
    // and the rows in skills, which the entries refer to, are still there.
    ~InputKit()
    {
        // The bar's entries go here; their icons go with the bar's children.
        for (auto& page : proc.m_pUIHotKeyDlg->entries)
            for (ItemSlot*& entry : page) {
                // Empty slots are null, which delete accepts. The loop variable is a reference, so
                // setting it to null clears the bar's own slot and leaves no pointer to a deleted
                // entry when the bar goes.
                delete entry;
                entry = nullptr;
            }
    }
    // A skill in a slot of the hot-key bar's page 0 whose use is refused with the text of its failing check
    // (4008 too little MP, 4006 too little HP), so a use shows which slot was used.
    void PutHotKey(int slot, int refusal)
    {
        // The entry refers to this row after the call returns, so it has to be the member's
        // element and not a local copy. The slot must be 0 to 7, the size of skills.
        __TABLE_UPC_SKILL& skill = skills[std::size_t(slot)];
        skill.dwID = 100000 + std::uint32_t(slot);
        // Only one cost is raised, so only one check can fail because of it. An HP cost of 500 is
        // beyond the 100 HP that HandsKit gives the own player. Any refusal other than 4008 gets
        // the HP cost.
        if (refusal == 4008)
            TableCol::SkillMPCost(skill) = 50;
        else
            TableCol::SkillHPCost(skill) = 500;
        // The slot holds a plain pointer, which the destructor of InputKit deletes. Filling the
        // same slot twice would lose the first entry.
        auto* entry = new ItemSlot();
        entry->basic = CUIHotKeyDlg::AsEntryRow(&skill);
        entry->icon = new CR4UIIcon();
        entry->icon->Init(proc.m_pUIHotKeyDlg);
        proc.m_pUIHotKeyDlg->entries[0][std::size_t(slot)] = entry;
    }
    // One row for each slot PutHotKey can fill. The array must not move or shrink while the bar
    // has entries.
    std::array<__TABLE_UPC_SKILL, 8> skills{};
};

} // namespace

// Each case presses its keys for a single frame on a fresh kit and looks at what changed in the
// player, the windows, the camera or the sent packets.
TEST(Input, TheKeyTableOfPlay)
{
    // The function setUp runs before any input and check runs after the frame with the keys, both
    // on the same kit.
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::function<void(InputKit&)> setUp;
        std::function<void(InputKit&)> check;
    };
    auto none = [](InputKit&) {};
    const std::vector<Case> cases = {
        {"T: walk and run", {dik::T}, none, [](InputKit& k) { EXPECT_EQ(k.own.m_bRunMode, 1); }},
        {"W: forward", {dik::W}, none,
         [](InputKit& k) {
             EXPECT_EQ(k.own.m_eStateMove, PSM_WALK);
             // One frame of W sends exactly one move packet, and its last byte tells a start from
             // a stop.
             ASSERT_EQ(k.SentOf(0x06).size(), 1u);
             EXPECT_EQ(k.SentOf(0x06)[0].back(), play::kMoveStart);
         }},
        {"Down: backward", {kDown}, none, [](InputKit& k) { EXPECT_EQ(k.own.m_eStateMove, PSM_WALK_BACKWARD); }},
        {"E: auto-move", {dik::E}, none, [](InputKit& k) { EXPECT_EQ(k.own.m_bMoveContinous, 1); }},
        {"A: turns left", {dik::A}, none, [](InputKit& k) { EXPECT_LT(k.own.m_fYaw, 0.0f); }},
        {"Right: turns right and closes the loot", {0xCD},
         [](InputKit& k) { k.proc.m_pUIDroppedItemDlg->CR4UIBase::SetVisible(true); },
         [](InputKit& k) {
             // A positive yaw is a turn to the right and a negative one, as for A, to the left.
             // Turning also closes the loot window that setUp opened.
             EXPECT_GT(k.own.m_fYaw, 0.0f);
             EXPECT_FALSE(k.proc.m_pUIDroppedItemDlg->IsVisible());
         }},
        {"I: inventory", {dik::I}, none, [](InputKit& k) { EXPECT_TRUE(k.proc.m_pUIInventory->IsVisible()); }},
        {"U: character", {dik::U}, none, [](InputKit& k) { EXPECT_TRUE(k.proc.m_pUIVar->IsVisible()); }},
        {"K: skill tree", {dik::K}, none, [](InputKit& k) { EXPECT_TRUE(k.proc.m_pUISkillTreeDlg->IsVisible()); }},
        {"H: command list", {dik::H}, none, [](InputKit& k) { EXPECT_TRUE(k.proc.m_pUICmdListDlg->IsVisible()); }},
        {"C: sits", {dik::C}, none,
         [](InputKit& k) {
             EXPECT_EQ(k.own.m_bSitDown, 1);
             EXPECT_EQ(k.SentOf(0x29), (std::vector<Bytes>{play::StateChangeFromClient(play::kStateSit, play::kSit)}));
         }},
        {"F10: help", {dik::F10}, none, [](InputKit& k) { EXPECT_TRUE(k.proc.m_pUIHelp->IsVisible()); }},
        {"F3: page 2", {kF3}, none, [](InputKit& k) { EXPECT_EQ(k.proc.m_pUIHotKeyDlg->Page(), 2); }},
        {"Page Up on page 0", {kPageUp}, none, [](InputKit& k) { EXPECT_EQ(k.proc.m_pUIHotKeyDlg->Page(), 0); }},
        {"Page Down on page 7", {kPageDown}, [](InputKit& k) { k.proc.m_pUIHotKeyDlg->SetHotKeyPage(7); },
         [](InputKit& k) { EXPECT_EQ(k.proc.m_pUIHotKeyDlg->Page(), 7); }},
        {"Page Down on page 3", {kPageDown}, [](InputKit& k) { k.proc.m_pUIHotKeyDlg->SetHotKeyPage(3); },
         [](InputKit& k) { EXPECT_EQ(k.proc.m_pUIHotKeyDlg->Page(), 4); }},
        {"Q: a game master's mode", {dik::Q}, [](InputKit& k) { k.own.m_iAuthority = 0; },
         [](InputKit& k) {
             // Authority 0 is the game master; HandsKit gives the player 1. The mode is switched
             // both locally and by a chat line, which is the only packet sent.
             EXPECT_EQ(k.own.m_bTempMoveTurbo, 1);
             EXPECT_EQ(k.Sent(), (std::vector<Bytes>{play::ChatFromClient(play::kChatNormal, "+gmmode 1")}));
         }},
        {"Q: not for players, whose mode is cleared", {dik::Q}, [](InputKit& k) { k.own.m_bTempMoveTurbo = 1; },
         [](InputKit& k) {
             // The flag was set beforehand, so this shows that Q resets it for a player and does
             // not merely ignore the key.
             EXPECT_EQ(k.own.m_bTempMoveTurbo, 0);
             EXPECT_TRUE(k.Sent().empty());
         }},
        {"Z: the nearest enemy", {dik::Z},
         [](InputKit& k) {
             // The nearer one is added second and has the higher number, so neither the order of
             // adding nor the lowest ID would give 10002. The own player stands at the origin, so
             // z is the distance.
             k.AddNPC(10001, {0, 0, 9})->m_iAuthority = 3;
             k.AddNPC(10002, {0, 0, 4})->m_iAuthority = 3;
         },
         [](InputKit& k) { EXPECT_EQ(k.own.m_iIDTarget, 10002); }},
        {"B: an NPC exactly at the view distance", {dik::B},
         [](InputKit& k) { k.AddNPC(10003, {0, 0, float(Options.ViewDistance)})->m_iAuthority = 3; },
         [](InputKit& k) { EXPECT_EQ(k.own.m_iIDTarget, 10003); }},
        {"B: none beyond it", {dik::B},
         [](InputKit& k) { k.AddNPC(10003, {0, 0, float(Options.ViewDistance) + 0.5f})->m_iAuthority = 3; },
         [](InputKit& k) { EXPECT_EQ(k.own.m_iIDTarget, -1); }},
        {"F9: camera", {kF9}, none, [](InputKit& k) { EXPECT_EQ(k.engine.ViewMode(), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputKit kit;
        c.setUp(kit);
        // A frame with no keys comes first, so the keys of the case go from up to down in the
        // frame that is checked.
        kit.Frame({});
        kit.Frame(c.keys);
        c.check(kit);
    }
}

// W stays down through all three frames while S is pressed and let go, which separates the effect
// of S from that of W.
TEST(Input, ForwardWinsOverBackwardAndAReleaseStops)
{
    InputKit kit;
    kit.Frame({dik::W});
    kit.Frame({dik::W, dik::S});
    EXPECT_EQ(kit.own.m_eStateMove, PSM_WALK) << "W held with S pressed moves forward only";
    // The last move packet is a stop although W is still held: the release of S alone is enough to
    // send it.
    kit.Frame({dik::W});
    EXPECT_EQ(kit.SentOf(0x06).back().back(), play::kMoveStop) << "letting S go still stops";
}

TEST(Input, NothingMovesInTheWorldWhileATradeRunsOrAWindowHasTheKeys)
{
    {
        // The braces end this kit before the next one is built; otherwise its destructor would
        // null the globals the next kit had just set.
        InputKit kit;
        kit.proc.m_pSubProcPerTrade->EnterRequestSent(5, "x");
        // Whatever the trade request sent is dropped, so the list holds only what the keys cause.
        // During a trade even F9 is blocked, unlike with a focused edit below.
        kit.host.sent.clear();
        kit.Frame({dik::W, kF9});
        EXPECT_TRUE(kit.SentOf(0x06).empty());
        EXPECT_EQ(kit.engine.ViewMode(), 0);
    }
    {
        InputKit kit;
        kit.PutHotKey(0, 4008);
        CR4UIEdit edit;
        edit.SetFocus();
        kit.Frame({dik::W, kF9, dik::Key1});
        // The focus is given up while the edit still exists, since it is a local that ends with
        // this block.
        edit.KillFocus();
        EXPECT_TRUE(kit.SentOf(0x06).empty()) << "letters do nothing with a text edit focused";
        EXPECT_TRUE(kit.Lines().empty()) << "nor number keys";
        EXPECT_EQ(kit.engine.ViewMode(), 1) << "F9 still changes the camera";
    }
    {
        InputKit kit;
        kit.Frame({});
        // Set after the empty frame and directly before the key frame, because the flag speaks for
        // the keys of the frame being processed.
        UIKeyDownConsumed = true;
        kit.Frame({dik::W});
        EXPECT_TRUE(kit.SentOf(0x06).empty()) << "a window took a key this frame";
    }
}

// Number key n uses slot n - 1: Key1 + 1 is key 2 and slot 1, Key1 + 4 is key 5 and slot 4. The
// two slots refuse with different texts, so the line tells which was used.
TEST(Input, TheFirstNumberKeyOfAFrameUsesItsHotKey)
{
    InputKit kit;
    kit.own.m_eClass = 101; // a class whose MP refusal has a text
    kit.PutHotKey(1, 4008);
    kit.PutHotKey(4, 4006);
    kit.Frame({});
    kit.Frame({dik::Key1 + 1, dik::Key1 + 4});
    EXPECT_EQ(kit.Lines(), (std::vector<std::string>{"t4008"})) << "keys 2 and 5: only slot 1";
    kit.proc.m_pUIHotKeyDlg->entries[0][4]->icon->SetVisible(false);
    // Key 5 was down in the last frame. This frame lets it go, so that the next one is a new press
    // and the hidden icon is the only reason for the missing line.
    kit.Frame({});
    kit.Frame({dik::Key1 + 4});
    EXPECT_EQ(kit.Lines().size(), 1u) << "an entry whose icon is hidden is not used";
}

TEST(Input, TheScreenEdgesTurnUnlessTheRightButtonIsHeld)
{
    InputKit kit;
    // The client area is 800 wide, so x = 0 is its first column and 799, used further down, its
    // last.
    kit.MoveCursor(0, 300);
    kit.Frame({});
    EXPECT_LT(kit.own.m_fYaw, 0.0f) << "the left edge turns the character";
    const float yaw = kit.own.m_fYaw;
    kit.Frame({}, MOUSE_RBDOWN);
    // The cursor is still at the edge, so only the right button can have stopped the turn; the yaw
    // must be exactly the same.
    EXPECT_EQ(kit.own.m_fYaw, yaw);

    kit.engine.SetViewMode(3);
    const float free = kit.engine.Yaw3();
    kit.MoveCursor(799, 300);
    kit.Frame({});
    EXPECT_GT(kit.engine.Yaw3(), free) << "in the free camera the right edge turns the camera";
    // View 3 has its own yaw, read by Yaw3. The character's yaw stays as it was, so the edge turns
    // one or the other and not both.
    EXPECT_EQ(kit.own.m_fYaw, yaw);
}

// The reach is twice the body's radius plus 6, itself excluded: with a radius of 0.5 it is 7, so a
// corpse at 7 stays shut and one at 6.99 opens.
TEST(Input, LootOpensOnlyBelowTwiceTheRadiusAndSix)
{
    for (const float beyond : {0.0f, -0.01f}) {
        InputKit kit;
        // The first position does not matter: the body must exist before its radius can be read,
        // and it is then moved to the distance under test.
        CPlayerOther* body = kit.AddUser(20, {0, 0, 4});
        kit.others.UserToCorpse(20);
        const float reach = body->Radius() * 2.0f + 6.0f + beyond;
        body->SetPosition({0, 0, reach});
        body->m_iDroppedItemID = 77;
        body->m_fTimeDead = 5.0f;
        // Taken after the move, because the press must hit the body where it now lies on the
        // screen.
        const UIPoint at = HandsKit::ScreenOf(*body);
        kit.proc.OnMouseLBtnPress(at);
        if (beyond == 0.0f) {
            EXPECT_TRUE(kit.SentOf(0x24).empty()) << "exactly at the reach";
        } else {
            EXPECT_EQ(kit.SentOf(0x24), (std::vector<Bytes>{play::OpenLootFromClient(77)}));
            EXPECT_EQ(kit.proc.m_pUIDroppedItemDlg->BundleId, 77);
            EXPECT_EQ(body->m_fTimeDead, 80.0f) << "the corpse goes at most 10 s later";
        }
    }
}

// A press on distant ground starts a walk, and one close to the player ends a walk but never
// starts one. The scripted ground answers for any screen point, so the pressed coordinates do not
// decide the case.
TEST(Input, LeftPressesInTheFreeCameraWalkToThePoint)
{
    struct Case {
        const char* what;
        __Vector3 ground;
        bool walking;
        bool moves, stops;
    };
    const Case cases[] = {
        {"far: starts", {0, 0, 5}, false, true, false},
        {"1.5 away: nothing", {0, 0, 1.5f}, false, false, false},
        {"1.5 away while walking: stops", {0, 0, 1.5f}, true, false, true},
    };
    for (const Case& c : cases) {
        InputKit kit;
        kit.engine.SetViewMode(3);
        kit.scripted->ground = c.ground;
        kit.own.m_bTargetOrPosMove = c.walking ? 1 : 0;
        kit.proc.OnMouseLBtnPress({400, 500});
        // True for the far press only: standing near gives false, and walking near gives true &&
        // !true, also false.
        EXPECT_EQ(kit.own.m_bTargetOrPosMove, c.moves || (c.walking && !c.stops)) << c.what;
        const auto moves = kit.SentOf(0x06);
        // No packet at all is a valid outcome, so the list is tested for being empty before its
        // last element is read. The near press while standing must fail both this check and the
        // next.
        EXPECT_EQ(!moves.empty() && moves.back().back() == play::kMoveStart, c.moves) << c.what;
        EXPECT_EQ(!moves.empty() && moves.back().back() == play::kMoveStop, c.stops) << c.what;
        if (c.moves) {
            EXPECT_EQ(kit.own.m_vTargetPos, c.ground) << c.what;
        }
    }
}

TEST(Input, APressOrAHoldOverTheSkyInTheFreeCameraGoesNowhere)
{
    for (const bool walking : {false, true}) {
        SCOPED_TRACE(walking ? "walking" : "standing");
        InputKit kit;
        kit.engine.SetViewMode(3);
        // The player and the old target are both away from the origin, so a failed pick taken as
        // the point 0, 0, 0 would show up in the target.
        kit.own.SetPosition({50, 0, 50});
        kit.own.m_bTargetOrPosMove = walking ? 1 : 0;
        kit.own.m_vTargetPos = {60, 0, 60};
        kit.proc.OnMouseLBtnPress({400, 100});
        // The clock is static and shared by the kits; the next kit's constructor sets it back to
        // 1000.
        HandsKit::clock += 1.0f; // past the delay before steering
        kit.proc.OnMouseLBtnHold({400, 100});
        // Without this the test would also pass if the press and the hold returned before asking
        // the world for a point.
        ASSERT_FALSE(kit.scripted->picks.empty()) << "the ground was asked for";
        EXPECT_EQ(kit.own.m_bTargetOrPosMove, walking ? 1 : 0);
        EXPECT_EQ(kit.own.m_vTargetPos, (__Vector3{60, 0, 60}));
        EXPECT_TRUE(kit.SentOf(0x06).empty());
    }
}

// F9 is handled before Home within a frame: the view goes from 2 to 3 and the tilt then lands on
// 3. In the other order the pitch of view 2 would change.
TEST(Input, HomeInTheFrameOfF9TiltsTheViewItChangesTo)
{
    constexpr int kHome = 0xC7;
    InputKit kit;
    kit.engine.SetViewMode(2);
    const float free = kit.engine.Pitch(3), before = kit.engine.Pitch(2);
    kit.Frame({kF9, kHome});
    ASSERT_EQ(kit.engine.ViewMode(), 3);
    EXPECT_GT(kit.engine.Pitch(3), free);
    EXPECT_EQ(kit.engine.Pitch(2), before);
}

// Talking needs three things at once: the NPC is the current target, it is friendly, and it is in
// reach. Each of the other cases lacks one of them.
TEST(Input, RightPressesTalkToNPCsAndWorkObjects)
{
    struct Case {
        const char* what;
        // Returns the point to press, which is known only once the NPC stands in the world.
        std::function<UIPoint(InputKit&)> setUp;
        std::vector<Bytes> sent;
        std::vector<std::string> lines;
        bool box;
    };
    const std::vector<Case> cases = {
        {"an NPC that is not the target: nothing",
         [](InputKit& k) {
             CPlayerNPC* n = k.AddNPC(10001, {0, 0, 2});
             n->m_eNation = 1;
             return HandsKit::ScreenOf(*n);
         },
         {}, {}, false},
        {"a hostile NPC: nothing",
         [](InputKit& k) {
             // The nation is left unset here; setting it to 1 is what makes the NPCs of the other
             // cases friendly.
             CPlayerNPC* n = k.AddNPC(10001, {0, 0, 2});
             k.own.m_iIDTarget = 10001;
             return HandsKit::ScreenOf(*n);
         },
         {}, {}, false},
        {"a friendly NPC within reach: talks",
         [](InputKit& k) {
             CPlayerNPC* n = k.AddNPC(10001, {0, 0, 1});
             n->m_eNation = 1;
             k.own.m_iIDTarget = 10001;
             return HandsKit::ScreenOf(*n);
         },
         {play::NpcTalkFromClient(10001)}, {}, false},
        {"a friendly NPC too far",
         [](InputKit& k) {
             CPlayerNPC* n = k.AddNPC(10001, {0, 0, 8});
             n->m_eNation = 1;
             k.own.m_iIDTarget = 10001;
             return HandsKit::ScreenOf(*n);
         },
         {}, {"t6116"}, false},
    };
    for (const Case& c : cases) {
        InputKit kit;
        const UIPoint at = c.setUp(kit);
        // The press reports true even where nothing is sent, so the result does not tell whether a
        // talk began.
        EXPECT_TRUE(kit.proc.OnMouseRBtnPress(at)) << c.what;
        EXPECT_EQ(kit.Sent(), c.sent) << c.what;
        EXPECT_EQ(kit.Lines(), c.lines) << c.what;
        const bool boxShown = std::any_of(kit.boxes.Boxes().begin(), kit.boxes.Boxes().end(),
                                          [](const auto& b) { return b.second && b.second->IsVisible(); });
        EXPECT_EQ(boxShown, c.box) << c.what;
        if (!c.sent.empty()) {
            // Talking also gives the transaction window the NPC's ID, along with sending the
            // packet.
            EXPECT_EQ(kit.proc.m_pUITransactionDlg->NpcId, 10001) << c.what;
        }
    }
}

// The kind decides between a question and an immediate event, and also which text is shown when
// the object is too far: 1002 for kind 0 and 1914 for kind 5.
TEST(Input, RightPressesOnThePickedObjectAskOrAct)
{
    struct Case {
        const char* what;
        std::int32_t kind;
        __Vector3 at;
        std::vector<Bytes> sent;
        std::vector<std::string> lines;
        bool box;
    };
    const Case cases[] = {
        {"kind 0 asks first", 0, {0, 0, 2}, {}, {}, true},
        {"kind 5 acts at once", 5, {0, 0, 2}, {play::ObjectEventFromClient(1001, 7)}, {}, false},
        {"kind 0 too far", 0, {0, 0, 60}, {}, {"t1002"}, false},
        {"kind 5 too far", 5, {0, 0, 60}, {}, {"t1914"}, false},
    };
    for (const Case& c : cases) {
        InputKit kit;
        CR4ShapeExtra shape;
        shape.SetPosition(c.at);
        shape.m_iObjectId = 1001;
        shape.m_iObjectKind = c.kind;
        shape.m_iObjectParam = 7;
        kit.scripted->shape = &shape;
        // The object must be both under the cursor and the one already targeted. The last block of
        // this test leaves this pointer alone and nothing is sent.
        kit.own.m_pObjectTarget = &shape;
        kit.proc.OnMouseRBtnPress({400, 100});
        EXPECT_EQ(kit.Sent(), c.sent) << c.what;
        EXPECT_EQ(kit.Lines(), c.lines) << c.what;
        EXPECT_EQ(kit.boxes.Find("t3901") != nullptr, c.box) << c.what;
    }
    // An object NPC, the target, acts through its object: in reach the object event names the NPC.
    for (const float z : {0.5f, 40.0f}) {
        InputKit kit;
        CR4ShapeExtra door;
        door.SetPosition({0, 0, z});
        door.m_iObjectId = 1002;
        CPlayerNPC* npc = kit.AddNPC(10201, {0, 0, z});
        const UIPoint at = HandsKit::ScreenOf(*npc); // its body, which the pick finds as the object has no mesh
        npc->m_pShapeExtraRef = &door;
        kit.own.m_iIDTarget = 10201;
        kit.proc.OnMouseRBtnPress(at);
        if (z < 10) {
            // For an object NPC the second value is the NPC's ID, 10201, where a plain object
            // sends its own parameter, such as 7 above.
            EXPECT_EQ(kit.Sent(), (std::vector<Bytes>{play::ObjectEventFromClient(1002, 10201)}));
        } else {
            EXPECT_EQ(kit.Lines(), (std::vector<std::string>{"t1914"}));
        }
        // The door is declared after the kit and so is destroyed first, while the NPC still points
        // to it; releasing the characters here ends that link in time.
        kit.others.Release(); // before the door
    }
    InputKit kit;
    CR4ShapeExtra other;
    other.m_iObjectId = 1002;
    kit.scripted->shape = &other;
    kit.proc.OnMouseRBtnPress({400, 100});
    EXPECT_TRUE(kit.Sent().empty()) << "only the object a left press picked";
}

TEST(Input, MouseLookTurnsAndKeepsTheCursorInPlace)
{
    InputKit kit;
    std::vector<UIPoint> warps;
    // The hook is static and captures a local by reference. The kit's destructor clears it, so it
    // does not reach the next test.
    CGameProcMain::WarpCursor = [&warps](int x, int y) { warps.push_back({x, y}); };
    kit.MoveCursor(400, 300);
    kit.MoveCursor(410, 300);
    kit.proc.OnMouseRBtnHold({410, 300}, {400, 300});
    EXPECT_GT(kit.own.m_fYaw, 0.0f);
    EXPECT_EQ(warps, (std::vector<UIPoint>{{400, 300}}));
    // The input's own record follows the warp: it reads 400, not the 410 the cursor had moved to.
    EXPECT_EQ(kit.input.MousePos(), (UIPoint{400, 300}));

    kit.own.m_bStun = 1;
    const float yaw = kit.own.m_fYaw;
    kit.proc.OnMouseRBtnHold({420, 300}, {400, 300});
    EXPECT_EQ(kit.own.m_fYaw, yaw) << "a stunned character does not turn";
}

// The three parts share one kit on purpose: the run begun in the first is what the second must
// cancel.
TEST(Input, AttackOrRunToTheTargetByDoubleClick)
{
    InputKit kit;
    kit.engine.SetViewMode(3);
    CPlayerNPC* far = kit.AddNPC(10001, {0, 0, 30});
    far->m_iAuthority = 3;
    kit.own.m_iIDTarget = 10001;
    EXPECT_TRUE(kit.proc.OnMouseLDblClick());
    EXPECT_EQ(kit.own.m_bTargetOrPosMove, 1) << "out of reach: runs to it";
    EXPECT_EQ(kit.own.m_iMoveTarget, 10001);

    CPlayerNPC* near = kit.AddNPC(10002, {0, 0, 0.3f});
    near->m_iAuthority = 3;
    kit.own.m_iIDTarget = 10002;
    EXPECT_TRUE(kit.proc.OnMouseLDblClick());
    EXPECT_EQ(kit.own.m_bAttackContinous, 1);
    // The flag was 1 from the run to the far NPC, so the attack has to end that run itself.
    EXPECT_EQ(kit.own.m_bTargetOrPosMove, 0);

    // No character has this ID. The double click then returns false and drops the stale target.
    kit.own.m_iIDTarget = 555;
    EXPECT_FALSE(kit.proc.OnMouseLDblClick());
    EXPECT_EQ(kit.own.m_iIDTarget, -1);
}

TEST(Input, AnAreaSkillsPointStopsAtAShapeInTheWay)
{
    InputKit kit;
    kit.proc.m_pMagicSkillMng->m_iMyRegionTargetMode = CMagicSkillMng::AREA_CHOOSING;
    kit.scripted->ground = __Vector3{0, 0, 20};
    kit.scripted->blocker = __Vector3{0, 5, 8};
    kit.scripted->base = 2.0f;
    kit.proc.OnMouseMove({400, 300}, {390, 300});
    // The x and z come from the blocking hit at z = 8, not from the ground pick at z = 20. The
    // height is the world's base of 2 and not the hit's 5.
    EXPECT_EQ(kit.proc.m_vMouseSkillPos, (__Vector3{0, 2, 8})) << "on the ground below the hit";
    kit.proc.OnMouseLBtnPress({400, 300});
    EXPECT_EQ(kit.proc.m_pMagicSkillMng->m_iMyRegionTargetMode, CMagicSkillMng::AREA_CONFIRMED);
}

TEST(Input, EnterInAnotherWindowsFocusedEditStaysThere)
{
    CR4UIBase root; // the finder's parent, as play's interface manager outlives the procedure
    InputKit kit;
    CUIChat& chat = *kit.proc.m_pUIChatDlg;
    // The chat gets a real edit field, so that there is something which could wrongly take the
    // focus from the search field.
    ASSERT_TRUE(widgets::LoadWidgetTree(chat, widgets::WidgetTree("chat", {0, 0, 300, 200},
                                                                  {{8, "edit0", {0, 180, 300, 200}}})));
    CUIDropInfo& finder = *kit.proc.m_pUIDropInfo;
    finder.Create(&root);
    finder.TogglePanel();
    ASSERT_TRUE(finder.SearchField()->HasFocus());
    kit.Frame({});
    // The search field's Enter (the text field's own notice), then the key as play routes it.
    finder.SearchField()->SetString("wolf");
    finder.ReceiveMessage(finder.SearchField(), UIMSG_EDIT_ENTER);
    kit.keyboard.OnKey(dik::Return, true);
    // The key goes in by hand because Frame would also run the local input. The time lies far
    // beyond the 10100 that Frame has reached, so it runs forward; a later Frame would step back.
    kit.input.Update(200000);
    kit.proc.ProcessUIKeyInput(true);
    // The search packet is the opcode, a sub-code 1, the length 4 and the letters. Being the only
    // one, it shows that routing the key did not search again.
    EXPECT_EQ(kit.SentOf(0x7D), (std::vector<Bytes>{{0x7D, 0x01, 4, 'w', 'o', 'l', 'f'}}));
    EXPECT_FALSE(chat.EditField()->HasFocus());
    EXPECT_TRUE(finder.SearchField()->HasFocus());
}

TEST(Input, EnterPutsTheFocusIntoTheChatLineAndASentLineTakesItBack)
{
    InputKit kit;
    CUIChat& chat = *kit.proc.m_pUIChatDlg;
    ASSERT_TRUE(widgets::LoadWidgetTree(chat, widgets::WidgetTree("chat", {0, 0, 300, 200},
                                                                  {{8, "edit0", {0, 180, 300, 200}}})));
    ASSERT_NE(chat.EditField(), nullptr);
    kit.Frame({});
    kit.keyboard.OnKey(dik::Return, true);
    kit.input.Update(200000);
    kit.proc.ProcessUIKeyInput(true);
    EXPECT_TRUE(chat.EditField()->HasFocus());

    // These three assignments put the chat in the state of a line just sent: text in the field,
    // the entered line and the flag.
    chat.EditField()->SetString("hello");
    chat.EnteredLine() = "hello";
    chat.LineSentFlag = 1;
    // The input was not updated in between, so Enter reads as it did in the first call. The flag
    // is what makes this call take the focus away, and it is cleared so that it works once.
    kit.proc.ProcessUIKeyInput(true);
    EXPECT_FALSE(chat.EditField()->HasFocus());
    EXPECT_EQ(chat.EditField()->GetString(), "");
    EXPECT_EQ(chat.EnteredLine(), "");
    EXPECT_EQ(chat.LineSentFlag, 0);
}
