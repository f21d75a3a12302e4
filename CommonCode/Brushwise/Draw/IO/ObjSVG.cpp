/*
 * Turns the attributes of SVG shape elements into path records, either as cardinal points or as
 * Bézier triples. ReadObjAttribute runs first: a shape claims its own geometry attributes, the
 * rest goes to the transform or the style, and defaults fill the gaps last. Lengths stay text
 * until an Extract method converts them to tenths of a millimetre, while point lists are converted
 * as they are read. The Extract methods build points and states in parallel, one state for each
 * point, and hand the record to Finish.
 */
#include "Brushwise/Draw/IO/ObjSVG.h"

#include "Brushwise/Draw/IO/SVGReaderException.h"
#include "Fundamentals/TextEncodings.h"
#include "Fundamentals/Tokenize.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <unordered_set>

namespace QorSoftware::Brushwise {

namespace {

constexpr char kObjWhere[] = "CObjSVG::ReadObjAttribute()";
constexpr double kObjPi = 3.141592653589793;
constexpr double kObjArcStep = 2.5;

double ObjLength(const std::wstring& text)
{
    // A missing attribute counts as 0 and does not reach the converter.
    return text.empty() ? 0.0 : SVG_GetCoordinateAsTenthMM(text, "CObjSVG extraction");
}

bool AssignIfNamed(const wchar_t* name, const wchar_t* value,
                   std::initializer_list<std::pair<const wchar_t*, std::wstring*>> fields)
{
    // Names match exactly, case included. A null value is stored as an empty string and still
    // counts as handled, so ObjLength later reads it as 0.
    for (const auto& [n, field] : fields)
        if (std::wcscmp(name, n) == 0) {
            *field = value ? value : L"";
            return true;
        }
    return false;
}

// "points" split at spaces and commas only; pairs appended, an odd last one ignored.
bool AssignSvgPoints(const wchar_t* name, const wchar_t* value, std::vector<PointF>& points)
{
    if (std::wcscmp(name, L"points") != 0)
        return false;
    const auto tokens = Tokenize(std::wstring(value ? value : L""), std::wstring(L" ,"), false);
    // Testing i + 1 keeps an empty list out without an unsigned underflow. "0,0 10,0 10" has five
    // tokens and gives two points; the last 10 is dropped.
    for (std::size_t i = 0; i + 1 < tokens.size(); i += 2)
        points.push_back({float(SVG_GetCoordinateAsTenthMM(tokens[i], kObjWhere)),
                          float(SVG_GetCoordinateAsTenthMM(tokens[i + 1], kObjWhere))});
    return true;
}

void SetStyleDefault(std::wstring& entry, const wchar_t* value)
{
    // An entry that is still empty was given by no attribute, style or class. That holds only once
    // all attributes are read, so defaults come last.
    if (entry.empty())
        entry = value;
}

void AppendBezierCorner(CQorBezierPathData& d, PointF p)
{
    // Both handles lie on the anchor, which makes the segment between two such corners straight.
    d.points.insert(d.points.end(), {p, p, p});
    d.states.insert(d.states.end(), {ControlPoint, CornerAnchor, ControlPoint});
}

void SetClosedShapeDefaults(Style& style)
{
    SetStyleDefault(style.stroke, L"none");
    SetStyleDefault(style.fill, L"black");
}

bool ClosesWithFirstPoint(const std::vector<PointF>& points, bool closed)
{
    // The comparison is exact. A list that already returns to its first point, or has a single
    // point, gets no closing point.
    return closed && !points.empty() && !(points.back() == points.front());
}

// Polylines and polygons: every point a corner; a polygon ends on its first point.
std::unique_ptr<CCardinalPathData> PointListCardinal(const std::vector<PointF>& points, bool closed)
{
    auto d = std::make_unique<CCardinalPathData>();
    d->points = points;
    if (ClosesWithFirstPoint(points, closed))
        d->points.push_back(points.front());
    // Sized after the closing point is added, so the counts agree: a triangle given as three
    // points ends with four points and four states.
    d->states.assign(d->points.size(), 1);
    return d;
}

std::unique_ptr<CQorBezierPathData> PointListBezier(const std::vector<PointF>& points, bool closed)
{
    auto d = std::make_unique<CQorBezierPathData>();
    for (PointF p : points)
        AppendBezierCorner(*d, p);
    if (ClosesWithFirstPoint(points, closed))
        AppendBezierCorner(*d, points.front());
    return d;
}

std::unique_ptr<CQorBezierPathData> EllipseBezierRecord(float width, float height, PointF centre)
{
    // width and height are full extents, so callers pass twice the radius.
    auto d = std::make_unique<CQorBezierPathData>();
    auto [points, states] = CreateBezierCurveOfEllipse({width, height}, centre);
    d->points = std::move(points);
    d->states = std::move(states);
    return d;
}

// The class rules that name one of the element's classes: a comma-separated selector,
// trimmed, that is "." and the class name.
std::wstring CollectClassDeclarations(const std::wstring& classValue, const SvgStyleRules& rules)
{
    std::unordered_set<std::wstring> names;
    for (const auto& n : Tokenize(classValue, std::wstring(L" \t\n\r\f"), false))
        names.insert(L"." + n);
    std::wstring collected;
    // Declarations are joined in rule order, and the break lets a rule with several matching
    // selectors count once. For class "a b", the rules ".a, .b" with "fill:red" and ".b" with
    // "stroke:blue;" give "fill:red;stroke:blue;". A selector such as "rect.a" matches nothing
    // here.
    for (const auto& [selectors, declarations] : rules) {
        for (const auto& one : Tokenize(selectors, std::wstring(L","), false)) {
            if (names.count(trim(one, L" \t\n\r\v\f"))) {
                collected += declarations;
                // A declaration list may lack its last ";"; keep two rules apart.
                if (!collected.empty() && collected.back() != L';')
                    collected += L';';
                break;
            }
        }
    }
    return collected;
}

} // namespace

bool CObjSVG::AssignObjSpecificAttribute(const std::string& name, const optional<std::string>& value)
{
    const std::wstring wideName = Utf8ToUtf16(name);
    // A missing value becomes an empty string, so the shape's own attributes accept it, while
    // ReadObjAttribute throws for the other names.
    const std::wstring wideValue = value ? Utf8ToUtf16(*value) : std::wstring();
    return AssignObjSpecificAttribute(wideName.c_str(), wideValue.c_str());
}

int CObjSVG::ReadObjAttribute(Xml::IXmlReader* reader, const SvgStyleRules& rules)
{
    for (const auto& attribute : ReadAttributes(reader)) {
        const std::string name = attribute.name.Combined();
        // The shape is asked first, so a name it claims does not reach the style. What no branch
        // knows is passed to the style as a single property.
        if (AssignObjSpecificAttribute(name, attribute.value))
            continue;
        if (name == "transform") {
            if (!attribute.value)
                throw SVGReaderException{kObjWhere, "Couldn't read svg transform - there is no value for the transform attribute."};
            // LoadFromReader catches this exception type as well as SVGReaderException, so a bad
            // transform that reaches it fails the whole load, not just this shape.
            if (!ParseTransform(transform, *attribute.value))
                throw Xml::XmlReaderException{"Failed in ReadObjAttribute - couldn't parse transform attr", Xml::kXmlReaderFailed};
        } else if (name == "style") {
            if (!attribute.value)
                throw SVGReaderException{kObjWhere, "Couldn't read svg style - there is no value for the style attribute."};
            style.ProcessStyleInfo(*attribute.value, true);
        } else if (name == "class") {
            if (!attribute.value)
                throw SVGReaderException{kObjWhere, "Couldn't read svg class - there is no value for the class attribute."};
            const std::wstring collected = CollectClassDeclarations(Utf8ToUtf16(*attribute.value), rules);
            if (!collected.empty())
                style.ProcessStyleInfo(Utf16ToUtf8(collected.c_str()), true);
        } else {
            if (!attribute.value)
                throw SVGReaderException{kObjWhere, "Couldn't read svg attribute - there is no value for the attribute."};
            style.ProcessStyleInfo(name, *attribute.value, false);
        }
    }
    ApplyDefaultStyleIfNotPresent();
    return 0;
}

// Line.
bool LineObjSVG::AssignObjSpecificAttribute(const wchar_t* name, const wchar_t* value)
{
    return AssignIfNamed(name, value, {{L"x1", &x1}, {L"y1", &y1}, {L"x2", &x2}, {L"y2", &y2}});
}

void LineObjSVG::ApplyDefaultStyleIfNotPresent() { SetStyleDefault(style.strokeWidth, L"4mm"); }

std::unique_ptr<CCardinalPathData> LineObjSVG::ExtractTransformedCardinalCurveData()
{
    auto d = std::make_unique<CCardinalPathData>();
    d->points = {{float(ObjLength(x1)), float(ObjLength(y1))}, {float(ObjLength(x2)), float(ObjLength(y2))}};
    d->states = {1, 1};
    return Finish(std::move(d));
}

std::unique_ptr<CQorBezierPathData> LineObjSVG::ExtractTransformedQorBezierCurveData()
{
    auto d = std::make_unique<CQorBezierPathData>();
    const PointF a{float(ObjLength(x1)), float(ObjLength(y1))}, b{float(ObjLength(x2)), float(ObjLength(y2))};
    AppendBezierCorner(*d, a);
    AppendBezierCorner(*d, b);
    return Finish(std::move(d));
}

// Rectangle.
bool RectObjSVG::AssignObjSpecificAttribute(const wchar_t* name, const wchar_t* value)
{
    return AssignIfNamed(name, value,
                         {{L"x", &x}, {L"y", &y}, {L"rx", &rx}, {L"ry", &ry}, {L"width", &width}, {L"height", &height}});
}

void RectObjSVG::ApplyDefaultStyleIfNotPresent() { SetClosedShapeDefaults(style); }

namespace {

struct SvgRectGeometry {
    double x, y, w, h, rxc, ryc;
    bool rounded;
};

SvgRectGeometry ReadRectGeometry(const RectObjSVG& r)
{
    SvgRectGeometry g{ObjLength(r.x), ObjLength(r.y), ObjLength(r.width), ObjLength(r.height), 0, 0, false};
    const double rx = ObjLength(r.rx), ry = ObjLength(r.ry);
    // Taken from the radii before clamping, so rounded can be true while rxc or ryc is 0, as in a
    // rectangle of width 0.
    g.rounded = rx != 0 || ry != 0;
    // A radius of 0 borrows the other one, unclamped, and each is then limited to half its side.
    // With width 100, height 20, rx 30 and no ry, rxc is min(50, 30) = 30 and ryc is min(10, 30) =
    // 10.
    const double rxe = rx != 0 ? rx : ry;
    g.rxc = std::min(g.w * 0.5, rxe);
    const double rye = ry != 0 ? ry : rxe;
    g.ryc = std::min(g.h * 0.5, rye);
    return g;
}

} // namespace

std::unique_ptr<CCardinalPathData> RectObjSVG::ExtractTransformedCardinalCurveData()
{
    auto d = std::make_unique<CCardinalPathData>();
    const SvgRectGeometry g = ReadRectGeometry(*this);
    const double x2 = g.x + g.w, y2 = g.y + g.h;
    auto point = [&](double px, double py) {
        d->points.push_back({float(px), float(py)});
        d->states.push_back(1);
    };
    // A corner radius of 0 across or down gives no arc (the ratio would be undefined).
    if (!g.rounded || g.rxc == 0 || g.ryc == 0) {
        // The first point is repeated to close the outline.
        point(g.x, g.y), point(x2, g.y), point(x2, y2), point(g.x, y2), point(g.x, g.y);
        return Finish(std::move(d));
    }
    auto arc = [&](double cx, double cy, double start) {
        std::vector<PointF> pts;
        // The first semi-axis is (rxc, 0) and the ratio gives the second, which is why rxc must
        // not be 0 here. Each corner sweeps a quarter turn.
        MakeEllipse(cx, cy, g.rxc, 0, g.ryc / g.rxc, start, kObjPi / 2, pts, kObjArcStep);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            d->points.push_back(pts[i]);
            // The ends of the arc are corners, where it meets the straight edges; the points
            // between them are not.
            d->states.push_back(i == 0 || i + 1 == pts.size() ? 1 : 0);
        }
    };
    // Runs from the top edge to the right, bottom and left edges, with y growing downwards, so
    // -pi/2 is the top of a corner's ellipse. The last arc starts at pi and ends at (x + rxc, y),
    // the first point, which closes the outline. At full clamping both ends of an edge coincide
    // and are still both added.
    point(g.x + g.rxc, g.y), point(x2 - g.rxc, g.y);
    arc(x2 - g.rxc, g.y + g.ryc, -kObjPi / 2);
    point(x2, g.y + g.ryc), point(x2, y2 - g.ryc);
    arc(x2 - g.rxc, y2 - g.ryc, 0);
    point(x2 - g.rxc, y2), point(g.x + g.rxc, y2);
    arc(g.x + g.rxc, y2 - g.ryc, kObjPi / 2);
    point(g.x, y2 - g.ryc), point(g.x, g.y + g.ryc);
    arc(g.x + g.rxc, g.y + g.ryc, kObjPi);
    return Finish(std::move(d));
}

std::unique_ptr<CQorBezierPathData> RectObjSVG::ExtractTransformedQorBezierCurveData()
{
    auto d = std::make_unique<CQorBezierPathData>();
    const SvgRectGeometry g = ReadRectGeometry(*this);
    const float x = float(g.x), y = float(g.y), w = float(g.w), h = float(g.h);
    const float rxc = float(g.rxc), ryc = float(g.ryc);
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    const float xL = cx - w * 0.5f, xR = cx + w * 0.5f, yT = cy - h * 0.5f, yB = cy + h * 0.5f;
    // Testing rounded is enough here: no ratio is formed, so a clamped radius of 0 merely
    // collapses the corner triples.
    if (!g.rounded) {
        for (PointF p : {PointF{xL, yT}, PointF{xR, yT}, PointF{xR, yB}, PointF{xL, yB}, PointF{xL, yT}})
            AppendBezierCorner(*d, p);
        return Finish(std::move(d));
    }
    // One corner ellipse around the origin serves all four corners. Its indexes 0 to 2 are the
    // left triple, 3 to 5 the top, 6 to 8 the right and 9 to 11 the bottom.
    const auto e = CreateBezierCurveOfEllipse({2 * rxc, 2 * ryc}, {0, 0}).first;
    const PointF cTL{xL + rxc, yT + ryc}, cTR{xR - rxc, yT + ryc}, cBR{xR - rxc, yB - ryc}, cBL{xL + rxc, yB - ryc};
    auto add = [&](std::size_t from, std::size_t to, PointF c) {
        for (std::size_t i = from; i <= to; ++i)
            d->points.push_back({e[i].x + c.x, e[i].y + c.y});
    };
    // Each corner takes the two triples that bound its quarter, moved to its centre: top left uses
    // left and top, top right uses top and right. Between corners the facing handles lie along the
    // edge, which keeps it straight. The last call repeats the first triple to close the curve,
    // making 27 points, which the nine state triples below must match.
    add(0, 5, cTL);
    add(3, 8, cTR);
    add(6, 11, cBR);
    add(9, 11, cBL);
    add(0, 2, cBL);
    add(0, 2, cTL);
    for (int i = 0; i < 9; ++i)
        d->states.insert(d->states.end(), {ControlPoint, SmoothAnchor, ControlPoint});
    return Finish(std::move(d));
}

// Circle and ellipse.
bool CircleObjSVG::AssignObjSpecificAttribute(const wchar_t* name, const wchar_t* value)
{
    return AssignIfNamed(name, value, {{L"cx", &cx}, {L"cy", &cy}, {L"r", &r}});
}

void CircleObjSVG::ApplyDefaultStyleIfNotPresent() { SetClosedShapeDefaults(style); }

namespace {

void AppendRoundStates(CCardinalPathData& d)
{
    // Replaces all states: the ends, where the closed curve meets itself, are corners and the rest
    // are not. A single point is a corner too.
    d.states.assign(d.points.size(), 0);
    if (!d.states.empty())
        d.states.front() = d.states.back() = 1;
}

} // namespace

std::unique_ptr<CCardinalPathData> CircleObjSVG::ExtractTransformedCardinalCurveData()
{
    auto d = std::make_unique<CCardinalPathData>();
    const float x = float(ObjLength(cx)), y = float(ObjLength(cy));
    MakeCircle(x, y, ObjLength(r), 0, 2 * kObjPi, d->points, kObjArcStep);
    AppendRoundStates(*d);
    return Finish(std::move(d));
}

std::unique_ptr<CQorBezierPathData> CircleObjSVG::ExtractTransformedQorBezierCurveData()
{
    const float radius = float(ObjLength(r));
    return Finish(EllipseBezierRecord(2 * radius, 2 * radius, {float(ObjLength(cx)), float(ObjLength(cy))}));
}

bool EllipseObjSVG::AssignObjSpecificAttribute(const wchar_t* name, const wchar_t* value)
{
    return AssignIfNamed(name, value, {{L"cx", &cx}, {L"cy", &cy}, {L"rx", &rx}, {L"ry", &ry}});
}

void EllipseObjSVG::ApplyDefaultStyleIfNotPresent() { SetClosedShapeDefaults(style); }

std::unique_ptr<CCardinalPathData> EllipseObjSVG::ExtractTransformedCardinalCurveData()
{
    auto d = std::make_unique<CCardinalPathData>();
    const float x = float(ObjLength(cx)), y = float(ObjLength(cy)), a = float(ObjLength(rx));
    const double b = ObjLength(ry);
    // rx 0: SVG draws nothing, and the ratio would be undefined.
    if (a != 0) {
        MakeEllipse(x, y, a, 0, double(float(b) / a), 0, 2 * kObjPi, d->points, kObjArcStep);
        AppendRoundStates(*d);
    }
    // With rx 0 the record reaches Finish without points.
    return Finish(std::move(d));
}

std::unique_ptr<CQorBezierPathData> EllipseObjSVG::ExtractTransformedQorBezierCurveData()
{
    const float a = float(ObjLength(rx)), b = float(ObjLength(ry));
    // No ratio is formed, so rx 0 needs no test; the fifteen points then lie on one vertical line.
    return Finish(EllipseBezierRecord(2 * a, 2 * b, {float(ObjLength(cx)), float(ObjLength(cy))}));
}

// Polyline and polygon.
bool PolylineObjSVG::AssignObjSpecificAttribute(const wchar_t* name, const wchar_t* value)
{
    return AssignSvgPoints(name, value, points);
}

void PolylineObjSVG::ApplyDefaultStyleIfNotPresent()
{
    // An open line gets no fill by default, unlike the closed shapes, which default to black.
    SetStyleDefault(style.fill, L"none");
    SetStyleDefault(style.strokeWidth, L"4mm");
}

std::unique_ptr<CCardinalPathData> PolylineObjSVG::ExtractTransformedCardinalCurveData()
{
    return Finish(PointListCardinal(points, false));
}

std::unique_ptr<CQorBezierPathData> PolylineObjSVG::ExtractTransformedQorBezierCurveData()
{
    return Finish(PointListBezier(points, false));
}

bool PolygonObjSVG::AssignObjSpecificAttribute(const wchar_t* name, const wchar_t* value)
{
    return AssignSvgPoints(name, value, points);
}

void PolygonObjSVG::ApplyDefaultStyleIfNotPresent() { SetClosedShapeDefaults(style); }

std::unique_ptr<CCardinalPathData> PolygonObjSVG::ExtractTransformedCardinalCurveData()
{
    return Finish(PointListCardinal(points, true));
}

std::unique_ptr<CQorBezierPathData> PolygonObjSVG::ExtractTransformedQorBezierCurveData()
{
    return Finish(PointListBezier(points, true));
}

void BezierEllipsePoints(SizeF size, PointF c, PointF* p)
{
    // k is the usual handle length, about 4/3 * (sqrt(2) - 1), for a quarter circle drawn as one
    // cubic. For size 200 by 100 around (0, 0), a is 100 and b is 50: the left anchor is (-100,
    // 0), its outgoing handle about (-100, -27.6), and the top anchor (0, -50).
    const float a = size.width * 0.5f, b = size.height * 0.5f, k = 0.5522848f;
    const PointF points[15] = {
        {c.x - a, c.y + b * k}, {c.x - a, c.y}, {c.x - a, c.y - b * k},
        {c.x - a * k, c.y - b}, {c.x, c.y - b}, {c.x + a * k, c.y - b},
        {c.x + a, c.y - b * k}, {c.x + a, c.y}, {c.x + a, c.y + b * k},
        {c.x + a * k, c.y + b}, {c.x, c.y + b}, {c.x - a * k, c.y + b},
        {c.x - a, c.y + b * k}, {c.x - a, c.y}, {c.x - a, c.y - b * k},
    };
    // The caller's buffer must hold 15 points.
    std::copy(points, points + 15, p);
}

std::pair<std::vector<PointF>, std::vector<StatesBezierPoint>> CreateBezierCurveOfEllipse(SizeF size, PointF c)
{
    std::vector<PointF> p(15);
    BezierEllipsePoints(size, c, p.data());
    std::vector<StatesBezierPoint> s;
    // Five triples for four anchors: the fifth repeats the left one, so the curve ends where it
    // began. The rounded rectangle relies on this order.
    for (int i = 0; i < 5; ++i)
        s.insert(s.end(), {ControlPoint, SmoothAnchor, ControlPoint});
    return {std::move(p), std::move(s)};
}

} // namespace QorSoftware::Brushwise
