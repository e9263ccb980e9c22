#pragma once
// What the demo's characters wear and carry: the item tables (a sword, a shield, a bow, a long coat that
// covers the legs, trousers and boots, with their extensions), the item models of every demo race, the
// clan cloaks (their colours and patterns come with the mantle shop's data) and the wear textures. The
// numbers below are the demo's items, for the test server's characters to wear.
#include <cstdint>
#include <filesystem>
#include <string>

namespace demo {

constexpr std::int32_t kDemoSword = 110000;
constexpr std::int32_t kDemoShield = 120000;
constexpr std::int32_t kDemoBow = 130000;
constexpr std::int32_t kDemoLongCoat = 140000; // upper body, covers the legs
constexpr std::int32_t kDemoTrousers = 150000;
constexpr std::int32_t kDemoBoots = 160000;
// Rows without a model: a countable potion (up to 9999 in a slot) and the gold, which loot bundles
// and the warehouse carry as an item.
constexpr std::int32_t kDemoPotion = 170000;
constexpr std::int32_t kDemoGold = 900000000;
// The demo shop's trade id: every demo item but the gold is its stock (trade group 1, plain extension).
constexpr std::int32_t kDemoShopList = 1000;
// What an item of the stock costs in the shop (0 for the gold and unknown items); the shop pays a sixth of
// its worth (this times its extension's price factor) back. Header-only, for the test server to price what the table lists.
constexpr std::int32_t DemoItemPrice(std::uint32_t itemId)
{
    switch (std::int32_t(itemId / 1000 * 1000)) {
    case kDemoSword: return 1200;
    case kDemoShield: return 900;
    case kDemoBow: return 1500;
    case kDemoLongCoat: return 800;
    case kDemoTrousers: return 400;
    case kDemoBoots: return 300;
    case kDemoPotion: return 20;
    default: return 0;
    }
}
// The sale rule of every demo item: none sells for its whole worth.
constexpr int kDemoSaleRule = 0;
// A swung weapon's swing in hundredths of a second and its reach beyond the bodies in tenths of a metre, as its
// row says (0 for everything else; bare hands swing once a second).
constexpr std::int16_t DemoItemSwing(std::uint32_t itemId) { return itemId / 1000 * 1000 == std::uint32_t(kDemoSword) ? 110 : 0; }
constexpr std::int16_t DemoItemReach(std::uint32_t itemId) { return itemId / 1000 * 1000 == std::uint32_t(kDemoSword) ? 10 : 0; }
// Whether the item stacks in one slot (the potion), as its row says.
constexpr bool DemoItemCountable(std::uint32_t itemId) { return itemId / 1000 * 1000 == std::uint32_t(kDemoPotion); }
// A countable gem that the chaotic generator breaks.
constexpr std::int32_t kDemoGem = 180000;
// A countable HP potion of the hunting helper's potion table (its row 17) and the item skill it casts on
// the own character, which the skill table lists; it shows the draught's icon.
constexpr std::int32_t kDemoHelperPotion = 389010000;
constexpr std::int32_t kDemoHelperPotionSkill = 490010;
// The item skill the healing draught casts on the own character: a right-click in the bag puts it on the
// hot-key bar, as the red potion's.
constexpr std::int32_t kDemoPotionSkill = 490011;
// The potion an item skill uses up (0 for other skills), and the HP it gives back (the red potion all).
constexpr std::int32_t DemoPotionOfSkill(std::int32_t skill)
{
    return skill == kDemoHelperPotionSkill ? kDemoHelperPotion : skill == kDemoPotionSkill ? kDemoPotion : 0;
}
constexpr std::int16_t kDemoPotionHeal = 100;
// A countable revival stone: the death dialog revives on the spot for the own level x 3 of them. It shows
// the gem's icon.
constexpr std::int32_t kDemoRevivalStone = 379006000;
// Upgrade materials of the two groups: a countable blessing stone, and a spirit shard of item kind 255.
constexpr std::int32_t kDemoBlessingStone = 190000;
constexpr std::int32_t kDemoSpiritShard = 200000;
// Extension keys (added to an item number): upgraded to +8, which glows, the +9 an upgrade of a +8 item
// gives, and one with a fire element.
constexpr std::int32_t kDemoPlus8 = 8;
constexpr std::int32_t kDemoPlus9 = 9;
constexpr std::int32_t kDemoFire = 21;
// What the extension tables say of an item's extension: its price factor (the item is worth its price times
// it) and what it adds to the maximum durability. Header-only, for the test server to charge and pay as the
// tooltips reckon.
constexpr std::int32_t DemoExtPriceFactor(std::uint32_t itemId)
{
    switch (std::int32_t(itemId % 1000)) {
    case kDemoPlus8: return 3;
    case kDemoPlus9: return 4;
    case kDemoFire: return 2;
    default: return 1;
    }
}
constexpr std::int16_t DemoExtDurabilityBonus(std::uint32_t itemId)
{
    switch (std::int32_t(itemId % 1000)) {
    case kDemoPlus8: return 20;
    case kDemoPlus9: return 30;
    default: return 0;
    }
}
// An item's maximum durability: its row's and its extension's bonus. Items that do not wear have 1 (the
// spirit shard 0: its amount is its durability).
constexpr std::int16_t DemoItemMaxDurability(std::uint32_t itemId)
{
    const auto basic = [](std::int32_t number) -> std::int16_t {
        switch (number) {
        case kDemoSword: return 100;
        case kDemoShield: return 120;
        case kDemoBow: return 80;
        case kDemoLongCoat: return 200;
        case kDemoTrousers: return 150;
        case kDemoBoots: return 100;
        case kDemoSpiritShard: return 0;
        default: return 1;
        }
    };
    return std::int16_t(basic(std::int32_t(itemId / 1000 * 1000)) + DemoExtDurabilityBonus(itemId));
}

// False with the reason when a file cannot be written.
bool WriteDemoPlayers(const std::filesystem::path& folder, std::string* error);

} // namespace demo
