#pragma once
// Settings and per-frame values the character models read, set by the game.
#include <string>

class CR4Texture;

// The texture level of detail body parts and plugs load their textures with (0 full, 1 reduced); the
// game sets it from its settings at start-up.
extern int CharacterTextureLOD;

// The row of CharacterLodTable that CR4Chr::Render uses (0..3). The game raises it when many characters
// are drawn; model previews set it to 0 for their own draw and restore it.
extern int CharacterLodRow;

// Per row, the screen-size metrics below which a model takes levels of detail 0, 1 and 2 (the fourth
// value is not used by the render).
extern const float CharacterLodTable[4][4];

// Replaces the texture holder holds by the one named (through CR4Mng<CR4Texture> with
// CharacterTextureLOD): nothing when it already holds that file (compared without regard to case); the
// empty name leaves none.
void ChangeCharacterTexture(CR4Texture*& holder, const std::string& name);
