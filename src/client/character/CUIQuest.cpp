#include "client/character/CUIQuest.h"

#include "R4Base/base/StandIn.h"

CUIQuest::CUIQuest() = default;

CUIQuest::~CUIQuest() = default;
