/*
 * Draws a ruler along a scroll view's document and lets its markers be dragged. Mapping supplies
 * the linear relation between document and ruler coordinates: TickMarks and the marker drawing use
 * it forwards, the drag code uses it backwards. The ruler's thickness is the sum of a rule, a
 * marker and an accessory band, so setters that can change a band ask the scroll view to tile
 * again. Units sit in one table shared by all rulers and are looked up by name each time marks are
 * computed. AddMarker needs the ruler to be owned by a shared_ptr already.
 */
#include "Platform/AppKit/RulerView.h"

#include "Platform/AppKit/InputLimits.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace QorPlatform::AppKit {

using Graphics::RectF;

namespace {
// Bounds on the search for label and mark steps, whatever the scale.
constexpr int kMaxStepSearch = 400;
constexpr int kMaxTickLevels = 3;
// Share of the rule's thickness a mark covers, indexed by level. Level 0 is the labelled step, so
// there is one entry more than kMaxTickLevels.
constexpr double kTickShare[kMaxTickLevels + 1] = {0.75, 0.5, 0.35, 0.2};

std::vector<RulerUnit>& Units()
{
    // Points per unit assume 72 points to the inch, so a millimetre is 72 / 25.4, about 2.83. The
    // two lists are factors applied in turn: {2, 5} steps up 1, 2, 10, 20, 100, and {0.5, 0.2}
    // steps down 1, 0.5, 0.1, 0.05.
    static std::vector<RulerUnit> units{
        {kRulerUnitPoints, "pt", 1, {2, 5}, {0.5, 0.2}},
        {kRulerUnitMillimetres, "mm", 72 / 25.4, {2, 5}, {0.5, 0.2}},
        {kRulerUnitCentimetres, "cm", 72 / 2.54, {2}, {0.5, 0.2}},
        {kRulerUnitInches, "in", 72, {2}, {0.5}},
    };
    return units;
}

std::string Label(double value, double step)
{
    // Decimals follow the step, not the value: 0.5 gives -log10 of about 0.3 and so one decimal,
    // 0.01 gives two. The 1e-9 keeps a rounding error just above a whole number from adding a
    // digit.
    const int decimals = step >= 1 ? 0 : std::min(12, int(std::ceil(-std::log10(step) - 1e-9)));
    char buffer[64];
    // Rounding can leave a tiny or negative zero, which would otherwise print as "-0".
    if (std::abs(value) < step * 1e-6)
        value = 0;
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}
} // namespace

// ---- RulerMarker ----

void RulerMarker::SetMarkerLocation(double location)
{
    // Also guards drags, since a client may hand back a proposed location that is not finite; the
    // old location then stays.
    if (!std::isfinite(location))
        return;
    m_location = location;
    if (auto r = Ruler())
        r->SetNeedsDisplay();
}

// ---- RulerView ----

RulerView::RulerView(const std::shared_ptr<ScrollView>& scrollView, RulerOrientation orientation)
    : View(Rect{{0, 0}, {kRuleThickness, kRuleThickness}}), m_scrollView(scrollView), m_orientation(orientation)
{
}

// Adds a unit or replaces the one of the same name. Rulers already set to that name use the new
// definition the next time they compute marks, but nothing here asks them to redraw.
void RulerView::RegisterUnit(RulerUnit unit)
{
    if (unit.name.empty())
        return Foundation::Log("ruler unit without a name: not registered\n");
    unit.pointsPerUnit = ClampedWithLog(unit.pointsPerUnit, kMinPointsPerUnit, kMaxPointsPerUnit, 1, "ruler unit: points per unit");
    const std::size_t up = unit.stepUpCycle.size(), down = unit.stepDownCycle.size();
    // Written as a negated range so that NaN, which fails every comparison, is dropped too.
    // Factors above 1 make the upward search grow, and those below 1 make the downward search
    // shrink.
    std::erase_if(unit.stepUpCycle, [](double f) { return !(f > 1 && f < 1e6); });
    std::erase_if(unit.stepDownCycle, [](double f) { return !(f > 1e-6 && f < 1); });
    if (unit.stepUpCycle.size() != up || unit.stepDownCycle.size() != down)
        Foundation::Log("ruler unit '%s': step factors out of range dropped\n", unit.name.c_str());
    // TickMarks takes an index modulo the size of each cycle, so neither may be empty.
    if (unit.stepUpCycle.empty())
        unit.stepUpCycle = {2};
    if (unit.stepDownCycle.empty())
        unit.stepDownCycle = {0.5};
    auto& units = Units();
    for (auto& u : units)
        if (u.name == unit.name) {
            u = std::move(unit);
            return;
        }
    units.push_back(std::move(unit));
}

// The pointer leads into the shared vector: registering another new unit can reallocate it and
// leave the pointer dangling, so use it at once and do not store it.
const RulerUnit* RulerView::UnitNamed(const std::string& name)
{
    for (const auto& u : Units())
        if (u.name == name)
            return &u;
    return nullptr;
}

bool RulerView::SetMeasurementUnits(const std::string& name)
{
    if (!UnitNamed(name)) {
        Foundation::Log("ruler: no unit named '%s'; '%s' kept\n", name.c_str(), m_unit.c_str());
        return false;
    }
    // Keeping the name instead of a pointer lets the unit table grow without affecting this ruler.
    m_unit = name;
    SetNeedsDisplay();
    return true;
}

void RulerView::SetOriginOffset(double offset)
{
    // The offset is in document coordinates: it is the document location at which the ruler reads
    // zero.
    m_originOffset = ClampedWithLog(offset, -kMaxOriginOffset, kMaxOriginOffset, 0, "ruler: origin offset");
    SetNeedsDisplay();
}

void RulerView::SetClientView(const std::shared_ptr<View>& client)
{
    // A client alone is enough to open the marker band, so the required thickness may change.
    m_client = client;
    if (auto sv = GetScrollView())
        sv->Tile();
}

void RulerView::SetMarkers(std::vector<std::shared_ptr<RulerMarker>> markers)
{
    // Old markers are detached before the new ones are added, so a marker present in both lists
    // ends up attached again. The emptied list also makes the first AddMarker call tile.
    for (const auto& m : m_markers)
        m->m_ruler.reset();
    m_markers.clear();
    for (const auto& m : markers)
        if (m)
            AddMarker(m);
    SetNeedsDisplay();
}

void RulerView::AddMarker(const std::shared_ptr<RulerMarker>& marker)
{
    if (!marker)
        return;
    const bool first = m_markers.empty();
    // A marker belongs to one ruler at a time, so it leaves its former one before the back pointer
    // is overwritten.
    if (auto old = marker->Ruler(); old && old.get() != this)
        old->RemoveMarker(marker);
    marker->m_ruler = std::static_pointer_cast<RulerView>(shared_from_this());
    m_markers.push_back(marker);
    SetNeedsDisplay();
    // Only the first marker can open the automatic band; later ones leave the thickness as it is.
    if (first)
        if (auto sv = GetScrollView())
            sv->Tile();
}

void RulerView::RemoveMarker(const std::shared_ptr<RulerMarker>& marker)
{
    std::erase(m_markers, marker);
    if (marker && marker->Ruler().get() == this)
        marker->m_ruler.reset();
    // Ends a drag in progress, so that further mouse events no longer move a marker that has left
    // the ruler.
    if (m_dragged == marker)
        m_dragged.reset();
    SetNeedsDisplay();
}

void RulerView::SetAccessoryView(const std::shared_ptr<View>& view)
{
    if (m_accessory)
        m_accessory->RemoveFromSuperview();
    m_accessory = view;
    if (view)
        AddSubview(view);
    if (auto sv = GetScrollView())
        sv->Tile();
    // Runs after Tile so that the accessory is fitted to whatever bounds tiling leaves, and also
    // when there is no scroll view.
    ResizeSubviewsWithOldSize(Frame().size);
}

void RulerView::SetReservedThicknessForMarkers(double thickness)
{
    m_reservedMarkers = ClampedWithLog(thickness, 0, kMaxReservedThickness, 0, "ruler: reserved thickness for markers");
    if (auto sv = GetScrollView())
        sv->Tile();
}

void RulerView::SetReservedThicknessForAccessoryView(double thickness)
{
    m_reservedAccessory = ClampedWithLog(thickness, 0, kMaxReservedThickness, 0, "ruler: reserved thickness for the accessory");
    if (auto sv = GetScrollView())
        sv->Tile();
    ResizeSubviewsWithOldSize(Frame().size);
}

double RulerView::MarkerBand() const
{
    // A negative value means no reservation, and the band then depends on markers and client. An
    // explicit 0 counts as a reservation and gives no band even when markers exist.
    if (m_reservedMarkers >= 0)
        return m_reservedMarkers;
    return !m_markers.empty() || ClientView() ? kMarkerThickness : 0;
}

double RulerView::AccessoryBand() const
{
    // Only the accessory's size across the ruler counts: 20 with a reservation of 30 gives 30, and
    // a negative reservation counts as 0.
    const double own = !m_accessory ? 0
                       : m_orientation == RulerOrientation::Horizontal ? m_accessory->Frame().size.height
                                                                       : m_accessory->Frame().size.width;
    return std::max(own, std::max(0.0, m_reservedAccessory));
}

double RulerView::RequiredThickness() const { return kRuleThickness + MarkerBand() + AccessoryBand(); }

// Outward from the document the bands are rule, markers, accessory. A horizontal ruler therefore
// places the accessory above the other two, while a vertical one, whose rule is at the right,
// places it at the left edge. The old size is not used.
void RulerView::ResizeSubviewsWithOldSize(Size)
{
    if (!m_accessory)
        return;
    const Rect b = Bounds();
    const double band = AccessoryBand();
    if (m_orientation == RulerOrientation::Horizontal)
        m_accessory->SetFrame(Rect{{0, kRuleThickness + MarkerBand()}, {b.size.width, band}});
    else
        m_accessory->SetFrame(Rect{{0, 0}, {band, b.size.height}});
}

Rect RulerView::RuleRect() const
{
    // Along the edge next to the document: the bottom of a horizontal ruler, the right
    // of a vertical one.
    const Rect b = Bounds();
    if (m_orientation == RulerOrientation::Horizontal)
        return Rect{b.origin, {b.size.width, kRuleThickness}};
    return Rect{{b.origin.x + b.size.width - kRuleThickness, b.origin.y}, {kRuleThickness, b.size.height}};
}

// Finds a and b so that ruler position = a * document location + b, by converting two document
// points one unit apart on both axes. If they land at 30 and 32 along the ruler, a is 2 and b is
// 30. A reversed axis gives a negative a. Without a document view a and b stay untouched, so the
// callers' presets of 1 and 0 act as the identity.
bool RulerView::Mapping(double& a, double& b) const
{
    auto sv = GetScrollView();
    auto doc = sv ? sv->DocumentView() : nullptr;
    if (!doc)
        return false;
    const Point p0 = ConvertPointFromView({0, 0}, doc.get()), p1 = ConvertPointFromView({1, 1}, doc.get());
    a = Along(p1) - Along(p0);
    b = Along(p0);
    return std::isfinite(a) && std::isfinite(b) && a != 0;
}

double RulerView::RulerPosition(double documentLocation) const
{
    double a = 1, b = 0;
    Mapping(a, b);
    return a * documentLocation + b;
}

// Inverse of RulerPosition: with a = 2 and b = 30, ruler position 50 is document location 10.
double RulerView::DocumentLocation(double rulerPosition) const
{
    double a = 1, b = 0;
    Mapping(a, b);
    return (rulerPosition - b) / a;
}

// Computes the marks for the whole bounds in three stages: choose the labelled step, subdivide it
// into finer levels, then walk the visible range at the finest step. Returns no marks when the
// unit or the mapping is unusable.
std::vector<RulerView::Tick> RulerView::TickMarks() const
{
    std::vector<Tick> out;
    const RulerUnit* unit = UnitNamed(m_unit);
    double a = 1, b = 0;
    if (!unit || !Mapping(a, b))
        return out;
    const double perUnit = std::abs(a) * unit->pointsPerUnit; // ruler points per unit
    // The negated test also catches NaN.
    if (!(perUnit > 0) || !std::isfinite(perUnit))
        return out;
    // Labelled marks: step up while they crowd, down while there is room for finer ones.
    double step = 1;
    // Suppose the minimum spacing were 40 and a unit took 10 ruler points: with {2, 5} the step
    // goes 1, 2, 10, which is 100 points wide. The loop below then tries 5, but its 50 points are
    // under twice the minimum, so 10 stays.
    for (int i = 0; i < kMaxStepSearch && step * perUnit < kMinLabelSpacing; ++i)
        step *= unit->stepUpCycle[std::size_t(i) % unit->stepUpCycle.size()];
    for (int i = 0; i < kMaxStepSearch; ++i) {
        const double finer = step * unit->stepDownCycle[std::size_t(i) % unit->stepDownCycle.size()];
        if (finer * perUnit < 2 * kMinLabelSpacing)
            break;
        step = finer;
    }
    // Index 0 is the labelled step and each further entry a finer level. From 10, factors {0.5,
    // 0.2} give 5, 1 and 0.5, cut short once marks would stand too close.
    std::vector<double> steps{step};
    for (int level = 1; level <= kMaxTickLevels; ++level) {
        const double finer = steps.back() * unit->stepDownCycle[std::size_t(level - 1) % unit->stepDownCycle.size()];
        if (finer * perUnit < kMinTickSpacing)
            break;
        steps.push_back(finer);
    }
    const double finest = steps.back();
    const Rect bounds = Bounds();
    const double r0 = Along(bounds.origin), r1 = Along(Point{bounds.MaxX(), bounds.MaxY()});
    double u0 = (DocumentLocation(r0) - m_originOffset) / unit->pointsPerUnit;
    double u1 = (DocumentLocation(r1) - m_originOffset) / unit->pointsPerUnit;
    // A mapping with negative a runs against the ruler, so the ends can arrive in reverse order.
    if (u0 > u1)
        std::swap(u0, u1);
    // Marks are whole multiples of the finest step; the 1e-9 keeps one that lies on an edge from
    // being lost to rounding.
    const double k0 = std::ceil(u0 / finest - 1e-9), k1 = std::floor(u1 / finest + 1e-9);
    // Limits the loop below: marks at least kMinTickSpacing apart stay well within this count, and
    // a larger one yields no marks at all.
    if (!std::isfinite(k0) || !std::isfinite(k1) || k1 - k0 > (std::abs(r1 - r0) / kMinTickSpacing) * 2 + 4)
        return out;
    for (double k = k0; k <= k1; ++k) {
        // Multiplying afresh avoids the drift that repeated adding of the step would build up.
        const double value = k * finest;
        int level = int(steps.size()) - 1;
        // The coarsest step that divides the value decides the level. With steps 10, 5, 1, 0.5 the
        // value 15 is 1.5 tens but 3 fives, so it gets level 1 and no label, while 20 gets level 0
        // and is labelled.
        for (int l = 0; l < level; ++l) {
            const double q = value / steps[std::size_t(l)];
            if (std::abs(q - std::round(q)) < 1e-6) {
                level = l;
                break;
            }
        }
        const double position = RulerPosition(m_originOffset + value * unit->pointsPerUnit);
        out.push_back({position, level, level == 0 ? Label(value, step) : std::string()});
    }
    return out;
}

std::shared_ptr<RulerMarker> RulerView::MarkerAt(Point local) const
{
    const double along = Along(local);
    // Searched backwards because DrawRect paints later markers over earlier ones, so the topmost
    // wins. Only the distance along the ruler is tested, not the position across it.
    for (auto it = m_markers.rbegin(); it != m_markers.rend(); ++it)
        if (std::abs(RulerPosition((*it)->MarkerLocation()) - along) <= kMarkerThickness / 2)
            return *it;
    return nullptr;
}

void RulerView::MouseDown(const Event& e)
{
    auto marker = MarkerAt(ConvertPointFromView(e.locationInWindow, nullptr));
    // The cast gives null both when there is no client and when the client does not implement
    // RulerViewClient; the ruler then decides alone.
    auto* client = dynamic_cast<RulerViewClient*>(ClientView().get());
    if (!marker) {
        if (client)
            client->RulerHandleMouseDown(*this, e);
        else
            View::MouseDown(e);
        return;
    }
    // A marker that cannot move still consumes the click: neither the client nor the next
    // responder gets it.
    if (!marker->IsMovable())
        return;
    if (client && !client->RulerShouldMoveMarker(*this, *marker))
        return;
    m_dragged = marker;
    marker->m_dragging = true;
}

void RulerView::MouseDragged(const Event& e)
{
    if (!m_dragged)
        return View::MouseDragged(e);
    double proposed = DocumentLocation(Along(ConvertPointFromView(e.locationInWindow, nullptr)));
    // The client may replace the proposed document location, for example to snap or limit it,
    // before it is stored.
    if (auto* client = dynamic_cast<RulerViewClient*>(ClientView().get()))
        proposed = client->RulerWillMoveMarker(*this, *m_dragged, proposed);
    m_dragged->SetMarkerLocation(proposed);
}

void RulerView::MouseUp(const Event& e)
{
    auto marker = std::move(m_dragged);
    if (!marker)
        return View::MouseUp(e);
    MouseDragged(e);
    // Cleared before the client is told, so the client finds the marker no longer marked as
    // dragging.
    marker->m_dragging = false;
    if (auto* client = dynamic_cast<RulerViewClient*>(ClientView().get()))
        client->RulerDidMoveMarker(*this, *marker);
}

void RulerView::DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx)
{
    const Theme::Palette& p = Theme::CurrentPalette();
    const Rect b = Bounds();
    ctx.FillRect(RectF{b.origin.x, b.origin.y, b.size.width, b.size.height}, p.window, Graphics::CompositingOperation::SourceOver);
    const Rect rule = RuleRect();
    const bool horizontal = m_orientation == RulerOrientation::Horizontal;
    const double line = Theme::StrokeWidth(ctx, Theme::kBorderWidth);
    // The edge next to the document.
    if (horizontal)
        ctx.FillRect(RectF{b.origin.x, rule.origin.y, b.size.width, line}, p.border, Graphics::CompositingOperation::SourceOver);
    else
        ctx.FillRect(RectF{rule.MaxX() - line, b.origin.y, line, b.size.height}, p.border, Graphics::CompositingOperation::SourceOver);
    // Marks go on top of the background and edge line, and markers come last so that nothing here
    // covers them.
    DrawHashMarksAndLabelsInRect(dirty, ctx);
    // Markers stand in the band beside the marks.
    for (const auto& m : m_markers) {
        const double at = RulerPosition(m->MarkerLocation());
        // Centred on the marker's position, which matches the half thickness MarkerAt accepts on
        // either side.
        const Rect box = horizontal ? Rect{{at - kMarkerThickness / 2, rule.MaxY()}, {kMarkerThickness, kMarkerThickness}}
                                    : Rect{{rule.origin.x - kMarkerThickness, at - kMarkerThickness / 2}, {kMarkerThickness, kMarkerThickness}};
        if (m->Image())
            Theme::DrawImage(ctx, *m->Image(), box, {});
        else
            Theme::DrawArrow(ctx, box, false, m->IsDragging() ? p.accentPressed : p.accent);
    }
}

void RulerView::DrawHashMarksAndLabelsInRect(const Rect& dirty, Graphics::GraphicsContext& ctx)
{
    const Theme::Palette& p = Theme::CurrentPalette();
    const Rect rule = RuleRect();
    const bool horizontal = m_orientation == RulerOrientation::Horizontal;
    const double line = Theme::StrokeWidth(ctx, Theme::kBorderWidth);
    const TextStyle small{Theme::kFontFamily, Theme::kSmallFontSize - 2};
    const double lo = horizontal ? dirty.origin.x : dirty.origin.y, hi = horizontal ? dirty.MaxX() : dirty.MaxY();
    for (const Tick& t : TickMarks()) {
        // The margin keeps marks just outside the dirty area whose labels reach into it: on a
        // horizontal ruler a label runs from 2 to kMinLabelSpacing - 2 beyond its mark.
        if (t.position < lo - kMinLabelSpacing || t.position > hi + kMinLabelSpacing)
            continue;
        const double length = kRuleThickness * kTickShare[std::min(t.level, kMaxTickLevels)];
        if (horizontal) {
            const double x = Theme::AlignedX(ctx, t.position);
            ctx.FillRect(RectF{x, rule.origin.y, line, length}, p.text, Graphics::CompositingOperation::SourceOver);
            if (!t.label.empty())
                Theme::DrawLabel(ctx, t.label, Rect{{x + 2, rule.origin.y + length / 2}, {kMinLabelSpacing - 4, kRuleThickness - length / 2}},
                                 TextAlignment::Left, p.text, small);
        } else {
            // Labels stay upright on a vertical ruler: they start at the rule's left edge, while
            // the marks grow leftwards from its right edge.
            const double y = Theme::AlignedY(ctx, t.position);
            ctx.FillRect(RectF{rule.MaxX() - length, y, length, line}, p.text, Graphics::CompositingOperation::SourceOver);
            if (!t.label.empty())
                Theme::DrawLabel(ctx, t.label, Rect{{rule.origin.x, y + 1}, {kRuleThickness - 2, Theme::kSmallFontSize}},
                                 TextAlignment::Left, p.text, small);
        }
    }
}

} // namespace QorPlatform::AppKit
