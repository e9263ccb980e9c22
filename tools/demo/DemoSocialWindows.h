#pragma once
// The demo's layouts of the clan and friends pages of the character window, the party bars and the class
// change dialog (written with the other layouts to ui\<name>), the texts they show, and the pictures of
// the code-drawn windows: the launcher buttons of the drop finder and the rankings, the rankings' grade
// symbols and the clan page's grade pictures, all drawn in code.
#include "tools/fixtures/UifWriter.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace demo {

struct DemoContext;

// (file name below ui, root element).
std::vector<std::pair<std::string, fixtures::UifElement>> SocialLayouts();

// The texts these windows show (number, text).
const std::map<int, std::string>& SocialTexts();

// The launcher sprites (ui_us), the grade symbols (symbol_us) and the clan grade pictures (ui\demo).
bool WriteSocialArt(const DemoContext& ctx, std::string* error);

} // namespace demo
