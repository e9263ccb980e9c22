#pragma once
// The icon file names of items by full item id, built once per id and kept, for the windows drawn by code
// that show items in cells every frame.
#include <cstdint>
#include <map>
#include <string>

class ItemIconCache {
public:
    // The item's icon file; empty when its basic or extension row is missing.
    const std::string& Get(std::uint32_t itemId);
    std::size_t size() const { return m_Icons.size(); }

private:
    std::map<std::uint32_t, std::string> m_Icons;
};
