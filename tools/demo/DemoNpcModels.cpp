// The demo's NPCs: a boar, a hare and a grey wolf with four-legged bodies of their own, a figure for each
// of the town's people in clothes of their own, and the NPC looks table that names them (its rows are
// DemoNpcLooks.h's). NPCs act as monsters do, so the figures share an animation table in the monsters'
// places.
#include "tools/demo/DemoAreas.h"
#include "tools/demo/DemoNpcLooks.h"

#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "tools/fixtures/HumanoidWriter.h"
#include "tools/fixtures/QuadrupedWriter.h"
#include "tools/fixtures/TableRecords.h"

#include <fmt/format.h>

#include <vector>

namespace demo {

namespace {

// One animation table serves the townspeople's figures: WriteNpcModels saves it once and puts this
// path into each figure's row. The beasts name animation files of their own instead.
constexpr const char* kFigureAnims = "Chr\\npc_figure.r4anim";

// look is the id of the row in the looks table. prefix goes both to the figure writer, for its
// files, and into the row's szCol1.
struct Townsperson {
    DemoNpcLook look;
    const char* prefix;
    fixtures::HumanoidLook figure;
    int face, hair;
};

// In the calls below it takes two floats and then five colours, each with 0xFF in the alpha byte.
constexpr auto Dress = fixtures::HumanoidLookOf;

// Each in a colour of their trade, so that a player tells them apart from afar.
const std::vector<Townsperson>& Townsfolk()
{
    // Built on the first call and then shared by reference. Each entry carries its own look, so
    // the order here does not decide the ids. A new value in DemoNpcLook needs an entry here or in
    // Beasts, or the table gets no row for it.
    static const std::vector<Townsperson> folk = {
        {kLookTownsfolk, "npc_townsfolk", Dress(1.0f, 1.0f, 0xFFD8A880, 0xFF6A6A5A, 0xFF4A4030, 0xFF503020, 0xFFA09070), 0, 0},
        {kLookWarpKeeper, "npc_warpkeeper", Dress(1.06f, 0.95f, 0xFFC89878, 0xFF1E3A8A, 0xFF1A2450, 0xFF202020, 0xFFC8D0E0), 1, 1},
        {kLookClassMaster, "npc_classmaster", Dress(1.1f, 1.3f, 0xFFB08060, 0xFF5A1010, 0xFF201010, 0xFF101010, 0xFFE0B030), 3, 0},
        {kLookSmith, "npc_smith", Dress(1.04f, 1.4f, 0xFFC08868, 0xFF4A3020, 0xFF2A2A2A, 0xFF301808, 0xFF8A8A8A), 3, 0},
        {kLookMerchant, "npc_merchant", Dress(0.98f, 1.15f, 0xFFE0B898, 0xFF2A6A2A, 0xFF5A4A20, 0xFF8A5020, 0xFFF0D040), 2, 2},
        {kLookGenerator, "npc_generator", Dress(1.0f, 0.9f, 0xFFD0A888, 0xFF4A1A6A, 0xFF201030, 0xFFE0E0E0, 0xFF40D0C0), 1, 1},
        {kLookUpgradeMaster, "npc_upgrader", Dress(1.02f, 1.2f, 0xFFB88868, 0xFF5A6068, 0xFF30343A, 0xFF402010, 0xFFF08020), 3, 2},
        {kLookInnKeeper, "npc_innkeeper", Dress(0.96f, 1.35f, 0xFFE8C0A0, 0xFFD8C8A0, 0xFF5A3A20, 0xFFA06030, 0xFF8A3A20), 2, 0},
        {kLookRePointer, "npc_repointer", Dress(1.0f, 1.0f, 0xFFC89878, 0xFF107070, 0xFF103838, 0xFF181818, 0xFFE0E0A0), 0, 1},
        {kLookElder, "npc_elder", Dress(0.95f, 0.9f, 0xFFD8B090, 0xFFE8E4D8, 0xFF8A8478, 0xFFC8C8C8, 0xFF6A5AA0), 3, 2},
        {kLookTailor, "npc_tailor", Dress(0.94f, 0.85f, 0xFFF0C8A8, 0xFF9A2A6A, 0xFF3A1A30, 0xFF201010, 0xFFF0F0F0), 2, 2},
    };
    return folk;
}

// The animals' counterpart of Townsperson; shape and colours both lie in body, so there is no face
// or hair to choose.
struct Beast {
    DemoNpcLook look;
    const char* prefix;
    fixtures::QuadrupedLook body;
};

const std::vector<Beast>& Beasts()
{
    // The lambda runs once, on the first call, because each body is filled field by field. A field
    // that is not set keeps its default: the boar sets no tailTip, the hare and the wolf do not
    // touch tusks.
    static const std::vector<Beast> beasts = [] {
        fixtures::QuadrupedLook boar; // stocky and low, a long head with tusks, bristly dark brown
        boar.length = 0.95f, boar.height = 0.78f, boar.bulk = 0.29f, boar.hipRise = -0.05f, boar.legBulk = 0.065f;
        boar.headSize = 0.17f, boar.snout = 0.24f, boar.ear = 0.1f, boar.tail = 0.22f, boar.tailBulk = 0.025f;
        boar.tailDroop = 0.85f, boar.tusks = true, boar.shag = 1.0f;
        boar.coat = 0xFF4A3628, boar.belly = 0xFF6A5444, boar.dark = 0xFF1E1610, boar.nose = 0xFFB07868;
        boar.eyes = 0xFF100804;

        fixtures::QuadrupedLook hare; // small and quick, long ears with black tips, a white scut
        hare.length = 0.34f, hare.height = 0.34f, hare.bulk = 0.11f, hare.hipRise = 0.05f, hare.legBulk = 0.028f;
        hare.headSize = 0.07f, hare.snout = 0.05f, hare.ear = 0.17f, hare.tail = 0.05f, hare.tailBulk = 0.04f;
        hare.tailDroop = 0.2f, hare.shag = 0.3f, hare.tailTip = 0xFFF4F0E8;
        hare.coat = 0xFF9A8060, hare.belly = 0xFFE8E0D0, hare.dark = 0xFF2A2018, hare.nose = 0xFFC89080;
        hare.eyes = 0xFF301808;

        fixtures::QuadrupedLook wolf; // long-legged and lean, pointed ears, a bushy tail with a dark tip
        wolf.length = 0.9f, wolf.height = 0.85f, wolf.bulk = 0.21f, wolf.hipRise = -0.02f, wolf.legBulk = 0.055f;
        wolf.headSize = 0.13f, wolf.snout = 0.2f, wolf.ear = 0.11f, wolf.tail = 0.48f, wolf.tailBulk = 0.07f;
        wolf.tailDroop = 0.55f, wolf.shag = 0.7f, wolf.tailTip = 0xFF202022;
        wolf.coat = 0xFF8A8A86, wolf.belly = 0xFFD8D4CC, wolf.dark = 0xFF3A3A3C, wolf.nose = 0xFF141414;
        wolf.eyes = 0xFFC09020;
        return std::vector<Beast>{{kLookBoar, "beast_boar", boar}, {kLookHare, "beast_hare", hare}, {kLookWolf, "beast_wolf", wolf}};
    }();
    return beasts;
}

// The three ints are joint numbers within the skeleton that joint names, so a caller must take
// them from the same body's joints. parts has to be in the order of the table's six part columns.
__TABLE_PLAYER_LOOKS Row(DemoNpcLook look, const char* name, const std::string& joint, const std::string& anim,
                         const std::array<std::string, 6>& parts, int right, int left, int shield)
{
    __TABLE_PLAYER_LOOKS r;
    r.dwID = std::uint32_t(look);
    r.szCol1 = name;
    TableCol::LooksJointFile(r) = joint;
    TableCol::LooksAnimFile(r) = anim;
    for (int i = 0; i < 6; ++i)
        TableCol::LooksPartFile(r, i) = parts[std::size_t(i)];
    TableCol::LooksRightHandJoint(r) = right;
    TableCol::LooksLeftHandJoint(r) = left;
    TableCol::LooksShieldJoint(r) = shield;
    return r;
}

} // namespace

// Saves the model files first and the table that names them last, and stops at the first failure.
// Files written before that point stay on disk, but the table is not touched by a run that failed
// on a model.
bool WriteNpcModels(const DemoContext& ctx, std::string* error)
{
    using namespace fixtures::humanoid;
    std::vector<__TABLE_PLAYER_LOOKS> rows;
    fixtures::BinaryWriter anims;
    fixtures::WriteAnimTable(anims, fixtures::MakeHumanoidNpcAnimations());
    if (!fixtures::SaveDataFile(ctx.folder, kFigureAnims, anims))
        return Fail(error, kFigureAnims);
    // People come first, so the rows have ids 1 and 5 to 14, then 2 to 4 for the beasts: 14 rows
    // for the 14 looks.
    for (const Townsperson& t : Townsfolk()) {
        std::string joint;
        // PART_COUNT has to equal the six parts Row takes; an array of another size does not
        // convert, so a changed count stops the build.
        std::array<std::string, PART_COUNT> parts;
        if (!fixtures::WriteHumanoidFigure(ctx.folder, "Chr", t.prefix, t.figure, t.face, t.hair, &joint, &parts))
            return Fail(error, fmt::format("the NPC figure {}", t.prefix));
        // The shield goes on the left forearm rather than the left hand.
        rows.push_back(Row(t.look, t.prefix, joint, kFigureAnims, parts, R_HAND, L_HAND, L_FOREARM));
    }
    for (const Beast& b : Beasts()) {
        fixtures::QuadrupedFiles files;
        if (!fixtures::WriteQuadruped(ctx.folder, "Chr", b.prefix, b.body, &files))
            return Fail(error, fmt::format("the beast {}", b.prefix));
        namespace q = fixtures::quadruped;
        // A beast has no hands, so its jaw, head and chest joints fill the right-hand, left-hand
        // and shield columns.
        rows.push_back(Row(b.look, b.prefix, files.joint, files.anim, files.parts, q::JAW, q::HEAD, q::CHEST));
    }
    if (!fixtures::WriterOf(rows).Save(ctx.folder / "Data" / "NPC_Looks.tbl"))
        return Fail(error, "the NPC looks table");
    return true;
}

} // namespace demo
