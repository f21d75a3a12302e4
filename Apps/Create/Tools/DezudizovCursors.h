#pragma once
// The canvas tools' cursors by name: each made once from its named picture with a fixed
// hot spot and kept for the life of the process.
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Cursor;
}

namespace QorSoftware::Create {

class DezudizovCursors {
public:
    using CursorPtr = std::shared_ptr<QorPlatform::AppKit::Cursor>;
    // A missing or empty picture is remembered as the arrow; the hot spot is clamped
    // into the picture.
    static CursorPtr cachedCursorWithImageName(const std::string& imageName, int hotspotX, int hotspotY);

    struct Row {
        const char* name;
        const char* image;
        int hotspotX, hotspotY;
        CursorPtr (*cursor)();
        const char* (*named)();
    };
    // The cursor table in its order.
    static const std::vector<Row>& table();
    // The row's operation by cursor name; null for an unknown name.
    static const Row* rowNamed(const std::string& name);

#define QOR_DEZUDIZOV_CURSOR(N) \
    static CursorPtr N();       \
    static const char* named_##N() { return #N; }
    QOR_DEZUDIZOV_CURSOR(notPermitted)
    QOR_DEZUDIZOV_CURSOR(move)
    QOR_DEZUDIZOV_CURSOR(tr_bl)
    QOR_DEZUDIZOV_CURSOR(tl_br)
    QOR_DEZUDIZOV_CURSOR(leftRight)
    QOR_DEZUDIZOV_CURSOR(upDown)
    QOR_DEZUDIZOV_CURSOR(zoom)
    QOR_DEZUDIZOV_CURSOR(rotate)
    QOR_DEZUDIZOV_CURSOR(eyedropper)
    QOR_DEZUDIZOV_CURSOR(ruroridarud)
    QOR_DEZUDIZOV_CURSOR(remove)
    QOR_DEZUDIZOV_CURSOR(insert)
    QOR_DEZUDIZOV_CURSOR(movePoint)
    QOR_DEZUDIZOV_CURSOR(cornerHandle)
    QOR_DEZUDIZOV_CURSOR(curveHandle)
    QOR_DEZUDIZOV_CURSOR(measurement)
    QOR_DEZUDIZOV_CURSOR(lineDivivir)
    QOR_DEZUDIZOV_CURSOR(close)
    QOR_DEZUDIZOV_CURSOR(boxSelect)
    QOR_DEZUDIZOV_CURSOR(boxSelectAdd)
    QOR_DEZUDIZOV_CURSOR(boxSelectSubtract)
    QOR_DEZUDIZOV_CURSOR(freehandSelect)
    QOR_DEZUDIZOV_CURSOR(freehandSelectAdd)
    QOR_DEZUDIZOV_CURSOR(freehandSelectSubtract)
    QOR_DEZUDIZOV_CURSOR(pointSelect)
    QOR_DEZUDIZOV_CURSOR(pointSelectAdd)
    QOR_DEZUDIZOV_CURSOR(pointSelectSubtract)
    QOR_DEZUDIZOV_CURSOR(bezierAdd)
    QOR_DEZUDIZOV_CURSOR(bezierConvertSymmetric)
    QOR_DEZUDIZOV_CURSOR(bezierConvertSmooth)
    QOR_DEZUDIZOV_CURSOR(bezierConvertCorner)
#undef QOR_DEZUDIZOV_CURSOR

    // The crosshair, not cached.
    static CursorPtr rotateOrigin();
};

} // namespace QorSoftware::Create
