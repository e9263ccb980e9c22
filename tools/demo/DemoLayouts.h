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

struct DemoContext;
// Writes each layout to ui\<name> below the demo folder; false (and the name in error) at the first
// that cannot be written.
bool SaveLayouts(const DemoContext& ctx, const std::vector<std::pair<std::string, fixtures::UifElement>>& layouts,
                 std::string* error);

} // namespace demo
