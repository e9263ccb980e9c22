#pragma once
// Finding a direct child by identifier whatever its type: same length, equal ignoring ASCII case.
#include "R4Base/ui/CR4UIBase.h"

#include <string>

CR4UIBase* UIChildById(const CR4UIBase* parent, const std::string& id);
