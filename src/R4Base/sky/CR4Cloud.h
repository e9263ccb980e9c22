#pragma once
// Two scrolling cloud layers over an eight-vertex dome around the eye, each with its colour fade, and a
// cross-fade that brings new textures in over the second layer one at a time.
#include "R4Base/base/CR4Base.h"
#include "R4Base/sky/CR4ColorChange.h"
#include "R4Base/sky/SkyVertices.h"

#include <array>
#include <string>

class CR4Texture;

class CR4Cloud : public CR4Base {
public:
    static constexpr int Textures = 6;

    CR4Cloud();
    ~CR4Cloud() override;

    // Textures given back and names cleared; colour fades white; layers 0 and 1, no cross-fade.
    void Release() override;
    void SetTextureNames(const std::array<std::string, Textures>& names);
    // Shows textures a and b (indices 0 to 5; any other index changes nothing). Textures already shown
    // stay; a new one fades in over `seconds` (two new ones one after the other over half each); with 0
    // seconds the change is made at once.
    void SetTextures(int a, int b, float seconds);
    // Scrolls both texture sets, ticks the colour fades and the cross-fade.
    void Tick(float frameTime);
    void Render();

    CR4ColorChange& Color1() { return m_Color1; }
    CR4ColorChange& Color2() { return m_Color2; }
    const CR4ColorChange& Color1() const { return m_Color1; }
    const CR4ColorChange& Color2() const { return m_Color2; }
    const CR4ColorChange& Fade() const { return m_Fade; }
    int Layer1() const { return m_iLayer1; }
    int Layer2() const { return m_iLayer2; }
    int Incoming() const { return m_iIncoming; }
    int Queued() const { return m_iQueued; }
    float FadeLeft() const { return m_fFadeLeft; }
    const std::array<__VertexSkyCloud, 8>& Vertices() const { return m_Vertices; }
    const std::string& TextureName(int i) const { return m_Names[static_cast<std::size_t>(i)]; }
    // The scroll clock shared by every cloud object; tests start it afresh.
    static void ResetClock();

private:
    void StartFade(float seconds);
    CR4Texture* TextureOf(int index);
    void DrawLayer(std::uint32_t color, int texture);

    std::array<__VertexSkyCloud, 8> m_Vertices{};
    std::array<CR4Texture*, Textures> m_Textures{};
    std::array<std::string, Textures> m_Names;
    CR4ColorChange m_Color1, m_Color2, m_Fade;
    int m_iLayer1 = 0, m_iLayer2 = 1;
    int m_iIncoming = -1;
    float m_fFadeLeft = 0.0f;
    int m_iQueued = -1;
    float m_fQueuedSeconds = 0.0f;
};
