/*
 * Turns the objects of a stitch design into Bezier shapes and paints them into a bitmap. The file
 * overload of VODToImage reads the bytes and hands them to the byte overload, which loads a design
 * and hands it to the design overload. That one walks the entries in order through a single
 * DrawingContext, whose visitor appends shapes for the object types it knows, and then calls
 * DrawShapesToImage. The context's colour is the state shared along the walk: a colour stitch
 * changes it, and later areas and columns read it. Drawing needs two passes over the shapes, first
 * to measure the bounds and then to paint at the scale they give.
 */
#include "CanFileManager/Drawing/DrawingContext.h"

#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/PlatformImageBridge.h"
#include "Maths/PolygonMeasures.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QorSoftware::CanFileManager::Drawing {

namespace PG = QorPlatform::Graphics;
using ShapeListObjects::EnumData;
using ShapeListObjects::MyObject;

namespace {

using PreviewShapeList = std::vector<std::shared_ptr<const DrawShapes>>;

// The point groups an object hands out under one path, copied with their types
// (the group's own, else all corners).
struct PreviewGroup {
    std::vector<PointI> points;
    // Kept as long as points, because PreviewPolygon passes one count for both arrays.
    std::vector<ShapeListObjects::ECurvePointType> types;
    EnumData::Type kind = EnumData::Type::ClosedOutline;
};

// The groups are copies, so callers can work on them after the enumeration has returned. A group
// without points is dropped here, so a returned group has at least one point.
std::vector<PreviewGroup> CollectPreviewGroups(const MyObject& object, const char* path)
{
    std::vector<PreviewGroup> out;
    object.EnumPointDataRO(
        [&out](const std::string&, const EnumData& d, const MyObject*) {
            if (d.count == 0 || d.points == nullptr)
                return;
            PreviewGroup g;
            g.points.assign(d.points, d.points + d.count);
            g.kind = d.type;
            // Filling with corners first covers a group that brings neither type array. When both
            // are present, curveTypes wins and intTypes is ignored.
            g.types.resize(d.count, ShapeListObjects::ECurvePointType::CornerPoint);
            if (d.curveTypes != nullptr)
                std::copy(d.curveTypes, d.curveTypes + d.count, g.types.begin());
            else if (d.intTypes != nullptr)
                for (uint32_t i = 0; i < d.count; ++i)
                    g.types[i] = ShapeListObjects::ECurvePointType(d.intTypes[i]);
            out.push_back(std::move(g));
        },
        path, ShapeListObjects::EnumPointParameters());
    return out;
}

// The EnumData built here borrows the vectors of g, which must stay unchanged during the call. An
// empty result means that the group gives no curve, and callers then leave it out.
QorSoftware::optional<std::vector<PointI>> PreviewPolygon(PreviewGroup& g)
{
    EnumData d;
    d.points = g.points.data();
    d.curveTypes = g.types.data();
    d.count = uint32_t(g.points.size());
    d.type = g.kind;
    return ShapeListObjects::AsPolyCubicBezier(d);
}

// Outline and hole polygons land side by side in one shape. The even-odd rule used when painting
// is what turns the inner ones into holes, so they must not be split over several shapes.
void AppendPreviewPolygons(DrawShapes& shape, const MyObject& object, const char* path)
{
    for (PreviewGroup& g : CollectPreviewGroups(object, path))
        if (auto polygon = PreviewPolygon(g))
            shape.polygons.push_back(std::move(*polygon));
}

// Accept on an object leads to the matching Visit, which appends to m_out in painting order: what
// is pushed later covers what came before. The visitor keeps references, so the context and the
// list must outlive it.
class PreviewShapeVisitor final : public ShapeListObjects::MyObjectVisitorBaseT<ShapeListObjects::SColourStitch>,
                           public ShapeListObjects::MyObjectVisitorBaseT<ShapeListObjects::SAppliqueDrawing>,
                           public ShapeListObjects::MyObjectVisitorBaseT<ShapeListObjects::SArea>,
                           public ShapeListObjects::MyObjectVisitorBaseT<ShapeListObjects::SContinuousSatinLike> {
public:
    PreviewShapeVisitor(DrawingContext& context, PreviewShapeList& out) : m_context(context), m_out(out) {}

    void Visit(ShapeListObjects::SColourStitch& change) override { m_context.colour = change.GetColourData(); }
    void Visit(ShapeListObjects::SAppliqueDrawing& piece) override
    {
        // Pieces are painted in the fixed appliqué colour and leave the context's thread colour
        // untouched for the objects that follow.
        m_context.HandleFill(m_out, piece, kAppliquePreviewColour, "outline", "hole");
    }
    void Visit(ShapeListObjects::SArea& area) override
    {
        // The fill object supplies the geometry for both fill and line. Without it the area gives
        // no shapes, not even its appliqué parts.
        const MyObject* fill = area.GetFillObject();
        if (fill == nullptr)
            return;
        const uint32_t c = m_context.colour.colours[0];
        // The pieces are pushed before the fill and the line, so that these are painted over the
        // fabric. Other kinds of parts that come out of breaking the area apart are passed over.
        if (area.GetAppliqueMethod() != 0)
            for (const auto& part : area.BreakApart(QorSoftware::Qh4::CEmbThread(), false, false, 1))
                if (part && part->ObjectName() == ShapeListObjects::ObjectTypes::AppliqueDrawing)
                    m_context.HandleFill(m_out, *part, kAppliquePreviewColour, "outline", "hole");
        if (area.hasFill)
            m_context.HandleFill(m_out, *fill, c, "outline", "hole");
        if (area.hasLine) {
            // The line takes the current thread colour unless the area carries its own. A thread
            // without colours falls back to the current one too.
            uint32_t lineColour = c;
            if (area.hasColourForLine) {
                QorSoftware::Qh4::CEmbThread thread;
                area.GetColourForLine(thread);
                if (!thread.colours.empty())
                    lineColour = thread.colours[0].rgb;
            }
            auto shape = std::make_shared<DrawShapes>();
            shape->kind = DrawShapes::Outline;
            shape->colour = lineColour;
            // An open stitching line must not gain a closing edge, so the flag follows the area's
            // setting here, whereas fills are closed regardless.
            shape->closed = area.closeStitchingLines;
            AppendPreviewPolygons(*shape, *fill, "outline");
            AppendPreviewPolygons(*shape, *fill, "hole");
            m_out.push_back(std::move(shape));
        }
    }
    void Visit(ShapeListObjects::SContinuousSatinLike& column) override
    {
        std::vector<PreviewGroup> groups = CollectPreviewGroups(column, "column");
        if (groups.empty())
            return;
        const auto outline = PreviewPolygon(groups.front());
        if (!outline)
            return;
        const std::vector<PointI>& p = *outline;
        const uint32_t c = m_context.colour.colours[0];
        // Signed on purpose: with fewer than four points j - 4 goes below zero and the loop is
        // skipped, where an unsigned value would wrap and index past the end.
        const ptrdiff_t n = ptrdiff_t(p.size());
        // Rungs: a cubic along one side, across, the facing cubic back, across.
        for (ptrdiff_t i = 6, j = n; i < j - 4; i += 3, j -= 3) {
            auto rung = std::make_shared<DrawShapes>();
            rung->kind = DrawShapes::Fill;
            rung->colour = c;
            rung->closed = true;
            // Thirteen points make four cubics. A straight edge is written as a cubic whose
            // control points sit on its ends, which is why p[i - 3], p[j - 7], p[j - 4] and p[i -
            // 6] are repeated. Being a shape of its own, a rung that overlaps another adds to it
            // instead of cancelling it under the even-odd rule.
            rung->polygons.push_back({p[i - 6], p[i - 5], p[i - 4], p[i - 3], p[i - 3], p[j - 7], p[j - 7], p[j - 6],
                                      p[j - 5], p[j - 4], p[j - 4], p[i - 6], p[i - 6]});
            m_out.push_back(std::move(rung));
        }
        auto shape = std::make_shared<DrawShapes>();
        shape->kind = DrawShapes::Outline;
        shape->colour = c;
        shape->closed = true;
        shape->polygons.push_back(p);
        m_out.push_back(std::move(shape));
    }

private:
    DrawingContext& m_context;
    PreviewShapeList& m_out;
};

// A start point plus three points per segment: 4, 7 or 13 points pass, 12 do not. A single point
// would satisfy the remainder test, hence the separate minimum.
bool IsPreviewPolyCubic(const std::vector<PointI>& polygon) { return polygon.size() >= 4 && (polygon.size() - 1) % 3 == 0; }

} // namespace

DrawingContext::DrawingContext()
{
    // Areas and columns that come before the first colour stitch need a colour to read.
    colour.colourCount = 1;
    colour.colours[0] = kFirstPreviewColour;
}

// The shape is appended even if no group gave a polygon; GetDrawShapes removes such empty shapes
// afterwards.
void DrawingContext::HandleFill(PreviewShapeList& out, const MyObject& object, uint32_t fillColour, const char* outlinePath,
                                const char* holePath) const
{
    if (outlinePath == nullptr || *outlinePath == 0)
        return;
    auto shape = std::make_shared<DrawShapes>();
    shape->kind = DrawShapes::Fill;
    shape->colour = fillColour;
    shape->closed = true;
    AppendPreviewPolygons(*shape, object, outlinePath);
    if (holePath != nullptr && *holePath != 0)
        AppendPreviewPolygons(*shape, object, holePath);
    out.push_back(std::move(shape));
}

// The visitor writes to a temporary list so that shapes without polygons can be filtered out in
// one place. The result holds a list even for an object that draws nothing, and then the list is
// empty.
QorSoftware::optional<PreviewShapeList> DrawingContext::GetDrawShapes(MyObject& object)
{
    PreviewShapeList made;
    PreviewShapeVisitor visitor(*this, made);
    object.Accept(visitor);
    PreviewShapeList out;
    for (auto& shape : made)
        if (!shape->polygons.empty())
            out.push_back(std::move(shape));
    return out;
}

std::shared_ptr<PG::Image> VODToImage(ShapeListObjects::CShapeList& design, int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    // One context serves the whole design. A new one per object would fall back to the first
    // preview colour and lose the colour changes met so far.
    DrawingContext context;
    PreviewShapeList shapes;
    for (const auto& entry : design.entries())
        if (entry && entry->object)
            if (auto made = context.GetDrawShapes(*entry->object))
                shapes.insert(shapes.end(), made->begin(), made->end());
    return DrawShapesToImage(shapes, width, height);
}

namespace {
// Coordinates a float holds exactly: there the measure leaves bounds that already hold a
// segment's control points, with its float rounding, as they are.
constexpr int32_t kPreviewBoundsExactFloat = 1 << 24;
} // namespace

// Neighbouring segments share an anchor, so k steps by 3 while four points are read. Polygons of
// another form do not count towards the bounds.
void UpdatePreviewBounds(const DrawShapesList& shapes, CommonTypes::RectI& bounds)
{
    for (const auto& shape : shapes)
        for (const auto& polygon : shape->polygons) {
            if (!IsPreviewPolyCubic(polygon))
                continue;
            for (size_t k = 0; k + 3 < polygon.size(); k += 3) {
                // A cubic lies in the hull of its control points; its float evaluation
                // strays past them by far less than a unit plus a millionth of the
                // coordinates. Segments well inside skip the measure.
                const PointI* p = &polygon[k];
                // Held in 64 bits because negating the lowest 32-bit coordinate, or adding the
                // margin near the ends of the range, would overflow.
                int64_t x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
                for (int i = 1; i < 4; ++i) {
                    x0 = std::min<int64_t>(x0, p[i].x), x1 = std::max<int64_t>(x1, p[i].x);
                    y0 = std::min<int64_t>(y0, p[i].y), y1 = std::max<int64_t>(y1, p[i].y);
                }
                const int64_t far = std::max({-x0, x1, -y0, y1, -int64_t(bounds.left), int64_t(bounds.right),
                                              -int64_t(bounds.top), int64_t(bounds.bottom)});
                // With coordinates up to 5000 the margin is 1; at 3,000,000 the shift gives 2 and
                // the margin is 3.
                const int64_t margin = 1 + (far >> 20);
                // Inverted starting bounds fail this test, since x0 cannot lie right of left while
                // x1 lies left of a smaller right. The first segment is therefore measured.
                if (far < kPreviewBoundsExactFloat && x0 - margin >= bounds.left && x1 + margin <= bounds.right &&
                    y0 - margin >= bounds.top && y1 + margin <= bounds.bottom)
                    continue;
                Maths::UpdateBoundsWithCubicBezier(p, bounds);
            }
        }
}

std::shared_ptr<PG::Image> DrawShapesToImage(const DrawShapesList& shapes, int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    // Starts inside out so that the first measured segment sets the edges. If nothing is measured,
    // left stays greater than right and the check below returns null.
    CommonTypes::RectI bounds{536870911, 536870911, -536870912, -536870912};
    UpdatePreviewBounds(shapes, bounds);
    if (bounds.right < bounds.left || bounds.bottom < bounds.top)
        return nullptr;
    // Grown in 64 bits: coordinates reach the ends of the 32-bit range.
    const double left = double(bounds.left) - 1, top = double(bounds.top) - 1;
    const double right = double(bounds.right) + 1, bottom = double(bounds.bottom) + 1;

    auto rep = PG::BitmapImageRep::Create(width, height, 8, 4, true, false, PG::ColorSpaceName::CalibratedRGB,
                                          PG::BitmapFormatAlphaFirst, 0, 32);
    if (!rep)
        return nullptr; // beyond the largest bitmap
    auto gc = PG::GraphicsContext::WithBitmapImageRep(rep);
    if (!gc)
        return nullptr;
    // The tighter side decides, so the proportions are kept. For a 100 x 100 picture and bounds of
    // 190 x 93 the widened sides give 97 / 194 = 0.5 and 97 / 97 = 1, so the scale is 0.5. The
    // minimum of 1 keeps it positive for pictures under four pixels, and the padding keeps the
    // divisors above zero for a single point.
    const double s = std::min(std::max(height - 3, 1) / (bottom - top + 2), std::max(width - 3, 1) / (right - left + 2));
    gc->SaveState();
    // Points pass through these transforms in reverse order: the middle of the bounds moves to the
    // origin, is scaled and mirrored vertically, and then moves to the middle of the picture.
    // Changing the order would shift the drawing out of the centre.
    gc->ConcatTransform(PG::AffineMatrix::Translation(width * 0.5, height * 0.5));
    gc->ConcatTransform(PG::AffineMatrix::Scaling(s, -s));
    gc->ConcatTransform(PG::AffineMatrix::Translation(-(left + right) * 0.5, -(top + bottom) * 0.5));
    for (const auto& shape : shapes) {
        if (shape->kind != DrawShapes::Fill && shape->kind != DrawShapes::Outline)
            continue;
        PG::BezierPath path;
        path.SetWindingRule(PG::WindingRule::EvenOdd);
        for (const auto& polygon : shape->polygons) {
            if (polygon.empty())
                continue;
            auto at = [&polygon](size_t i) { return PG::PointD{double(polygon[i].x), double(polygon[i].y)}; };
            path.MoveToPoint(at(0));
            // CurveToPoint takes the end point first and then the two control points, so k = 3
            // draws to p3 with p1 and p2. Trailing points that do not complete a segment are not
            // drawn.
            for (size_t k = 3; k < polygon.size(); k += 3)
                path.CurveToPoint(at(k), at(k - 2), at(k - 1));
            if (shape->closed)
                path.ClosePath();
        }
        const uint32_t c = shape->colour;
        // Red is the low byte: 0x00FF0000 gives r = 0, g = 0, b = 1, which is blue.
        const double r = (c & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0, b = ((c >> 16) & 0xFF) / 255.0;
        if (shape->kind == DrawShapes::Fill) {
            gc->Fill(path, PG::Color{r, g, b, 0.5});
        } else {
            // The width is in design units and gets scaled with the path, so 1 / s comes out as
            // one pixel: at a scale of 0.5 it is 2 units.
            path.SetLineWidth(1 / s);
            gc->Stroke(path, PG::Color{r, g, b, 1.0});
        }
    }
    gc->RestoreState();
    gc->Flush();
    auto image = std::make_shared<PG::Image>(PG::SizeF{double(width), double(height)});
    image->AddRepresentation(rep);
    // The result can be smaller than width x height, because transparent borders are cut away.
    return Graphics::AutoCropTransparencyInNSImage(image);
}

std::shared_ptr<PG::Image> VODToImage(const std::filesystem::path& file, int width, int height)
{
    // Opened without waiting and checked on the open descriptor: a FIFO, a device or a
    // file larger than a document may be is never read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::vector<uint8_t> bytes;
    {
        struct stat st {};
        const bool usable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
                            std::uintmax_t(st.st_size) <= kMaxPreviewFileBytes;
        bool read = usable;
        if (usable) {
            // A size below the cap can still be too much for memory. Catching the failure here
            // lets the descriptor be closed before null is returned.
            try {
                bytes.resize(size_t(st.st_size));
            } catch (const std::bad_alloc&) {
                read = false;
            }
            size_t done = 0;
            // A read may deliver less than asked for, so it repeats from where it stopped, and an
            // interrupted call is tried again. The size taken at the start is final: bytes
            // appended to the file meanwhile are not read.
            while (read && done < bytes.size()) {
                const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    read = false; // shrank or failed while read
                else
                    done += size_t(n);
            }
        }
        ::close(fd);
        if (!read)
            return nullptr;
    }
    return VODToImage(bytes.data(), bytes.size(), width, height);
}

std::shared_ptr<PG::Image> VODToImage(const uint8_t* bytes, size_t count, int width, int height)
{
    // A null pointer is accepted with a count of 0, which an empty file's vector may well hand
    // over. Whether that is a design is left to Load.
    if (bytes == nullptr && count != 0)
        return nullptr;
    ShapeListObjects::CShapeList design;
    QorSoftware::Archivers::BufferStreamRO stream(bytes, count);
    const uint32_t status = ShapeListObjects::Load(design, stream, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Skipped objects still leave a loaded design.
    if ((status & 0xFF) != ShapeListObjects::kVodLoaded)
        return nullptr;
    return VODToImage(design, width, height);
}

} // namespace QorSoftware::CanFileManager::Drawing
