#pragma once
// One custom picture behind the log-in screen: read from a picture file beside the client, scaled to a
// power-of-two texture, and drawn over the whole view port, centred, with the excess cut off.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wf::gfx {
class ITexture;
}

class LogInBackground {
public:
    LogInBackground();
    ~LogInBackground();

    // Finds "<base>.png", ".jpg", ".jpeg" or ".bmp" in the folder (first existing one) and loads it.
    // False when there is none or it cannot be read (then logged).
    bool LoadFirst(const std::filesystem::path& folder, const std::string& baseName);
    bool Load(const std::filesystem::path& file);
    void Release();

    bool HasTexture() const { return m_texture != nullptr; }
    std::uint32_t TextureWidth() const { return m_width; }
    std::uint32_t TextureHeight() const { return m_height; }
    float Aspect() const { return m_aspect; }
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }

    // The texture coordinates (u0, v0, u1, v1) that fill a view port of that aspect.
    static void FitCoordinates(float pictureAspect, float viewportAspect, float uv[4]);
    // Draws over the whole view port with its own states (the device's are restored).
    void Render() const;

private:
    std::unique_ptr<wf::gfx::ITexture> m_texture;
    std::vector<std::uint8_t> m_pixels; // BGRA, m_width x m_height
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    float m_aspect = 0.0f;
};
