/*
 * Builds key track records in memory, loads them into CR4AnimKey and checks the values it gives
 * for chosen frames. LoadTrack is the common path for good records: write, append a marker, load,
 * and confirm that just the marker is left unread. The tests then cover interpolation, key
 * spacing, copying, and records that hold no keys or are refused. A refused record is loaded
 * directly instead, because Load throws for it.
 */
#include "R4Base/transform/CR4AnimKey.h"

#include "R4Base/files/FileReader.h"
#include "R4Base/math/R4Math.h"
#include "tools/fixtures/TransformWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

// Loads one track record from memory; the record must be consumed exactly.
void LoadTrack(CR4AnimKey& key, const fixtures::KeyTrackDesc& desc)
{
    fixtures::BinaryWriter w;
    fixtures::WriteKeyTrack(w, desc);
    // Load has to stop right before these four bytes; reading too much or too little changes
    // Remaining() and would misplace whatever is read next.
    w.I32(0x5A5A5A5A); // what follows the track in a file
    FileReader r;
    ASSERT_TRUE(r.OpenMemory(w.Data().data(), w.Size()));
    ASSERT_TRUE(key.Load(r));
    EXPECT_EQ(r.Remaining(), 4);
}

// Type 0 is a vector track, whose fourth component is not compared. At rate 30 the keys sit one
// frame apart, at frames 0, 1 and 2.
const fixtures::KeyTrackDesc kThreeVectors{0, 30.0f, {{0, 0, 0, 0}, {2, 4, 6, 0}, {4, 0, 8, 0}}};

TEST(CR4AnimKey, VectorTrackFramesOnAndOffTheTrack)
{
    CR4AnimKey key;
    LoadTrack(key, kThreeVectors);
    // Frame 1.5 is halfway between (2, 4, 6) and (4, 0, 8), giving (3, 2, 7). After frame 2 the
    // last key holds until just before frame 4, and frame -0.5 gives -0.5 * (2, 4, 6).
    const struct {
        float frame;
        bool written;
        __Vector3 expected;
    } cases[] = {
        {0.0f, true, {0, 0, 0}},    {1.5f, true, {3, 2, 7}},   {2.5f, true, {4, 0, 8}},
        {3.0f, true, {4, 0, 8}},    {3.2f, true, {4, 0, 8}},   {4.0f, false, {}},
        {-0.5f, true, {-1, -2, -3}}, // extrapolated from key 0 toward key 1
        {-1.0f, false, {}},         {NAN, false, {}},          {1e30f, false, {}},
    };
    for (const auto& c : cases) {
        // The value 99 occurs in no key, so it reveals any write to the output by a call that
        // returns false.
        __Vector3 out{99, 99, 99};
        EXPECT_EQ(key.EvaluateVector(c.frame, out), c.written) << c.frame;
        if (c.written)
            EXPECT_EQ(out, c.expected) << c.frame;
        else
            EXPECT_EQ(out, (__Vector3{99, 99, 99})) << c.frame;
    }
    __Quaternion q{};
    EXPECT_FALSE(key.EvaluateQuaternion(1.0f, q)); // wrong type
}

TEST(CR4AnimKey, RateSetsTheKeySpacing)
{
    CR4AnimKey key;
    auto desc = kThreeVectors;
    // Halving the rate puts the keys two frames apart. Frame 1 then lies midway between the first
    // two keys, and three keys span 6 frames.
    desc.rate = 15.0f;
    LoadTrack(key, desc);
    __Vector3 out{};
    ASSERT_TRUE(key.EvaluateVector(1.0f, out));
    EXPECT_EQ(out, (__Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(key.SpanFrames(), 6.0f);
}

TEST(CR4AnimKey, QuaternionTrackSlerpsBetweenKeys)
{
    __Quaternion a, b;
    QuaternionRotationAxis(&a, 0, 1, 0, 0.0f);
    QuaternionRotationAxis(&b, 0, 1, 0, 1.0f);
    CR4AnimKey key;
    LoadTrack(key, {1, 30.0f, {{a.x, a.y, a.z, a.w}, {b.x, b.y, b.z, b.w}}});
    __Quaternion out{}, expected{};
    ASSERT_TRUE(key.EvaluateQuaternion(0.25f, out));
    // Exact equality works because the expected value comes from the same slerp with the same
    // fraction: at rate 30, frame 0.25 is 0.25 of the way from a to b.
    QuaternionSlerp(&expected, &a, &b, 0.25f);
    EXPECT_EQ(out, expected);
    ASSERT_TRUE(key.EvaluateQuaternion(1.0f, out));
    EXPECT_EQ(out, b); // exactly on a key: the key itself
}

TEST(CR4AnimKey, DuplicateKeepsTheSpareLastKey)
{
    CR4AnimKey source, copy;
    LoadTrack(source, kThreeVectors);
    copy.Duplicate(source);
    __Vector3 out{};
    // Frame 2.7 is past the last key at frame 2, so this succeeds only if the copy holds its end
    // value as the source does.
    ASSERT_TRUE(copy.EvaluateVector(2.7f, out));
    EXPECT_EQ(out, (__Vector3{4, 0, 8}));
    CR4AnimKey empty;
    // Copying an empty track over a filled one must also drop the old keys.
    copy.Duplicate(empty);
    EXPECT_EQ(copy.Count(), 0);
}

TEST(CR4AnimKey, RecordsWithoutUsableKeys)
{
    fixtures::BinaryWriter w;
    fixtures::WriteKeyTrack(w, {});
    EXPECT_EQ(w.Size(), 4u); // an empty track is its count alone

    CR4AnimKey key;
    // LoadTrack still expects only the marker to remain, so the two keys are read past even though
    // none is kept.
    LoadTrack(key, {0, 0.0f, {{1, 2, 3, 0}, {4, 5, 6, 0}}}); // rate 0: keys passed over
    EXPECT_EQ(key.Count(), 0);

    // The 1000 replaces the written key count while a single key follows, so the count has to be
    // checked against the bytes left.
    const std::pair<fixtures::KeyTrackDesc, const char*> refused[] = {
        {{7, 30.0f, {{1, 2, 3, 4}}}, "unknown key type 7"},
        {{1, 30.0f, {{1, 2, 3, 4}}, 1000}, "count 1000 exceeds the file"},
    };
    for (const auto& [desc, reason] : refused) {
        fixtures::BinaryWriter bad;
        fixtures::WriteKeyTrack(bad, desc);
        FileReader r;
        ASSERT_TRUE(r.OpenMemory(bad.Data().data(), bad.Size()));
        try {
            key.Load(r);
            // Reached only when Load returns instead of throwing.
            ADD_FAILURE() << reason;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
}

} // namespace
