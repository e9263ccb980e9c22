/*
 * Joins the file name straight onto the base folder, which must therefore already end in a
 * separator.
 */
#include "client/skills/OptionIniPath.h"

#include "R4Base/base/BasePath.h"

std::string GetOptionIniPath() { return BasePathAsGiven + "Option.ini"; }
