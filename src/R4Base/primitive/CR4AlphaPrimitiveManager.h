#pragma once
// Collects the see-through primitives of one frame and draws them far to near, each with its own blend,
// depth, culling, lighting, fog and texture settings, after the opaque scene. Storage is static: Add
// hands out records of a fixed array and Render empties it.
#include "R4Base/math/__Matrix44.h"
#include "platform/device/IBuffer.h"
#include "platform/device/ITexture.h"

#include <cstdint>

// Render flags of __AlphaPrimitive. A cleared bit keeps the device state current when Render began.
enum : std::uint32_t {
    RF_NOTUSEFOG = 0x02,
    RF_DOUBLESIDED = 0x04,
    RF_POINTSAMPLING = 0x10,
    RF_NOTUSELIGHT = 0x40,
    RF_DIFFUSEALPHA = 0x80,
    RF_NOTZWRITE = 0x100,
    RF_UV_CLAMP = 0x200,
    RF_NOTZBUFFER = 0x400,
};

struct __AlphaPrimitive {
    float fCameraDistance;            // larger is drawn first
    std::uint32_t dwBlendSrc;
    std::uint32_t dwBlendDest;
    std::uint32_t dwRenderFlags;
    wf::gfx::ITexture* pTexture;      // not owned; null for untextured primitives
    std::uint32_t dwFVF;
    std::uint32_t ePrimitiveType;
    std::int32_t nPrimitiveCount;     // nothing is drawn when 0 or less
    std::uint32_t dwPrimitiveSize;    // bytes per vertex
    bool bUseVB;                      // draw from pVB (and pIB) instead of memory
    const std::uint16_t* pwIndices;   // memory indices, or null for non-indexed drawing
    std::uint32_t nVertexCount;       // vertices used by indexed drawing
    const void* pVertices;            // memory vertices
    wf::gfx::IBuffer* pVB;            // with bUseVB
    wf::gfx::IBuffer* pIB;            // with bUseVB: indexed when set
    __Matrix44 MtxWorld;
};

class CR4AlphaPrimitiveManager {
public:
    static constexpr int MaxPrimitives = 1024;

    virtual ~CR4AlphaPrimitiveManager() = default;

    // The next free record of this frame, or null when all are used. The caller fills every field; the
    // record lives until the next Render.
    static __AlphaPrimitive* Add();
    // Draws this frame's records through EngineDevice, far to near, and empties the list (also without
    // a device).
    static void Render();
    static int Count() { return s_nCount; }

private:
    static __AlphaPrimitive s_Primitives[MaxPrimitives];
    static __AlphaPrimitive* s_pSorted[MaxPrimitives];
    static int s_nCount;
};

extern CR4AlphaPrimitiveManager AlphaPrimitiveManager;

// Draws the outline of a screen rectangle (left, top, right, bottom) on top of everything.
void DrawScreenRectLines(const std::int32_t rect[4], std::uint32_t argb);
