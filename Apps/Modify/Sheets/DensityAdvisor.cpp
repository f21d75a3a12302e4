/*
 * Counts needle points per cell of the visible design, paints the cells by density class and lays
 * a realistic picture of the design over them. Data enters through setPreviewDesign, which copies
 * the visible stitches, refills the statistics and the cell list and makes the view drop its
 * pictures. The view holds the controller weakly and pulls what it draws from it at redraw time.
 * The sheet's controls reach the controller by property key, so the keys in the layout builder and
 * in Describe must agree. The realistic picture is built on demand and then reused through a faded
 * copy and a screen resampling, which have to go when it goes.
 */
#include "Apps/Modify/Sheets/DensityAdvisor.h"

#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Sheets/StitchSheets.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "StEdCommon/Algorithms/GlobalMorphingIterator.h"
#include "StEdCommon/Algorithms/StitchDensityControl.h"
#include "StEdCommon/ModifyDesign/ColourBlocks.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cmath>

namespace Modify {

using namespace QorPlatform;
using namespace QorSoftware;
using Foundation::MakeRect;

namespace {

// The index is the class number that ClassOfDensity returns. Each string is at once the checkbox
// identifier, its binding key, the property name and the key that setClass notifies under.
const char* const kDensityClassKeys[] = {"light", "dense", "veryDense", "superDense"};
// The ranges repeat the limits in ClassOfDensity and have to change together with them. The first
// three also name the reduction targets.
const char* const kDensityClassTitles[] = {"Light (1-8)", "Dense (9-15)", "Very dense (16-20)", "Super dense (21+)"};

// Runs when the layout registered by the constructor is loaded. y walks down the left column, so
// an added row moves what follows: checkboxes from 396, statistics from 284, opacity at 206,
// target at 172 and the button at 136.
void BuildDensityAdvisorSheet(AppKit::LayoutContext& ctx)
{
    auto content = SheetLayouts::MakeSheetWindow(ctx, "Density Advisor", 720, 470);
    double y = 396;
    for (int i = 0; i < 4; ++i) {
        auto box = ctx.Make<AppKit::Button>(MakeRect(20, y, 220, 22), AppKit::ButtonType::Switch);
        box->SetTitle(kDensityClassTitles[i]);
        box->SetIdentifier(kDensityClassKeys[i]);
        content->AddSubview(box);
        ctx.Bind(box, "value", ctx.Owner(), kDensityClassKeys[i]);
        // The action is needed because setClass only stores and announces the value; without it
        // the map would keep showing the old classes.
        ctx.SetAction(box, "redrawDisplay:", ctx.Owner());
        y -= 28;
    }
    const struct {
        const char* title;
        const char* key;
    } stats[] = {{"Minimum:", "minDensity"}, {"Average:", "averageDensity"}, {"Maximum:", "maxDensity"}};
    for (const auto& s : stats) {
        SheetLayouts::AddSheetLabel(*content, s.title, 20, y, 80);
        auto value = AppKit::TextField::Label("", MakeRect(104, y, 80, 20));
        value->SetIdentifier(s.key);
        content->AddSubview(value);
        ctx.Bind(value, "value", ctx.Owner(), s.key);
        y -= 26;
    }
    SheetLayouts::AddSheetLabel(*content, "Design opacity:", 20, y, 110);
    auto opacity = ctx.Make<AppKit::Slider>(MakeRect(134, y, 140, 22));
    opacity->SetIdentifier("embroideryOpacity");
    opacity->SetMinValue(0);
    opacity->SetMaxValue(1);
    content->AddSubview(opacity);
    ctx.Bind(opacity, "value", ctx.Owner(), "embroideryOpacity");
    y -= 34;
    SheetLayouts::AddSheetLabel(*content, "Reduce to:", 20, y, 80);
    auto target = ctx.Make<AppKit::PopUpButton>(MakeRect(104, y - 2, 140, 26));
    target->SetIdentifier("reduceTo");
    // The tags 0 to 2 are class numbers, the same range that applyReduceDensity accepts. The
    // highest class is no target, since nothing lies above it to reduce.
    for (int i = 0; i < 3; ++i)
        target->AddItemWithTitle(kDensityClassTitles[i])->SetTag(i);
    content->AddSubview(target);
    ctx.Bind(target, "selectedTag", ctx.Owner(), "reduceTo");
    auto reduce = ctx.Make<AppKit::Button>(MakeRect(20, y - 36, 100, 28));
    reduce->SetTitle("Reduce");
    reduce->SetIdentifier("reduceButton");
    content->AddSubview(reduce);
    ctx.SetAction(reduce, "applyReduceDensity:", ctx.Owner());

    auto scroll = ctx.Make<AppKit::ScrollView>(MakeRect(300, 60, 400, 360));
    content->AddSubview(scroll);
    auto view = QORZoomView::Make<DensityAdvisorView>(MakeRect(0, 0, 400, 360));
    view->SetIdentifier("densityView");
    scroll->SetDocumentView(view);
    // Fills the outlet declared in Describe. The outlet is a weak pointer, so it does not keep the
    // view alive.
    ctx.Connect("view", view);
}

} // namespace

// ---- the map

void DensityAdvisorView::clearImageAllowingDocumentSizeChange(bool allowed)
{
    // The pictures go before the early returns below, so a stale one cannot survive a missing
    // controller or an empty rectangle.
    m_image.reset();
    m_faded.reset();
    m_screenPicture.Clear();
    auto c = controller();
    if (!c)
        return;
    const auto r = c->visibleRectangle();
    // Catches the zero rectangle that stands before the first design, as well as a design without
    // width or height. The document size then stays as it was.
    if (!(r.left < r.right) || !(r.top < r.bottom))
        return;
    // setPreviewDesign allows this only for the first design, so later previews leave the document
    // size alone. A rectangle of 1000 by 500 gives 1100 by 550, a margin of 5% on each side.
    if (allowed) {
        SetDocumentSize({(double(r.right) - r.left) * 1.1, (double(r.bottom) - r.top) * 1.1});
        ++m_sizeChanges;
    }
    SetNeedsDisplay(true);
}

namespace {
// Shared by the cached picture and the direct drawing, so that both render with the same settings
// and can be compared.
EmbroideryDrawing::Params DensityAdvisorDrawingParams()
{
    namespace D = Qh4::Drawing;
    return EmbroideryDrawing::Params::Make3D(D::CutOutFill(0xFF00, -1), -1, D::NoFlags, {});
}
} // namespace

// A failed attempt leaves m_image null, so the next redraw tries again.
void DensityAdvisorView::makeImageIfNecessary()
{
    auto c = controller();
    if (m_image || !c || !c->design())
        return;
    const Qh4::COneOrManyDesigns designs(*c->design());
    const auto params = DensityAdvisorDrawingParams();
    Qh4::BitmapFromDesignTransform transform;
    auto picture = EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(Make3DBitmapScaleAndMaxDim{1, Make3DBitmapScaleAndMaxDim::defaultMax()}, &designs, &params, &transform);
    if (!picture)
        return;
    ++m_picturesMade;
    // Its size in design units: the picture limit may have lowered the scale below 1.
    const auto pixels = picture->Size();
    // Pixels times units per pixel: 500 pixels at a scale of 2 cover 1000 units. A scale that is
    // zero or negative counts as 1, so the rectangle does not collapse or turn over.
    const double w = pixels.width * double(transform.bitmapToDesign.scaleX > 0 ? transform.bitmapToDesign.scaleX : 1);
    const double h = pixels.height * double(transform.bitmapToDesign.scaleY > 0 ? transform.bitmapToDesign.scaleY : 1);
    const auto r = c->visibleRectangle();
    // The sums are taken in 64 bits because two large edges can overflow 32. DrawRect computes its
    // centre in the same way, and the two must agree or the picture would shift against the cells.
    const int64_t cx = (int64_t(r.left) + r.right) / 2, cy = (int64_t(r.top) + r.bottom) / 2;
    // Truncating the half size keeps the origin on whole units: centre 100 and width 301 give 100
    // - 150 = -50.
    m_rImage = MakeRect(double(cx) - std::trunc(w / 2), double(cy) - std::trunc(h / 2), w, h);
    m_image = std::move(picture);
}

// The returned pointer is borrowed from m_image or m_faded and holds only until the next change of
// either. It is null when there is no picture or no bitmap to draw into; DrawRect then shows the
// map alone.
const QorPlatform::Graphics::Image* DensityAdvisorView::FadedImage(float opacity)
{
    namespace G = QorPlatform::Graphics;
    if (!m_image || opacity >= 1)
        return m_image.get();
    // Exact comparison is enough, because the controller hands back the same stored float until
    // the opacity is set again.
    if (m_faded && m_fadedOpacity == opacity)
        return m_faded.get();
    // The screen resampling holds pixels of what was drawn before, so it goes together with the
    // faded copy.
    m_faded.reset();
    m_screenPicture.Clear();
    const auto size = m_image->Size();
    const int32_t w = int32_t(size.width), h = int32_t(size.height);
    auto rep = w > 0 && h > 0 ? G::BitmapImageRep::Create(w, h, 8, 4, true, false, G::ColorSpaceName::SRGB, G::kBitmapFormatDrawingTarget, 0, 0)
                              : nullptr;
    auto target = rep ? G::GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    if (!target)
        return nullptr;
    target->DrawImage(*m_image, {0, 0, double(w), double(h)}, G::CompositingOperation::SourceOver, opacity);
    // Pending drawing has to reach the bitmap before it is handed to the image.
    target->Flush();
    m_faded = std::make_shared<G::Image>(G::SizeF{double(w), double(h)});
    m_faded->AddRepresentation(std::move(rep));
    m_fadedOpacity = opacity;
    return m_faded.get();
}

// Reports the view's own zoom to the controller, so that the percentage follows a zoom that began
// in the view.
void DensityAdvisorView::ZoomDidChange()
{
    QORZoomView::ZoomDidChange();
    if (auto c = controller())
        c->setZoomPercentageFromViewScale(CurrentZoom());
}

// Paints back to front: background, cells of the shown classes, then the design. Without a picture
// in the cached mode it returns before the background, so the map is not drawn either.
void DensityAdvisorView::DrawRect(const Foundation::Rect& dirty, QorPlatform::Graphics::GraphicsContext& ctx)
{
    auto c = controller();
    if (!c || !c->design())
        return;
    if (!m_drawsDirectly) {
        makeImageIfNecessary();
        if (!m_image)
            return;
    }
    ctx.SaveState();
    CorrectDrawForZooming(ctx);
    ContextToHoop00(ctx);
    // The dirty rectangle goes through the same adjustments as the context. As the context then
    // moves by minus the centre, the rectangle moves by plus the centre: with edges 200 and 1000
    // the centre is 600, and a dirty x of -50 becomes 550.
    Foundation::Rect d = AdjustRectToZoom(AdjustRectTo00(dirty));
    // The shown rectangle's centre at the view's origin.
    const auto r = c->visibleRectangle();
    const double cx = double((int64_t(r.left) + r.right) / 2), cy = double((int64_t(r.top) + r.bottom) / 2);
    ctx.ConcatTransform(QorPlatform::Graphics::AffineMatrix::Translation(-cx, -cy));
    d.origin.x += cx;
    d.origin.y += cy;
    using QorPlatform::Graphics::CompositingOperation;
    ctx.FillRect({d.origin.x, d.origin.y, d.size.width, d.size.height}, c->backgroundColour(), CompositingOperation::SourceOver);
    // Cell indices are in steps of 10 units and may be negative: cell (3, -2) fills x 30 to 40 and
    // y -20 to -10.
    for (const auto& [cell, density] : c->densityImage()) {
        const int32_t k = DensityAdvisor::ClassOfDensity(density);
        if (k >= 0 && c->classShown(k))
            ctx.FillRect({10.0 * cell.x, 10.0 * cell.y, 10, 10}, DensityAdvisor::ColourOfClass(k), CompositingOperation::SourceOver);
    }
    // The design over the map; none at opacity 0.
    if (const float opacity = c->embroideryOpacity(); opacity > 0) {
        if (m_drawsDirectly) {
            auto params = DensityAdvisorDrawingParams();
            ctx.SaveState();
            // The renderer is not given the dirty rectangle, so the clip keeps it from painting
            // outside.
            ctx.ClipToRect({d.origin.x, d.origin.y, d.size.width, d.size.height});
            EmbroideryDrawing::DrawRealisticPicture(ctx, *c->design(), params, 1.0f, opacity);
            ctx.RestoreState();
        } else if (const auto* faded = FadedImage(opacity)) {
            // The picture's rows run up the design; this view's y runs down.
            const double top = m_rImage.origin.y, height = m_rImage.size.height;
            // Mirrors y within the picture's own rectangle: with top 100 and height 50, y becomes
            // 250 - y, so 100 and 150 change places. The outer RestoreState undoes it.
            ctx.ConcatTransform({1, 0, 0, -1, 0, 2 * top + height});
            ctx.DrawImage(*faded, {m_rImage.origin.x, top, m_rImage.size.width, height}, m_screenPicture);
        }
    }
    ctx.RestoreState();
}

// ---- the sheet

void DensityAdvisor::Describe(Foundation::ClassBuilder<DensityAdvisor>& c)
{
    using W = DensityAdvisor;
    // k is captured by value because the accessors outlive the loop.
    for (int32_t k = 0; k < 4; ++k)
        c.Property(kDensityClassKeys[k], [k](const W& w) { return w.classShown(k); }, [k](W& w, bool on) { w.setClass(k, on); });
    // Values are clamped before narrowing to 32 bits, so a huge number cannot wrap round into a
    // valid level. The three statistics have no setter and are read-only to bindings.
    c.Property("reduceTo", [](const W& w) { return int64_t(w.reduceTo()); },
               [](W& w, int64_t v) { w.setReduceTo(int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX))); })
        .Property("embroideryOpacity", [](const W& w) { return double(w.embroideryOpacity()); },
                  [](W& w, double v) { w.setEmbroideryOpacity(float(v)); })
        .Property("zoomPercentage", [](const W& w) { return double(w.zoomPercentage()); },
                  [](W& w, double v) { w.setZoomPercentage(float(v)); })
        .Property("averageDensity", [](const W& w) { return int64_t(w.averageDensity()); })
        .Property("minDensity", [](const W& w) { return int64_t(w.minDensity()); })
        .Property("maxDensity", [](const W& w) { return int64_t(w.maxDensity()); })
        .Outlet("view", &W::m_view)
        .Action("redrawDisplay:", &W::redrawDisplay)
        .Action("applyReduceDensity:", &W::applyReduceDensity);
}

// The layout is registered by name once and shared by later instances.
DensityAdvisor::DensityAdvisor()
    : ModifyWindowControllerBase(kLayoutName), m_measure(std::make_unique<StitchEditing::CStitchDensityControl>())
{
    if (!AppKit::HasLayout(kLayoutName))
        AppKit::RegisterLayout(kLayoutName, BuildDensityAdvisorSheet);
}

// The view can outlive the sheet, so its link back is cut here.
DensityAdvisor::~DensityAdvisor()
{
    if (auto v = view())
        v->setController(nullptr);
}

// The limits are inclusive: 8 is class 0, 9 and 15 are class 1, 16 and 20 are class 2, 21 is class
// 3.
int32_t DensityAdvisor::ClassOfDensity(int32_t d) { return d < 1 ? -1 : d <= 8 ? 0 : d <= 15 ? 1 : d <= 20 ? 2 : 3; }

QorPlatform::Graphics::Color DensityAdvisor::ColourOfClass(int32_t k)
{
    static const QorPlatform::Graphics::Color colours[] = {{1, 1, 1, 1}, {1, 1, 0, 1}, {1, 0.5, 0, 1}, {1, 0, 0, 1}};
    return k >= 0 && k < 4 ? colours[k] : QorPlatform::Graphics::Color{0, 0, 0, 0};
}

bool DensityAdvisor::classShown(int32_t k) const { return k >= 0 && k < 4 && m_classes[k]; }

void DensityAdvisor::setClass(int32_t k, bool on)
{
    if (k >= 0 && k < 4)
        Foundation::SetObserved(*this, kDensityClassKeys[k], m_classes[k], on);
}

void DensityAdvisor::setReduceTo(int32_t level) { Foundation::SetObserved(*this, "reduceTo", m_reduceTo, level); }

// NaN is caught first, since clamp would let it through. The redraw is asked for here because the
// slider has a binding but no action.
void DensityAdvisor::setEmbroideryOpacity(float opacity)
{
    Foundation::SetObserved(*this, "embroideryOpacity", m_embroideryOpacity, std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 0.0f);
    redrawDisplay(nullptr);
}

void DensityAdvisor::setZoomPercentage(float percent)
{
    setSheetZoomPercentage(m_zoomPercentage, percent, view().get());
}

void DensityAdvisor::setZoomPercentageFromViewScale(float scale) { setSheetZoomPercentageFromViewScale(m_zoomPercentage, scale); }

// The controller is set before the clearing, which reads the rectangle through it. A design that
// was set before the sheet loaded gets its document size here.
void DensityAdvisor::AwakeFromLayout()
{
    ModifyWindowControllerBase::AwakeFromLayout();
    if (auto v = view()) {
        v->setController(std::static_pointer_cast<DensityAdvisor>(shared_from_this()));
        if (m_design)
            v->clearImageAllowingDocumentSizeChange(true);
    }
}

void DensityAdvisor::setPreviewDesign(StitchEditing::CZudizoRuzodeDesign& design)
{
    // Read before m_design is replaced; afterwards the first design could not be told from later
    // ones.
    const bool first = !m_design;
    // Works on a copy, so the caller may change or destroy the design afterwards. If no copy can
    // be made, the earlier one stays with its rectangle.
    if (auto copy = StitchEditing::MakeDesignFromVisible(design)) {
        m_visibleRect = Qh4::GetBounds(*copy, Qh4::EGetBounds::Stitches);
        m_design = std::move(copy);
    }
    // The measure gets a pointer to this local iterator, so it must be detached again before the
    // function returns. The density is calculated before the statistics are set up from it.
    StitchEditing::GlobalMorphingIterator walk(design);
    m_measure->SetNewDesign(&walk);
    m_measure->CalculateDensity();
    m_measure->SetupDensityStats();
    // No cells: the statistics are 0.
    const bool cells = !m_measure->GetDensityLookup().empty();
    // Converting a double outside the 32-bit range to int is undefined, hence the clamp; infinity
    // and NaN become 0.
    const auto toInt = [](double v) { return std::isfinite(v) ? int32_t(std::clamp(v, -2147483648.0, 2147483647.0)) : 0; };
    const int32_t max = cells ? toInt(double(m_measure->GetMaxDensity())) : 0;
    const int32_t min = cells ? toInt(double(m_measure->GetMinDensity())) : 0;
    const int32_t average = cells ? toInt(m_measure->GetAverageDensity()) : 0;
    Foundation::SetObserved(*this, "maxDensity", m_max, max);
    Foundation::SetObserved(*this, "minDensity", m_min, min);
    Foundation::SetObserved(*this, "averageDensity", m_average, average);
    m_densityImage.clear();
    for (const auto& [cell, count] : m_measure->GetDensityLookup())
        m_densityImage.emplace_back(cell, count);
    // The measure walked a design that is the caller's.
    m_measure->SetNewDesign(nullptr);
    if (auto v = view()) {
        v->clearImageAllowingDocumentSizeChange(first);
        // Not redundant: the clearing returns without a redraw for an empty rectangle, and the old
        // map would stay on screen.
        v->SetNeedsDisplay(true);
    }
}

void DensityAdvisor::redrawDisplay(const std::shared_ptr<Foundation::Object>&)
{
    if (auto v = view())
        v->SetNeedsDisplay(true);
}

// Refuses targets outside 0 to 2, which setReduceTo does store. The sheet passes itself along, so
// the document can read the chosen classes and the target from it.
void DensityAdvisor::applyReduceDensity(const std::shared_ptr<Foundation::Object>&)
{
    auto doc = mdfyDocument();
    if (!doc || m_reduceTo < 0 || m_reduceTo > 2)
        return;
    doc->reduceDensityFromDensityAdvisorSettings(std::static_pointer_cast<DensityAdvisor>(shared_from_this()));
}

} // namespace Modify
