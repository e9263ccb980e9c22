#pragma once
// The cloth of a character's cloak: a small grid of mass points joined by springs to their four
// neighbours; the top row hangs fixed while the rest swings under gravity and gusts that follow how the
// character moves. The grid drives the vertices of a copy of the cloak plug's plain mesh, which is drawn
// with a base texture, up to two colour layers and the clan symbol on a patch in its middle.
//
// Contract with the mesh: it holds 2 x W more vertices than there are points; point k (row-major) moves
// vertex k + 2W, so the first two vertex rows never move. A mesh with fewer vertices than that is only
// simulated as far as it reaches.
#include "R4Base/base/CR4Base.h"
#include "R4Base/math/__Matrix44.h"
#include "R4Base/math/__Vector3.h"
#include "R4Base/mesh/RenderVertex.h"

#include <cstdint>
#include <vector>

class CR4Mesh;
class CR4Texture;

struct __CloakPoint {
    __Vector3 vPos{0, 0, 0};
    __Vector3 vVelocity{0, 0, 0};
    __Vector3 vForce{0, 0, 0};
    float fMass = 0.0f; // 0.5 as built; not read by the cloth
};

// Move states the cloth reacts to.
enum : int { CLOAK_STANDING = 0, CLOAK_WALKING = 1, CLOAK_RUNNING = 2 };

class CR4Cloak : public CR4Base {
public:
    static constexpr int GridWidth = 7;
    static constexpr int GridHeight = 5;
    static constexpr float RestLength = 0.2f;

    CR4Cloak() = default;
    ~CR4Cloak() override = default;

    // Frees the arrays and leaves the cloth not built, so it is not drawn until built again.
    void Release() override;
    // Takes the source mesh and the base texture (neither owned), calms the wind, and, when the cloth is
    // not built yet, copies the mesh, lays out the symbol patch and the 7 x 5 points and marks it built.
    void Build(CR4Mesh* source, CR4Texture* baseTexture);
    // One simulation step (not scaled by the frame time). level and value are not used; moveMode is the
    // character's move state: 0 standing, 1 walking, 2 running, others keep the wind settings.
    virtual void Tick(int level, float value, int moveMode);
    // matrix: the cloak plug's world matrix; the two colour layers and the symbol may be null.
    virtual void Render(const __Matrix44& matrix, CR4Texture* layer1, CR4Texture* layer2, CR4Texture* symbol);

    // The wind setting of a cloth outside the world: mode 0 keeps the default gravity and takes yaw
    // (radians) as the cloth's facing (the mantle preview turns it with its model); other modes change
    // nothing.
    void SetWind(int mode, float yaw);
    float Facing() const { return m_fFacing; }

    bool IsBuilt() const { return m_nBuilt == 0; }
    const std::vector<__VertexT1>& Vertices() const { return m_Vertices; }
    const std::vector<__CloakPoint>& Points() const { return m_Points; }
    std::vector<__CloakPoint>& Points() { return m_Points; }
    const std::vector<std::uint16_t>& SymbolIndices() const { return m_SymbolIndices; }
    float SymbolRect(int i) const { return m_fSymbolRect[i]; }

    CR4Texture* m_pTexBase = nullptr; // not owned
    float m_fWindX = 0.0f;
    float m_fGravity = -0.0015f;
    float m_fWindZ = 0.0f;
    __Vector3 m_vGust{0, 0, 0};

private:
    std::vector<__VertexT1> m_Vertices;
    std::vector<std::uint16_t> m_Indices;
    int m_nGridW = 0;
    int m_nGridH = 0;
    int m_nBuilt = -1; // -1 not built, 0 built
    CR4Mesh* m_pSourceMesh = nullptr;
    std::vector<__CloakPoint> m_Points;
    std::vector<std::uint16_t> m_SymbolIndices;
    int m_nSymbolTriangles = 0;
    float m_fFacing = 0.0f;
    float m_fSymbolRect[4] = {1.0f / 3, 1.0f / 3, 2.0f / 3, 2.0f / 3}; // u min, v min, u max, v max
};
