// Body parts and part skins: the record, what a second load keeps, the shared skins and the refusal of
// names longer than their buffers.
#include "R4Base/chr/CR4CPart.h"
#include "R4Base/chr/CR4CPartSkins.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"

#include "tests/R4Base/chr/ChrFiles.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Builds a part file in memory in which only the two names vary; an empty string stands for a part
// without that texture or those skins.
fixtures::BinaryWriter PartFile(const std::string& texture, const std::string& skins)
{
    fixtures::PartDesc p;
    p.name = "arm";
    p.partType = 3;
    p.material.diffuse = {0.5f, 0.25f, 1, 1};
    p.material.nRenderFlags = MTL_ALPHABLEND;
    p.texture = texture;
    p.skins = skins;
    fixtures::BinaryWriter w;
    fixtures::WritePart(w, p);
    return w;
}

TEST(CR4CPart, LoadsMaterialTextureAndSharedSkins)
{
    MeshFiles files;
    chrtest::ChrDevice device;
    // Supplies test.r4cskins, which the part file below names; no animations are needed here.
    chrtest::WriteTestCharacter(files, {});
    chrtest::PutTexture(files, "arm.dxt");
    files.Put("arm.r4cpart", PartFile("arm.dxt", "test.r4cskins"));
    files.Put("bare.r4cpart", PartFile("", ""));
    {
        // The parts live in an inner block so that their destructors run before the last two
        // checks, which expect both managers to have dropped the files.
        CR4CPart a, b;
        ASSERT_TRUE(a.LoadFromFile("arm.r4cpart"));
        ASSERT_TRUE(b.LoadFromFile("arm.r4cpart"));
        EXPECT_EQ(a.Name(), "arm");
        EXPECT_EQ(a.m_iPartType, 3);
        EXPECT_EQ(a.m_MtlOrg.diffuse.g, 0.25f);
        // Loading fills m_MtlOrg from the file and leaves m_Mtl with the same values.
        EXPECT_EQ(a.m_Mtl, a.m_MtlOrg);
        ASSERT_NE(a.Texture(), nullptr);
        EXPECT_NE(a.Texture()->Texture(), nullptr);
        ASSERT_NE(a.Skins(), nullptr);
        // Both parts name the same file, so the manager hands out one object and counts two
        // references to it.
        EXPECT_EQ(a.Skins(), b.Skins());
        EXPECT_EQ(CR4Mng<CR4CPartSkins>::Instance().RefCount(a.Skins()), 2);
        // Skins are numbered 0 to 3; one past the end gives null.
        EXPECT_EQ(a.Skin(3)->VertexCount(), 3);
        EXPECT_EQ(a.Skin(4), nullptr);

        // A second file without names keeps the texture and the skins; its material replaces the old.
        CR4CPartSkins* skins = a.Skins();
        ASSERT_TRUE(a.LoadFromFile("bare.r4cpart"));
        EXPECT_EQ(a.Skins(), skins);
        EXPECT_NE(a.Texture(), nullptr);

        // Release keeps the highlight the character code set.
        a.m_fHighlight = 0.7f;
        a.m_crHighlight = 0xFF00FF00;
        // Moved off its default so that the check after Release can tell a reset from a value left
        // alone.
        a.m_bVisible = false;
        a.Release();
        EXPECT_EQ(a.Skins(), nullptr);
        EXPECT_EQ(a.Texture(), nullptr);
        EXPECT_TRUE(a.m_bVisible);
        EXPECT_EQ(a.m_fHighlight, 0.7f);
        EXPECT_EQ(a.m_crHighlight, 0xFF00FF00u);
        // Part a gave back its reference, and b still holds the remaining one, so the skins stay
        // loaded.
        EXPECT_EQ(CR4Mng<CR4CPartSkins>::Instance().RefCount(b.Skins()), 1);
    }
    // With b destroyed too, the count has reached zero and the manager no longer knows the name.
    EXPECT_EQ(CR4Mng<CR4CPartSkins>::Instance().Find("test.r4cskins"), nullptr);
    EXPECT_EQ(CR4Mng<CR4Texture>::Instance().Find("arm.dxt"), nullptr);
}

TEST(CR4CPart, SecondTextureFollowsItsName)
{
    MeshFiles files;
    chrtest::ChrDevice device;
    chrtest::PutTexture(files, "dust.dxt");
    CR4CPart part;
    part.SetTexture2("Dust.DXT");
    CR4Texture* dust = part.Texture2();
    ASSERT_NE(dust, nullptr);
    part.SetTexture2("DUST.dxt"); // the same file in other letters: kept
    EXPECT_EQ(part.Texture2(), dust);
    // A count of 1 shows that naming the same file again took no second reference, which would
    // keep the texture alive after the empty name below.
    EXPECT_EQ(CR4Mng<CR4Texture>::Instance().RefCount(dust), 1);
    part.SetTexture2("");
    EXPECT_EQ(part.Texture2(), nullptr);
    EXPECT_EQ(CR4Mng<CR4Texture>::Instance().Find("dust.dxt"), nullptr);
}

TEST(CR4CPart, RefusesNamesLongerThanTheirBuffers)
{
    MeshFiles files;
    // The skins file really exists, so in the texture case a null Skins() cannot be blamed on a
    // missing file.
    chrtest::WriteTestCharacter(files, {});
    // A texture name of 256 bytes is the shortest one refused, as the last check of this test
    // accepts 255.
    struct Case {
        const char* name;
        std::string texture, skins;
        const char* reason;
    } cases[] = {
        {"texture", std::string(256, 'a'), "test.r4cskins", "texture name of 256 bytes"},
        {"skins", "", std::string(300, 'b'), "skins name of 300 bytes"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        CR4CPart part;
        EXPECT_FALSE(part.LoadFromFile(files.Put("long.r4cpart", PartFile(c.texture, c.skins)))) << c.name;
        EXPECT_TRUE(log.Contains(c.reason)) << c.name;
        EXPECT_EQ(part.Skins(), nullptr) << c.name; // nothing was fetched before the refusal
    }
    // 255 bytes is a name like any other (the file is missing, so nothing is fetched).
    CR4CPart part;
    EXPECT_TRUE(part.LoadFromFile(files.Put("ok.r4cpart", PartFile(std::string(255, 'a'), ""))));
}

TEST(CR4CPartSkins, HoldsFourSkinsEvenEmptyOnes)
{
    MeshFiles files;
    fixtures::SkinLodDesc empty;
    empty.mesh.name = "none";
    fixtures::BinaryWriter w;
    fixtures::WritePartSkins(w, "s", {chrtest::TestSkin(), chrtest::TestSkin(), empty, chrtest::TestSkin()});
    CR4CPartSkins skins;
    ASSERT_TRUE(skins.LoadFromFile(files.Put("s.r4cskins", w)));
    EXPECT_EQ(skins.Skin(0)->FaceCount(), 1);
    // The empty skin still takes up its place: it has no vertices, but the skin after it keeps
    // index 3.
    EXPECT_EQ(skins.Skin(2)->VertexCount(), 0);
    // Reading the last skin correctly also shows that the empty one used up exactly its own bytes.
    EXPECT_EQ(skins.Skin(3)->SkinVertices()[2].pfWeights[1], 0.75f);

    // Three skins are not a part-skins file.
    fixtures::BinaryWriter three;
    // Name record and skins are written one by one so that the file can stop after the third; the
    // reader then runs out of data at the fourth.
    three.NameRecord("s");
    for (int i = 0; i < 3; ++i)
        fixtures::WriteSkin(three, chrtest::TestSkin().mesh, chrtest::TestSkin().skin);
    LogCapture log;
    EXPECT_FALSE(skins.LoadFromFile(files.Put("three.r4cskins", three)));
    EXPECT_TRUE(log.Contains("three.r4cskins - Failed to read file"));
}

} // namespace
