/*
 * Works out which numbers a ruler shows for the current hoop, grid size and zoom, and draws them
 * centred across the ruler's thickness. A draw probes the main view's own transform, measures how
 * far one step reaches on the ruler, widens the step by a whole factor until the numbers have
 * room, and then places the resulting values one by one. The observers that trigger redraws refer
 * to the ruler weakly, and adding them needs a ruler already owned by a shared pointer.
 */
#include "Apps/Modify/View/ModifyRulerView.h"

#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/Notifications.h"
#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/View/View.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace Modify {

using namespace QorPlatform;
using QorPlatform::Foundation::Point;
using QorPlatform::Foundation::Rect;

namespace {
// More numbers than any ruler can show: a bound on the loop whatever the values.
constexpr int kRulerMaxNumbers = 10'000;
// Far beyond any hoop (a kilometre in design units); keeps every value a whole number.
constexpr float kRulerMaxExtent = 1e7f;

QorPlatform::Graphics::TextRun RulerRun(std::string text)
{
    QorPlatform::Graphics::TextRun run;
    run.text = std::move(text);
    run.family = AppKit::Theme::CurrentLook().fontFamily;
    run.size = AppKit::Theme::kSmallFontSize;
    run.colour = QorPlatform::Graphics::Rgba{0, 0, 1, 1};
    return run;
}
} // namespace

float RulerGridSize(float stored)
{
    return std::isfinite(stored) && stored >= kRulerMinGridSize && stored <= kRulerMaxGridSize ? stored : kRulerDefaultGridSize;
}

// The sign is dropped because positions may run backwards along the ruler. With 14.4 points wanted
// and steps 10 points apart, the factor is ceil(1.44) = 2.
double RulerLegibilityFactor(double legible, double stepOnRuler)
{
    return std::ceil(std::fabs(legible / stepOnRuler));
}

std::vector<RulerValue> RulerValues(float extent, float k0, double k)
{
    std::vector<RulerValue> values;
    // The conditions are written as negations so that NaN fails them too. An infinite factor, from
    // a step of no length, is turned away by the last one.
    if (!(extent > 0) || !(extent <= kRulerMaxExtent) || !(k0 > 0) || !(k < double(kRulerMaxNumbers)))
        return values;
    const float step = k >= 2 ? float(k) * k0 : k0;
    const float last = extent * 0.5f + 0.1f;
    // Truncation gives a whole multiple of the step, which puts a number at the centre; the 1 here
    // and the 0.1 above are slack for a number right on the hoop's edge. Extent 1000 with k0 100
    // and k 1 starts at trunc(-5.005) * 100 = -500 and ends at 500, with values -10 to 10 in twos.
    // With k 3 the positions are -300, 0 and 300, with values -6, 0 and 6.
    float n = std::trunc((-1.0f - extent) / (2 * step)) * step;
    for (int count = 0; n <= last && count < kRulerMaxNumbers; ++count, n += step)
        values.push_back({n, std::lround(2 * n / k0)});
    return values;
}

// ---- ModifyRulerViewImpl

ModifyRulerViewImpl::~ModifyRulerViewImpl() { RemoveObservers(nullptr); }

void ModifyRulerViewImpl::AddObservers(const std::shared_ptr<ModifyRulerViewH>& r)
{
    ruler = r;
    std::weak_ptr<ModifyRulerViewH> weak = r;
    // A token of 0 means not registered, so calling this again does not add a second observer.
    if (!observerToken)
        observerToken = Notifications::g_ViewDidZoomOrScroll.AddObserver([weak](AppKit::View* sender) {
            // The notification is shared by the design views, so the sender is compared with this
            // ruler's view. Without the test for null, a null sender would match a ruler whose
            // view is gone.
            auto rv = weak.lock();
            if (sender && rv && rv->view().get() == sender)
                rv->viewZoomDidChange();
        });
    auto& settings = SharedData::configureSettings();
    if (!gridSizeObservation && settings.Class().FindProperty("gridSize"))
        gridSizeObservation = std::make_shared<Foundation::ObservationToken>(
            Foundation::Observe(settings.shared_from_this(), "gridSize", 0, [weak](const Foundation::ObservedChange&) {
                if (auto rv = weak.lock())
                    rv->gridSizeDidChange();
            }));
}

void ModifyRulerViewImpl::RemoveObservers(ModifyRulerViewH*)
{
    // Runs twice when a ruler is destroyed, from its own destructor and then from that of its impl
    // member; the cleared token makes the second run harmless.
    if (observerToken) {
        Notifications::g_ViewDidZoomOrScroll.RemoveObserver(observerToken);
        observerToken = 0;
    }
    gridSizeObservation.reset();
}

// ---- ModifyRulerViewH

ModifyRulerViewH::ModifyRulerViewH(Rect frame) : ModifyRulerViewH(frame, classIsHorizontal()) {}

ModifyRulerViewH::ModifyRulerViewH(Rect frame, bool horizontal) : View(frame), m_isHorizontal(horizontal) {}

ModifyRulerViewH::~ModifyRulerViewH() { m_impl.RemoveObservers(this); }

void ModifyRulerViewH::AwakeFromLayout() { m_impl.AddObservers(std::static_pointer_cast<ModifyRulerViewH>(shared_from_this())); }

void ModifyRulerViewH::viewZoomDidChange()
{
    ++m_zoomRedraws;
    SetNeedsDisplay(true);
}

void ModifyRulerViewH::DrawRect(const Rect&, QorPlatform::Graphics::GraphicsContext& ctx)
{
    // Cleared before the early returns, so that a draw without a view, document or hoop reports no
    // numbers.
    m_lastNumbers.clear();
    auto mainView = view();
    if (!mainView)
        return;
    ctx.SaveState();
    // The design-to-view mapping is the view's own drawing transform, probed and undone.
    ctx.SaveState();
    const QorPlatform::Graphics::AffineMatrix t0 = ctx.CurrentTransform();
    mainView->correctTransformsForDrawing(ctx);
    const QorPlatform::Graphics::AffineMatrix t1 = ctx.CurrentTransform();
    ctx.RestoreState();
    // The translation the view adds, in user units (the device's y runs down, so each
    // axis takes its own scale).
    const QorPlatform::Graphics::AffineMatrix inv = t0.Inverted();
    // Both translations go back through the inverse of the starting transform, so their difference
    // is what the view added, free of the ruler's own offset.
    const QorPlatform::Graphics::PointD at1 = inv.Apply({t1.tx, t1.ty}), at0 = inv.Apply({t0.tx, t0.ty});
    const double qx = at1.x - at0.x, qy = at1.y - at0.y;
    auto doc = document();
    auto hoop = doc ? doc->hoopId() : nullptr;
    if (!doc || !hoop) {
        ctx.RestoreState();
        return;
    }
    const float k0 = RulerGridSize(SharedData::configureSettings().value_gridSize()) * kRulerStepPerGridMm;
    const float step = k0;
    const auto hoopSize = hoop->hoopSize();
    const float extent = float(m_isHorizontal ? hoopSize.width : hoopSize.height);
    // Takes a position along the hoop, measured from its centre, to the ruler's own coordinate, by
    // way of the main view's coordinates.
    auto toRuler = [&](float n) {
        const Point inView = m_isHorizontal ? Point{n + qx, qy} : Point{qx, n + qy};
        const Point p = ConvertPointFromView(inView, mainView.get());
        return float(m_isHorizontal ? p.x : p.y);
    };
    const QorPlatform::Graphics::SizeF wide = ctx.MeasureText({RulerRun("99")}, 0);
    // The step is measured after conversion to the ruler, so the zoom is already in it: zooming
    // out brings the steps closer together and raises the factor.
    const double k = RulerLegibilityFactor((m_isHorizontal ? wide.width : wide.height) * kRulerLegibleSpacing, toRuler(step) - toRuler(0));
    const Rect bounds = Bounds();
    // Each value shows twice (either side of the centre): measured once.
    std::map<std::string, QorPlatform::Graphics::SizeF> measured;
    for (const RulerValue& v : RulerValues(extent, k0, k)) {
        char text[24];
        std::snprintf(text, sizeof text, "%ld", std::labs(v.value));
        const auto run = RulerRun(text);
        auto [it, fresh] = measured.try_emplace(text);
        if (fresh)
            it->second = ctx.MeasureText({run}, 0);
        const QorPlatform::Graphics::SizeF size = it->second;
        const float p = toRuler(v.position);
        const Point origin = m_isHorizontal ? Point{p - size.width / 2, bounds.origin.y + bounds.size.height / 2 - size.height / 2}
                                            : Point{bounds.origin.x + bounds.size.width / 2 - size.width / 2, p - size.height / 2};
        const Point end{origin.x + size.width, origin.y + size.height};
        // Both corners must lie in the ruler: a number that would be cut off at an end is left out
        // whole, as are those scrolled out of sight.
        if (!Foundation::Contains(bounds, origin) || !Foundation::Contains(bounds, end))
            continue;
        ctx.DrawText({run}, QorPlatform::Graphics::RectF{origin.x, origin.y, size.width, size.height});
        m_lastNumbers.push_back({text, Foundation::MakeRect(origin.x, origin.y, size.width, size.height)});
    }
    ctx.RestoreState();
}

} // namespace Modify
