#pragma once
// The demo texts of playing by hand: the 71 chat-command words (text numbers 8000-8011, 8200-8203,
// 8400-8404, 8600-8608, 8800-8804, 9000-9020, 9200-9206, 9400-9407) and the lines that movement, attack,
// object events, chat commands, party and clan answers show.
#include <map>
#include <string>

namespace demo {

const std::map<int, std::string>& CommandTexts();

} // namespace demo
