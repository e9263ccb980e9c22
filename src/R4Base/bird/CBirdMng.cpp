/*
 * Fills a zone with birds from a text list and passes Tick and Render on to each of them. Load
 * creates all birds first, then walks them and the names in step, letting each bird read its own
 * file. ReadText is shared with CBird, so lists and bird files have the same path rule and size
 * limit.
 */
#include "R4Base/bird/CBirdMng.h"

#include "R4Base/base/BasePath.h"
#include "R4Base/bird/TextScanner.h"
#include "R4Base/files/FileReader.h"
#include "platform/base/Paths.h"

#include <algorithm>

bool CBirdMng::ReadText(const std::string& name, std::string& text)
{
    if (name.empty())
        return false;
    FileReader file;
    if (!file.Open(platform::WidenPath(BasePath + name)))
        return false;
    // A larger file is cut at 1048576 bytes, not refused. The text is copied because the reader
    // ends with this function.
    const auto size = static_cast<std::size_t>(std::min<std::int64_t>(file.Size(), MaxFileBytes));
    text.assign(reinterpret_cast<const char*>(file.Data()), size);
    return true;
}

std::string CBirdMng::ListPathForTerrain(const std::string& terrainFile)
{
    const std::size_t slash = terrainFile.find_last_of("\\/:");
    std::string stem = slash == std::string::npos ? terrainFile : terrainFile.substr(slash + 1);
    // Only the last extension goes: "zones\field.v2.gtd" gives the stem "field.v2" and the list
    // "misc\bird\field.v2_Bird.lst".
    if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos)
        stem.resize(dot);
    return "misc\\bird\\" + stem + "_Bird.lst";
}

void CBirdMng::Release() { m_Birds.clear(); }

void CBirdMng::Load(const std::string& listPath)
{
    using R = TextScanner::Result;
    // Cleared before reading, so a missing or broken list leaves no birds from the previous one.
    m_Birds.clear();
    std::string text;
    if (!ReadText(listPath, text))
        return;
    TextScanner in(text);
    int count = 0;
    if (in.Literal("count") != R::Ok || in.Literal("=") != R::Ok || in.Int(count) != R::Ok || count <= 0)
        return;
    count = std::min(count, MaxBirds);
    for (int i = 0; i < count; ++i)
        m_Birds.push_back(std::make_unique<CBird>());

    std::string name;
    // With count = 4 and the names a and b, the birds load a, b, b, b. A refused name does not
    // replace the remembered one. If the list has no names at all, name stays empty, ReadText
    // fails and the birds get no shape.
    bool namesEnded = false;
    for (auto& bird : m_Birds) {
        if (!namesEnded) {
            std::string next;
            const R r = in.Word(next, CBird::MaxNameLength);
            if (r == R::End) {
                namesEnded = true; // the last name serves the remaining birds
            } else if (r == R::Mismatch) {
                bird->Release(); // a name beyond the limit: this bird has no shape
                continue;
            } else {
                name = next;
            }
        }
        bird->Load(name);
    }
}

void CBirdMng::Tick()
{
    for (auto& bird : m_Birds)
        bird->Tick();
}

void CBirdMng::Render()
{
    for (auto& bird : m_Birds)
        bird->Render();
}
