#pragma once
// The interface layouts of the demo: the screens before play, the message box, the loading and ending
// screens, the tooltip and the software cursor. Each is written to ui\<name>.
#include "tools/fixtures/UifWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace demo {

// (file name below ui, root element) of every demo layout.
std::vector<std::pair<std::string, fixtures::UifElement>> DemoLayouts();

} // namespace demo
