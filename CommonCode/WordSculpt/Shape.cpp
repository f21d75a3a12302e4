/*
 * Measures, resizes and turns word sculpt outlines, and decodes the built-in catalogue. Size
 * widens an inverted box by each cubic segment of an outline, and the GetAdjusted methods use that
 * extent to scale before mirroring and rotating. The catalogue tables are filled once at start-up;
 * MakeShapes then decodes their number records into Bézier contours of node triples. Both outline
 * forms share one adjusting template, so a change there affects corner-flag curves and Bézier
 * contours alike.
 */
#include "WordSculpt/Shape.h"

#include "Maths/CurveToPolyCubicBezier.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "WordSculpt/ShapeTable.h"

#include <cmath>
#include <stdexcept>

namespace QorSoftware::WordSculpt {

using CommonTypes::PointF;
using CommonTypes::RectI;
using Maths::RoundHalfAwayFromZero;

namespace {

// The box Size grows from; it only widens.
constexpr RectI kEmptyBox{1073741823, 1073741823, -1073741824, -1073741824};

bool IsHandle(EBezierCurvePointType t)
{
    return t == EBezierCurvePointType::Handle;
}

bool IsAnchor(EBezierCurvePointType t)
{
    // Corner and smooth anchors as the table has them, and the stitch objects' other
    // anchor kind (5), which drawn outlines may carry.
    return int32_t(t) >= 3 && int32_t(t) <= 5;
}

void WidenByBezierContour(const QorBezierCurve& contour, RectI& box)
{
    // A malformed contour adds nothing to the box; the check also keeps the triple indexing below
    // within range.
    if (!IsWellFormedBezierContour(contour))
        return;
    const auto& p = contour.first;
    const size_t nodes = p.size() / 3;
    for (size_t k = 0; k < nodes; ++k) {
        const size_t next = (k + 1) % nodes;
        // A segment runs from an anchor through its out-handle and the next node's in-handle to
        // the next anchor. The last node wraps to the first: with two nodes, k = 1 takes p[4],
        // p[5], p[0] and p[1].
        const PointI segment[4] = {p[3 * k + 1], p[3 * k + 2], p[3 * next], p[3 * next + 1]};
        Maths::UpdateBoundsWithCubicBezier(segment, box);
    }
}

void WidenByQorCurve(const QorCurve& contour, RectI& box)
{
    const auto& points = contour.first;
    const auto& flags = contour.second;
    if (points.empty() || flags.size() != points.size())
        return;
    const auto chain = Maths::QorCurveToPolyCubicBezier(
        [&](uint32_t i) { return PointF{float(points[i].x), float(points[i].y)}; },
        [&](uint32_t i) { return flags[i] != 0; }, uint32_t(points.size()), 0.6f);
    // Neighbouring segments share an end point, so the chain advances by three: points 0 to 3,
    // then 3 to 6. Fewer than four points give no segment.
    for (size_t i = 3; i < chain.size(); i += 3) {
        PointI segment[4];
        for (int j = 0; j < 4; ++j)
            segment[j] = {RoundHalfAwayFromZero(double(chain[i - 3 + j].x)),
                          RoundHalfAwayFromZero(double(chain[i - 3 + j].y))};
        Maths::UpdateBoundsWithCubicBezier(segment, box);
    }
}

// True for an empty list as well as for a list of empty contours.
bool HasNoPoint(const auto& contours)
{
    for (const auto& c : contours)
        if (!c.first.empty())
            return false;
    return true;
}

// One procedure for both outline forms: scale (when a size is given), mirror, rotate
// about the origin.
template <class Contours>
Contours GetAdjustedCurvesImpl(const Shape& shape, const Contours& outline, bool mirror, int rotation,
                               optional<int> width, optional<int> height)
{
    float W = 1.0f, H = 1.0f;
    // Size is asked for only when scaling. Size itself calls this template without a width or
    // height to rotate, so the two do not call each other endlessly.
    if (width || height) {
        const SizeI size = shape.Size();
        W = float(size.width);
        H = float(size.height);
    }
    const double angle = rotation * 3.141592654 / 180.0;
    const double s = std::sin(angle), c = std::cos(angle);
    // Scaling is about the origin, not the box corner: width 500 for an outline 1000 wide gives
    // 0.5, and x = 300 becomes 150. The extent must not be zero, which the GetAdjusted methods
    // check beforehand.
    const float fx = width ? float(*width) / W : 1.0f;
    const float fy = height ? float(*height) / H : 1.0f;
    Contours result;
    result.reserve(outline.size());
    for (const auto& contour : outline) {
        auto adjusted = contour;
        for (PointI& p : adjusted.first) {
            if (width)
                p.x = RoundHalfAwayFromZero(double(float(p.x) * fx));
            if (height)
                p.y = RoundHalfAwayFromZero(double(float(p.y) * fy));
            // INT32_MIN has no positive counterpart and negating it would overflow, so it is
            // mapped to the largest value.
            if (mirror)
                p.x = p.x == INT32_MIN ? INT32_MAX : -p.x;
            if (rotation != 0) {
                // Both new coordinates need both old ones, so these are copied before p is
                // overwritten. At 90 degrees (10, 0) becomes (0, 10).
                const double x = p.x, y = p.y;
                p = {RoundHalfAwayFromZero(c * x - s * y), RoundHalfAwayFromZero(s * x + c * y)};
            }
        }
        result.push_back(std::move(adjusted));
    }
    return result;
}

} // namespace

bool IsWellFormedBezierContour(const QorBezierCurve& contour)
{
    const auto& points = contour.first;
    const auto& types = contour.second;
    if (points.empty() || points.size() % 3 != 0 || types.size() != points.size())
        return false;
    // The count check above makes i + 2 a valid index in every step.
    for (size_t i = 0; i < types.size(); i += 3)
        if (!IsHandle(types[i]) || !IsAnchor(types[i + 1]) || !IsHandle(types[i + 2]))
            return false;
    return true;
}

// The extent comes from the curves themselves, not from their control points. A rotation works on
// a copy, and the shape stays unchanged.
SizeI Shape::Size(optional<int> rotation) const
{
    if (!curves && !bezierCurves)
        return {1, 1};
    RectI box = kEmptyBox;
    if (curves) {
        const QorCurves rotated =
            rotation ? GetAdjustedCurvesImpl(*this, *curves, false, *rotation, nullopt, nullopt) : QorCurves{};
        for (const auto& contour : rotation ? rotated : *curves)
            WidenByQorCurve(contour, box);
    } else {
        const QorBezierCurves rotated =
            rotation ? GetAdjustedCurvesImpl(*this, *bezierCurves, false, *rotation, nullopt, nullopt)
                     : QorBezierCurves{};
        for (const auto& contour : rotation ? rotated : *bezierCurves)
            WidenByBezierContour(contour, box);
    }
    // An outline without a segment leaves the box inverted: it has no extent.
    if (box.right < box.left || box.bottom < box.top)
        return {0, 0};
    return {box.right - box.left, box.bottom - box.top};
}

optional<QorCurves> Shape::GetAdjustedQorCurves(bool mirror, int rotation, int width, int height) const
{
    if (!curves || HasNoPoint(*curves))
        return {};
    const SizeI size = Size();
    // The scale factors divide by these, so an outline that is flat in either direction gives no
    // result.
    if (size.width == 0 || size.height == 0)
        return {};
    return GetAdjustedCurvesImpl(*this, *curves, mirror, rotation, width, height);
}

optional<QorBezierCurves> Shape::GetAdjustedQorBezierCurves(bool mirror, int rotation, int width, int height) const
{
    if (!bezierCurves || HasNoPoint(*bezierCurves))
        return {};
    const SizeI size = Size();
    // As for the corner-flag form, a zero extent cannot be scaled to a size.
    if (size.width == 0 || size.height == 0)
        return {};
    return GetAdjustedCurvesImpl(*this, *bezierCurves, mirror, rotation, width, height);
}

namespace {

Shape CornerShape(const char* name, std::vector<PointI> points)
{
    Shape shape;
    // A std::string must not be built from a null pointer, so a null name becomes an empty one.
    shape.name = name ? name : "";
    // Sized before the points are moved away below; every point is a corner.
    std::vector<int32_t> flags(points.size(), 1);
    shape.curves = QorCurves{{std::move(points), std::move(flags)}};
    return shape;
}

} // namespace

Shape Shape::Square1000x(const char* name)
{
    return CornerShape(name, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 10}});
}

Shape Shape::Triangle(const char* name)
{
    return CornerShape(name, {{0, 0}, {700, -1000}, {700, 0}, {50, 0}});
}

namespace Shapes {

// Decodes a flat list of records. Code 0 starts a new contour; 1 (corner) or 2 (smooth) is
// followed by in-handle, anchor and out-handle as x, y pairs. The record 1, 0, 0, 5, 5, 10, 0
// gives a corner anchor at (5, 5) with handles at (0, 0) and (10, 0).
QorBezierCurves MakeQorBezierCurves(const std::vector<int32_t>& data)
{
    // One contour exists from the start, so the data need not open with a 0.
    QorBezierCurves contours(1);
    size_t i = 0;
    while (i < data.size()) {
        const int32_t code = data.at(i);
        if (code == 0) {
            contours.emplace_back();
            i += 1;
            continue;
        }
        if (code != 1 && code != 2)
            throw std::invalid_argument("unknown outline record code");
        const auto anchor = code == 1 ? EBezierCurvePointType::CornerAnchor : EBezierCurvePointType::SmoothAnchor;
        auto& contour = contours.back();
        const EBezierCurvePointType types[3] = {EBezierCurvePointType::Handle, anchor, EBezierCurvePointType::Handle};
        for (int j = 0; j < 3; ++j) {
            // The checked access makes a record that is cut short throw std::out_of_range instead
            // of reading past the end.
            contour.first.push_back({data.at(i + 1 + 2 * j), data.at(i + 2 + 2 * j)});
            contour.second.push_back(types[j]);
        }
        // One code and six coordinates.
        i += 7;
    }
    // A leading, trailing or doubled 0 leaves an empty contour behind, which is dropped here.
    std::erase_if(contours, [](const QorBezierCurve& c) { return c.first.empty(); });
    return contours;
}

namespace {

std::map<EShapeCategory, std::shared_ptr<const std::string>> MakeCategoryNames()
{
    // The position is the category's numeric value, so the order must follow EShapeCategory: index
    // 7 is "Buildings" in both.
    static const char* const kNames[] = {
        "Animals - Birds",    "Animals - Farm",    "Animals - Garden", "Animals - Mythical", "Animals - Pets",
        "Animals - Underwater", "Animals - Wild",  "Buildings",        "Dinosaurs",          "Food and Drink",
        "Holidays",           "Home",              "Lettering",        "Music",              "Objects",
        "People",             "Plants and Trees",  "Shapes and Symbols", "Transport",
    };
    std::map<EShapeCategory, std::shared_ptr<const std::string>> names;
    for (int32_t i = 0; i < int32_t(std::size(kNames)); ++i)
        names.emplace(EShapeCategory(i), std::make_shared<const std::string>(kNames[i]));
    return names;
}

std::vector<ShapeTableRow> MakeRows()
{
    std::vector<ShapeTableRow> rows;
    rows.reserve(kShapeTableRows);
    for (const ShapeTableSource& s : kShapeTableSource)
        rows.push_back({std::vector<int32_t>(s.data, s.data + s.count), s.name, s.category, s.id});
    return rows;
}

} // namespace

// These tables are filled during static initialisation, so MakeShapes should not be called from
// another file's static initialiser, which may run earlier.
const std::map<EShapeCategory, std::shared_ptr<const std::string>> categoryNames = MakeCategoryNames();
const std::vector<ShapeTableRow> shapes = MakeRows();

} // namespace Shapes

std::vector<Shape> MakeShapes()
{
    std::vector<Shape> result;
    result.reserve(Shapes::shapes.size());
    for (const auto& row : Shapes::shapes) {
        Shape shape;
        shape.id = row.id;
        shape.category = row.category;
        shape.name = row.name;
        // Shapes of one category share a single name string. A category without a name leaves the
        // pointer null.
        if (auto it = Shapes::categoryNames.find(row.category); it != Shapes::categoryNames.end())
            shape.categoryName = it->second;
        // An exception from a malformed record passes through to the caller, and no catalogue is
        // returned.
        shape.bezierCurves = Shapes::MakeQorBezierCurves(row.data);
        result.push_back(std::move(shape));
    }
    return result;
}

} // namespace QorSoftware::WordSculpt
