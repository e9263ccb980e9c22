#pragma once
// The entry of a command's argument, opened by the command list for the one command that needs one.
#include "R4Base/ui/CR4UIBase.h"

class CUICmdEdit : public CR4UIBase {
public:
    CUICmdEdit();
    ~CUICmdEdit() override;
};
