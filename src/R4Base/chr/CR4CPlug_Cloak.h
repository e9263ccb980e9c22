#pragma once
// The cloak plug: a plug with a plain mesh that carries a cloth (CR4Cloak), drawn with a colour texture,
// a pattern texture and the clan symbol. The players' cloak code makes it, loads it, fills the textures
// and builds the cloth; a model holds it in its cloak slot.
#include "R4Base/chr/CR4CPlugBase.h"
#include "R4Base/chr/CR4Cloak.h"

class CR4CPlug_Cloak : public CR4CPlugBase {
public:
    CR4CPlug_Cloak() = default;
    ~CR4CPlug_Cloak() override;

    // Gives the textures back (a borrowed symbol is only dropped), then the plug base's release; the
    // cloth is kept.
    void Release() override;
    // The plug base's record; false when it names no plain mesh.
    bool Load(File& file) override;
    // The cloth at local matrix x joint x world.
    void Render(const __Matrix44& world, const __Matrix44& joint) override;

    CR4Cloak m_Cloak;
    CR4Texture* m_pTexColor = nullptr;
    CR4Texture* m_pTexSymbol = nullptr;
    CR4Texture* m_pTexPattern = nullptr;
    bool m_bSymbolBorrowed = false; // the symbol belongs to its provider and is not given back

private:
    void GiveTexturesBack();
};
