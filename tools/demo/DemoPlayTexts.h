#pragma once
// The demo texts of the own character in play: what its HP, MP and experience changes, the blows it
// deals and takes and an interrupted cast show in the message window, the face of the speech balloons
// over characters' heads, and the tips shown to characters below level 12 (text numbers 5001-5034).
#include <map>
#include <string>

namespace demo {

const std::map<int, std::string>& PlayTexts();

} // namespace demo
