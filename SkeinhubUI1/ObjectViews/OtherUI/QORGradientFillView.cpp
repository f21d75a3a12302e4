/*
 * Shows and edits a gradient as a sorted list of markers along a bar, each with a position, a
 * density, an optional thread and a halfway point towards the marker before it. The selection is
 * one integer, a kind bit combined with an index, which drawing, mouse handling and the density
 * and thread edits all read. An edit copies the list, changes the copy and passes it to
 * StoreMarkers, which swaps it in, tells observers and asks for a redraw. A mouse press picks a
 * marker or halfway handle, dragging changes it and the release gives a handle's selection back to
 * the earlier one. The lock is taken again by nested calls, so it has to be recursive.
 */
#include "SkeinhubUI1/ObjectViews/OtherUI/QORGradientFillView.h"

#include "CommonCode/CanFileManager/FillPatternCatalogue.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "Platform/Graphics/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace QorPlatform;
using QorSoftware::Qh4::CEmbThread;
using Graphics::BezierPath;
using Graphics::Color;

namespace {
const Color kControl{0.93, 0.93, 0.93, 1};
const Color kControlText{0, 0, 0, 1};
const Color kHighlight{1, 1, 1, 1};
const Color kSelected{0.25, 0.5, 0.95, 1};

CEmbThread PreviewThread()
{
    return QorSoftware::Qh4::MakeEmbThread(255, 64, 0, 40, QorSoftware::Qh4::MaterialType::Rayon, "", "", "");
}

Graphics::RectF ToRectF(const Foundation::Rect& r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }

// NaN counts as 0 so that sorting keeps a strict order.
float Finite(float v, float fallback = 0) { return std::isfinite(v) ? v : fallback; }
// Positions beyond the ends sort as the ends, so 1.5 ties with 1.0 and the stable sorts keep the
// two in their given order.
float SortKey(const GradientMarker& m) { return std::clamp(Finite(m.position), 0.0f, 1.0f); }

// Adds a half and truncates: 4.4 becomes 4.9 and gives 4, 4.5 becomes 5.0 and gives 5. The clamp
// comes first because converting a double outside the range of int32_t is undefined.
int32_t RoundDensity(float d)
{
    const double v = std::clamp(double(Finite(d)), -2.0e9, 2.0e9) + 0.5;
    return int32_t(v);
}

// The lowest byte is red and the third is blue, so 0x0000FF gives pure red. The result is fully
// opaque.
Color FromBgr(uint32_t bgr)
{
    return {(bgr & 0xFF) / 255.0, ((bgr >> 8) & 0xFF) / 255.0, ((bgr >> 16) & 0xFF) / 255.0, 1};
}

// Tests on which side of each edge the point lies. Mixed signs mean outside; a zero counts for
// neither sign, so a point on an edge is inside, and the corners may be given in either direction.
bool InTriangle(Foundation::Point p, Foundation::Point a, Foundation::Point b, Foundation::Point c)
{
    const auto side = [&](Foundation::Point u, Foundation::Point v) {
        return (p.x - v.x) * (u.y - v.y) - (u.x - v.x) * (p.y - v.y);
    };
    const double d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

BezierPath Polygon(std::initializer_list<Graphics::PointD> pts)
{
    BezierPath path;
    bool first = true;
    for (auto p : pts) {
        if (first)
            path.MoveToPoint({p.x, p.y});
        else
            path.LineToPoint({p.x, p.y});
        first = false;
    }
    path.ClosePath();
    path.SetLineWidth(0);
    return path;
}

// Turns the catalogue's pen moves into strokes, drawn at once and one segment at a time. It keeps
// a reference to the context, which must therefore outlive it.
class FillStitchDraw final : public ShapeListObjects::IFillStitchDraw {
public:
    explicit FillStitchDraw(Graphics::GraphicsContext& c) : m_context(c) {}
    void MoveTo(float x, float y) override { m_pen = {x, y}; }
    void LineTo(float x, float y, const CEmbThread& thread) override
    {
        // A thread without colours is drawn black.
        const uint32_t bgr = thread.colours.empty() ? 0 : thread.colours.front().rgb;
        BezierPath line;
        line.MoveToPoint({m_pen.x, m_pen.y});
        line.LineToPoint({x, y});
        line.SetLineWidth(0);
        m_context.Stroke(line, FromBgr(QORGradientFillView::PreviewLineColour(bgr)));
        m_pen = {x, y};
    }

private:
    Graphics::GraphicsContext& m_context;
    Foundation::Point m_pen{};
};
} // namespace

// Two NaNs count as equal here. With a plain comparison a list holding a NaN would differ from its
// own copy, and ensureSorted would store and announce it again although its order had not changed.
bool operator==(const GradientMarker& a, const GradientMarker& b)
{
    const auto same = [](float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    if (!same(a.position, b.position) || !same(a.halfway, b.halfway) || !same(a.density, b.density))
        return false;
    if (a.embThread.has_value() != b.embThread.has_value())
        return false;
    return !a.embThread || (a.embThread->colours == b.embThread->colours &&
                            QorSoftware::Qh4::Equal_Simple(*a.embThread, *b.embThread, true));
}

void QORGradientFillView::Describe(Foundation::ClassBuilder<QORGradientFillView>& c)
{
    c.Property(
        "selectedDensity", [](const QORGradientFillView& v) { return v.selectedDensity(); },
        [](QORGradientFillView& v, const Foundation::Value& x) { v.setSelectedDensity(int32_t(x.AsInteger())); });
    c.Property(
        "multiColorDensity", [](const QORGradientFillView& v) { return v.multiColorDensity(); },
        [](QORGradientFillView& v, const Foundation::Value& x) { v.setMultiColorDensity(int32_t(x.AsInteger())); });
    c.Property(
        "isColorMode", [](const QORGradientFillView& v) { return v.isColorModeBool(); },
        [](QORGradientFillView& v, const Foundation::Value& x) { v.setIsColorMode(x.AsBool()); });
    // A single number for two settings: 0 for disabled, 1 for enabled with densities, 2 for
    // enabled with colours. The colour mode does not show through while the view is disabled.
    c.Property(
        "gradientType", [](const QORGradientFillView& v) { return v.enabled() ? (v.isColorModeBool() ? 2 : 1) : 0; },
        [](QORGradientFillView& v, const Foundation::Value& x) { v.setGradientType(int32_t(x.AsInteger())); });
    // Observers are told of every new list; its value is the number of markers, the list
    // itself is read through densityMarkers().
    c.Property("densityMarkers", [](const QORGradientFillView& v) { return int64_t(v.densityMarkers().size()); });
    c.Action("clickAdd:", [](QORGradientFillView& v, const std::shared_ptr<Foundation::Object>&) { v.clickAdd(); });
    c.Action("clickRemove:", [](QORGradientFillView& v, const std::shared_ptr<Foundation::Object>&) { v.clickRemove(); });
    c.Action("clickReset:", [](QORGradientFillView& v, const std::shared_ptr<Foundation::Object>&) { v.clickReset(); });
    c.Property("hitTestV", [](const QORGradientFillView& v) { return v.hitTestV(); });
    c.Property("canRemoveSelectedMarker", [](const QORGradientFillView& v) { return v.canRemoveSelectedMarker(); });
    c.Property("enabled", [](const QORGradientFillView& v) { return v.enabled(); },
               [](QORGradientFillView& v, const Foundation::Value& x) { v.setEnabled(x.AsBool()); });
}

QORGradientFillView::QORGradientFillView(Rect frame) : View(frame)
{
    m_markers = makeTestDensityMarkers();
    updateSelectedDensity();
    ensureSorted();
}

GradientMarkers QORGradientFillView::makeTestDensityMarkers()
{
    const CEmbThread thread = PreviewThread();
    return {{thread, 0.1f, 0.7f, 4}, {thread, 1.0f, 0.3f, 12}};
}

// Puts the marker at the end of a copy; its final place comes from the sort in setDensityMarkers.
GradientMarkers QORGradientFillView::addMarkerToExistingArray(const GradientMarkers& list,
                                                              const std::optional<CEmbThread>& thread,
                                                              float position, float halfway, float density, int32_t)
{
    GradientMarkers out = list;
    out.push_back({thread, position, halfway, density});
    return out;
}

void QORGradientFillView::addMarkerWithEmbThread(const std::optional<CEmbThread>& thread, float position,
                                                 float halfway, float density, int32_t index)
{
    setDensityMarkers(addMarkerToExistingArray(densityMarkers(), thread, position, halfway, density, index));
}

GradientMarkers QORGradientFillView::densityMarkers() const
{
    std::lock_guard guard(m_lock);
    return m_markers;
}

// Stores the list in the order given, so callers either sort it first, keep its order or call
// ensureSorted afterwards. The selection stays the same index and may thus mean another marker
// afterwards, which is why the selected density is refreshed and the selected thread compared
// before and after.
void QORGradientFillView::StoreMarkers(GradientMarkers list)
{
    std::lock_guard guard(m_lock);
    // Has to be read before the list is replaced, as it looks the thread up in m_markers.
    const auto before = selectedThreadColourData();
    WillChangeValueForKey("canRemoveSelectedMarker");
    WillChangeValueForKey("densityMarkers");
    m_markers = std::move(list);
    updateSelectedDensity();
    SetNeedsDisplay(true);
    DidChangeValueForKey("densityMarkers");
    DidChangeValueForKey("canRemoveSelectedMarker");
    const auto after = selectedThreadColourData();
    if ((before || after) &&
        !(before && after && QorSoftware::Qh4::Equal_Simple(*before, *after, true))) {
        WillChangeValueForKey("selectedThreadImage");
        DidChangeValueForKey("selectedThreadImage");
    }
}

// Sorts by position but leaves the selected index alone; clickAdd therefore sets the selection
// itself after calling this.
void QORGradientFillView::setDensityMarkers(GradientMarkers list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const GradientMarker& a, const GradientMarker& b) { return SortKey(a) < SortKey(b); });
    StoreMarkers(std::move(list));
}

// Restores the order after a drag and lets the selection follow its marker. With marker 1 dragged
// from 0.5 to 0.9 in 0.1, 0.5, 0.8, the list sorts to 0.1, 0.8, 0.9 and the selection moves to
// index 2. The marker is found again by value, so among identical ones the first is taken. A
// selected halfway handle is not followed.
void QORGradientFillView::ensureSorted()
{
    GradientMarkers list = densityMarkers();
    if (list.empty())
        return;
    const auto selected = selectedMarker();
    std::optional<GradientMarker> remembered;
    if (selected)
        remembered = list[*selected];
    GradientMarkers sorted = list;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const GradientMarker& a, const GradientMarker& b) { return SortKey(a) < SortKey(b); });
    // A list already in order causes no notifications.
    if (sorted == list)
        return;
    StoreMarkers(sorted);
    if (remembered) {
        const auto it = std::find(sorted.begin(), sorted.end(), *remembered);
        if (it != sorted.end())
            setHitTestV(int32_t(it - sorted.begin()) | kMarkerBit);
    }
}

void QORGradientFillView::setIsColorMode(bool on)
{
    std::lock_guard guard(m_lock);
    // The thread image depends on the mode as well as on the selection, so its observers are told
    // along with those of the mode.
    WillChangeValueForKey("selectedThreadImage");
    Foundation::SetObserved(*this, "isColorMode", m_colorMode, on);
    SetNeedsDisplay(true);
    DidChangeValueForKey("selectedThreadImage");
}

// Takes a kind bit combined with an index. It does not refresh the selected density, so callers
// that select another marker do that themselves.
void QORGradientFillView::setHitTestV(int32_t v)
{
    std::lock_guard guard(m_lock);
    if (v == m_hit)
        return;
    const auto before = selectedThreadColourData();
    Foundation::SetObserved(*this, "hitTestV", m_hit, v);
    SetNeedsDisplay(true);
    const auto after = selectedThreadColourData();
    if ((before || after) && !(before && after && QorSoftware::Qh4::Equal_Simple(*before, *after, true))) {
        WillChangeValueForKey("selectedThreadImage");
        DidChangeValueForKey("selectedThreadImage");
    }
}

// Gives an index only when a marker, not a halfway handle, is selected. The bounds check matters
// because the list can shrink while the selection keeps its old index.
std::optional<size_t> QORGradientFillView::selectedMarker() const
{
    std::lock_guard guard(m_lock);
    if (!(m_hit & kMarkerBit))
        return std::nullopt;
    const size_t i = size_t(m_hit & kIndexMask);
    if (i >= m_markers.size())
        return std::nullopt;
    return i;
}

// Empty both when no marker is selected and when the selected marker has no thread.
std::optional<CEmbThread> QORGradientFillView::selectedThreadColourData() const
{
    std::lock_guard guard(m_lock);
    const auto i = selectedMarker();
    return i ? m_markers[*i].embThread : std::nullopt;
}

void QORGradientFillView::setSelectedDensity(int32_t v)
{
    std::lock_guard guard(m_lock);
    // The inner maximum keeps the upper limit from falling below the lower one, for which
    // std::clamp is undefined; with crossed limits the minimum wins.
    const int32_t clamped = std::clamp(v, m_minDensity, std::max(m_minDensity, m_maxDensity));
    // Set before the marker is stored, so that updateSelectedDensity, called from StoreMarkers,
    // finds the number already right and does not announce it twice. Without a selected marker
    // this number is all that changes.
    Foundation::SetObserved(*this, "selectedDensity", m_selectedDensity, clamped);
    if (const auto i = selectedMarker()) {
        if (m_markers[*i].density == float(clamped))
            return;
        GradientMarkers list = m_markers;
        list[*i].density = float(clamped);
        StoreMarkers(std::move(list));
    }
}

// Brings the displayed number in line with the selected marker without writing to the marker: with
// limits that admit it, a density of 4.4 shows as 4 and stays 4.4 in the list. Going through
// setSelectedDensity instead would write the rounded number back.
void QORGradientFillView::updateSelectedDensity()
{
    std::lock_guard guard(m_lock);
    const auto i = selectedMarker();
    if (!i)
        return;
    const int32_t rounded = RoundDensity(m_markers[*i].density);
    // The stored value stays as it is unless it lies outside the limits.
    const int32_t shown = std::clamp(rounded, m_minDensity, std::max(m_minDensity, m_maxDensity));
    if (shown != m_selectedDensity)
        Foundation::SetObserved(*this, "selectedDensity", m_selectedDensity, shown);
}

void QORGradientFillView::setMultiColorDensity(int32_t v)
{
    Foundation::SetObserved(*this, "multiColorDensity", m_multiColorDensity, v);
    SetNeedsDisplay(true);
}

// A disabled view is drawn at half opacity, leaves out the preview and ignores the mouse.
void QORGradientFillView::setEnabled(bool on)
{
    std::lock_guard guard(m_lock);
    Foundation::SetObserved(*this, "enabled", m_enabled, on);
    SetAlphaValue(on ? 1.0 : 0.5);
}

void QORGradientFillView::setGradientType(int32_t type)
{
    switch (type) {
    // The colour mode is left as it was, so enabling the view again returns to it.
    case 0: setEnabled(false); break;
    case 1: setEnabled(true); setIsColorMode(false); break;
    case 2: setEnabled(true); setIsColorMode(true); break;
    default: break;
    }
}

void QORGradientFillView::clickAdd()
{
    // Moving the focus to the window ends an edit in progress in a text field. This comes before
    // the list is read, so that a value committed by it is included; if the focus cannot move,
    // nothing is added.
    if (auto w = GetWindow(); w && !w->MakeFirstResponder(w))
        return;
    const auto sel = selectedMarker();
    GradientMarkers list = densityMarkers();
    if (!sel || list.size() < 2)
        return;
    const size_t i = *sel;
    const bool last = i + 1 == list.size();
    const GradientMarker& own = list[i];
    // The new marker goes between the selected one and the next, or the previous one when the last
    // is selected.
    const GradientMarker& other = list[last ? i - 1 : i + 1];
    // With markers at 0.1 and 1.0, densities 4 and 12 and the first selected, the new one gets
    // position 0.55 and density 8. It is built as a separate value because push_back may move the
    // list's storage, and own and other refer into it.
    GradientMarker added{own.embThread, (own.position + other.position) * 0.5f, own.halfway,
                         (own.density + other.density) * 0.5f};
    list.push_back(added);
    setDensityMarkers(std::move(list));
    // Selects the new marker. Placed before the last marker it takes over index i, and the old
    // last one moves up; otherwise it lands at i + 1.
    setHitTestV((last ? int32_t(i) : int32_t(i + 1)) | kMarkerBit);
    updateSelectedDensity();
}

void QORGradientFillView::clickRemove()
{
    const auto sel = selectedMarker();
    GradientMarkers list = densityMarkers();
    // Two markers have to remain, since a gradient runs between a pair and clickAdd needs a
    // neighbour.
    if (!sel || list.size() <= 2)
        return;
    list.erase(list.begin() + std::ptrdiff_t(*sel));
    StoreMarkers(std::move(list));
    // The selection passes to the marker on the left, or stays at index 0 when the first was
    // removed.
    setHitTestV((*sel == 0 ? 0 : int32_t(*sel - 1)) | kMarkerBit);
    updateSelectedDensity();
}

void QORGradientFillView::clickReset()
{
    if (m_reset && *m_reset != densityMarkers())
        setDensityMarkers(*m_reset);
}

// Edits the thread of the selected marker, in colour mode only. A chooser callback, if set, is
// used; otherwise the thread selector opens as a sheet on the window. Both answer later through
// threadClickApply and hold the view weakly, as it may be gone by then.
void QORGradientFillView::clickEditThread()
{
    if (!m_colorMode || !selectedMarker())
        return;
    std::weak_ptr<QORGradientFillView> weak = std::static_pointer_cast<QORGradientFillView>(shared_from_this());
    if (!m_chooseThread) {
        const auto window = GetWindow();
        // The stored sheet also marks one as open, so a second cannot be started over it.
        if (!window || m_threadSheet)
            return;
        const bool existed = m_tsvc != nullptr;
        if (!m_tsvc)
            m_tsvc = Foundation::Make<ThreadSelectorViewController>();
        if (const auto thread = selectedThreadColourData())
            m_tsvc->setInitialThread(ThreadSelectorViewController::OptionalThread(*thread));
        // A controller kept from an earlier sheet has to be set up again for the new initial
        // thread; a fresh one skips this.
        if (existed)
            m_tsvc->setupForInitialThread();
        m_threadSheet = m_tsvc->makeSheetWindow();
        window->BeginSheet(m_threadSheet, [weak](long code) {
            const auto self = weak.lock();
            if (!self)
                return;
            // Moving the pointer out clears the member before the result code is looked at, so a
            // cancelled sheet also lets the next one open.
            if (const auto sheet = std::move(self->m_threadSheet))
                sheet->OrderOut();
            if (code != 1 || !self->m_tsvc)
                return;
            const auto chosen = self->m_tsvc->selectedThread();
            self->threadClickApply(chosen.has_value() ? std::optional<CEmbThread>(*chosen) : std::nullopt);
        });
        return;
    }
    m_chooseThread(selectedThreadColourData(), [weak](const std::optional<CEmbThread>& chosen) {
        if (auto self = weak.lock())
            self->threadClickApply(chosen);
    });
}

void QORGradientFillView::threadClickApply(const std::optional<CEmbThread>& chosen)
{
    // The selection is looked up anew, as it can change between the opening of the chooser and its
    // answer. An empty choice removes the marker's thread.
    const auto sel = selectedMarker();
    if (!sel)
        return;
    GradientMarkers list = densityMarkers();
    list[*sel].embThread = chosen;
    StoreMarkers(std::move(list));
}

std::shared_ptr<Graphics::Image> QORGradientFillView::selectedThreadImage() const
{
    const auto thread = selectedThreadColourData();
    if (m_colorMode && thread)
        if (auto image = QorHelpers::ImageFromEmbThread(&*thread, Graphics::SizeF{100, 25}))
            return image;
    // A blank image of one point stands in, so callers do not get null when there is no thread to
    // show.
    return std::make_shared<Graphics::Image>(Graphics::SizeF{1, 1});
}

std::shared_ptr<Graphics::Image> QORGradientFillView::imageOfGradient(Foundation::Size size) const
{
    return QorHelpers::ImageDrawnInBitmap({size.width, size.height}, [this](Graphics::GraphicsContext& context,
                                                                           double w, double h) {
        drawRectSimple({{0, 0}, {w, h}}, context);
    });
}

// Darkens near-white threads, which would vanish on the white background. It acts only when all
// three components exceed 224 and scales them alike, which keeps the tint: for 240, 250, 252 the
// factor is 224/240, so 250 becomes 233 and 252 becomes 235.
uint32_t QORGradientFillView::PreviewLineColour(uint32_t bgr)
{
    const uint32_t r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
    if (r <= 224 || g <= 224 || b <= 224)
        return bgr & 0xFFFFFF;
    const double k = 224.0 / double(std::min({r, g, b}));
    const auto scale = [k](uint32_t c) { return uint32_t(double(c) * k); };
    return scale(r) | (scale(g) << 8) | (scale(b) << 16);
}

// A copy fit for drawing: a density that is not finite becomes the minimum, other values are
// brought into range. The stored markers are not changed.
GradientMarkers QORGradientFillView::filteredMarkers() const
{
    GradientMarkers list = densityMarkers();
    const float lo = float(m_minDensity), hi = float(std::max(m_minDensity, m_maxDensity));
    for (auto& m : list) {
        m.density = std::clamp(Finite(m.density, lo), lo, hi);
        m.position = std::clamp(Finite(m.position), 0.0f, 1.0f);
        m.halfway = std::clamp(Finite(m.halfway), -1.0f, 1.0f);
    }
    return list;
}

// The bar takes the height left after 50 points, but at least 15 and at most 100. For a height of
// 120 it is 70 high and starts at 35, leaving 15 points above for the halfway handles and 35 below
// for the markers, whose boxes reach down to 2.
Foundation::Rect QORGradientFillView::getGradientBox() const
{
    const Rect b = Bounds();
    const float band = std::max(std::min(float(b.size.height) - 50.0f, 100.0f), 15.0f);
    return {{b.origin.x + 8, b.origin.y + b.size.height - 15 - band}, {b.size.width - 16, band}};
}

// Marker positions 0 to 1 map to this box's width. For bounds 300 wide starting at 0 it begins at
// 10 and is 280 wide, so position 0.5 lies at 150.
Foundation::Rect QORGradientFillView::getGradientBoxForMarkers() const
{
    const Rect g = getGradientBox();
    return {{g.origin.x + 2, g.origin.y - 4}, {g.size.width - 4, g.size.height + 8}};
}

// True once the bounds are wider than 20 points, the insets of both boxes together. Drawing and
// mouse handling test it first, as the drag divides by these widths.
bool QORGradientFillView::HasGeometry() const
{
    const Rect m = getGradientBoxForMarkers();
    return getGradientBox().size.width > 0 && m.size.width > 0 && std::isfinite(m.size.width);
}

// The triangle points up at the bar and the box for the number or colour hangs beneath it.
// MouseDown tests the same offsets and DrawRect places the text by them, so the three must change
// together.
void QORGradientFillView::getMarkerBoxes(const GradientMarker& marker, BezierPath& area1, BezierPath& area2) const
{
    const Rect m = getGradientBoxForMarkers();
    const double x = double(marker.position) * m.size.width + m.origin.x, y0 = m.origin.y;
    area1 = Polygon({{x, y0 - 2}, {x - 8, y0 - 12}, {x + 8, y0 - 12}});
    area2 = Polygon({{x - 8, y0 - 15}, {x + 8, y0 - 15}, {x + 8, y0 - 29}, {x - 8, y0 - 29}});
}

BezierPath QORGradientFillView::halfwayMarker(const GradientMarker& m1, const GradientMarker& m2) const
{
    const Rect m = getGradientBoxForMarkers();
    // The halfway value belongs to the right-hand marker and runs from -1 at the left marker to 1
    // at the right one. Between 0.1 and 1.0 a value of 0.3 gives the fraction 0.65 and so the
    // position 0.685.
    const double f = double(m2.halfway) * 0.5 + 0.5;
    const double x = (double(m1.position) * (1 - f) + double(m2.position) * f) * m.size.width + m.origin.x;
    const double y = m.origin.y + m.size.height;
    BezierPath path = Polygon({{x, y}, {x - 6, y + 8.5}, {x + 6, y + 8.5}});
    path.SetLineJoin(Graphics::LineJoin::Round);
    return path;
}

void QORGradientFillView::drawPreview(const Rect& rect, Graphics::GraphicsContext& context) const
{
    const GradientMarkers list = filteredMarkers();
    if (list.empty() || !m_enabled)
        return;
    std::vector<float> positions, densities, halfways;
    std::vector<CEmbThread> threads;
    const CEmbThread fallback = PreviewThread();
    for (const auto& m : list) {
        positions.push_back(m.position);
        densities.push_back(m.density);
        halfways.push_back(m.halfway);
        // In density mode all markers share one fixed thread, whatever threads they hold.
        threads.push_back(m_colorMode ? m.embThread.value_or(CEmbThread()) : fallback);
    }
    FillStitchDraw drawer(context);
    ShapeListObjects::FillPatternCatalogue::DrawPreview(drawer, float(rect.origin.x), float(rect.origin.y),
                                               float(rect.size.width), float(rect.size.height), m_colorMode,
                                               m_colorMode ? m_multiColorDensity : 1, positions.data(),
                                               densities.data(), threads.data(), halfways.data(),
                                               uint32_t(list.size()));
}

void QORGradientFillView::drawRectSimple(const Rect& rect, Graphics::GraphicsContext& context) const
{
    // Written as a negated comparison so that a NaN size is turned away too.
    if (!(rect.size.width > 0) || !(rect.size.height > 0))
        return;
    context.FillRect(ToRectF(rect), kHighlight, Graphics::CompositingOperation::SourceOver);
    const Rect inner{{rect.origin.x + 0.5, rect.origin.y + 0.5}, {rect.size.width - 1, rect.size.height - 1}};
    drawPreview(inner, context);
    BezierPath frame = BezierPath::WithRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    frame.SetLineWidth(1);
    context.Stroke(frame, kControlText);
}

void QORGradientFillView::DrawRect(const Rect& dirty, Graphics::GraphicsContext& context)
{
    if (!HasGeometry())
        return;
    context.SaveState();
    context.FillRect(ToRectF(dirty), kControl, Graphics::CompositingOperation::SourceOver);
    const Rect mb = getGradientBoxForMarkers();
    const double top = mb.origin.y + mb.size.height, bottom = mb.origin.y;
    for (int j = 0; j < 10; ++j) {
        // Ten ticks at ninths of the width, so the first and last stand exactly at positions 0 and
        // 1. They end one point short of the bar.
        const double x = j * mb.size.width / 9 + mb.origin.x;
        BezierPath tick;
        tick.MoveToPoint({x, top - 3});
        tick.LineToPoint({x, top + 2});
        tick.MoveToPoint({x, bottom - 2});
        tick.LineToPoint({x, bottom + 3});
        tick.SetLineWidth(0);
        context.Stroke(tick, kControlText);
    }
    const GradientMarkers list = filteredMarkers();
    for (size_t s = 0; s < list.size(); ++s) {
        // A handle lies between a marker and the one before it, so the first marker has none, and
        // the handle carries the index of the right-hand one.
        if (s > 0) {
            const BezierPath handle = halfwayMarker(list[s - 1], list[s]);
            context.Fill(handle, m_hit == (int32_t(s) | kHalfwayBit) ? kSelected : kHighlight);
            context.Stroke(handle, kControlText);
        }
        BezierPath tri, box;
        getMarkerBoxes(list[s], tri, box);
        if (m_colorMode) {
            if (list[s].embThread && !list[s].embThread->colours.empty()) {
                context.Fill(box, FromBgr(list[s].embThread->colours.front().rgb));
                // The wide light stroke leaves a pale rim between the colour and the dark outline
                // drawn over it below.
                BezierPath thick = box;
                thick.SetLineWidth(4);
                context.Stroke(thick, kHighlight);
            }
        } else {
            context.Fill(box, s == 0 ? kControl : kHighlight);
            char text[16];
            std::snprintf(text, sizeof text, "%d", RoundDensity(list[s].density));
            Graphics::TextRun run;
            run.text = text;
            run.size = 10;
            const double x = double(list[s].position) * mb.size.width + mb.origin.x;
            context.DrawText({run}, Graphics::RectF{x - 8, bottom - 29, 16, 14});
        }
        context.Stroke(box, kControlText);
        context.Fill(tri, m_hit == (int32_t(s) | kMarkerBit) ? kSelected : kHighlight);
        context.Stroke(tri, kControlText);
    }
    const Rect g = getGradientBox();
    context.FillRect(ToRectF(g), kHighlight, Graphics::CompositingOperation::SourceOver);
    if (m_enabled && !list.empty())
        drawPreview({{g.origin.x + 0.5, g.origin.y + 0.5}, {g.size.width - 1, g.size.height - 1}}, context);
    BezierPath frame = BezierPath::WithRect(g.origin.x, g.origin.y, g.size.width, g.size.height);
    frame.SetLineWidth(1);
    context.Stroke(frame, kControlText);
    context.RestoreState();
}

void QORGradientFillView::MouseDown(const AppKit::Event& e)
{
    if (!m_enabled || !HasGeometry())
        return;
    const Point p = ConvertPointFromView(e.locationInWindow, nullptr);
    // Kept so that MouseUp can return to this selection after a handle was dragged.
    m_lastHitTest = m_hit;
    const GradientMarkers list = densityMarkers();
    const Rect mb = getGradientBoxForMarkers();
    bool markerHit = false, hit = false;
    // Handles first: on the path, then within a point of its bounds.
    for (int pass = 0; pass < 2 && !hit; ++pass) {
        // Runs from the last handle down to index 1; index 0 has no handle, and an empty list ends
        // the loop at once.
        for (size_t i = list.size(); i-- > 1 && !hit;) {
            const double f = double(list[i].halfway) * 0.5 + 0.5;
            const double x = (double(list[i - 1].position) * (1 - f) + double(list[i].position) * f) * mb.size.width +
                             mb.origin.x;
            const double y = mb.origin.y + mb.size.height;
            const bool in = pass == 0 ? InTriangle(p, {x, y}, {x - 6, y + 8.5}, {x + 6, y + 8.5})
                                      : (p.x >= x - 7 && p.x <= x + 7 && p.y >= y - 1 && p.y <= y + 9.5);
            if (in) {
                setHitTestV(int32_t(i) | kHalfwayBit);
                hit = true;
            }
        }
    }
    // Goes backwards because later markers are drawn over earlier ones, so where two overlap the
    // one on top is picked.
    for (size_t i = list.size(); i-- > 0 && !hit;) {
        const double x = double(list[i].position) * mb.size.width + mb.origin.x, y0 = mb.origin.y;
        const bool inTri = InTriangle(p, {x, y0 - 2}, {x - 8, y0 - 12}, {x + 8, y0 - 12});
        const bool inBox = p.x >= x - 8 && p.x <= x + 8 && p.y >= y0 - 29 && p.y <= y0 - 15;
        if (inTri || inBox) {
            // Must come before the density is set: setSelectedDensity writes to the selected
            // marker, and in the other order the clicked marker's density would go to the one
            // selected before.
            setHitTestV(int32_t(i) | kMarkerBit);
            setSelectedDensity(RoundDensity(list[i].density));
            hit = markerHit = true;
        }
    }
    if (markerHit && e.clickCount == 2) {
        if (m_colorMode)
            clickEditThread();
        return;
    }
    m_ptLastAction = p;
}

// Applies the movement since the last stored change, not since the last event. The reference point
// moves on only when something is stored, so small steps add up instead of being lost.
void QORGradientFillView::MouseDragged(const AppKit::Event& e)
{
    if (!m_enabled || !HasGeometry())
        return;
    const Point p = ConvertPointFromView(e.locationInWindow, nullptr);
    const double dx = p.x - m_ptLastAction.x;
    GradientMarkers list = densityMarkers();
    const size_t i = size_t(m_hit & kIndexMask);
    if (i >= list.size())
        return;
    if (m_hit & kHalfwayBit) {
        if (i == 0)
            return;
        const Rect mb = getGradientBoxForMarkers();
        const double l = list[i - 1].position, h = list[i].position, w = double(list[i].halfway) * 0.5 + 0.5;
        // Two markers at the same position leave no span to divide by.
        if (!(h - l != 0))
            return;
        const double cur = ((1 - w) * l + h * w) * mb.size.width + mb.origin.x;
        // Turns the moved handle back into a fraction of the span. Between 0.1 and 1.0, with the
        // handle at 0.685 and a width of 280, a drag of 28 points leads to 0.785, the fraction
        // 0.761 and a halfway value of about 0.52.
        double a = ((cur + dx - mb.origin.x) / mb.size.width - l) / (h - l);
        if (!std::isfinite(a))
            return;
        a = std::clamp(a, 0.0, 1.0);
        if (std::fabs(a - w) > 0.001) {
            m_ptLastAction = p;
            list[i].halfway = float(2 * a - 1);
            StoreMarkers(std::move(list));
        }
    } else if (m_hit & kMarkerBit) {
        const Rect g = getGradientBox();
        const float gw = float(g.size.width), gx = float(g.origin.x);
        const float start = float(list[i].position) * gw + gx;
        const float moved = float(start + float(dx));
        float pos = std::clamp(Finite((moved - gx) / gw), 0.0f, 1.0f);
        // Three points as a fraction of the bar. The loop includes the dragged marker itself, so
        // it moves in steps of at least that size, and it cannot come to rest closer than that to
        // another marker, though it can be dragged past one.
        const float near = 3.0f / gw;
        for (const auto& m : list)
            if (std::fabs(m.position - pos) < near)
                return;
        m_ptLastAction = p;
        list[i].position = pos;
        // Stored unsorted first, so the selected index still means the dragged marker when
        // ensureSorted looks it up. Sorting through setDensityMarkers would leave the selection on
        // whichever marker took that index.
        StoreMarkers(std::move(list));
        ensureSorted();
    }
}

void QORGradientFillView::MouseUp(const AppKit::Event&)
{
    if (!m_enabled)
        return;
    // A handle stays selected only while the button is down; afterwards the selection from before
    // the press returns, and with it the marker that the density and thread controls act on.
    if (m_hit == 0 || (m_hit & kHalfwayBit))
        setHitTestV(m_lastHitTest);
}
