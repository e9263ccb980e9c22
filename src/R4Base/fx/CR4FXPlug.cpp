#include "R4Base/fx/CR4FXPlug.h"

#include <stdexcept>

bool CR4FXPlug::Load(File& file)
{
    throw std::runtime_error("CR4FXPlug: effect plugs are not read yet");
}
