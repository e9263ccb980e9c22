#pragma once
// The layouts of the windows of play, named by the UIs rows of both nations: for every layout string of
// play (numbered from 0, as the row counts them) the file below ui that the row names. The head-up
// display and the chat and character windows have their own layouts (DemoHudLayouts.h); every other
// window of play has a plain framed panel with its title and a close button until its own layout is
// written, which replaces the plain one in this table.
#include "tools/fixtures/UifWriter.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace demo {

// (file name below ui, root element) of the plain layouts of play.
std::vector<std::pair<std::string, fixtures::UifElement>> PlayLayouts();

// Layout string of play -> "ui\\<file>" as the UIs row names it.
const std::map<int, std::string>& PlayLayoutStrings();

} // namespace demo
