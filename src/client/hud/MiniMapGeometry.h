#pragma once
// The geometry of the state bar's minimap, apart from the window so that it can be checked on its own: the
// part of the map the picture shows around the own position (kept on the map near its edges), the own
// arrow, and where a character's marker lands on the picture. World x runs right and world z up on the
// picture; the map spans 0..width and 0..height world units.
#include "R4Base/ui/UIDraw.h"
#include "R4Base/ui/UITypes.h"

#include <array>

struct MiniMapView {
    float centreX = 0.0f, centreZ = 0.0f; // world point at the middle of the picture
    float pixelsPerUnitX = 0.0f, pixelsPerUnitZ = 0.0f;
    float uvLeft = 0.0f, uvTop = 0.0f, uvRight = 0.0f, uvBottom = 0.0f; // the part of the map picture shown
    float zoom = 1.0f, mapWidth = 0.0f, mapHeight = 0.0f;
};

// The view of picture `image` at zoom (the picture shows 1 / zoom of the map's width and height) around
// the own position, for a map of mapWidth x mapHeight units (both above 0).
MiniMapView ComputeMiniMapView(const UIRect& image, float zoom, float mapWidth, float mapHeight, float ownX,
                               float ownZ);

// The own arrow: two triangles pointing up for yaw 0, turned by yaw (radians), at the own position's
// pixel; z 0.9, rhw 1, green.
std::array<UIColorVertex, 6> MiniMapArrow(const UIRect& image, const MiniMapView& view, float ownX, float ownZ,
                                          float yaw);

// The pixel of a marker at world (x, z); false when it falls outside the picture (edges included inside).
bool MiniMapMarkerPixel(const UIRect& image, const MiniMapView& view, float x, float z, int& px, int& py);
