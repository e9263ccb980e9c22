#include "client/players/CPlayerMySelf.h"

CPlayerMySelf* OwnPlayer = nullptr;
