#pragma once
// What the demo data and the test server's NPCs agree on, header-only: the rows of the quest tables the
// elder's dialogue names and the cloaks the tailor sells (the rows of the cloak table).
#include <cstdint>

namespace demo {

// Quest_Talk: the elder's greeting (the menu's title) and the three pages of its tale; Quest_Menu: the
// choices. The elder's menu leaves slot 1 empty (a quest not open yet), so its choices stand in slots
// 0, 2 and 3.
inline constexpr std::uint32_t kQuestGreeting = 100;
inline constexpr std::uint32_t kQuestTale[3] = {101, 102, 103};
inline constexpr std::int32_t kQuestChoiceTale = 1, kQuestChoiceJourney = 2, kQuestChoiceFarewell = 3;
inline constexpr std::int32_t kQuestMenuIds[10] = {kQuestChoiceTale, -1, kQuestChoiceJourney, kQuestChoiceFarewell,
                                                   -1, -1, -1, -1, -1, -1};
// The slot of each choice in that menu (what the client sends back).
inline constexpr std::uint8_t kQuestSlotTale = 0, kQuestSlotJourney = 2, kQuestSlotFarewell = 3;

// A cloak of the tailor: its code (colour + 100 x pattern), price and the lowest clan grade that may
// buy it (grade 1 is the best). Every plain colour is sold, and each colour with patterns 1 and 2; the
// dark purple with pattern 5 is the dear one.
struct DemoCloak {
    std::int32_t code;
    const char* name; // empty: the shop names it
    std::int32_t price;
    std::uint8_t grade;
};
inline constexpr int kCloakColours = 10, kCloakPatterns = 6;
inline constexpr std::int32_t kPlainCloakPrice = 30000, kPatternCloakPrice = 80000;
inline constexpr DemoCloak kRoyalCloak{507, "Royal Mantle", 1234567, 1};
constexpr bool DemoCloakSold(std::int32_t code)
{
    const std::int32_t colour = code % 100, pattern = code / 100;
    return code >= 0 && colour < kCloakColours && (pattern == 0 || (colour > 0 && pattern <= 2) || code == kRoyalCloak.code);
}
constexpr DemoCloak DemoCloakOf(std::int32_t code)
{
    if (code == kRoyalCloak.code)
        return kRoyalCloak;
    const std::int32_t pattern = code / 100;
    return {code, "", pattern == 0 ? kPlainCloakPrice : kPatternCloakPrice, std::uint8_t(pattern == 0 ? 5 : 3)};
}

} // namespace demo
