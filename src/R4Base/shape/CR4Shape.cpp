#include "R4Base/shape/CR4Shape.h"

void CR4Shape::Render() {}
