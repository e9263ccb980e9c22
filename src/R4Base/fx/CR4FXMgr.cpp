#include "R4Base/fx/CR4FXMgr.h"

CR4FXMgr* FXManager = nullptr;
