/*
 * Holds one unowned texture source pointer, null until one is set.
 */
#include "R4Base/ui/UITextures.h"

namespace {
IUITextureSource* g_source = nullptr;
}

void SetUITextureSource(IUITextureSource* source) { g_source = source; }
IUITextureSource* UITextureSource() { return g_source; }
