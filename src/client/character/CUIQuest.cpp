/*
 * Adds nothing to the base window; loading is passed straight on.
 */
#include "client/character/CUIQuest.h"

CUIQuest::CUIQuest() = default;

CUIQuest::~CUIQuest() = default;

bool CUIQuest::Load(File& file) { return CR4UIBase::Load(file); }
