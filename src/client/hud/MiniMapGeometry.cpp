/*
 * Turns world positions into minimap pixels and texture coordinates. ComputeMiniMapView comes
 * first and fixes centre and scale; the arrow and the markers are offsets from that centre, so
 * they need the same image rectangle.
 */
#include "client/hud/MiniMapGeometry.h"

#include <cmath>

MiniMapView ComputeMiniMapView(const UIRect& image, float zoom, float mapWidth, float mapHeight, float ownX,
                               float ownZ)
{
    MiniMapView v;
    v.zoom = zoom;
    v.mapWidth = mapWidth;
    v.mapHeight = mapHeight;
    const int wp = image.Width(), hp = image.Height();
    const float hw = float(wp / 2), hh = float(hp / 2);
    const float gx = zoom * float(wp) / mapWidth, gz = zoom * float(hp) / mapHeight;
    v.pixelsPerUnitX = gx;
    v.pixelsPerUnitZ = gz;
    // The centre keeps half a picture away from the map's edges, so the picture never shows beyond them.
    float x = ownX, z = ownZ;
    // For a picture 100 wide, zoom 2 and a map 1000 wide, gx is 0.2 and the centre stays within
    // 250 to 750: an own x of 100 becomes 250.
    if (hw > x * gx)
        x = hw / gx;
    if (x * gx > zoom * float(wp) - hw)
        x = (zoom * float(wp) - hw) / gx;
    if (hh > z * gz)
        z = hh / gz;
    if (z * gz > zoom * float(hp) - hh)
        z = (zoom * float(hp) - hh) / gz;
    v.centreX = x;
    v.centreZ = z;
    const float n = 0.5f / zoom;
    v.uvLeft = x / mapWidth - n;
    v.uvRight = x / mapWidth + n;
    // The map picture's v runs down while z runs up, so the top edge takes the larger z.
    v.uvTop = 1.0f - (z / mapHeight + n);
    v.uvBottom = 1.0f - (z / mapHeight - n);
    return v;
}

std::array<UIColorVertex, 6> MiniMapArrow(const UIRect& image, const MiniMapView& view, float ownX, float ownZ,
                                          float yaw)
{
    const int wp = image.Width(), hp = image.Height();
    const float s = float(hp) / 30.0f;
    // Where the centre is held at the edge the arrow leaves the middle: own x 100 against centre
    // 250 at 0.2 pixels per unit is 30 pixels to the left.
    const float px = (ownX - view.centreX) * view.pixelsPerUnitX + float(image.left) + float(wp / 2);
    const float py = float(image.top) + float(hp / 2) - (ownZ - view.centreZ) * view.pixelsPerUnitZ;
    const float shape[6][2] = {{0, -s}, {0, s / 2}, {-s, s}, {0, -s}, {s, s}, {0, s / 2}};
    const float c = std::cos(yaw), sn = std::sin(yaw);
    std::array<UIColorVertex, 6> out{};
    for (int i = 0; i < 6; ++i) {
        const float x = shape[i][0], y = shape[i][1];
        // With y running down, a positive yaw turns clockwise: a quarter turn points the tip
        // right.
        out[std::size_t(i)] = {x * c - y * sn + px, x * sn + y * c + py, 0.9f, 1.0f, 0xFF00FF00};
    }
    return out;
}

bool MiniMapMarkerPixel(const UIRect& image, const MiniMapView& view, float x, float z, int& px, int& py)
{
    const float wp = float(image.Width()), hp = float(image.Height());
    // Both pixels are written even when the result is false.
    px = int(float(image.left) + wp * 0.5f - (view.centreX - x) / view.mapWidth * (view.zoom * wp));
    py = int((view.centreZ - z) / view.mapHeight * (view.zoom * hp) + float(image.top) + hp * 0.5f);
    return px >= image.left && px <= image.right && py >= image.top && py <= image.bottom;
}
