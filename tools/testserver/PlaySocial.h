#pragma once
// The test server's company in the play zone: what a game server does with the own character's chat, its
// party and clan, the warp to a point of the "goto" command and the zone's event objects. The demo user
// chats back when whispered to, and on a whisper holding "party", "clan" or "trade" invites the player to a
// party or into its clan, or asks for a trade. It only makes payloads (the server sends them); not
// thread-safe: the server calls it under its lock.
#include "tools/testserver/PlayPackets.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Packet;

namespace testserver {

class PlaySocial {
public:
    // The demo user's own clan, which it invites the player into.
    static constexpr std::int16_t kDemoClan = 900;
    static constexpr const char* kDemoClanName = "Wayfarers";
    // The first clan the player founds, and the level founding one needs.
    static constexpr std::int16_t kFirstClan = 1000;
    static constexpr std::uint8_t kClanLevel = 20;

    struct Person {
        std::int16_t id = 0;
        std::string name;
        std::uint8_t nation = 1;
        std::uint8_t level = 1;
        std::uint16_t classCode = 101;
    };
    // An object of the zone that an event moves: a door or a gate (1, 2), a lever (3), an object shown or
    // hidden (4); kind 0 and 5 are objects whose event is only noticed.
    struct EventObject {
        std::int16_t npc = 0; // the object NPC that stands for it (0: none)
        std::uint8_t kind = 0;
        std::uint8_t state = 0;
    };

    // Everything back to nobody in a party or clan, with the two characters and the zone's event objects
    // by event number.
    void Enter(const Person& own, const Person& demoUser, std::map<std::int32_t, EventObject> objects);
    // The own character is a member of the demo user's clan from the start, with that duty (1 chief: the
    // demo user is then a plain member).
    void JoinDemoClan(std::uint8_t duty = kDemoClanMemberDuty);
    static constexpr std::uint8_t kDemoClanGrade = 2, kDemoClanMemberDuty = 5;
    // The answers to one payload of the client (opcode first); none for payloads it does not take.
    std::vector<Bytes> Answer(const Bytes& payload, std::uint32_t& gold);
    static bool Takes(std::uint8_t opcode);

    const std::vector<std::int16_t>& Party() const { return m_party; }
    std::int16_t OwnClan() const { return m_ownClan; }
    const std::string& OwnClanName() const { return m_ownClanName; }
    std::uint8_t OwnDuty() const { return m_ownDuty; }

private:
    void AnswerChat(std::uint8_t type, const std::string& text, std::vector<Bytes>& out);
    void AnswerParty(std::uint8_t sub, Packet& in, std::vector<Bytes>& out);
    void AnswerClan(std::uint8_t sub, Packet& in, std::uint32_t& gold, std::vector<Bytes>& out);
    Bytes Line(std::uint8_t type, const Person& from, const std::string& text) const;
    Bytes MemberRecord(const Person& p) const;

    Person m_own, m_demo;
    std::map<std::int32_t, EventObject> m_objects;
    std::string m_partner;              // the private-chat partner the client chose
    std::vector<std::int16_t> m_party;  // leader first; empty: no party
    std::int16_t m_ownClan = 0;
    std::string m_ownClanName;
    std::uint8_t m_ownDuty = 0;
    bool m_demoInOwnClan = false;
    std::int16_t m_nextClan = kFirstClan;
};

} // namespace testserver
