#include "client/skills/CUICmdEdit.h"

#include "R4Base/base/StandIn.h"

CUICmdEdit::CUICmdEdit() { WF_STANDIN(CUICmdEdit); }

CUICmdEdit::~CUICmdEdit() = default;
