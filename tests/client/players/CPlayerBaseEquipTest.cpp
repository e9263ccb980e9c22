// Items on the model: covering armour, wear dust, weapon glows, hand joints and scale, the clan add-on,
// the cloak and the clan symbol it borrows.
#include "client/players/CPlayerBase.h"

#include "R4Base/chr/CR4CPart.h"
#include "R4Base/chr/CR4CPlug.h"
#include "R4Base/chr/CR4CPlug_Cloak.h"
#include "R4Base/texture/CR4Texture.h"
#include "client/net/ByteBuffer.h"
#include "client/players/ClanSymbols.h"
#include "tests/client/players/PlayerTestKit.h"

#include <fmt/format.h>

namespace {

// Dresses characters through SetPart, SetPlug, SetClanAddOn and SetCloak, then reads back the
// files, textures, effects and joints the model ended up with. Basic makes the item rows in
// memory, and WearOf names a part's second texture, or "none" when the part or the texture is
// missing. The files a setter loads are put in the kit's folder before it is called. The model
// reports names in lower case, so expected names go through PlayerKit::Lower. The clan symbol
// cache outlives a single character, so the cloak test clears it at its start and end.
std::string WearOf(const CR4CPart* part)
{
    const CR4Texture* t = part ? part->Texture2() : nullptr;
    return t ? t->FileName() : std::string("none");
}

// The kind is not among the arguments, so a test that needs a weapon or a shield writes ItemKind
// on the result. A covers value of 1 is what makes body armour hide the legs.
__TABLE_ITEM_BASIC Basic(std::uint32_t id, std::uint8_t slot, std::int32_t model, std::int16_t maxDurability,
                         std::uint8_t covers = 0)
{
    __TABLE_ITEM_BASIC r;
    r.dwID = id;
    r.iModelNumber = model;
    TableCol::ItemSlot(r) = slot;
    TableCol::ItemMaxDurability(r) = maxDurability;
    TableCol::ItemCovers(r) = covers;
    return r;
}

} // namespace

TEST(PlayerEquip, CoveringArmourHidesTheLowerBodyAndTakingItOffBringsItBack)
{
    PlayerKit kit;
    CPlayerOther c;
    kit.Dress(c, {0, 0, 0});
    // The model numbers 2000 and 3000 differ so that trousers and boots get different file names,
    // which is how the test tells which of them is worn.
    const __TABLE_ITEM_BASIC robe = Basic(100000, 5, 1000, 100, 1), trousers = Basic(200000, 6, 2000, 100),
                             boots = Basic(300000, 6, 3000, 100);
    std::string trousersFile, bootsFile;
    std::uint8_t part = 0, plug = 0;
    // The names come from the same CGameBase routine that turns item rows into files, for the
    // kit's race. The part and plug outputs are not needed here.
    CGameBase::BuildItemFileNames(&trousers, nullptr, &trousersFile, nullptr, part, plug, PlayerKit::kRace);
    CGameBase::BuildItemFileNames(&boots, nullptr, &bootsFile, nullptr, part, plug, PlayerKit::kRace);
    // Both files are copies of one lower body, so only their names tell them apart.
    kit.Copy(kit.files.parts[1], trousersFile);
    kit.Copy(kit.files.parts[1], bootsFile);
    kit.Copy(kit.files.parts[0], "Item\\robe.r4cpart");

    ASSERT_NE(c.SetPart(1, trousersFile, &trousers, nullptr), nullptr);
    c.SetPart(0, "Item\\robe.r4cpart", &robe, nullptr);
    EXPECT_EQ(c.Model().PartFile(0), "item\\robe.r4cpart");
    EXPECT_EQ(c.Model().PartFile(1), "") << "the robe hides the legs";
    EXPECT_EQ(c.PartBasic(1), &trousers) << "but their item is kept";

    // Changing trousers under the robe only remembers them.
    EXPECT_EQ(c.SetPart(1, bootsFile, &boots, nullptr), c.Model().Part(1));
    EXPECT_EQ(c.Model().PartFile(1), "");
    EXPECT_EQ(c.PartBasic(1), &boots);

    // Off with the robe: the remembered item is worn again, or the race's own legs without one.
    c.SetPart(0, "", nullptr, nullptr);
    EXPECT_EQ(c.Model().PartFile(1), PlayerKit::Lower(bootsFile));
    c.SetPart(0, "Item\\robe.r4cpart", &robe, nullptr);
    // The remembered item is cleared while the robe still covers it, so taking the robe off has
    // only the race's own legs to fall back on.
    c.SetPart(1, "", nullptr, nullptr);
    c.SetPart(0, "", nullptr, nullptr);
    EXPECT_EQ(c.Model().PartFile(1), PlayerKit::Lower(kit.files.parts[1]));
    // Parts run from 0 to 5, so 6 is the first index refused.
    EXPECT_EQ(c.SetPart(6, "x", nullptr, nullptr), nullptr);
}

TEST(PlayerEquip, WearShowsAsDustByTheShareOfDurabilityLeft)
{
    PlayerKit kit;
    kit.PutTexture("Misc\\Dust_Hard.dxt");
    kit.PutTexture("Misc\\Dust_Soft.dxt");
    CPlayerOther c;
    kit.Dress(c, {0, 0, 0});
    // 80 from this row and 20 from the extension make 100, so the durabilities below read directly
    // as percentages.
    const __TABLE_ITEM_BASIC armour = Basic(100000, 5, 0, 80);
    __TABLE_ITEM_EXT ext;
    TableCol::ExtDurabilityBonus(ext) = 20; // a maximum of 100
    // The part's name as stored, so setting it again keeps the part (and its wear) as it is.
    const std::string upper = PlayerKit::Lower(kit.files.parts[0]);
    c.SetPart(0, upper, &armour, &ext);
    // Up to 30 percent shows hard dust, 31 to 70 soft dust and 71 or more none. The order also
    // makes dust come and go on the same part. The last value is far above the maximum, and
    // multiplied by 100 it would no longer fit in 32 bits, yet it must still count as unworn.
    struct Case {
        int durability;
        const char* wear;
    } cases[] = {{30, "misc\\dust_hard.dxt"}, {31, "misc\\dust_soft.dxt"}, {70, "misc\\dust_soft.dxt"},
                 {71, "none"},                {0, "misc\\dust_hard.dxt"},  {2000000000, "none"}};
    for (const Case& w : cases) {
        // Position 4 here is part 0 of the model; the two numberings are not the same.
        c.SetDurability(4, w.durability);
        EXPECT_EQ(WearOf(c.Model().Part(0)), w.wear) << w.durability;
    }
    // Without both rows there is no wear; a maximum of 0 changes nothing; unknown positions do nothing.
    c.SetDurability(4, 10);
    c.SetPart(0, upper, &armour, nullptr);
    c.SetDurability(4, 10);
    EXPECT_EQ(WearOf(c.Model().Part(0)), "none");
    __TABLE_ITEM_EXT cancel;
    // 80 - 80 gives a maximum of 0, of which no share can be formed. The hard dust from 10 of 100
    // therefore stays, although 90 of 100 would have cleared it.
    TableCol::ExtDurabilityBonus(cancel) = -80;
    c.SetPart(0, upper, &armour, &ext);
    c.SetDurability(4, 10);
    c.SetPart(0, upper, &armour, &cancel);
    c.SetDurability(4, 90);
    EXPECT_EQ(WearOf(c.Model().Part(0)), "misc\\dust_hard.dxt");
    c.SetDurability(5, 90);
    EXPECT_EQ(WearOf(c.Model().Part(0)), "misc\\dust_hard.dxt");
}

TEST(PlayerEquip, WeaponsGlowByTheirElementAndTheHandsHoldThemOnTheirJoints)
{
    PlayerKit kit;
    std::map<int, std::string> fx;
    for (int n : {10021, 10022, 10023, 10024, 10025, 10026, 10027, 10028, 12301})
        fx[n] = kit.PutEffect(n);
    CPlayerOther c;
    kit.Dress(c, {0, 0, 0});
    __TABLE_ITEM_BASIC sword = Basic(110000, 0, 0, 100), shield = Basic(120000, 1, 0, 100);
    TableCol::ItemKind(sword) = 21;
    TableCol::ItemKind(shield) = 60;

    // Grade 3 needs 64 in an attribute, so 63 is passed over and the 64 behind it decides, while
    // at grade 4 a 1 is enough. The effect is 10021 plus twice the attribute's index, and the
    // wander effect is the next number: the second attribute, index 1, gives 10023 and 10024.
    struct Case {
        int grade, a0, a1, a2, a3;
        int effect, wander;
        std::uint32_t trace;
    } cases[] = {
        {4, 0, 1, 0, 0, 10023, 10024, 0xFF0000FF}, {3, 0, 1, 0, 0, 0, 0, 0},
        {3, 63, 64, 0, 0, 10023, 10024, 0xFF0000FF}, {4, 0, 0, 0, 9, 10027, 10028, 0xFFFF00FF},
        {0, 200, 0, 0, 0, 10021, 10022, 0xFFFFFF00}, {5, 0, 0, 64, 0, 10025, 10026, 0xFFFFFFFF},
    };
    for (const Case& g : cases) {
        // A new character for each case, so a glow cannot linger from the one before.
        CPlayerOther user;
        kit.Dress(user, {0, 0, 0});
        __TABLE_ITEM_EXT ext;
        TableCol::ExtGrade(ext) = std::uint8_t(g.grade);
        const int values[4] = {g.a0, g.a1, g.a2, g.a3};
        for (int i = 0; i < 4; ++i)
            TableCol::ExtAttribute(ext, i) = std::uint8_t(values[i]);
        const CR4CPlug* plug = user.SetPlug(0, kit.files.sword, &sword, &ext);
        ASSERT_NE(plug, nullptr);
        EXPECT_EQ(plug->EffectName(), g.effect ? fx[g.effect] : std::string()) << g.grade << " " << g.a1;
        EXPECT_EQ(plug->WanderName(), g.wander ? fx[g.wander] : std::string());
        if (g.effect) {
            EXPECT_EQ(plug->m_crTrace, g.trace);
        }
    }
    // Worn without an extension row, so this effect comes from the basic row alone.
    const __TABLE_ITEM_BASIC special = Basic(910074000, 0, 0, 100);
    EXPECT_EQ(c.SetPlug(0, kit.files.sword, &special, nullptr)->EffectName(), fx[12301]);

    // Hands: the right on the looks row's joint, a shield on the shield joint, another item on the hand.
    EXPECT_EQ(c.Model().Plug(0)->m_nJointIndex, fixtures::humanoid::R_HAND);
    // The item's kind picks the left joint: kind 60 goes on the forearm and kind 21 in the hand.
    // Emptying the slot still returns the plug, with its joint back at 0.
    EXPECT_EQ(c.SetPlug(1, kit.files.shield, &shield, nullptr)->m_nJointIndex, fixtures::humanoid::L_FOREARM);
    EXPECT_EQ(c.SetPlug(1, kit.files.sword, &sword, nullptr)->m_nJointIndex, fixtures::humanoid::L_HAND);
    EXPECT_EQ(c.SetPlug(1, "", nullptr, nullptr)->m_nJointIndex, 0);
    EXPECT_EQ(c.PlugBasic(1), nullptr);
    EXPECT_EQ(c.SetPlug(4, kit.files.sword, &sword, nullptr), nullptr);

    // Hand plugs follow the model's height; equipping the same item again does not scale it twice.
    c.Model().FindMinMax();
    const float expected = c.Model().Max().y / 1.8f;
    const float first = c.SetPlug(0, kit.files.sword, &sword, nullptr)->m_vScale.y;
    const float again = c.SetPlug(0, kit.files.sword, &sword, nullptr)->m_vScale.y;
    // Both scales are taken as shares of the height factor, height / 1.8, and must agree. Scaling
    // on top of the previous scale would make the second one differ for a model that is not 1.8
    // high.
    EXPECT_NEAR(first / expected, again / expected, 1e-5f);
    EXPECT_EQ(c.Model().Plug(0)->m_vScale.x, c.Model().Plug(0)->m_vScale.z);
}

TEST(PlayerEquip, TheClanAddOnShowsItsGradeAndItsEffectForTheFirstFiveKinds)
{
    PlayerKit kit;
    const std::string effect = kit.PutEffect(10041);
    // The name carries the race as three digits and then the clan's grade, here 001 and 4.
    kit.Copy(kit.files.sword, "Item\\ClanAddOn_001_4.r4cplug");
    CPlayerOther c;
    kit.Dress(c, {0, 0, 0});
    c.SetClanAddOn(77, "Wolves", 4, 3);
    EXPECT_EQ(c.m_iClanID, 77);
    EXPECT_EQ(c.m_iClanGrade, 4);
    EXPECT_EQ(c.m_szClanName, "Wolves");
    EXPECT_EQ(c.Model().PlugFile(3), "item\\clanaddon_001_4.r4cplug");
    EXPECT_EQ(c.Model().Plug(3)->EffectName(), effect);
    // The same add-on stays on and only the last argument changes, so the effect of the call
    // before has to be removed.
    c.SetClanAddOn(77, "Wolves", 4, 0);
    EXPECT_EQ(c.Model().Plug(3)->EffectName(), "");
    // No clan: grade 0; a grade outside 1..5 takes the add-on off.
    c.SetClanAddOn(0, "", 4, 1);
    EXPECT_EQ(c.m_iClanGrade, 0);
    c.SetClanAddOn(77, "Wolves", 6, 1);
    EXPECT_EQ(c.Model().PlugFile(3), "");
}

TEST(PlayerEquip, TheRaceNamesTheAddOnAndCloakFilesAsASignedByte)
{
    PlayerKit kit;
    // The byte is read as signed and padded to three characters, sign included: 255 is 255 - 256 =
    // -1 and gives "-01", 200 gives "-56", and 127 is the largest that stays positive.
    const struct {
        std::uint8_t race;
        const char* number;
    } cases[] = {{1, "001"}, {255, "-01"}, {200, "-56"}, {127, "127"}};
    for (const auto& c : cases) {
        const std::string addOn = fmt::format("Item\\ClanAddOn_{}_4.r4cplug", c.number);
        const std::string cloak = fmt::format("Item\\Cloak_{}.r4cplug", c.number);
        kit.Copy(kit.files.sword, addOn);
        kit.Copy(kit.files.cloak, cloak);
        CPlayerOther user;
        kit.Dress(user, {0, 0, 0});
        // Set after Dress, so the model keeps the kit's own race and only the names built from
        // here on change.
        user.m_eRace = c.race;
        user.SetClanAddOn(77, "Wolves", 4, 0);
        EXPECT_EQ(user.Model().PlugFile(3), PlayerKit::Lower(addOn)) << int(c.race);
        user.SetCloak(5);
        ASSERT_NE(user.Model().CloakPlug(), nullptr) << int(c.race);
        EXPECT_EQ(user.Model().CloakPlug()->FileName(), PlayerKit::Lower(cloak));
    }
}

TEST(PlayerEquip, CloaksTakeTheColourAndPatternOfTheirCodeAndTheClanSymbolOfGradesOneToThree)
{
    PlayerKit kit;
    // Symbols left by another test would make the cloak find one at once and send no request.
    ClanSymbolCache().clear();
    kit.Copy(kit.files.cloak, "Item\\Cloak_001.r4cplug");
    for (const char* t : {"Item\\Cloak_C_05.dxt", "Item\\Cloak_M_03.dxt", "Item\\Cloak_C_99.dxt"})
        kit.PutTexture(t);
    CPlayerOther c;
    kit.Dress(c, {0, 0, 0});
    const auto textureName = [](const CR4Texture* t) { return t ? t->FileName() : std::string("none"); };

    // The code is pattern times 100 plus colour: 305 gives pattern 3 and colour 5. A plain 5
    // leaves pattern 0, which means no pattern texture.
    c.SetCloak(305);
    const CR4CPlug_Cloak* cloak = c.Model().CloakPlug();
    ASSERT_NE(cloak, nullptr);
    EXPECT_EQ(textureName(cloak->m_pTexColor), "item\\cloak_c_05.dxt");
    EXPECT_EQ(textureName(cloak->m_pTexPattern), "item\\cloak_m_03.dxt");
    EXPECT_EQ(textureName(cloak->Texture()), "item\\cloak_c_05.dxt");
    EXPECT_TRUE(cloak->m_Cloak.IsBuilt());
    c.SetCloak(5);
    EXPECT_EQ(textureName(c.Model().CloakPlug()->m_pTexPattern), "none");
    // The flag is read when SetCloak runs, so the cloak is set again after it. Only the colour
    // texture changes; the stored code stays 5.
    c.m_iSpecialCloak = 1;
    c.SetCloak(5);
    EXPECT_EQ(textureName(c.Model().CloakPlug()->m_pTexColor), "item\\cloak_c_99.dxt");
    EXPECT_EQ(c.m_iCloakCode, 5);
    c.m_iSpecialCloak = 0;
    c.SetCloak(-1);
    EXPECT_EQ(c.Model().CloakPlug(), nullptr);

    // The symbol goes on the cloak of a clan of grade 1..3 once the server sent it.
    c.SetClanAddOn(77, "Wolves", 2, 0);
    c.m_iClanSymbolVersion = 3;
    c.SetCloak(5);
    EXPECT_EQ(c.Model().CloakPlug()->m_pTexSymbol, nullptr) << "asked for, not there yet";
    // This is the first packet of the whole test, so the cloaks worn earlier without a clan asked
    // for nothing.
    ASSERT_EQ(kit.host.sent.size(), 1u);
    // Builds the server's answer with the clan id low byte first, so 77 is sent as 77, 0. The
    // version has a single byte here and must stay below 256. All pixels get the same 16-bit
    // value.
    const auto reply = [](int clan, int version, std::uint16_t pixel) {
        ByteBuffer p;
        const std::uint8_t head[] = {1, std::uint8_t(clan), std::uint8_t(clan >> 8), std::uint8_t(version), 0, 0x00, 0x08};
        p.Append(head, sizeof head);
        for (int i = 0; i < kClanSymbolSide * kClanSymbolSide; ++i)
            p.Append(&pixel, 2);
        MsgRecv_ClanSymbol(0x23, p);
    };
    reply(77, 3, 0x801F);
    // The answer only fills the cache; the cloak takes the symbol when it is applied.
    c.ApplyClanSymbolToCloak();
    const CR4Texture* first = c.Model().CloakPlug()->m_pTexSymbol;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(c.Model().CloakPlug()->m_bSymbolBorrowed);

    // A newer symbol replaces the cache's texture; the cloak still drawing the old one keeps it alive
    // until it takes the new one.
    ClanSymbolCacheEntry(77).versionWanted = 4;
    reply(77, 4, 0xFC00);
    EXPECT_NE(ClanSymbolCacheEntry(77).texture.get(), first);
    EXPECT_EQ(c.Model().CloakPlug()->m_pTexSymbol, first);
    ASSERT_NE(first->Texture(), nullptr) << "the borrowed symbol is still a whole texture";
    c.m_iClanSymbolVersion = 4;
    c.Model().Tick();
    // Nothing applies the symbol by hand this time: once the character's version is 4, ticking the
    // model and rendering make the change.
    c.Render(1.5f);
    EXPECT_EQ(c.Model().CloakPlug()->m_pTexSymbol, ClanSymbolCacheEntry(77).texture.get());

    // Grades 4 and 5 wear the add-on but no symbol.
    c.SetClanAddOn(77, "Wolves", 4, 0);
    c.ApplyClanSymbolToCloak();
    EXPECT_EQ(c.Model().CloakPlug()->m_pTexSymbol, nullptr);
    EXPECT_FALSE(c.Model().CloakPlug()->m_bSymbolBorrowed);
    // By now the cloak has given up its symbol, so nothing drawn still depends on the cache.
    ClanSymbolCache().clear();
}
