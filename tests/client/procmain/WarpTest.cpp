// The warp list and the choice of a destination paid from the own gold, the warp refusals, the class
// promotion's answers, the paid re-point of stats and skills and a character's class change.
#include "client/character/CUIState.h"
#include "client/character/CUIVarious.h"
#include "client/entries/ItemSlot.h"
#include "client/hud/CUIClassChange.h"
#include "client/npc/CUINPCChangeEvent.h"
#include "client/npc/CUIPointInitDlg.h"
#include "client/npc/CUIWarp.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "tests/client/procmain/WorldKit.h"
#include "tests/support/WidgetTree.h"

namespace world = testserver::world;

namespace {

// Coordinates are given in tenths: 105, 33 and -20 for x, y and z must come out of the reader as
// 10.5, 3.3 and -2.0. The agreement is built from the name, so a destination without a name still
// carries the text "go to ".
world::WarpDesc Dest(std::int16_t id, const std::string& name, std::int32_t price)
{
    world::WarpDesc d;
    d.id = id;
    d.name = name;
    d.agreement = "go to " + name;
    d.price = price;
    d.x10 = 105;
    d.z10 = -20;
    d.y10 = 33;
    return d;
}

} // namespace

TEST(Warp, TheListFillsTheWindowInArrivalOrder)
{
    WorldKit kit;
    CUIWarp& warp = *kit.proc.m_pUIWarp;
    // Hidden beforehand, so that the visibility checked after each feed is the packet's doing and
    // not a leftover.
    warp.SetVisible(false);
    kit.Feed(world::WarpList({}));
    EXPECT_FALSE(warp.IsVisible()) << "an empty list leaves the window as it was";

    // The length written to the packet is -4 while the name itself is empty. The agreement behind
    // it must still read as "go to ", which shows that the reading position does not move by the
    // negative length.
    world::WarpDesc noName = Dest(3, "", 0);
    noName.declaredNameLength = -4;
    kit.Feed(world::WarpList({Dest(1, "Hill", 100), Dest(2, "Lake", 0), noName}, 9));
    EXPECT_TRUE(warp.IsVisible());
    ASSERT_EQ(warp.destinations.size(), 3u) << "nine announced, three there: the list stops at the packet's end";
    const CUIWarp::WarpListEntry& first = warp.destinations.front();
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.name, "Hill");
    EXPECT_EQ(first.agreement, "go to Hill");
    EXPECT_EQ(first.price, 100);
    EXPECT_EQ(first.position, (__Vector3{10.5f, 3.3f, -2.0f}));
    EXPECT_EQ(warp.destinations.back().name, "") << "a negative length reads as empty";
    EXPECT_EQ(warp.destinations.back().agreement, "go to ");

    world::WarpDesc cut = Dest(4, "end", 0);
    // Announces 300 bytes for a text of nine, so the text cannot fit in the packet. The name lies
    // before the cut and reads normally, and this one entry replaces the three of the earlier
    // list.
    cut.declaredTextLength = 300;
    const testserver::Bytes one = world::WarpList({cut});
    kit.Feed(world::Cut(one, one.size() - 16)); // the text and the values after it are cut off
    ASSERT_EQ(warp.destinations.size(), 1u);
    EXPECT_EQ(warp.destinations.front().name, "end");
    EXPECT_EQ(warp.destinations.front().agreement, std::string(300, '\0')) << "a text beyond the end: blanks";

    warp.SetVisible(false);
    // An empty list is still taken over: it clears the old entry and the selection, but does not
    // open the window that was hidden just before.
    kit.Feed(world::WarpList({}));
    EXPECT_TRUE(warp.destinations.empty());
    EXPECT_FALSE(warp.IsVisible());
    EXPECT_EQ(warp.Selected, -1) << "no destination is chosen from an empty list";
    // Emptied so that a packet sent with the selection at -1 would be the only one recorded.
    kit.host.sent.clear();
    kit.proc.MsgSend_WarpListSelect();
    EXPECT_TRUE(kit.host.sent.empty());
}

TEST(Warp, AChoiceIsSentWhenTheGoldPaysAndRefusalsNameTheLastChoice)
{
    WorldKit kit;
    kit.PutTexts({{6606, 1}, {6610, 1}, {6611, 0}, {6612, 0}, {6613, 0}, {7612, 2}, {7657, 0}, {7659, 0}});
    CUIWarp& warp = *kit.proc.m_pUIWarp;
    // The prices lie around the gold of 100 set below: Hill costs exactly that, Lake one more, and
    // the third is free but has no name.
    kit.Feed(world::WarpList({Dest(1, "Hill", 100), Dest(2, "Lake", 101), Dest(3, "", 0)}));
    kit.own.m_iGold = 100;

    kit.proc.MsgSend_WarpListSelect();
    EXPECT_TRUE(kit.host.sent.empty()) << "nothing selected";
    // The selection is an index into the list, while the packet carries the destination's id:
    // index 0 sends id 1.
    warp.Selected = 0;
    kit.proc.MsgSend_WarpListSelect();
    EXPECT_EQ(kit.host.sent, std::vector<testserver::Bytes>{world::WarpSelect(1)}) << "the price equals the gold";
    // 101 against 100 gold is refused on the client: the count of sent packets stays at 1 and a
    // message names the destination and its price.
    warp.Selected = 1;
    kit.proc.MsgSend_WarpListSelect();
    EXPECT_EQ(kit.host.sent.size(), 1u);
    EXPECT_EQ(kit.host.messages.back(), (std::pair<std::string, std::uint32_t>{"t7612 Lake 101", 0xFFFF3B3B}));
    // A destination without a name is not sent although it costs nothing.
    warp.Selected = 2;
    kit.proc.MsgSend_WarpListSelect();
    // Index 7 lies beyond the three entries and is ignored as well.
    warp.Selected = 7;
    kit.proc.MsgSend_WarpListSelect();
    EXPECT_EQ(kit.host.sent.size(), 1u);

    kit.host.messages.clear();
    // Five answers give four lines, because result 8 writes none. Result 1 names Lake: that choice
    // was refused for its price, yet its name was kept, and neither the nameless entry nor index 7
    // replaced it. Result 2 puts its second value into the text, 0 when none is given.
    kit.FeedAll(world::WarpResult(1), world::WarpResult(2), world::WarpResult(2, 9), world::WarpResult(4),
                world::WarpResult(8));
    EXPECT_EQ(kit.host.messages, (decltype(kit.host.messages){{"t6606 Lake", 0xFFFFFF00},
                                                              {"t6610 0", 0xFFFFFF00},
                                                              {"t6610 9", 0xFFFFFF00},
                                                              {"t6611", 0xFFFFFF00}}));
    // Result 7 is answered with a message box, which is looked up by its text.
    kit.Feed(world::WarpResult(7));
    ASSERT_NE(kit.boxes.Find("t7659"), nullptr);
    EXPECT_TRUE(kit.boxes.Find("t7659")->IsVisible());
}

TEST(ClassChange, PromotionAnswersReachTheDialog)
{
    WorldKit kit;
    CUIClassChange& dialog = *kit.proc.m_pUIClassChange;
    dialog.SetVisible(false);
    kit.Feed(world::ClassPromotion(4));
    EXPECT_FALSE(dialog.IsVisible()) << "result 4 does nothing";
    kit.Feed(world::ClassPromotion(2));
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_EQ(dialog.Kind(), 2);

    CUINPCChangeEvent& menu = *kit.proc.m_pUINpcChange;
    menu.SetVisible(false);
    kit.Feed(world::RepointMenu());
    EXPECT_TRUE(menu.IsVisible());
    // The menu is already visible here but has no widgets loaded, so the price finds no place for
    // a confirmation and none is created. The same packet is fed again after the loading.
    kit.Feed(world::RepointPrice(1500));
    EXPECT_EQ(menu.PointInitDlg(), nullptr) << "no confirmation before the menu is loaded";
    ASSERT_TRUE(widgets::LoadWidgetTree(menu, widgets::WidgetTree("menu", {0, 0, 100, 100}, {})));
    // Set by hand in place of a request for the stats. The confirmation's StatRepoint must come
    // out the same, so that it belongs to the kind of re-point that was asked for.
    menu.LastRequestStat = true;
    kit.Feed(world::RepointPrice(1500));
    ASSERT_NE(menu.PointInitDlg(), nullptr);
    EXPECT_TRUE(menu.PointInitDlg()->IsVisible());
    EXPECT_EQ(menu.PointInitDlg()->PriceText(), "1500");
    EXPECT_TRUE(menu.PointInitDlg()->StatRepoint);
}

TEST(ClassChange, StatAndSkillRepoints)
{
    WorldKit kit;
    kit.PutTexts({{6086, 1}, {6087, 0}});
    CPlayerMySelf& me = kit.own;
    me.m_iStrength = 30;
    me.m_iGold = 900;
    // With result 0 the second value is the price to show, here 700. It must not be written to the
    // gold, which stays at 900.
    kit.Feed(world::StatReset(0, 700));
    EXPECT_EQ(kit.host.messages.back(), (std::pair<std::string, std::uint32_t>{"t6086 700", 0xFFFF3B3B}));
    EXPECT_EQ(me.m_iStrength, 30);
    EXPECT_EQ(me.m_iGold, 900);
    // Result 2 of the skill re-point takes a text without arguments, so the 700 does not appear in
    // it.
    kit.Feed(world::SkillReset(2, 700));
    EXPECT_EQ(kit.host.messages.back().first, "t6087");

    world::StatResetDesc v;
    v.stats = {11, 12, 13, 14, 15};
    v.hpMax = 300;
    v.mpMax = 120;
    v.attack = 44;
    v.weightMax = 1100;
    v.statPoints = 25;
    // With result 1 the second value is the gold that remains. It is set as it stands: 900 becomes
    // 200, with nothing subtracted.
    kit.Feed(world::StatReset(1, 200, v));
    EXPECT_EQ(me.m_iStrength, 11);
    EXPECT_EQ(me.m_iMagicPower, 15);
    EXPECT_EQ(me.m_iHPMax, 300);
    EXPECT_EQ(me.m_iAttack, 44);
    EXPECT_EQ(me.m_iWeightMax, 1100);
    EXPECT_EQ(me.m_iBonusPointRemain, 25);
    EXPECT_EQ(me.m_iGold, 200);
    EXPECT_EQ(kit.proc.m_pUIVar->StatePage()->Value("Text_Strength").first, 11);

    CUIHotKeyDlg& keys = *kit.proc.m_pUIHotKeyDlg;
    keys.entries[3][4] = new ItemSlot{};
    // Any page but 0 would do: the re-point must bring the dialog back to page 0.
    keys.SetHotKeyPage(5);
    // Nine values other than 0, so that each place that is not cleared shows up. The 40 free
    // points of the answer go to the first place and the other eight become 0.
    kit.proc.m_pUISkillTreeDlg->skillPoints = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    kit.Feed(world::SkillReset(1, 150, 40));
    EXPECT_EQ(kit.proc.m_pUISkillTreeDlg->skillPoints, (std::array<int, 9>{40, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(keys.entries[3][4], nullptr) << "the hot keys are emptied until the next record";
    EXPECT_EQ(keys.Page(), 0);
    EXPECT_EQ(me.m_iGold, 150);
}

TEST(ClassChange, ACharactersNewClassAndItsEffect)
{
    WorldKit kit;
    CPlayerOther* user = kit.AddUser(100, {0, 0, 0});
    user->m_eClass = 101;
    kit.proc.m_pUIHotKeyDlg->entries[0][0] = new ItemSlot{};
    // Own character, a known one and an id that was never added. The own class keeps the low byte
    // of the code: 0x0169 becomes 0x69, which is 105.
    kit.FeedAll(world::ClassChanged(0x0169, 1), world::ClassChanged(105, 100), world::ClassChanged(106, 555));
    EXPECT_EQ(kit.own.m_eClass, 0x69);
    EXPECT_EQ(kit.proc.m_pUIHotKeyDlg->entries[0][0], nullptr);
    EXPECT_EQ(user->m_eClass, 105);
    // The effect is started for all three ids, with the character at both ends of the aim. Id 555
    // gets it too, although no such character exists in the kit.
    EXPECT_EQ(kit.host.aimed, (std::vector<RecordingPlayerHost::Aimed>{{1, -1, 603, 1, -1, 0, -1},
                                                                       {100, -1, 603, 100, -1, 0, -1},
                                                                       {555, -1, 603, 555, -1, 0, -1}}));
}
