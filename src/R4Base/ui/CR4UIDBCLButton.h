#pragma once
// An image that reports left double clicks; built by code, never read from a layout; keeps UI type 4.
#include "R4Base/ui/CR4UIImage.h"

class CR4UIDBCLButton : public CR4UIImage {
public:
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
};
