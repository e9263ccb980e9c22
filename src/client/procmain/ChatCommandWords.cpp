/*
 * Copies the text of each command index into the slot of that index, so a repeated call replaces
 * every word.
 */
#include "client/procmain/ChatCommandWords.h"

#include "R4Base/texts/Texts.h"
#include "client/procmain/ChatCommandLine.h"

std::array<std::string, kChatCommandWordCount> ChatCommandWords;

void FillChatCommandWords()
{
    for (int i = 0; i < kChatCommandWordCount; ++i)
        ChatCommandWords[std::size_t(i)] = GetText(ChatCommandText(i));
}
