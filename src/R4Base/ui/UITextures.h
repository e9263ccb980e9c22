#pragma once
// Where images get their textures: the engine's texture manager is bound in through this source at
// start-up (Get takes a reference by file name, Put gives it back). Without a source, images have no
// texture and draw nothing but their children.
#include <memory>
#include <string>

namespace wf::gfx {
class ITexture;
}

class IUITextureSource {
public:
    virtual ~IUITextureSource() = default;
    // A reference to the named texture, or null when it does not load.
    virtual wf::gfx::ITexture* Get(const std::string& fileName) = 0;
    // Gives back a reference Get handed out.
    virtual void Put(wf::gfx::ITexture* texture) = 0;
};

// The installed source (not owned), or null.
void SetUITextureSource(IUITextureSource* source);
IUITextureSource* UITextureSource();
