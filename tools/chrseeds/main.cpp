// wf-character-seeds <folder>: one small valid file per character file kind that fuzz_characters reads,
// each prefixed with the byte that selects its kind. Names inside them point at the valid character the
// fuzzer writes beside the fuzzed file ("c\h...").
#include "tools/fixtures/CharacterWriter.h"
#include "tools/fixtures/HumanoidWriter.h"

#include <cstdio>
#include <filesystem>

// Builds seven small character files in memory and saves each into the given folder under its own
// kind number, 0 to 6. Every section follows the same path: fill a description, write it to a
// fresh BinaryWriter, hand that to SaveSeed. The exit code is 2 for a wrong argument count, 1 if a
// save failed and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wf-character-seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    using namespace fixtures;
    // Collected with &=, which does not short-circuit, so a failed save does not keep the later
    // files from being tried.
    bool ok = true;
    HumanoidLook small;
    small.sides = 4;
    small.rings = 1;

    // A three-joint arm with keys at 30 and 15 per second and an origin-rotation track.
    JointDesc hand;
    // The joints are filled from the leaf up: hand is complete before arm takes it, and arm before
    // root does, so writing root covers all three.
    hand.transform.name = "hand";
    hand.transform.position = {0, 1, 0};
    // The keys are quaternions with w last, turning about z by roughly 0, 45 and 90 degrees; at 15
    // per second they lie 1/15 second apart.
    hand.transform.rotationTrack = {1, 15, {{0, 0, 0, 1}, {0, 0, 0.38f, 0.92f}, {0, 0, 0.7f, 0.7f}}};
    hand.originTrack = {1, 30, {{0, 0, 0, 1}, {0, 0.7f, 0, 0.7f}}};
    JointDesc arm;
    arm.transform.name = "arm";
    arm.transform.position = {0, 1, 0};
    arm.transform.positionTrack = {0, 30, {{0, 1, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}}};
    arm.children = {hand};
    JointDesc root;
    root.transform.name = "root";
    root.children = {arm};
    BinaryWriter joint;
    WriteJoint(joint, root);
    ok &= fixtures::SaveSeed(folder, "joint", 0, joint);

    std::vector<__AnimEntry> entries = MakeHumanoidAnimations();
    // Leaves exactly 16 entries, indices 0 to 15.
    entries.resize(16);
    BinaryWriter anim;
    WriteAnimTable(anim, entries);
    ok &= fixtures::SaveSeed(folder, "anim", 1, anim);

    PartDesc part;
    part.name = "part";
    part.texture = "c\\h_lower.dxt";
    part.skins = "c\\h_lower.r4cskins";
    part.material.nRenderFlags = 0x7;
    BinaryWriter partFile;
    WritePart(partFile, part);
    ok &= fixtures::SaveSeed(folder, "part", 2, partFile);

    BinaryWriter skins;
    WritePartSkins(skins, "skins", MakeHumanoidPartSkins(humanoid::HANDS, small));
    ok &= fixtures::SaveSeed(folder, "skins", 3, skins);

    PlugDesc weapon;
    weapon.name = "weapon";
    weapon.joint = humanoid::R_HAND;
    weapon.mesh = "c\\h_sword.r4pmesh";
    weapon.texture = "c\\h_sword.dxt";
    weapon.traceSteps = 4;
    weapon.traceColour = 0x80FFFFFF;
    weapon.traceNear = 0.2f;
    weapon.traceFar = 0.9f;
    // This plug carries a mesh inside the file as well as naming one by path; the cloak below only
    // names its mesh.
    weapon.embedded = MakeFanProgressiveMesh(4);
    BinaryWriter plug;
    WritePlug(plug, weapon);
    ok &= fixtures::SaveSeed(folder, "plug", 4, plug);

    PlugDesc cloak;
    cloak.name = "cloak";
    cloak.weaponSection = false;
    cloak.joint = humanoid::BACK;
    cloak.mesh = "c\\h_cloak.r4mesh";
    cloak.texture = "c\\h_cloak.dxt";
    BinaryWriter cloakFile;
    WritePlug(cloakFile, cloak);
    ok &= fixtures::SaveSeed(folder, "cloak", 5, cloakFile);

    CharacterDesc chr;
    chr.transform.name = "hero";
    chr.joint = "c\\h.r4joint";
    chr.parts = {"c\\h_upper.r4cpart", "", "c\\h_face01.r4cpart"};
    chr.plugs = {"c\\h_sword.r4cplug"};
    chr.animTable = "c\\h.r4anim";
    // The two ranges do not overlap: index 0 runs from 16 to 23, index 1 from 1 to 15.
    chr.rangeStart[0] = 16;
    chr.rangeStart[1] = 1;
    chr.rangeEnd[0] = 23;
    chr.rangeEnd[1] = 15;
    BinaryWriter whole;
    WriteCharacter(whole, chr);
    ok &= fixtures::SaveSeed(folder, "character", 6, whole);

    if (!ok) {
        std::fprintf(stderr, "wf-character-seeds: cannot write to %s\n", argv[1]);
        return 1;
    }
    return 0;
}
