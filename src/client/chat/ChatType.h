#pragma once
// The chat type byte of a chat line, on the wire (opcode 0x10) and in the chat window.
#include <cstdint>

enum ChatType : std::uint8_t {
    ChatNormal = 1,
    ChatPrivate = 2,
    ChatParty = 3,
    ChatForce = 4,
    ChatShout = 5,
    ChatClan = 6,
    ChatAnnouncement = 7,
    ChatWarBanner = 8,
    ChatNoticeTitle = 9,
    ChatNoticeTitleCleared = 10,
    ChatContinuousNotice = 11,
    ChatContinuousNoticesCleared = 12,
};
