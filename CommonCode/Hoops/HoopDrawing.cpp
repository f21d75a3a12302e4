/*
 * Draws one aspect of a hoop at a time onto an IGraphics, and keeps recordings of whole drawings
 * for replay. DrawHoopWithCaching calls the catalogue's Draw once per type; CDatabase::Draw leads
 * back to DrawHoopOnto, which looks up the hoop, sets the transform and picks the drawing routine.
 * The routines set their own pen and brush for each shape and call Reset after rendering it, so no
 * path carries over. The cache and its use counter are shared by all threads under g_mtxCache.
 */
#include "Hoops/HoopDrawing.h"

#include "Fundamentals/Tokenize.h"
#include "Hoops/GraphicsDirect.h"
#include "Hoops/HoopDatabase.h"
#include "Hoops/XamlParsePathData.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <tuple>

namespace QorSoftware::Hoops {

namespace {

using CommonTypes::PointF;

constexpr float kMarkerArm = 50;           // 5 mm
constexpr std::uint32_t kFieldColour = 0xFF0000FF; // opaque blue
constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::size_t kMaxCachedDrawings = 10;

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. A field centred on the
// origin thus stays symmetric.
std::int32_t RoundHalfAway(double v)
{
    return v > 0 ? static_cast<std::int32_t>(v + 0.5) : -static_cast<std::int32_t>(0.5 - v);
}

// One open figure of two segments, a to b to c, so b is the corner of a mark.
void Stroke(Drawing::IGraphics& g, PointF a, PointF b, PointF c)
{
    const PointF rest[] = {b, c};
    g.StartFigure(a.x, a.y);
    g.AddLines(rest, 2);
    g.RenderPath();
    g.Reset();
}

struct CacheKey {
    std::string hoopId;
    float width = 0;
    float height = 0;
    HoopOrientation orientation = HoopOrientation::Natural;
    std::vector<QORHoopDrawType> types;
    DbDrawInfo info;
    bool operator==(const CacheKey& o) const
    {
        return hoopId == o.hoopId && width == o.width && height == o.height && orientation == o.orientation &&
               types == o.types && info == o.info;
    }
    // Ordering used only to break ties during eviction. Equality above compares the whole info,
    // whereas this uses just its pen width.
    auto Tie() const { return std::tie(hoopId, width, height, orientation, types, info.penWidth); }
};

struct CacheEntry {
    // The value of g_useCount at the last use; the smallest one is evicted first.
    std::uint32_t stamp = 0;
    CacheKey key;
    std::shared_ptr<const Drawing::IGraphics> recording;
};

std::mutex g_mtxCache;
std::uint32_t g_useCount = 0;
std::vector<CacheEntry> g_cache;

} // namespace

bool DrawMarkers(const Hoop& hoop, float width, float height, const DbDrawInfo& info, Drawing::IGraphics& g,
                 bool corners, bool centre)
{
    std::vector<Hoop::Multipart> areas = hoop.multiparts;
    // A hoop without parts is marked as one field centred on the origin. A width of 1001 gives
    // edges at -501 and 501, since both halves round outwards.
    if (areas.empty())
        areas.push_back({kFieldColour,
                         {RoundHalfAway(-width / 2.0), RoundHalfAway(-height / 2.0), RoundHalfAway(width / 2.0),
                          RoundHalfAway(height / 2.0)}});
    for (const Hoop::Multipart& area : areas) {
        const float l = float(area.area.left), t = float(area.area.top), r = float(area.area.right),
                    b = float(area.area.bottom);
        g.SetPenVisibility(true);
        g.SetBrushVisibility(false);
        g.SetPenWidth(info.penWidth);
        // Catalogue colours may come without alpha: 0x0000FF00 becomes 0xFF00FF00. DrawMultiparts
        // passes the colour on unchanged.
        g.SetPenColor(area.colour | kOpaque);
        if (corners) {
            // Corners run top left, top right, bottom right, bottom left. With l = -1000 and t =
            // -1300 the first mark goes from (-1000, -1250) through the corner to (-950, -1300).
            Stroke(g, {l, t + kMarkerArm}, {l, t}, {l + kMarkerArm, t});
            Stroke(g, {r - kMarkerArm, t}, {r, t}, {r, t + kMarkerArm});
            Stroke(g, {r, b - kMarkerArm}, {r, b}, {r - kMarkerArm, b});
            Stroke(g, {l + kMarkerArm, b}, {l, b}, {l, b - kMarkerArm});
        }
        if (centre) {
            // Each edge is halved before adding, so the sum stays in range for edges near the
            // limits.
            const float cx = l / 2 + r / 2, cy = t / 2 + b / 2;
            Stroke(g, {cx - kMarkerArm, cy}, {cx, cy}, {cx + kMarkerArm, cy});
            Stroke(g, {cx, cy - kMarkerArm}, {cx, cy}, {cx, cy + kMarkerArm});
        }
    }
    return true;
}

bool DrawOverlaps(const Hoop& hoop, const DbDrawInfo&, Drawing::IGraphics& g)
{
    for (const auto& r : hoop.overlapAreas) {
        g.SetPenVisibility(false);
        g.SetBrushVisibility(true);
        g.SetSpecialBrush(Drawing::IGraphics::SpecialBrush::Overlap);
        // AddRectangle takes a position and a size, while the stored areas hold edges, hence the
        // subtraction.
        g.AddRectangle({float(r.left), float(r.top), float(r.right - r.left), float(r.bottom - r.top)});
        g.RenderPath();
        g.Reset();
    }
    return true;
}

bool DrawMultiparts(const Hoop& hoop, const DbDrawInfo&, Drawing::IGraphics& g)
{
    for (const auto& part : hoop.multiparts) {
        const auto& r = part.area;
        g.SetPenVisibility(false);
        g.SetBrushVisibility(true);
        g.SetBrushColor(part.colour);
        g.AddRectangle({float(r.left), float(r.top), float(r.right - r.left), float(r.bottom - r.top)});
        g.RenderPath();
        g.Reset();
    }
    return true;
}

bool DrawHoopOnto(const IDatabase& db, const std::string& hoopId, float width, float height, QORHoopDrawType type,
                  const DbDrawInfo& info, Drawing::IGraphics& g, const FRect* rect, HoopOrientation orientation)
{
    Hoop hoop;
    // The zeros keep the enter-size hoop's catalogue size, which is needed below as the starting
    // size of the stretch.
    if (GetHoopWithFallback(db, hoopId, hoop, 0, 0) == kHoopNotFound)
        return false;
    // A hoop that names no graphic uses its own id as the graphic id.
    const std::string graphicId = hoop.graphicId.empty() ? hoop.id : hoop.graphicId;
    const std::string outline = db.GetXamlTxt(graphicId);
    Graphic graphic = db.GetGraphic(graphicId);
    const bool enterSize = hoop.id == kEnterSizeHoopId;
    const int fromWidth = RoundHalfAway(hoop.naturalWidth), toWidth = RoundHalfAway(width);
    const int fromHeight = RoundHalfAway(hoop.naturalHeight), toHeight = RoundHalfAway(height);
    // Only the enter-size hoop is stretched from its catalogue size to the requested one. The box
    // is transformed with the same four sizes as the outline, so that both still fit together when
    // the box is passed to SetTransform.
    if (enterSize) {
        float xs[] = {graphic.bbox.left, graphic.bbox.right}, ys[] = {graphic.bbox.top, graphic.bbox.bottom};
        Drawing::CXamlParsePathData::TransformCoordinates(fromWidth, toWidth, fromHeight, toHeight, xs, ys, 2);
        graphic.bbox = {xs[0], ys[0], xs[1], ys[1]};
    }
    const bool turned = orientation == HoopOrientation::Rotated;
    // The lookups that can throw come before this push. From here every branch must reach
    // PopTransform, so leave the switch with break and not with return.
    g.PushTransform();
    g.SetTransform(graphic.bbox, rect, turned);
    bool drawn = true;
    switch (type) {
    case QORHoopDrawType::Outline: {
        Drawing::CXamlParsePathData parser(g);
        if (enterSize)
            parser.SetTransformHoop(fromWidth, toWidth, fromHeight, toHeight);
        for (const std::string& line : Tokenize(outline, "\n", true))
            parser.Parse(line);
        break;
    }
    case QORHoopDrawType::Markers:
        // Width and height are swapped for a turned hoop: a request of 2000 by 2600 marks a field
        // 2600 wide and 2000 high, under the transform set with the same turned flag.
        DrawMarkers(hoop, turned ? height : width, turned ? width : height, info, g, true, true);
        break;
    case QORHoopDrawType::OverlapAreas:
        DrawOverlaps(hoop, info, g);
        break;
    case QORHoopDrawType::MultipartAreas:
        DrawMultiparts(hoop, info, g);
        break;
    default:
        drawn = false;
        break;
    }
    g.PopTransform();
    return drawn;
}

bool DrawHoopWithCaching(const IDatabase& db, const std::string& hoopId, float width, float height,
                         DrawTarget target, const std::vector<QORHoopDrawType>& types, const DbDrawInfo& info,
                         void* context, const FRect* rect, HoopOrientation orientation)
{
    // A target rectangle is not part of the key, and a given graphics object is the caller's own,
    // so both cases bypass the cache.
    if (target == DrawTarget::CurrentContext && rect == nullptr) {
        const auto backEnd = Drawing::OSX::MakeOSXGraphics1();
        const CacheKey key{hoopId, width, height, orientation, types, info};
        {
            std::lock_guard lock(g_mtxCache);
            for (CacheEntry& entry : g_cache) {
                if (entry.key == key) {
                    entry.stamp = ++g_useCount;
                    // Replayed under the lock, so the entry cannot be evicted in the middle of the
                    // drawing.
                    Drawing::Draw(*entry.recording, *backEnd);
                    return true;
                }
            }
        }
        // Recorded without the lock, so other threads can use the cache meanwhile. The types go
        // onto the recording, not the screen, so a failure here leaves nothing half drawn.
        std::shared_ptr<Drawing::IGraphics> recording = Drawing::MakeIGraphicsCacher();
        bool complete = true;
        for (const QORHoopDrawType type : types)
            if (!(complete = db.Draw(hoopId, width, height, DrawTarget::GivenGraphics, type, info, recording.get(),
                                     nullptr, orientation)))
                break;
        // An incomplete recording is dropped and the direct loop at the end runs instead, which
        // draws the types up to the one that fails.
        if (complete) {
            std::lock_guard lock(g_mtxCache);
            g_cache.push_back({++g_useCount, key, recording});
            while (g_cache.size() > kMaxCachedDrawings) {
                // Stamps differ until the 32-bit counter wraps. After that, the key and finally
                // the recording's address settle ties, so the order stays definite.
                const auto oldest = std::min_element(g_cache.begin(), g_cache.end(), [](const auto& a, const auto& b) {
                    if (a.stamp != b.stamp)
                        return a.stamp < b.stamp;
                    if (a.key.Tie() != b.key.Tie())
                        return a.key.Tie() < b.key.Tie();
                    return a.recording.get() < b.recording.get();
                });
                g_cache.erase(oldest);
            }
            Drawing::Draw(*recording, *backEnd);
            return true;
        }
    }
    // Stops at the first type that fails; what was drawn before it remains on the target.
    for (const QORHoopDrawType type : types)
        if (!db.Draw(hoopId, width, height, target, type, info, context, rect, orientation))
            return false;
    return true;
}

std::size_t HoopDrawingCacheSize()
{
    std::lock_guard lock(g_mtxCache);
    return g_cache.size();
}

} // namespace QorSoftware::Hoops
