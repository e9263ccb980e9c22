#pragma once
// Chat payloads both ways, written field by field from the protocol's tables: a chat line (0x10) and the
// notice list (0x2E) from the server; the chat line, the private-chat partner (0x35 sub 1) and the requests
// of the slash commands (warp to a point 0x1E, time 0x13, weather 0x14, user count 0x36, the periodic
// request 0x37, town 0x48, the user administration 0x40) from the client.
#include "tools/testserver/PlayPackets.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testserver::play {

// Chat types of 0x10.
enum ChatKind : std::uint8_t {
    kChatNormal = 1,
    kChatPrivate = 2,
    kChatParty = 3,
    kChatForce = 4,
    kChatShout = 5,
    kChatClan = 6,
    kChatAnnouncement = 7,
    kChatWarBanner = 8,
    kChatNoticeTitle = 9,
    kChatNoticeTitleClear = 10,
    kChatContinuousNotice = 11,
    kChatContinuousClear = 12,
};

// --- server to client ---
struct ChatLine {
    std::uint8_t type = kChatNormal;
    std::uint8_t nation = 1;
    std::int16_t sender = 0;
    std::string name;
    std::string text;
    // Replaces the text length written (negative or past the end on purpose).
    std::optional<std::int16_t> declaredTextLength;
};
// [0x10][u8 type][u8 nation][u16 sender][u8 name length][name][i16 text length][text]
Bytes Chat(const ChatLine& line);
// [0x2E][u8 count] count x [u8 length][text]; declaredCount replaces the count written.
Bytes Notice(const std::vector<std::string>& entries, std::optional<std::uint8_t> declaredCount = std::nullopt);

// --- client to server ---
// [0x10][u8 type][u16 length][text]
Bytes ChatFromClient(std::uint8_t type, std::string_view text);
// [0x35][0x01][u16 length][name]
Bytes ChatSelectTargetFromClient(std::string_view name);
// [0x1E][i16 x x 10][i16 z x 10]
Bytes GotoFromClient(std::int16_t x10, std::int16_t z10);
// [0x13][u16 0][u16 0][u16 0][u16 hour][u16 minute]
Bytes TimeFromClient(std::uint16_t hour, std::uint16_t minute);
// [0x14][u8 kind][u16 amount]
Bytes WeatherFromClient(std::uint8_t kind, std::uint16_t amount);
// [0x36]
Bytes CountQueryFromClient();
// [0x37]
Bytes PeriodicRequestFromClient();
// [0x48][0x00]
Bytes TownFromClient();
// [0x40][u8 sub][u16 length][name]
Bytes UserAdminFromClient(std::uint8_t sub, std::string_view name);

} // namespace testserver::play
