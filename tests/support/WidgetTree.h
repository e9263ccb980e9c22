#pragma once
// A window's controls from a short table (UI type, identifier, rectangle, area type, font face), written
// as a layout by the fixtures' layout writer and loaded into the window, so a window's test states its
// controls in a few lines. Header-only so that only the suites that use it link the fixture writer.
#include "R4Base/files/FileReader.h"
#include "R4Base/ui/CR4UIBase.h"
#include "tools/fixtures/UifWriter.h"

#include <cstdint>
#include <initializer_list>
#include <vector>
#include <string>

namespace widgets {

struct Widget {
    std::int32_t type = 0; // UI type: 1 button, 2 static, 3 progress, 4 image, 5 scroll bar, 6 string, 8 edit,
                           // 9 area, 14 list
    std::string id;
    fixtures::UifRect rect{};
    std::int32_t areaType = 0; // areas only
    std::string font;          // strings and lists: the face (none when empty)
    std::int32_t fontHeight = 12;
};

// The layout of a window (identifier, region) whose children are the widgets, the first of the table
// front-most as the loader lists them.
template <typename Widgets>
inline fixtures::UifElement WidgetTree(const std::string& id, fixtures::UifRect region, const Widgets& widgets)
{
    fixtures::UifElement root = fixtures::UifBase(id, region);
    for (const Widget& w : widgets) {
        fixtures::UifElement e = fixtures::UifBase(w.id, w.rect);
        e.type = w.type;
        e.clickRect = w.rect;
        e.areaType = w.areaType;
        e.face = w.font;
        e.fontHeight = w.fontHeight;
        if (w.type == 1)
            e.style = 0x10000;                          // a plain push button
        root.children.insert(root.children.begin(), e); // the file lists the back-most first
    }
    return root;
}
inline fixtures::UifElement WidgetTree(const std::string& id, fixtures::UifRect region,
                                       std::initializer_list<Widget> widgets)
{
    return WidgetTree<std::initializer_list<Widget>>(id, region, widgets);
}

// Loads the layout into the window through its versioned load, as LoadFromFile does after opening.
inline bool LoadWidgetTree(CR4UIBase& window, const fixtures::UifElement& root, std::uint32_t version = 1264)
{
    const std::string bytes = fixtures::WriteUif(root, version);
    FileReader reader;
    reader.OpenMemory(bytes.data(), bytes.size());
    window.SetFileName("ui\\test.uif");
    return window.LoadWithVersions(reader);
}

} // namespace widgets
