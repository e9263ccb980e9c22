#pragma once
// The birds of an outdoor zone, read from the zone's bird list: a text file "count = n" followed by
// n bird file names (relative to the data folder). When the list names fewer files than it counts,
// the last name serves the remaining birds. A missing list means no birds; nothing here is logged.
#include "R4Base/base/CR4Base.h"
#include "R4Base/bird/CBird.h"

#include <memory>
#include <string>
#include <vector>

class CBirdMng : public CR4Base {
public:
    static constexpr int MaxBirds = 256;
    static constexpr std::size_t MaxFileBytes = 1 << 20;

    CBirdMng() = default;
    ~CBirdMng() override = default;

    // Destroys every bird.
    void Release() override;
    // Reads the bird list at listPath and every bird it names.
    void Load(const std::string& listPath);
    void Tick();
    // Draws every bird that has a shape, in list order.
    void Render();

    // "misc\bird\<name>_Bird.lst" for the terrain file name (folder and extension dropped).
    static std::string ListPathForTerrain(const std::string& terrainFile);
    // The text of a data file (name relative to the data folder), at most MaxFileBytes; false when it
    // cannot be read.
    static bool ReadText(const std::string& name, std::string& text);

    const std::vector<std::unique_ptr<CBird>>& Birds() const { return m_Birds; }

private:
    std::vector<std::unique_ptr<CBird>> m_Birds;
};
