#pragma once
// The words of the chat commands ("/" followed by one of them), from the texts table in the player's
// language. Filled on every entry into play; the chat-command parser matches them ignoring case.
#include <array>
#include <string>

inline constexpr int kChatCommandWordCount = 71;

extern std::array<std::string, kChatCommandWordCount> ChatCommandWords;

// Entries 0..11 from texts 8000.., 12..15 from 8200.., 16..20 from 8400.., 21..29 from 8600..,
// 30..34 from 8800.., 35..55 from 9000.., 56..62 from 9200.., 63..70 from 9400.. (a missing text gives
// an empty word).
void FillChatCommandWords();
