// The two animation layers of the character model: starting animations, advancing them each tick and
// posing the skeleton from them.
#include "R4Base/chr/CR4AnimControl.h"
#include "R4Base/chr/CR4Chr.h"
#include "R4Base/chr/CR4Joint.h"
#include "R4Base/engine/EngineGlobals.h"

namespace {

enum class EndStep {
    Within,    // the frame is within the animation
    Holding,   // past the end, held on the last frame
    HoldEnded, // the hold time ran out in this step
    Passed,    // past the end with no hold time left (the frame stays where the step left it)
};

// Moves a layer's frame on by dt (never below the start) and holds it on the last frame while hold
// time is left.
EndStep AdvanceFrame(__ChrAnimLayer& layer, const __AnimEntry& e, float dt)
{
    layer.fFrmCur += dt * e.fFrmPerSec;
    if (layer.fFrmCur < e.fFrmStart)
        layer.fFrmCur = e.fFrmStart;
    if (layer.fFrmCur <= e.fFrmEnd)
        return EndStep::Within;
    if (layer.fHoldTime <= 0.0f)
        return EndStep::Passed;
    layer.fHoldTime -= dt;
    layer.fFrmCur = e.fFrmEnd;
    if (layer.fHoldTime >= 0.0f)
        return EndStep::Holding;
    layer.fHoldTime = 0.0f;
    return EndStep::HoldEnded;
}

} // namespace

int CR4Chr::SetAnimation(int index, bool once, float blendTime, float holdTime, bool resetUpper)
{
    __ChrAnimLayer& main = m_Layers[LAYER_MAIN];
    if (!m_pAniCtrl || index == main.iAni || index < 0 || index >= m_pAniCtrl->Count())
        return -1;
    const float oldFrame = main.fFrmCur;
    if (resetUpper)
        m_Layers[LAYER_UPPER].Clear();
    const int previous = main.iAni;
    main.Clear();
    main.fHoldTime = holdTime;
    main.iAni = index;
    main.bOnce = once;
    main.pAni = m_pAniCtrl->GetData(index);
    main.fFrmCur = main.pAni->fFrmStart;
    // Until the first advance, no sound or strike frame counts as reached.
    main.fFrmPrev = main.pAni->fFrmEnd;
    if (blendTime == FRAME_ADVANCE)
        blendTime = main.pAni->fTimeBlend;
    main.fBlendTime = blendTime;
    main.fFrmBlendFrom = blendTime > 0.0f ? oldFrame : main.pAni->fFrmStart;
    return previous;
}

void CR4Chr::SetUpperAnimation(int index, float holdTime)
{
    __ChrAnimLayer& upper = m_Layers[LAYER_UPPER];
    if (!m_pAniCtrl || index < 0 || index >= m_pAniCtrl->Count() || index == upper.iAni)
        return;
    upper.Clear();
    upper.iAni = index;
    upper.pAni = m_pAniCtrl->GetData(index);
    upper.fBlendTime = upper.pAni->fTimeBlend;
    upper.fFrmBlendFrom = m_Layers[LAYER_MAIN].fFrmCur;
    upper.fHoldTime = holdTime;
    upper.fFrmCur = upper.pAni->fFrmStart;
    upper.fFrmPrev = upper.pAni->fFrmEnd;
}

void CR4Chr::StopAnimation() { m_Layers[LAYER_MAIN].Clear(); }

void CR4Chr::ShowAnimationEnd(int index, float holdTime)
{
    __ChrAnimLayer& main = m_Layers[LAYER_MAIN];
    if (!m_pAniCtrl || index < 0 || index >= m_pAniCtrl->Count() || index == main.iAni)
        return;
    main.Clear();
    main.iAni = index;
    main.pAni = m_pAniCtrl->GetData(index);
    main.bOnce = true;
    main.fFrmCur = main.fFrmPrev = main.fFrmBlendFrom = main.pAni->fFrmEnd;
    main.fHoldTime = holdTime;
}

void CR4Chr::JumpToAnimationEnd()
{
    __ChrAnimLayer& main = m_Layers[LAYER_MAIN];
    if (main.pAni)
        main.fFrmCur = main.pAni->fFrmEnd;
}

void CR4Chr::AdvanceAnimation()
{
    __ChrAnimLayer& main = m_Layers[LAYER_MAIN];
    if (!main.pAni)
        return;
    const float dt = FrameTime * m_fAniSpeed;
    const __AnimEntry& e = *main.pAni;

    // An animation that blends back to its start does so once it has ended.
    if ((e.iFlags & ANIM_FLAG_BLEND_TO_START) && main.iLoopCount > 0 && main.bEndReached && main.fBlendTime == 0.0f) {
        main.fBlendTime = e.fTimeBlend;
        main.fBlendTimeCur = 0.0f;
        main.fFrmBlendFrom = e.fFrmEnd;
        main.fFrmCur = e.fFrmStart;
        main.iLoopCount = 0;
    }

    if (main.fBlendTime == 0.0f) {
        const EndStep step = AdvanceFrame(main, e, dt);
        if (step == EndStep::HoldEnded)
            ++main.iLoopCount;
        if (step == EndStep::Passed) {
            ++main.iLoopCount;
            main.fHoldTime = 0.0f;
            if (main.bOnce) {
                main.fFrmCur = e.fFrmEnd;
            } else if (e.iFlags & ANIM_FLAG_BLEND_TO_START) {
                main.fFrmCur = e.fFrmEnd;
                main.bEndReached = true;
            } else if (e.fFrmEnd - e.fFrmStart > 0.0f) {
                main.fFrmCur -= e.fFrmEnd - e.fFrmStart;
            } else {
                main.fFrmCur = e.fFrmStart;
            }
        }
    } else {
        // The frame holds while the pose blends.
        main.fBlendTimeCur += dt;
        if (main.fBlendTimeCur > main.fBlendTime) {
            main.fBlendTimeCur = main.fBlendTime = 0.0f;
            main.bEndReached = false;
        }
    }

    __ChrAnimLayer& upper = m_Layers[LAYER_UPPER];
    if (!upper.pAni)
        return;
    const __AnimEntry& u = *upper.pAni;
    if (upper.fBlendTime == 0.0f) {
        if (AdvanceFrame(upper, u, dt) == EndStep::Passed) {
            // The ending blend: from the end frame back into the main layer's pose.
            ++upper.iLoopCount;
            upper.fFrmBlendFrom = u.fFrmEnd;
            upper.fBlendTime = u.fTimeBlend;
            upper.fBlendTimeCur = 0.0f;
        }
    } else {
        upper.fBlendTimeCur += dt;
        if (upper.fBlendTimeCur > upper.fBlendTime) {
            if (upper.iLoopCount > 0)
                upper.Clear();
            else
                upper.fBlendTime = 0.0f; // the starting blend has ended
        }
    }
}

void CR4Chr::PoseJoint(int i, const __ChrAnimLayer& layer)
{
    CR4Joint* joint = m_Joints[static_cast<std::size_t>(i)];
    if (layer.fBlendTime > 0.0f) {
        joint->Blend(layer.fFrmCur, layer.fFrmBlendFrom, layer.fBlendTimeCur / layer.fBlendTime);
    } else {
        joint->Animate(layer.fFrmCur);
        joint->RecalcMatrix();
    }
    m_MtxJoints[static_cast<std::size_t>(i)] = joint->Matrix();
}

void CR4Chr::UpdateJoints()
{
    const int count = JointCount();
    if (count == 0)
        return;
    const __ChrAnimLayer& main = m_Layers[LAYER_MAIN];
    const __ChrAnimLayer& upper = m_Layers[LAYER_UPPER];
    if (!upper.pAni) {
        for (int i = 0; i < count; ++i)
            PoseJoint(i, main);
        return;
    }
    // Parents come before their children in list order, and the ranges are walked upward.
    PoseJoint(0, main);
    const auto range = [&](int layer, const __ChrAnimLayer& by) {
        const int start = m_nJointRangeStart[std::size_t(layer)];
        if (start <= 0)
            return;
        const int end = std::min(m_nJointRangeEnd[std::size_t(layer)], count - 1);
        for (int i = start; i <= end; ++i)
            PoseJoint(i, by);
    };
    range(LAYER_MAIN, main);
    range(LAYER_UPPER, upper);
}
