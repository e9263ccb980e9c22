#include "client/players/CPlayerOtherMgr.h"

CPlayerOtherMgr* OtherPlayerMgr = nullptr;
