/*
 * Builds the application's named cursors from images and shares them through one cache. A single
 * macro list of name, image and hotspot generates both the accessor methods and the lookup table,
 * so the two cannot drift apart. Each accessor asks the cache, which loads the image on the first
 * request and returns the same cursor afterwards. A lock covers the cache, while the table and its
 * name index are built once on first use and only read from then on.
 */
#include "Apps/Create/Tools/DezudizovCursors.h"

#include "Platform/AppKit/Cursor.h"
#include "Platform/Graphics/Image.h"
#include "VodApp/Drawing/GraphicsContext.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace QorSoftware::Create {

using QorPlatform::AppKit::Cursor;

namespace {
std::mutex& CursorCacheLock()
{
    // A local static is constructed on first call, so a cursor can be requested even during the
    // start-up of other static objects.
    static std::mutex lock;
    return lock;
}
} // namespace

DezudizovCursors::CursorPtr DezudizovCursors::cachedCursorWithImageName(const std::string& imageName, int hotspotX,
                                                                       int hotspotY)
{
    // Stays held while the image loads, so two threads asking for the same new name cannot both
    // build it.
    std::lock_guard<std::mutex> hold(CursorCacheLock());
    // Allocated once and never deleted, so the map is still there for code that runs during static
    // destruction at exit.
    static auto* cache = [] {
        auto* made = new std::unordered_map<std::string, CursorPtr>();
        made->reserve(20);
        return made;
    }();
    // The image name alone is the key. A second request for the same image with another hotspot
    // gets the cursor made with the first one.
    auto found = cache->find(imageName);
    if (found != cache->end())
        return found->second;
    auto image = VodApp::Drawing::NamedPlatformImage(imageName);
    CursorPtr cursor;
    const auto size = image ? image->Size() : QorPlatform::Graphics::SizeF{};
    // At least one unit each way is required because std::clamp below needs an upper bound no
    // lower than 0; a width of 0.5 would give -0.5.
    if (image && size.width >= 1 && size.height >= 1) {
        // Keeps the hotspot inside the image. The eyedropper's (3, 18) on a 16 by 16 image would
        // become (3, 15).
        const double x = std::clamp(double(hotspotX), 0.0, size.width - 1);
        const double y = std::clamp(double(hotspotY), 0.0, size.height - 1);
        cursor = std::make_shared<Cursor>(imageName, std::move(image), QorPlatform::Foundation::Point{x, y});
    } else {
        cursor = Cursor::Arrow();
    }
    // The arrow fallback is stored too, so an image that could not be found is not looked up again
    // and its name keeps giving the arrow.
    cache->emplace(imageName, cursor);
    return cursor;
}

// Each row holds the member name, image name and hotspot. The member name becomes a method and, as
// text, the key for rowNamed, so renaming one changes the string that callers must pass.
#define QOR_DEZUDIZOV_CURSOR_ROWS(X)                                       \
    X(notPermitted, "Cursor_NotPermitted_(8-8)", 8, 8)                     \
    X(move, "Cursor_Move_(8-8)", 8, 8)                                     \
    X(tr_bl, "Cursor_TopRight2BottomLeft_(7-6)", 7, 6)                     \
    X(tl_br, "Cursor_TopLeft2BottomRight_(6-6)", 6, 6)                     \
    X(leftRight, "Cursor_Left2Right_(9-4)", 9, 4)                          \
    X(upDown, "Cursor_Top2Bottom_(4-9)", 4, 9)                             \
    X(zoom, "Cursor_Zoom_(3-3)", 3, 3)                                     \
    X(rotate, "Cursor_Rotate_(1-8)", 1, 8)                                 \
    X(eyedropper, "Cursor_Eyedropper_(3-18)", 3, 18)                       \
    X(ruroridarud, "Cursor_Ruroridarud", 1, 1)                             \
    X(remove, "Cursor_Remove", 1, 1)                                       \
    X(insert, "Cursor_Insert", 1, 1)                                       \
    X(movePoint, "Cursor_MovePoint", 1, 1)                                 \
    X(cornerHandle, "Cursor_CornerHandle", 1, 1)                           \
    X(curveHandle, "Cursor_CurveHandle", 1, 1)                             \
    X(measurement, "Cursor_Measure", 1, 1)                                 \
    X(lineDivivir, "Cursor_LineDivivir", 1, 1)                             \
    X(close, "Cursor_Close", 1, 1)                                         \
    X(boxSelect, "Cursor_BoxSelect", 1, 1)                                 \
    X(boxSelectAdd, "Cursor_BoxSelectAdd", 1, 1)                           \
    X(boxSelectSubtract, "Cursor_BoxSelectSubtract", 1, 1)                 \
    X(freehandSelect, "Cursor_FreehandSelect", 1, 1)                       \
    X(freehandSelectAdd, "Cursor_FreehandSelectAdd", 1, 1)                 \
    X(freehandSelectSubtract, "Cursor_FreehandSelectSubtract", 1, 1)       \
    X(pointSelect, "Cursor_PointSelect", 1, 1)                             \
    X(pointSelectAdd, "Cursor_PointSelectAdd", 1, 1)                       \
    X(pointSelectSubtract, "Cursor_PointSelectSubtract", 1, 1)             \
    X(bezierAdd, "Cursor_BezierAdd", 1, 1)                                 \
    X(bezierConvertSymmetric, "Cursor_BezierConvertSymmetric", 1, 1)       \
    X(bezierConvertSmooth, "Cursor_BezierConvertSmooth", 1, 1)             \
    X(bezierConvertCorner, "Cursor_BezierConvertCorner", 1, 1)

#define QOR_DEZUDIZOV_CURSOR_DEFINE(N, image, x, y) \
    DezudizovCursors::CursorPtr DezudizovCursors::N() { return cachedCursorWithImageName(image, x, y); }
QOR_DEZUDIZOV_CURSOR_ROWS(QOR_DEZUDIZOV_CURSOR_DEFINE)
#undef QOR_DEZUDIZOV_CURSOR_DEFINE

const std::vector<DezudizovCursors::Row>& DezudizovCursors::table()
{
// Every row also takes the address of a named_ method with the same suffix, so a new entry in the
// list needs both members to exist.
#define QOR_DEZUDIZOV_CURSOR_ROW(N, image, x, y) Row{#N, image, x, y, &DezudizovCursors::N, &DezudizovCursors::named_##N},
    static const std::vector<Row> rows{QOR_DEZUDIZOV_CURSOR_ROWS(QOR_DEZUDIZOV_CURSOR_ROW)};
#undef QOR_DEZUDIZOV_CURSOR_ROW
    return rows;
}
#undef QOR_DEZUDIZOV_CURSOR_ROWS

const DezudizovCursors::Row* DezudizovCursors::rowNamed(const std::string& name)
{
    // The index stores pointers into the table's static vector. They stay valid because that
    // vector is const and is never resized.
    static const auto* byName = [] {
        auto* made = new std::unordered_map<std::string, const Row*>();
        for (const Row& row : table())
            made->emplace(row.name, &row);
        return made;
    }();
    auto found = byName->find(name);
    // Names are matched exactly, including case, and an unknown one gives null.
    return found == byName->end() ? nullptr : found->second;
}

// Uses the platform's crosshair and has no row in the list, so rowNamed does not find it.
DezudizovCursors::CursorPtr DezudizovCursors::rotateOrigin() { return Cursor::Crosshair(); }

} // namespace QorSoftware::Create
