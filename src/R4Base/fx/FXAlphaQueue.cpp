/*
 * Turns one effect draw description into a record of the frame's alpha list by copying its fields,
 * so the description itself may be discarded after the call.
 */
#include "R4Base/fx/FXAlphaQueue.h"

#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"

bool QueueAlphaDraw(const FXAlphaDraw& draw)
{
    __AlphaPrimitive* ap = CR4AlphaPrimitiveManager::Add();
    if (!ap)
        return false;
    ap->fCameraDistance = draw.sortKey;
    ap->dwBlendSrc = draw.srcBlend;
    ap->dwBlendDest = draw.destBlend;
    ap->dwRenderFlags = draw.renderFlags;
    ap->pTexture = draw.texture;
    ap->dwFVF = draw.fvf;
    ap->ePrimitiveType = static_cast<std::uint32_t>(draw.type);
    ap->nPrimitiveCount = draw.primitiveCount;
    ap->dwPrimitiveSize = draw.stride;
    ap->bUseVB = false;
    // Indices and vertices are handed over as addresses, so the caller's arrays must stay alive
    // and unchanged until the list is drawn.
    ap->pwIndices = draw.indices;
    ap->nVertexCount = draw.vertexCount;
    ap->pVertices = draw.vertices;
    ap->pVB = nullptr;
    ap->pIB = nullptr;
    ap->MtxWorld = draw.world ? *draw.world : __Matrix44::Identity();
    return true;
}
