/*
 * Checks the guard that notes chosen device states when it is made and writes them back at the end
 * of its scope, or earlier on Restore. The tests set known values, make the guard in an inner
 * block, change the device and compare after the block closes. The device is declared outside that
 * block, so it outlives the guard.
 */
#include "platform/device/RecordingDevice.h"
#include "platform/device/StateSaver.h"

#include <gtest/gtest.h>

using namespace wf::gfx;

TEST(StateSaver, PutsBackExactlyTheListedStates) {
    RecordingDevice dev;
    dev.SetRenderState(RenderState::AlphaBlendEnable, 1);
    dev.SetRenderState(RenderState::ZEnable, ZBuffer::On);
    dev.SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Add);
    dev.SetSamplerState(2, SamplerState::MinFilter, TexFilter::Linear);
    {
        // Render states are named alone, stage and sampler states with their stage number; the
        // values are taken from the device here, before the changes below.
        StateSaver saved(dev, {RenderState::AlphaBlendEnable, RenderState::ZEnable},
                         {{1, TextureStageState::ColorOp}}, {{2, SamplerState::MinFilter}});
        EXPECT_EQ(saved.Saved(RenderState::AlphaBlendEnable), 1u);
        EXPECT_EQ(saved.Saved(1, TextureStageState::ColorOp), TexOp::Add);
        EXPECT_EQ(saved.Saved(2, SamplerState::MinFilter), TexFilter::Linear);
        // A state that was not listed answers 0, the same as a listed one whose value was 0.
        EXPECT_EQ(saved.Saved(RenderState::FogEnable), 0u); // not listed
        dev.SetRenderState(RenderState::AlphaBlendEnable, 0);
        dev.SetRenderState(RenderState::ZEnable, ZBuffer::Off);
        dev.SetRenderState(RenderState::FogEnable, 1); // not listed: stays as set
        dev.SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Disable);
        dev.SetSamplerState(2, SamplerState::MinFilter, TexFilter::Point);
    }
    EXPECT_EQ(dev.GetRenderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(dev.GetRenderState(RenderState::ZEnable), ZBuffer::On);
    EXPECT_EQ(dev.GetRenderState(RenderState::FogEnable), 1u);
    EXPECT_EQ(dev.GetTextureStageState(1, TextureStageState::ColorOp), TexOp::Add);
    EXPECT_EQ(dev.GetSamplerState(2, SamplerState::MinFilter), TexFilter::Linear);
}

TEST(StateSaver, RestoresOnceEvenWhenTheDestructorFollows) {
    RecordingDevice dev;
    dev.SetRenderState(RenderState::CullMode, Cull::CW);
    {
        StateSaver saved(dev, {RenderState::CullMode});
        dev.SetRenderState(RenderState::CullMode, Cull::None);
        // Restores now and leaves the destructor nothing to do; a second write would turn the CCW
        // set below back to CW.
        saved.Restore();
        EXPECT_EQ(dev.GetRenderState(RenderState::CullMode), Cull::CW);
        dev.SetRenderState(RenderState::CullMode, Cull::CCW); // after the restore: the caller's own change
    }
    EXPECT_EQ(dev.GetRenderState(RenderState::CullMode), Cull::CCW);
}
