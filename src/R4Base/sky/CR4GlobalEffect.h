#pragma once
// A weather effect: a box of particles around the camera, simulated once a frame and drawn at each of
// the cells around the camera through its world matrix. It fades in and out by showing a growing or
// shrinking share of its particles; only the first `visible` particles of the buffer move and draw.
#include "R4Base/math/__Vector3.h"
#include "R4Base/transform/CR4Transform.h"
#include "platform/device/IBuffer.h"

#include <cstdint>
#include <memory>

class CR4GlobalEffect : public CR4Transform {
public:
    CR4GlobalEffect() = default;
    ~CR4GlobalEffect() override;

    // Buffers released, effect off, no particles, no fade; then the transform's release.
    void Release() override;
    // The transform's tick with the frame value, then the fade advances by the frame time.
    void Tick(float frame = FRAME_ADVANCE) override;
    // True once a fade-out has run its length.
    virtual bool IsFinished() const;
    virtual void SetFade(float seconds, bool fadeIn);
    // Moves the effect to the position (the derived effects then draw there).
    virtual void Render(const __Vector3& position);

    void SetActive(bool on) { m_bActive = on; }
    bool Active() const { return m_bActive; }
    int VertexCount() const { return m_iVertexCount; }
    float FadeLength() const { return m_fFadeLength; }
    float FadeTime() const { return m_fFadeTime; }
    int FadeState() const { return m_iFadeState; }
    const wf::gfx::IBuffer* Buffer() const { return m_pVertexBuffer.get(); }
    // The particles shown now, out of `total`: the fade's share; 0 when the effect is off or empty.
    int VisibleParticles(int verticesPerParticle) const;

protected:
    // Starts a fade-in and stores the box; false when there is no device or the box is empty.
    bool Begin(float width, float height, float length, const __Vector3& velocity, float fadeIn);
    // A random coordinate in -span/2 .. span/2.
    static float RandomIn(float span);
    // Keeps a particle in the box around the eye height: one that fell below comes back whole box
    // heights higher (true: the caller gives it a new place across); one above the box or beside it
    // moves by whole box sizes.
    bool WrapIntoBox(float& x, float& y, float& z) const;

    int m_iVertexCount = 0;
    std::unique_ptr<wf::gfx::IBuffer> m_pVertexBuffer;
    std::unique_ptr<wf::gfx::IBuffer> m_pIndexBuffer; // never made
    bool m_bActive = false;
    float m_fFadeLength = 0.0f;
    float m_fFadeTime = 0.0f;
    int m_iFadeState = 0; // 1 fading in, -1 fading out, 0 none
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fLength = 0.0f;
    __Vector3 m_vVelocity{0, 0, 0};
};
