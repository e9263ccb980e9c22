/*
 * Gives the world interface's virtual destructor its one out-of-line definition.
 */
#include "R4Base/world/CR4WorldBase.h"

CR4WorldBase::~CR4WorldBase() = default;
