/*
 * Keeps the demo's chat-command words and message lines in one table from text number to text,
 * which callers read through a single accessor.
 */
#include "tools/demo/DemoCommandTexts.h"

namespace demo {

// The table is built inside the function on the first call, so code that runs during static
// initialisation elsewhere can already use it, and the language makes that first call safe to race
// from several threads. Callers get a const reference and cannot add or replace texts.
const std::map<int, std::string>& CommandTexts()
{
    // Numbers from 8000 up are command words, the ones below are lines to show. The words run
    // without gaps inside each block of 200, as 8400 to 8404 for the party. Some words begin with
    // another whole word (friend and friends, party and partyboard), so only a comparison of the
    // full word tells them apart. A number listed twice would not be an error: the map keeps the
    // first text and drops the second without a word, so look for the number before adding one.
    // The order of the rows does not matter, since the map sorts by number.
    static const std::map<int, std::string> texts = {
        // Chat-command words: private chat, town, exit, six emotes, help request, two kept for later.
        {8000, "whisper"}, {8001, "town"}, {8002, "exit"}, {8003, "greet"}, {8004, "provoke"}, {8005, "cheer"},
        {8006, "salute"}, {8007, "wave"}, {8008, "clap"}, {8009, "helpme"}, {8010, "roll"}, {8011, "mail"},
        // Trade.
        {8200, "trade"}, {8201, "tradeboard"}, {8202, "tradesell"}, {8203, "tradebuy"},
        // Party.
        {8400, "party"}, {8401, "leaveparty"}, {8402, "seekparty"}, {8403, "partyboard"}, {8404, "force"},
        // Clan.
        {8600, "clanadmit"}, {8601, "clanleave"}, {8602, "clanremove"}, {8603, "clanally"}, {8604, "clanbreak"},
        {8605, "clanwar"}, {8606, "clanappoint"}, {8607, "clannotice"}, {8608, "clanrank"},
        // Friends.
        {8800, "friend"}, {8801, "unfriend"}, {8802, "block"}, {8803, "unblock"}, {8804, "friends"},
        // Game master.
        {9000, "visible"}, {9001, "invisible"}, {9002, "rain"}, {9003, "snow"}, {9004, "fog"}, {9005, "settime"},
        {9006, "usercount"}, {9007, "notice"}, {9008, "mute"}, {9009, "unmute"}, {9010, "kick"}, {9011, "ban"},
        {9012, "summon"}, {9013, "teleport"}, {9014, "giveitem"}, {9015, "givegold"}, {9016, "setlevel"},
        {9017, "spawn"}, {9018, "heal"}, {9019, "revive"}, {9020, "shutdown"},
        // Arena.
        {9200, "pvp"}, {9201, "arena"}, {9202, "duel"}, {9203, "surrender"}, {9204, "spectate"}, {9205, "queue"},
        {9206, "leavequeue"},
        // The king's.
        {9400, "decree"}, {9401, "tax"}, {9402, "pardon"}, {9403, "prize"}, {9404, "royalnotice"},
        {9405, "royalguard"}, {9406, "royalfeast"}, {9407, "abdicate"},

        // The private-chat partner the server confirms (after the partner's name), the count of players.
        {1101, "Nobody hears your whispers now."},
        {1102, "hears your whispers now."},
        {2101, "{} players are online."},
        // Object events.
        {1001, "The object answers."},
        {1002, "You are too far away to use it."},
        {1004, "You cannot use that now."},
        {1801, "It closes."},
        {1802, "It opens."},
        {1914, "You are too far away from it."},
        {2801, "The lever goes down."},
        {2802, "The lever goes up."},
        {3901, "Use this object?"},
        // Movement, attack, NPCs.
        {1903, "You need at least half of your HP to return to town."},
        {3001, "The target is out of reach."},
        {3002, "Attacking {}."},
        {3003, "Attack stopped."},
        {6116, "You are too far away to talk."},
        // Trade requests and the help request.
        {3501, "{} asked {} to trade.\nWaiting for the answer."},
        {3503, " was asked to trade."},
        {6525, "Your request for help was sent."},
        {6526, "You can ask for help again in {} minutes."},
        // Party.
        {3404, "You are no longer in a party."},
        {3405, " joined the party."},
        {3406, "The invitation failed."},
        {3407, "The player is already in a party."},
        {3408, "The player declined the invitation."},
        {3409, "The player cannot be invited now."},
        {3411, " was invited to the party."},
        {3412, " could not be invited."},
        {3414, " left the party."},
        {3415, " invites you to a party.\nJoin?"},
        // Clan.
        {6500, "Founding a clan needs level 20."},
        {6501, "Founding a clan costs {} gold."},
        {6502, "That clan name is already taken."},
        {6503, "You are already in a clan."},
        {6504, "The clan could not be founded."},
        {6505, "Your clan was founded."},
        {6508, "Type another name for the clan."},
        {6509, "You are no longer in the clan."},
        {6510, "You cannot leave the clan now."},
        {6511, "Your clan changed."},
        {6512, "The player is already in a clan."},
        {6513, "The player is too far away."},
        {6514, "The player declined."},
        {6515, "You may not do that in your clan."},
        {6516, "The player is not online."},
        {6517, "The clan is full."},
        {6518, "The player is not in your clan."},
        {6519, "The player is of the other nation."},
        {6520, "The clan cannot change now."},
        {6521, "{} invites you to a clan.\nJoin?"},
        {6522, "The player left the clan a short while ago."},
        {6523, "The clan server is busy."},
        {6527, "That clan name is not allowed."},
    };
    // The reference stays valid until the program exits, and so do references to single texts,
    // because nothing is inserted or erased after the first call. Some texts are pieces, not
    // sentences: 3405 starts with a space to follow a name, while 1102 has none and leaves the gap
    // to whoever joins them. Where a text holds {} the count matters too: 3501 takes two values,
    // 6526 one. Changing a text means keeping its leading space and its number of {} marks.
    return texts;
}

} // namespace demo
