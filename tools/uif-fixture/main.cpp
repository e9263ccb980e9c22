// uif-fixture <folder>: writes sample layouts of every element type in format versions 1098 and 1264,
// as seeds for the layout loader's fuzz target and as demo data.
#include "tools/fixtures/UifWriter.h"

#include <cstdio>
#include <string>

using namespace fixtures;

namespace {

// Builds the tree from the leaves up and returns it by value. Children are copied into their
// parent's list, so each element must be finished before that assignment; a later change to it
// would not reach the tree. Rectangles share the window's coordinate space and are not offsets
// from the parent.
UifElement Window()
{
    UifElement root = UifBase("base_window", {100, 100, 400, 300});
    // Covers the top 20 units of the window, 100 to 120; the title text at 102 to 118 fits inside
    // it.
    root.moveRect = {100, 100, 400, 120};
    root.tooltip = "window";
    root.openSound = "snd\\open.wav";

    UifElement button = UifButton("btn_ok", {120, 260, 180, 290});
    button.children = {UifImage("n", {120, 260, 180, 290}, 0, "ui\\btn.dxt"), UifImage("d", {120, 260, 180, 290}, 1, "ui\\btn.dxt")};
    button.onSound = "snd\\on.wav";

    UifElement text = UifString("text_title", {110, 102, 390, 118}, "Title", 0x4900000);
    text.face = "Arial";
    text.fontHeight = 12;
    text.lineSpacing = 2;

    UifElement st = UifBase("static_a", {110, 130, 200, 150});
    // Below the root, elements that start from UifBase get their type number by hand; those from
    // UifButton, UifImage and UifString keep what the helper gave them.
    st.type = 2;
    st.children = {UifImage("bg", {110, 130, 200, 150}), UifString("s", {110, 130, 200, 150}, "static")};

    UifElement progress = UifBase("progress_hp", {110, 160, 300, 170});
    progress.type = 3;
    progress.style = 0x20000000;
    progress.children = {UifImage("bg", {110, 160, 300, 170}, 0), UifImage("bar", {110, 160, 300, 170}, 1)};

    UifElement anim = UifImage("anim", {310, 130, 330, 150});
    anim.style = 0x10000;
    anim.children = {UifImage("f0", {310, 130, 330, 150}), UifImage("f1", {310, 130, 330, 150})};

    // The track spans 130 to 250, which leaves 10 units at each end of the scroll's 120 to 260 for
    // the up and down buttons.
    UifElement track = UifBase("track", {380, 130, 390, 250});
    track.type = 7;
    track.style = 0x20000;
    track.children = {UifImage("bg", {380, 130, 390, 250}, 0), UifImage("thumb", {380, 130, 390, 140}, 1)};
    UifElement scroll = UifBase("scroll", {380, 120, 390, 260});
    scroll.type = 5;
    UifElement up = UifButton("up", {380, 120, 390, 130});
    UifElement down = UifButton("down", {380, 250, 390, 260});
    // Apart from name and rectangle, the role is what separates this button from the up button.
    down.role = 1;
    scroll.children = {track, up, down};

    UifElement edit = UifBase("edit_name", {110, 180, 300, 200});
    edit.type = 8;
    edit.style = 0x10000000;
    edit.children = {UifString("s", {110, 180, 300, 200})};
    edit.typingSound = "snd\\type.wav";

    UifElement area = UifBase("area_slot", {110, 210, 140, 240});
    area.type = 9;
    area.areaType = 33;

    UifElement list = UifBase("list_servers", {150, 210, 370, 250});
    list.type = 14;
    list.face = "Arial";
    list.fontHeight = 11;
    // The scroll joins the tree here, below the list, and so is absent from the root's children.
    list.children = {scroll};

    root.children = {button, text, st, progress, anim, edit, area, list};
    return root;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: uif-fixture <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;
    for (const unsigned version : {1098u, 1264u}) {
        // The call stands left of && so that it still runs after an earlier failure, while ok
        // stays false once a write has failed.
        ok = SaveUif(Window(), folder + "/window_" + std::to_string(version) + ".uif", version) && ok;
        UifElement s = UifString("string", {0, 0, 100, 40}, "line one\nline two", 0);
        s.type = 6;
        s.face = "Arial";
        ok = SaveUif(s, folder + "/string_" + std::to_string(version) + ".uif", version) && ok;
    }
    return ok ? 0 : 1;
}
