/*
 * Draws a shape's point list as selected, working from the bottom up: any command marker, the
 * haloed outline, the control lines and then the handles. DrawSelected is the entry; two path
 * prefixes leave it early for drawings of their own, and the rest share one colour table, which is
 * faded once and then passed by reference to each step. Ordinary handles are gathered as places
 * that refer to shared looks and go to the context in a single call, while some handle types use
 * pictures or triangles instead.
 */
#include "VodApp/Drawing/ShapeListDrawing.h"

#include <cmath>
#include <numbers>

namespace QorSoftware::VodApp::Drawing {

namespace {

PointF AsPointF(PointI p) { return PointF{float(p.x), float(p.y)}; }

BezierPathPtr StraightLine(PointI a, PointI b)
{
    auto path = std::make_shared<CBezierPath>();
    path->moveToPoint(AsPointF(a), false);
    path->lineToPoint(AsPointF(b));
    return path;
}

// DrawSelected tests this bit only after the outline and control lines, so a shape carrying it
// loses its handles but keeps those.
constexpr uint32_t kNoHandlesFlag = 4;

// Needs exactly two points, the origin and the radius point. The fade factor of DrawSelected is
// not passed in, so this drawing is opaque in every selected style.
void DrawAppliqueTilePoint(IGraphicsContext& gc, const EnumData& data, float s)
{
    if ((data.flags & kNoHandlesFlag) != 0 || PointsPresent(data) != 2)
        return;
    IDrawingFactory& f = gc.Factory();
    const PointI* p = data.points;
    DrawEdgedLine(gc, StraightLine(p[0], p[1]), 1.5f * s, 2.7f * s, f.MakeShColor(255, 255, 255, 255),
                  f.MakeShColor(0, 0, 0, 255));
    const std::pair<EImageNames, PointI> images[2] = {{EImageNames::AppliqueHandlesOrigin, p[0]},
                                                      {EImageNames::AppliqueHandlesRotateRadius, p[1]}};
    // Drawn after the line so the pictures cover its ends. Each is a 17 * s square centred on its
    // point: at s = 2 it is 34 wide and starts 17 before the point. A picture that is not found is
    // skipped.
    for (const auto& [name, at] : images)
        if (ImagePtr image = f.MakeImage(ImageName(gc, name)))
            gc.DrawImage(image, RectF{float(at.x) - 8.5f * s, float(at.y) - 8.5f * s, 17 * s, 17 * s}, 1.0f);
}

// Point 0 is the centre and each further point is the end of one arm. A single point gives just
// the centre marker.
void DrawRotationHandles(IGraphicsContext& gc, const EnumData& data, float s, float f)
{
    const uint32_t n = PointsPresent(data);
    if ((data.flags & kNoHandlesFlag) != 0 || n == 0)
        return;
    IDrawingFactory& fac = gc.Factory();
    // Both forms turn the opacity into a byte: f = 1 gives 255 twice, and f = 0.6 gives 153 twice.
    const int lineAlpha = int(f * 255.9f) & 0xFF, alpha = int(f * 255.0f);
    const ColorPtr black = fac.MakeShColor(0, 0, 0, lineAlpha), white = fac.MakeShColor(255, 255, 255, lineAlpha);
    const ColorPtr first = fac.MakeShColor(241, 158, 78, alpha), further = fac.MakeShColor(247, 206, 166, alpha);
    const PointI* p = data.points;
    for (uint32_t i = 1; i < n; ++i) {
        const BezierPathPtr line = StraightLine(p[0], p[i]);
        // Three strokes of shrinking width over one path leave a white and a black band, each 0.35
        // * s wide, on both sides of the coloured core. The widest has to come first or it would
        // hide the others.
        gc.StrokePath(line, 3.2f * s, white, SStrokeStyle{});
        gc.StrokePath(line, 2.5f * s, black, SStrokeStyle{});
        gc.StrokePath(line, 1.8f * s, i == 1 ? first : further, SStrokeStyle{});
    }
    // Comes after the arms so that the marker covers the point where they meet.
    DrawSpecialHandle(gc, p[0], ImageName(gc, EImageNames::CanSpecialMarkers2), s, f);
    const ColorPtr rimWhite = fac.MakeShColor(255, 255, 255, alpha), rimBlack = fac.MakeShColor(0, 0, 0, alpha);
    // Circle i sits on point i + 1, so i == 0 here takes the same colour as the arm drawn with i
    // == 1 above.
    for (uint32_t i = 0; i + 1 < n; ++i) {
        auto circle = std::make_shared<CBezierPath>();
        circle->ovalInRect(RectF{float(p[i + 1].x) - 4.5f * s, float(p[i + 1].y) - 4.5f * s, 9 * s, 9 * s},
                           EBPSetExpandOrigin::Set);
        gc.FillPath(circle, i == 0 ? first : further);
        gc.StrokePath(circle, 2.7f * s, rimWhite, SStrokeStyle{});
        gc.StrokePath(circle, 1.5f * s, rimBlack, SStrokeStyle{});
    }
}

// Joins each anchor to its two control points. The points are read as triples of control, anchor,
// control, and only the first type decides whether the list is a Bezier one.
void DrawControlLines(IGraphicsContext& gc, const EnumData& data, PointPathColours& colours, float s)
{
    const uint32_t n = PointsPresent(data);
    const ShapeListObjects::PointTypeView types = data.Types();
    if (n <= 2 || types.empty() || !ShapeListObjects::IsBezierFamily(types[0]))
        return;
    if (colours.handleType != DrawHandleType::Plain && colours.handleType != DrawHandleType::StartEnd &&
        colours.handleType != DrawHandleType::RadialPoint)
        return;
    IDrawingFactory& f = gc.Factory();
    const ColorPtr halo = GetColorOrDefault(f, colours.table, kHaloColour);
    const ColorPtr line = GetColorOrDefault(f, colours.table, kOutlineColour);
    const PointI* p = data.points;
    // One path refilled for every line.
    auto path = std::make_shared<CBezierPath>();
    // The bound admits whole triples only: with n = 7, k takes 0 and 1, and point 6 gets no line.
    for (uint32_t k = 0; 3 * k + 2 < n; ++k) {
        const PointI in = p[3 * k], anchor = p[3 * k + 1], out = p[3 * k + 2];
        for (PointI control : {in, out}) {
            path->removeAllPoints();
            path->moveToPoint(AsPointF(anchor), false);
            path->lineToPoint(AsPointF(control));
            // The halo's scale of 2 divides its dash lengths by twice as much as the line's scale
            // of 1. It goes first so that the thinner line lies on top.
            gc.StrokePath(path, 2 * s, halo, SStrokeStyle{2, 2.0f});
            gc.StrokePath(path, s, line, SStrokeStyle{2, 1.0f});
        }
    }
}

// Reads points 0 to 3 unchecked, so the caller must have made sure that there are four. Points 0
// and 2 form one pair, 1 and 3 the other.
void DrawRadiusTriangles(IGraphicsContext& gc, const EnumData& data, PointPathColours& colours, float s)
{
    const PointI* p = data.points;
    const float side = 15 * s;
    // An equilateral triangle with its centre at the origin, so that turning it keeps it centred
    // on its point. At s = 1 the tip is at (0, -8.66) and the base corners at (±7.5, 4.33).
    CBezierPath triangle;
    triangle.moveToPoint(PointF{0, -0.5773f * side}, false);
    triangle.lineToPoint(PointF{0.5f * side, 0.2887f * side});
    triangle.lineToPoint(PointF{-0.5f * side, 0.2887f * side});
    triangle.closePath();
    // Coinciding points have no direction; pi / 2 makes the first copy's turn 0 and the second's
    // pi.
    auto angle = [](PointI a, PointI b) {
        return a == b ? std::numbers::pi / 2 : std::atan2(double(b.y) - a.y, double(b.x) - a.x);
    };
    const double a = angle(p[0], p[2]), b = angle(p[1], p[3]);
    // The copies of a pair are half a turn apart and so point opposite ways: for p[0] = (0, 0) and
    // p[2] = (10, 0) the angle is 0 and the turns are -pi / 2 and +pi / 2. The index picks one
    // fill colour per pair.
    const struct {
        PointI at;
        double turn;
        int index;
    } copies[4] = {{p[0], a - std::numbers::pi / 2, 0},
                   {p[2], a + std::numbers::pi / 2, 0},
                   {p[1], b - std::numbers::pi / 2, 1},
                   {p[3], b + std::numbers::pi / 2, 1}};
    IDrawingFactory& f = gc.Factory();
    const ColorPtr black = f.MakeShColor(0, 0, 0, 255), white = f.MakeShColor(255, 255, 255, 255);
    for (const auto& c : copies) {
        // The transform changes the path itself, so each copy starts from a clone of the unturned
        // triangle.
        BezierPathPtr copy(triangle.Clone());
        const float cs = float(std::cos(c.turn)), sn = float(std::sin(c.turn));
        copy->transformUsingAffineTransform(Maths::AffineTransform{cs, sn, -sn, cs, float(c.at.x), float(c.at.y)});
        copy->SetExpandOrigin(AsPointF(c.at));
        gc.FillPath(copy, GetColorOrDefault(f, colours.table, kHandleFillColour + c.index));
        DrawEdgedLine(gc, copy, 1.5f * s, 2.7f * s, black, white);
    }
}

void HexagonAt(CBezierPath& path, PointF p, float s)
{
    // The extra 1 does not scale: the radius is 5.5 at s = 1 and 10 at s = 2. The factor in h is
    // half the square root of 3, which makes the six sides equal.
    const float R = 4.5f * s + 1, x = p.x, y = p.y, h = 0.8660254f * R;
    path.moveToPoint(PointF{x, y - R}, false);
    for (PointF v : {PointF{x + h, y - 0.5f * R}, PointF{x + h, y + 0.5f * R}, PointF{x, y + R},
                     PointF{x - h, y + 0.5f * R}, PointF{x - h, y - 0.5f * R}})
        path.lineToPoint(v);
    path.closePath();
    path.SetExpandOrigin(p);
}

// The looks of one group's handles, each made once: a shape with its fill and rim
// colours, or a Bezier handle kind.
class PlainHandleLooks {
public:
    PlainHandleLooks(IGraphicsContext& gc, PointPathColours& colours, float s) : m_gc(gc), m_s(s)
    {
        IDrawingFactory& f = gc.Factory();
        m_bezierColours.light = GetColorOrDefault(f, colours.table, kHandleFillColour);
        m_bezierColours.dark = GetColorOrDefault(f, colours.table, kOutlineColour);
        m_halo = GetColorOrDefault(f, colours.table, kHaloColour);
    }
    enum class Shape { Hexagon, Square, Circle };
    // Returns the index of a matching look, adding one if there is none. Colours are matched by
    // address, not by value; the stored steps own them, so an address cannot be reused by another
    // colour while the look exists.
    uint32_t ShapeLook(Shape shape, const ColorPtr& fill, const ColorPtr& rim)
    {
        for (const Made& m : m_made)
            if (!m.bezier && m.shape == shape && m.fill == fill.get() && m.rim == rim.get())
                return m.index;
        SHandleLook look;
        const float s = m_s;
        // Captures copies rather than this, so a look does not depend on the object that made it.
        look.shapeAt = [shape, s](CBezierPath& path, PointF p) {
            const RectF r{p.x - 4.5f * s, p.y - 4.5f * s, 9 * s, 9 * s};
            if (shape == Shape::Hexagon)
                HexagonAt(path, p, s);
            else if (shape == Shape::Square)
                path.rect(r, EBPSetExpandOrigin::Set);
            else
                path.ovalInRect(r, EBPSetExpandOrigin::Set);
        };
        // The steps paint in this order: the fill hides the inner half of the halo stroke, and the
        // rim then leaves 0.6 * s of halo showing outside it. A null fill or rim just drops its
        // step.
        look.steps.push_back({false, 2.7f * s, m_halo});
        if (fill)
            look.steps.push_back({true, 0, fill});
        if (rim)
            look.steps.push_back({false, 1.5f * s, rim});
        return Add(std::move(look), Made{false, shape, EBezierCurveHandle::Square, fill.get(), rim.get(), 0});
    }
    // The kind alone is the key, because scale and colours are fixed for the whole object. The
    // shape put into Made is not compared for these entries.
    uint32_t BezierLook(EBezierCurveHandle kind)
    {
        for (const Made& m : m_made)
            if (m.bezier && m.kind == kind)
                return m.index;
        return Add(BezierCurveHandleLook(m_gc, kind, m_s, m_bezierColours), Made{true, Shape::Circle, kind, nullptr, nullptr, 0});
    }
    const std::vector<SHandleLook>& Looks() const { return m_looks; }

private:
    struct Made {
        bool bezier;
        Shape shape;
        EBezierCurveHandle kind;
        const IColor* fill;
        const IColor* rim;
        uint32_t index;
    };
    // The index is the look's position in m_looks. Looks are not removed or reordered, so indices
    // already stored in places stay valid.
    uint32_t Add(SHandleLook look, Made made)
    {
        made.index = uint32_t(m_looks.size());
        m_looks.push_back(std::move(look));
        m_made.push_back(made);
        return made.index;
    }
    IGraphicsContext& m_gc;
    float m_s;
    EDrawBezierCurveHandleColors m_bezierColours;
    ColorPtr m_halo;
    std::vector<SHandleLook> m_looks;
    std::vector<Made> m_made;
};

// The loop only collects places and looks; the drawing is one DrawHandles call at the end, in
// point order, so later points lie over earlier ones.
void DrawPlainHandles(IGraphicsContext& gc, const EnumData& data, PointPathColours& colours, float s)
{
    IDrawingFactory& f = gc.Factory();
    PlainHandleLooks looks(gc, colours, s);
    const uint32_t n = PointsPresent(data);
    const ShapeListObjects::PointTypeView types = data.Types();
    const PointI* p = data.points;
    std::vector<SHandlePlace> places;
    places.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        const PointI pt = p[i];
        const PointF at = AsPointF(pt);
        const int type = types.empty() ? 0 : types[i];
        // Types 2 to 5 become Bezier handles unless the path is a direction line, where every
        // point is a hexagon. A list without types counts as type 0 and gets circles.
        if (colours.directionLine || type < 2 || type > 5) {
            const auto shape = colours.directionLine ? PlainHandleLooks::Shape::Hexagon
                               : type == 1           ? PlainHandleLooks::Shape::Square
                                                     : PlainHandleLooks::Shape::Circle;
            // A table entry at base + i colours point i alone; without one the base colour serves
            // all points, which then share a look.
            const ColorPtr fill = GetColorOrDefault(f, colours.table, kHandleFillColour + int(i), kHandleFillColour);
            const ColorPtr rim = GetColorOrDefault(f, colours.table, kOutlineColour + int(i), kOutlineColour);
            places.push_back(SHandlePlace{at, looks.ShapeLook(shape, fill, rim)});
            continue;
        }
        // A control point lying on its anchor has no handle of its own.
        if (type == 2) {
            // In a triple such as points 3, 4, 5 the anchor is 4: point 3 is compared with the one
            // after it and point 5 with the one before it.
            if (i % 3 == 0 && i + 1 < n && p[i + 1] == pt)
                continue;
            if (i % 3 == 2 && p[i - 1] == pt)
                continue;
        }
        const EBezierCurveHandle kind = type == 2 ? EBezierCurveHandle::Round : EBezierCurveHandle::Square;
        if (BezierCurveHandleDrawable(kind, at, s))
            places.push_back(SHandlePlace{at, looks.BezierLook(kind)});
    }
    gc.DrawHandles(looks.Looks(), places);
}

} // namespace

void DrawSelected(IGraphicsContext& gc, const char* pointPath, const EnumData& data, const MyObject* object, float s,
                  float f)
{
    if (!std::isfinite(s))
        return; // every size is a multiple of s
    const std::string_view path = pointPath ? pointPath : "";
    // Comes before the early returns and the flag test, so the marker appears whichever branch
    // follows.
    DrawForSpecialType(gc, pointPath, data, object, s);
    if (PointPathBeginsWith(path, "appliqueTilePoint"))
        return DrawAppliqueTilePoint(gc, data, s);
    if (PointPathBeginsWith(path, "rotationHandles"))
        return DrawRotationHandles(gc, data, s, f);

    IDrawingFactory& fac = gc.Factory();
    PointPathColours colours = SetupColoursForIndexBase(fac, path);
    // Must run before the first colour is fetched, since an entry keeps the translucent colour it
    // makes on first use. Picture handles are not in the table and take f directly.
    if (f < 0.999f)
        for (auto& [index, entry] : colours.table)
            entry.factor *= f;
    RenderAllTypes(gc, data, s, 1.8f * s, GetColorOrDefault(fac, colours.table, kOutlineColour),
                   GetColorOrDefault(fac, colours.table, kHaloColour), true);
    DrawControlLines(gc, data, colours, s);

    const uint32_t n = PointsPresent(data);
    if (n == 0 || (data.flags & kNoHandlesFlag) != 0)
        return;
    const ShapeListObjects::PointTypeView types = data.Types();
    const PointI* p = data.points;
    switch (colours.handleType) {
    case DrawHandleType::StartEnd:
        // The end marker is tried only when the start marker's picture was found. With any count
        // other than two, neither is drawn.
        if (n == 2 && DrawSpecialHandle(gc, p[0], ImageName(gc, EImageNames::CanSpecialMarkers0), s, f))
            DrawSpecialHandle(gc, p[1], ImageName(gc, EImageNames::CanSpecialMarkers1), s, f);
        return;
    case DrawHandleType::TilePoint:
    case DrawHandleType::RadialPoint:
        if (n == 1)
            DrawSpecialHandle(gc, p[0], ImageName(gc, EImageNames::CanSpecialMarkers2), s, f);
        return;
    case DrawHandleType::WaveLine:
    case DrawHandleType::Emboss: {
        const bool wave = colours.handleType == DrawHandleType::WaveLine;
        for (uint32_t i = 0; i < n; ++i) {
            // Points of type 1, or all points when there are no types, use the picture numbered 1;
            // the others use the one numbered 0.
            const bool corner = types.empty() || types[i] == 1;
            const EImageNames name = wave ? (corner ? EImageNames::WaveLineHandles1 : EImageNames::WaveLineHandles0)
                                          : (corner ? EImageNames::EmbossHandles1 : EImageNames::EmbossHandles0);
            DrawSpecialHandle(gc, p[i], ImageName(gc, name), s, f);
        }
        return;
    }
    case DrawHandleType::CurveRadius:
        // Any other count leaves the switch and gets plain handles.
        if (n == 4)
            return DrawRadiusTriangles(gc, data, colours, s);
        break;
    default:
        break;
    }
    DrawPlainHandles(gc, data, colours, s);
}

} // namespace QorSoftware::VodApp::Drawing
