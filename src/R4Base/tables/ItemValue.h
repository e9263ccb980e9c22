#pragma once
// What an item is worth and what trading in it costs: the worth is the item's price times its extension's price
// factor; a sale brings a sixth of it (all of it for items whose sale rule is 1); a repair costs a share of it by
// the durability lost. The item tooltips show these, and whoever charges or pays must reckon the same way.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// In 64 bits: a large price times a large factor must not wrap into a small worth.
inline std::int64_t ItemWorth(std::int64_t priceFactor, std::int64_t price) { return priceFactor * price; }

// At least 1 gold, whatever the worth.
inline std::int64_t ItemSalePrice(std::int64_t worth, int saleRule)
{
    return std::max<std::int64_t>(saleRule == 1 ? worth : worth / 6, 1);
}

// 0 for an item that does not wear (maximum 0 or below), that is worth nothing, or that has lost nothing.
inline std::int32_t ItemRepairCost(std::int64_t worth, int maximum, int durability)
{
    if (maximum <= 0)
        return 0;
    const float p = float(worth);
    if (!(p > 0.0f))
        return 0;
    const float lost = float(maximum - durability) / float(maximum);
    const float cost = lost * (std::pow(p, 0.75f) + (p - 10.0f) / 10000.0f);
    if (!(cost > 0.0f))
        return 0;
    if (cost >= float(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(cost);
}
