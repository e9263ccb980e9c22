/*
 * Answers the talk, menu and board requests of the NPCs near the start point, one payload in and a
 * list of reply payloads out. Enter has to run first, because it stores the start point and the
 * own character's data and fills the trade board. Answer filters with Takes, then branches on the
 * opcode, with the trade board and the mantle sale in methods of their own. Gold, stats and skills
 * belong to the zone passed in, while the priced re-point, the party seeking flag, the trade
 * entries and the worn cloak are kept here between requests.
 */
#include "tools/testserver/PlayNpcMenus.h"

#include "client/net/Packet.h"
#include "tools/demo/DemoNpcData.h"
#include "tools/testserver/BoardPackets.h"
#include "tools/testserver/ClanPackets.h"
#include "tools/testserver/PlayZone.h"
#include "tools/testserver/ProcMainPackets.h"
#include "tools/testserver/WorldPackets.h"

#include <algorithm>
#include <array>

namespace testserver {

namespace {

constexpr std::uint8_t kNpcTalk = 0x20, kClassChange = 0x34, kClan = 0x3C, kWarpList = 0x4B, kPartyBoard = 0x4F,
                       kTradeBoard = 0x50, kQuestMenu = 0x55;
constexpr std::uint8_t kClanMantleBuy = 0x41;
// Rows on one page, for the party board and the trade board alike.
constexpr int kRows = 23;
// A mantle the own clan may buy must be bought by its chief, for a full clan (kind 2) of grade 1.
constexpr std::uint8_t kFullClan = 2, kOwnClanGrade = 1;

// Reads a text that follows its 16-bit length. A failed read gives an empty text, which for a
// title makes the trade board refuse the entry.
std::string ReadText16(Packet& in)
{
    std::string text;
    if (!in.ReadString(text, in.ReadUInt16()))
        text.clear();
    return text;
}

// Adds in int so that a negative offset works: 5000 with -60 gives 4940. The result is cut to 16
// bits, so a sum outside 0 to 65535 wraps round.
std::uint16_t Offset(std::uint16_t base, std::int16_t d10) { return std::uint16_t(int(base) + d10); }

} // namespace

const std::vector<PlayNpcMenus::Place>& PlayNpcMenus::Places()
{
    static const std::vector<Place> places = {
        // Behind the start point (the view looks the other way at first, toward the zone's foes), so that
        // nobody who looks for the foes meets these first; each a bearing of its own from there, and none
        // where the camera stands behind the own character at the start.
        {kInnKeeper, "Inn keeper", 55, -55},
        {kRePointer, "Re-point master", -25, -70},
        {kElder, "Elder", 65, -20},
        {kTailor, "Tailor", -55, -55},
    };
    return places;
}

// An unknown id falls back to the first place, the inn keeper, so callers that must tell the
// difference have to check the id themselves.
const PlayNpcMenus::Place& PlayNpcMenus::PlaceOf(std::int16_t id)
{
    const auto& all = Places();
    const auto it = std::find_if(all.begin(), all.end(), [id](const Place& p) { return p.id == id; });
    return it != all.end() ? *it : all.front();
}

void PlayNpcMenus::Enter(std::uint16_t startX10, std::uint16_t startZ10, std::int16_t ownId, const std::string& ownName,
                         std::uint8_t ownLevel, std::uint16_t ownClass)
{
    m_startX10 = startX10;
    m_startZ10 = startZ10;
    m_ownId = ownId;
    m_ownName = ownName;
    m_ownLevel = ownLevel;
    m_ownClass = ownClass;
    // No re-point is priced at the start, so a reset order is refused until a price has been asked
    // for.
    m_repointKind = 0;
    m_seeking = false;
    m_cloak = -1;
    m_trade = {
        {2, PlayZone::kDemoUserId, PlayZone::kDemoUserName, "Sword of fire", "Sharp and warm. Whisper me!", 12000, 1},
        {2, PlayZone::kDemoUserId, PlayZone::kDemoUserName, "Long coat", "Barely worn.", 700, 2},
        {2, 3, "Ysolde", "Bow", "A hunter's bow, strung.", 1400, 3},
        {1, 3, "Ysolde", "Boots", "I buy boots of any size.", 250, 4},
    };
    // The demo entries above use the numbers 1 to 4. Adding another means raising kFirstOwnEntry
    // too, since entries are found by number.
    m_nextEntry = kFirstOwnEntry;
}

// Reads through a Packet of its own, so Answer starts again at the opcode. The class change, warp
// and clan opcodes are accepted only for the subs or the destination handled here, while the quest
// menu and both boards are accepted on the opcode alone; an unknown sub of theirs then gets an
// empty answer.
bool PlayNpcMenus::Takes(const Bytes& payload) const
{
    if (payload.empty())
        return false;
    Packet in(payload.data(), payload.size());
    switch (in.ReadUInt8()) {
    case kNpcTalk: {
        const std::int16_t id = in.ReadInt16();
        return std::any_of(Places().begin(), Places().end(), [id](const Place& p) { return p.id == id; });
    }
    case kClassChange: {
        const std::uint8_t sub = in.ReadUInt8();
        return sub == 3 || sub == 4 || sub == 5;
    }
    case kWarpList: return in.ReadInt16() == kJourney;
    case kClan: return in.ReadUInt8() == kClanMantleBuy;
    case kQuestMenu:
    case kPartyBoard:
    case kTradeBoard: return true;
    default: return false;
    }
}

Bytes PlayNpcMenus::PartyPage(std::uint8_t sub, int page) const
{
    std::vector<boards::PartyLine> all = {{PlayZone::kDemoUserName, 12, 101}, {"Ysolde", 15, 102}, {"Bram", 9, 103}};
    // While seeking, the own character heads the list and so is on page 0; it also counts in the
    // total.
    if (m_seeking)
        all.insert(all.begin(), {m_ownName, m_ownLevel, m_ownClass});
    std::vector<boards::PartyLine> lines;
    // A page past the end gives no lines but still the full total: with four players, page 1 would
    // start at row 23.
    for (int i = page * kRows; i < int(all.size()) && i < (page + 1) * kRows; ++i)
        lines.push_back(all[std::size_t(i)]);
    return boards::PartyBoard(sub, 1, lines, std::int16_t(page), std::int16_t(all.size()));
}

Bytes PlayNpcMenus::TradePage(std::uint8_t sub, std::uint8_t kind, int page) const
{
    std::vector<boards::TradeRow> side;
    for (const TradeEntry& e : m_trade)
        if (e.kind == kind)
            side.push_back({e.posterId, e.poster, e.title, e.memo, e.price, e.number});
    // Rounds up: 23 rows make one page and 24 make two. An empty side still counts as one page,
    // which keeps the upper bound of the clamp from falling below 0.
    const int pages = std::max(1, (int(side.size()) + kRows - 1) / kRows);
    // A negative page becomes the first and one past the end becomes the last, which can happen
    // after an entry was deleted.
    page = std::clamp(page, 0, pages - 1);
    std::vector<boards::TradeRow> rows;
    for (int i = page * kRows; i < int(side.size()) && i < (page + 1) * kRows; ++i)
        rows.push_back(side[std::size_t(i)]);
    return boards::TradeBoardPage(sub, kind, rows, std::int16_t(page), std::int16_t(side.size()));
}

void PlayNpcMenus::AnswerTradeBoard(Packet& in, std::vector<Bytes>& out)
{
    const std::uint8_t sub = in.ReadUInt8();
    const std::uint8_t kind = in.ReadUInt8();
    // Replies repeat the kind and TradePage filters by it, so a request for neither buying nor
    // selling gets no answer.
    if (kind != 1 && kind != 2)
        return;
    switch (sub) {
    case 0x01: {
        TradeEntry e;
        e.kind = kind;
        e.posterId = m_ownId;
        e.poster = m_ownName;
        e.title = ReadText16(in);
        e.memo = ReadText16(in);
        e.price = in.ReadInt32();
        // Checked before a number is drawn, so a refused entry uses none up.
        if (e.title.empty()) {
            out.push_back(boards::TradeBoardRefused(sub, kind, 1));
            break;
        }
        e.number = m_nextEntry++;
        // New entries go to the back, so on a side with more than one page the first page sent in
        // reply need not show the new one.
        m_trade.push_back(e);
        out.push_back(TradePage(sub, kind, 0));
        break;
    }
    case 0x02: {
        const std::int16_t number = in.ReadInt16();
        // The poster has to match as well as the number, so the player can delete only own
        // entries. A foreign entry is refused just like a missing one.
        const auto it = std::find_if(m_trade.begin(), m_trade.end(),
                                     [&](const TradeEntry& e) { return e.number == number && e.posterId == m_ownId; });
        if (it == m_trade.end()) {
            out.push_back(boards::TradeBoardRefused(sub, kind, 1));
            break;
        }
        m_trade.erase(it);
        out.push_back(TradePage(sub, kind, 0));
        break;
    }
    // The page number goes in unchecked because TradePage clamps it.
    case 0x03: out.push_back(TradePage(sub, kind, in.ReadInt16())); break;
    case 0x04: out.push_back(TradePage(sub, kind, 0)); break;
    case 0x05: {
        const std::int16_t number = in.ReadInt16();
        const auto it = std::find_if(m_trade.begin(), m_trade.end(), [&](const TradeEntry& e) { return e.number == number; });
        // Only the demo user is in the zone to trade with.
        if (it == m_trade.end() || it->posterId != PlayZone::kDemoUserId)
            out.push_back(boards::TradeBoardRefused(sub, kind, 2));
        else
            out.push_back(boards::TradeBoardDone(sub, kind));
        break;
    }
    default: break;
    }
}

// The checks run in a fixed order and the first that fails sets the result code, so a player who
// is not the chief hears 2 even when the gold is short too. Each of these outcomes gets a result
// payload; only a sale changes the gold and the cloak.
void PlayNpcMenus::AnswerMantle(std::int16_t code, PlayZone& zone, std::int16_t ownClan, bool chief,
                                std::vector<Bytes>& out)
{
    std::uint8_t result = 1;
    // Looked up before it is known whether the code is on sale; its grade and price are used only
    // once DemoCloakSold has agreed.
    const demo::DemoCloak cloak = demo::DemoCloakOf(code);
    if (!demo::DemoCloakSold(code))
        result = 6;
    else if (ownClan <= 0 || !chief)
        result = 2;
    else if (code == m_cloak)
        result = 7;
    else if (kOwnClanGrade > cloak.grade)
        result = 4;
    else if (zone.Gold() < std::uint32_t(cloak.price))
        result = 5;
    if (result == 1) {
        // The gold was compared with this same price above, so the unsigned subtraction cannot
        // wrap below zero.
        zone.Gold() -= std::uint32_t(cloak.price);
        m_cloak = code;
    }
    // Built after the payment, so on a sale it carries the gold that is left.
    out.push_back(play::ClanMantleResult(result, code, zone.Gold()));
    if (result == 1)
        out.push_back(play::ClanCloak(ownClan, kFullClan, code));
}

// Unknown payloads give an empty list. A re-point takes two requests, first the price and then the
// order, and the journey also takes two, the quest slot for the destinations and then the warp
// itself.
std::vector<Bytes> PlayNpcMenus::Answer(const Bytes& payload, PlayZone& zone, std::int16_t ownClan, bool chief)
{
    std::vector<Bytes> out;
    if (!Takes(payload))
        return out;
    Packet in(payload.data(), payload.size());
    switch (in.ReadUInt8()) {
    case kNpcTalk:
        switch (in.ReadInt16()) {
        case kInnKeeper: out.push_back(world::WareHouseInn()); break;
        case kRePointer: out.push_back(world::RepointMenu()); break;
        case kElder: {
            // The ten entries start at zero and the demo's ids fill the front, so kQuestMenuIds
            // must not hold more than ten.
            std::array<std::int32_t, 10> menu{};
            std::copy(std::begin(demo::kQuestMenuIds), std::end(demo::kQuestMenuIds), menu.begin());
            out.push_back(boards::QuestMenu(std::uint16_t(kElder), demo::kQuestGreeting, menu));
            break;
        }
        case kTailor:
            // The demo has no other way to promote a clan: the tailor serves the own clan as a full one.
            if (ownClan > 0)
                out.push_back(play::ClanCloak(ownClan, kFullClan, m_cloak));
            out.push_back(play::ClanMantleOpen());
            break;
        default: break;
        }
        break;
    case kClassChange: {
        const std::uint8_t sub = in.ReadUInt8();
        if (sub == 5) {
            // Stored even when the kind is unknown. No price goes out then, and a later order
            // matches neither kind.
            m_repointKind = in.ReadUInt8();
            if (m_repointKind == 1 || m_repointKind == 2)
                out.push_back(world::RepointPrice(m_repointKind == 1 ? kStatRepointPrice : kSkillRepointPrice));
            break;
        }
        // The order must be the one priced last.
        const bool stats = sub == 3;
        const std::uint32_t price = stats ? kStatRepointPrice : kSkillRepointPrice;
        // A mismatch leaves the priced kind as it was: after pricing stats, a skill order is
        // refused with 2, yet a stat order still goes through.
        if (m_repointKind != (stats ? 1 : 2)) {
            out.push_back(stats ? world::StatReset(2, zone.Gold()) : world::SkillReset(2, zone.Gold()));
            break;
        }
        // Cleared before the gold is checked, so one pricing allows one attempt. After a refusal
        // for lack of gold, the client has to ask for the price again.
        m_repointKind = 0;
        if (zone.Gold() < price) {
            // This refusal carries the price, unlike the mismatch above, which carries the gold
            // held. With 1500 gold a stat reset leaves 500, while a skill reset is refused with
            // 2000.
            out.push_back(stats ? world::StatReset(0, price) : world::SkillReset(0, price));
            break;
        }
        // Paid before the reply is built, so the reply shows the remaining gold.
        zone.Gold() -= price;
        if (stats)
            out.push_back(world::StatReset(1, zone.Gold(), zone.ResetStats()));
        else
            out.push_back(world::SkillReset(1, zone.Gold(), zone.ResetSkills()));
        break;
    }
    case kQuestMenu:
        switch (in.ReadUInt8()) {
        case demo::kQuestSlotTale:
            out.push_back(boards::QuestTalk({demo::kQuestTale[0], demo::kQuestTale[1], demo::kQuestTale[2]}));
            break;
        // Only offers the destination; the character is moved by the warp request that follows.
        case demo::kQuestSlotJourney: {
            world::WarpDesc w;
            w.id = kJourney;
            w.name = kJourneyName;
            w.agreement = "The elder shows you the way to the old well. It costs nothing.";
            w.x10 = std::int16_t(Offset(m_startX10, kJourneyDX10));
            w.z10 = std::int16_t(Offset(m_startZ10, kJourneyDZ10));
            // The journey has offsets for x and z alone, so the height is the own character's
            // present one.
            w.y10 = zone.OwnCharacter().y10;
            out.push_back(world::WarpList({w}));
            break;
        }
        default: break;
        }
        break;
    case kWarpList:
        // Takes has already matched the destination id, so it is not read again. The point is
        // worked out as in the list above, and the two must stay alike.
        out.push_back(play::Warp(Offset(m_startX10, kJourneyDX10), Offset(m_startZ10, kJourneyDZ10)));
        break;
    case kClan:
        // Skips the sub that Takes has checked, so that the cloak code is read next.
        in.ReadUInt8();
        AnswerMantle(in.ReadInt16(), zone, ownClan, chief, out);
        break;
    case kPartyBoard:
        switch (const std::uint8_t sub = in.ReadUInt8()) {
        case 0x01:
        case 0x02:
            // Set before the page is built, so the reply already shows or drops the own line.
            m_seeking = sub == 0x01;
            out.push_back(PartyPage(sub, 0));
            break;
        case 0x03: out.push_back(PartyPage(sub, in.ReadUInt16())); break;
        default: break;
        }
        break;
    case kTradeBoard: AnswerTradeBoard(in, out); break;
    default: break;
    }
    return out;
}

} // namespace testserver
