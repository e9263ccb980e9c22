#include "client/world/CR4WorldManager.h"

CR4WorldManager* WorldManager = nullptr;
