// The mapped ring the OpenGL device streams its draw records through: the quarters a frame's writes leave
// are fenced when the owner says the frame is out, not one by one as the writes leave them (a fence ends
// the driver's batch of work), and a quarter the writes come back to first is fenced then, so the ring
// never writes over what a command still reads.
#include "platform/device_gl/GlDevice.h"
#include "platform/device_gl/GlStreamBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace wf::gfx;

namespace {

constexpr uint32_t kRing = 64 * 1024, kPiece = 4 * 1024; // four quarters of four pieces

// A hidden device for its GL context, and a mapped ring of kRing bytes in it.
class GlStreamBufferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlDeviceConfig cfg;
        cfg.width = cfg.height = 16;
        cfg.hidden = true;
        std::string error;
        dev = GlDevice::Create(cfg, &error);
        ASSERT_NE(dev, nullptr) << "no OpenGL device: " << error;
        ring = std::make_unique<GlStreamBuffer>(GL_COPY_WRITE_BUFFER, kRing, true);
        if (!ring->Persistent())
            GTEST_SKIP() << "the GL keeps no buffer mapped";
    }
    void TearDown() override { ring.reset(); }

    std::unique_ptr<GlDevice> dev;
    std::unique_ptr<GlStreamBuffer> ring;
};

// What the buffer holds from `at`, read back through GL.
std::vector<uint8_t> Read(const GlStreamBuffer& ring, uint32_t at, uint32_t bytes)
{
    std::vector<uint8_t> out(bytes);
    glBindBuffer(GL_COPY_READ_BUFFER, ring.Name());
    glGetBufferSubData(GL_COPY_READ_BUFFER, GLintptr(at), GLsizeiptr(bytes), out.data());
    return out;
}

TEST_F(GlStreamBufferTest, QuartersLeftInAFrameAreFencedWhenTheFrameIsOut)
{
    const std::vector<uint8_t> piece(kPiece, 0x5A);
    for (int i = 0; i < 9; ++i) // into the third quarter
        ring->Write(piece.data(), kPiece, 16);
    EXPECT_EQ(ring->FencesMade(), 0u);
    ring->FenceLeft();
    EXPECT_EQ(ring->FencesMade(), 2u) << "the two quarters left";
    ring->FenceLeft();
    EXPECT_EQ(ring->FencesMade(), 2u) << "nothing was left since";
}

TEST_F(GlStreamBufferTest, AQuarterComeBackToBeforeTheFrameIsOutIsFencedThenAndKeepsWhatIsWritten)
{
    std::vector<uint8_t> piece(kPiece);
    uint32_t at = 0;
    for (int i = 0; i < 18; ++i) { // round the ring and into its first quarter again
        std::memset(piece.data(), i, kPiece);
        at = ring->Write(piece.data(), kPiece, 16);
    }
    EXPECT_LT(at, kRing / 4) << "the last piece went round";
    EXPECT_GE(ring->FencesMade(), 1u) << "the first quarter, fenced on coming back to it";
    EXPECT_EQ(Read(*ring, at, kPiece), piece);
}

} // namespace
