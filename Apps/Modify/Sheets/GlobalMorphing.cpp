/*
 * Previews one of eight warps on a copy of a design. Changing the effect or a strength or
 * frequency slider leads to morphDesign, which clones the kept original, warps the clone, takes
 * its visible stitches, centres them on the origin and gives the result to the view. Starting from
 * the original each time keeps successive changes from piling up. A text made of the effect number
 * and its values records what was last applied, and an equal text means there is nothing to do.
 * That text and the background texture share one lock.
 */
#include "Apps/Modify/Sheets/GlobalMorphing.h"

#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Sheets/StitchSheets.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Qh4/Drawing/DesignBounds.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "StEdCommon/Algorithms/GlobalMorphing.h"
#include "StEdCommon/ModifyDesign/ColourBlocks.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cmath>
#include <cstdio>

namespace Modify {

using namespace QorPlatform;
using namespace QorSoftware;
using Foundation::MakeRect;

namespace {

// Every stitch index below 2^29 - 1: in effect all stitches.
constexpr int kAllStitchesFilterEnd = 536870911;

// One row supplies a slider with its range, a bound property and the lookup of a field.
// ParameterField pairs rows with fields by position, so both lists must keep the same order.
struct MorphingParameterKey {
    const char* key;
    int32_t min, max;
};
// The sliders' ranges: strengths -100 to 100, frequencies 1 to 100.
constexpr MorphingParameterKey kMorphingParameters[] = {
    {"pinchPercentage", -100, 100}, {"rippleHeight", -100, 100}, {"rippleFrequency", 1, 100}, {"skewH", -100, 100},
    {"skewV", -100, 100},           {"spherize", -100, 100},     {"twirl", -100, 100},        {"waveHHeight", -100, 100},
    {"waveHFrequency", 1, 100},     {"waveVHeight", -100, 100},  {"waveVFrequency", 1, 100},
};
// The position is the effect number: it becomes the menu tag and selects the case in
// stringForMorphing and applyMorphingToDesign.
const char* const kMorphingTitles[] = {"Pinch", "Ripple", "Skew Horizontally", "Skew Vertically",
                                       "Spherize", "Twirl", "Wave Horizontally", "Wave Vertically"};

// Runs when the registered layout is loaded. The eleven slider rows step down by 28 from 364, so
// the last one stands at 84.
void BuildGlobalMorphingSheet(AppKit::LayoutContext& ctx)
{
    auto content = SheetLayouts::MakeSheetWindow(ctx, "Global Morphing", 720, 470);
    SheetLayouts::AddSheetLabel(*content, "Effect:", 20, 402, 60);
    auto effects = ctx.Make<AppKit::PopUpButton>(MakeRect(86, 398, 190, 26));
    effects->SetIdentifier("morphingType");
    for (int i = 0; i < 8; ++i)
        effects->AddItemWithTitle(kMorphingTitles[i])->SetTag(i);
    content->AddSubview(effects);
    ctx.Bind(effects, "selectedTag", ctx.Owner(), "morphingType");
    // The binding stores the number and the action starts the morphing. Both are needed, because
    // setMorphingType does not refresh the preview itself.
    ctx.SetAction(effects, "parameterDidChange:", ctx.Owner());
    double y = 364;
    for (const auto& p : kMorphingParameters) {
        SheetLayouts::AddSheetLabel(*content, p.key, 20, y, 120);
        auto slider = ctx.Make<AppKit::Slider>(MakeRect(140, y, 140, 22));
        slider->SetIdentifier(p.key);
        slider->SetMinValue(p.min);
        slider->SetMaxValue(p.max);
        content->AddSubview(slider);
        ctx.Bind(slider, "value", ctx.Owner(), p.key);
        // As with the menu, the setter only stores, and this action brings the preview up to date.
        ctx.SetAction(slider, "parameterDidChange:", ctx.Owner());
        y -= 28;
    }
    // The zoomed view scrolls inside its frame.
    auto scroll = ctx.Make<AppKit::ScrollView>(MakeRect(300, 60, 400, 360));
    content->AddSubview(scroll);
    auto view = QORZoomView::Make<GlobalMorphingView>(MakeRect(0, 0, 400, 360));
    view->SetIdentifier("morphingView");
    scroll->SetDocumentView(view);
    // Connects the outlet named in Describe; until then morphDesign finds no view and does
    // nothing.
    ctx.Connect("morphingView", view);
    SheetLayouts::AddSheetLabel(*content, "Zoom:", 300, 428, 50);
    auto zoom = ctx.Make<AppKit::Slider>(MakeRect(350, 428, 200, 22));
    zoom->SetIdentifier("zoomPercentage");
    zoom->SetMinValue(8);
    zoom->SetMaxValue(3200);
    content->AddSubview(zoom);
    ctx.Bind(zoom, "value", ctx.Owner(), "zoomPercentage");
}

} // namespace

// ---- the preview view

void GlobalMorphingView::setDesign(std::unique_ptr<Qh4::IEmbSubDesign> design)
{
    // The view owns the design from here on. Null empties the preview and leaves the document size
    // as it was.
    m_design = std::move(design);
    if (m_design) {
        // Inverted bounds are passed over. The size gets a tenth more for a margin and is at least
        // 1, so a single vertical line of stitches, with width 0, still gives a usable document.
        const auto b = Qh4::GetBounds(*m_design, Qh4::EGetBounds::Stitches);
        if (b.right >= b.left && b.bottom >= b.top)
            SetDocumentSize({std::max(1.0, (double(b.right) - b.left) * 1.1), std::max(1.0, (double(b.bottom) - b.top) * 1.1)});
    }
    SetNeedsDisplay(true);
}

// Passes a zoom made in the view on to the sheet, so that its percentage and slider follow.
void GlobalMorphingView::ZoomDidChange()
{
    QORZoomView::ZoomDidChange();
    if (auto c = controller())
        c->setZoomPercentageFromViewScale(CurrentZoom());
}

void GlobalMorphingView::DrawRect(const Foundation::Rect& dirty, QorPlatform::Graphics::GraphicsContext& ctx)
{
    if (!m_design)
        return;
    auto c = controller();
    const float zoom = CurrentZoom();
    ctx.SaveState();
    // Drawn before the zoom correction below, in the view's own coordinates. Dividing by the zoom
    // cancels the magnification: a tile 64 wide at zoom 2 is laid out 32 wide and shows as 64. A
    // zero or non-finite zoom would make the division useless, so the texture is left out.
    if (auto texture = c ? c->textureImage() : nullptr; texture && zoom > 0 && std::isfinite(zoom)) {
        // The texture keeps its size on screen; the tiling draws into the current context.
        const auto size = texture->Size();
        // The current context is shared state, so the former one is put back after the tiling.
        auto previous = QorPlatform::Graphics::GraphicsContext::CurrentContext();
        QorPlatform::Graphics::GraphicsContext::SetCurrentContext(ctx.shared_from_this());
        QorHelpers::DrawTiledInRect(*texture, {dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height}, 0,
                                    {size.width / zoom, size.height / zoom}, {0, 0}, 1.0f);
        QorPlatform::Graphics::GraphicsContext::SetCurrentContext(previous);
    }
    CorrectDrawForZooming(ctx);
    ContextToHoop00(ctx);
    // Takes the dirty rectangle through the same adjustments as the context, so both are in design
    // coordinates.
    const Foundation::Rect clip = AdjustRectToZoom(AdjustRectTo00(dirty));
    using Params = EmbroideryDrawing::Params;
    namespace D = Qh4::Drawing;
    // Without a controller the preview is realistic.
    const bool flat = c && !c->is3d();
    // The flat form takes the inverse of the zoom, 0.25 at zoom 4, and falls back to 1 when that
    // cannot be computed.
    Params params = flat ? Params::Make2D(zoom > 0 && std::isfinite(zoom) ? 1.0f / zoom : 1.0f, D::NoFlags, {})
                         : Params::Make3D(D::CutOutFill(0xFF00, -1), -1, D::NoFlags, {});
    if (flat || m_designResolution) {
        EmbroideryDrawing::DrawEmbSubDesignDirect(ctx, m_design.get(), clip, params, 1.0f);
    } else {
        // A picture finer than the screen is only shrunk again: rendered at the screen's.
        const float scale = RealisticPreviewScale(ctx.CurrentTransform(), Qh4::GetBoundsIncludingOtherDrawables(*m_design, 0));
        // The filter of all stitches below 2^29 - 1 only matters for a design of more;
        // without a filter the renderer may draw in bands on several threads.
        if (m_design->GetStitchCount() > size_t(kAllStitchesFilterEnd))
            params.stitchFilter = [](int i, int) { return i >= 0 && i < kAllStitchesFilterEnd; };
        // DrawRealisticPicture takes no clip argument, unlike the direct call above, so the
        // context has to limit it.
        ctx.ClipToRect({clip.origin.x, clip.origin.y, clip.size.width, clip.size.height});
        EmbroideryDrawing::DrawRealisticPicture(ctx, *m_design, params, scale, 1.0f);
    }
    ctx.RestoreState();
}

// Picks the smaller of the design's own rendering scale and the screen's. With a design scale of 1
// and a matrix that halves both axes the result is 0.5; at double size it stays 1.
float GlobalMorphingView::RealisticPreviewScale(const QorPlatform::Graphics::AffineMatrix& m, const CommonTypes::RectI& bounds)
{
    const float design = EmbroideryDrawing::RealisticScale(bounds);
    // The larger of the two axes' device pixels per unit, so neither is undersampled.
    const double x = std::hypot(m.a, m.b), y = std::hypot(m.c, m.d), screen = std::max(x, y);
    // A degenerate or non-finite matrix says nothing about the screen, so the design's scale is
    // used.
    if (!std::isfinite(x) || !std::isfinite(y) || !(screen > 0) || screen >= design)
        return design;
    return float(screen);
}

// ---- the sheet

void GlobalMorphing::Describe(Foundation::ClassBuilder<GlobalMorphing>& c)
{
    using W = GlobalMorphing;
    // Incoming numbers are clamped before narrowing, so they cannot wrap round to another effect.
    // lastMorphing has no setter and is read-only to bindings.
    c.Property("morphingType", [](const W& w) { return int64_t(w.morphingType()); },
               [](W& w, int64_t v) { w.setMorphingType(int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX))); })
        .Property("is3d", &W::is3d, &W::setIs3d)
        .Property("zoomPercentage", [](const W& w) { return double(w.zoomPercentage()); },
                  [](W& w, double v) { w.setZoomPercentage(float(v)); })
        .Property("lastMorphing", &W::lastMorphing)
        .Outlet("morphingView", &W::m_morphingView)
        .Action("parameterDidChange:", &W::parameterDidChange);
    for (const auto& p : kMorphingParameters) {
        // A string of its own, copied into both accessors, which outlive this loop.
        const std::string key = p.key;
        c.Property(p.key, [key](const W& w) { return int64_t(w.parameter(key)); },
                   [key](W& w, int64_t v) { w.setParameter(key, int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX))); });
    }
}

// The first instance registers the layout; later ones find it by name.
GlobalMorphing::GlobalMorphing() : ModifyWindowControllerBase(kLayoutName)
{
    if (!AppKit::HasLayout(kLayoutName))
        AppKit::RegisterLayout(kLayoutName, BuildGlobalMorphingSheet);
}

// The view may live longer than the sheet and must not keep a link to it.
GlobalMorphing::~GlobalMorphing()
{
    if (auto view = morphingView())
        view->setController(nullptr);
}

// A design handed over before the sheet was loaded gets its first preview here, since morphDesign
// returns early while there is no view. The controller is set first, so that drawing finds its
// texture and mode.
void GlobalMorphing::AwakeFromLayout()
{
    ModifyWindowControllerBase::AwakeFromLayout();
    if (auto view = morphingView())
        view->setController(std::static_pointer_cast<GlobalMorphing>(shared_from_this()));
    morphDesign();
}

// Finds the row by key and returns the field at the same position, or null for an unknown key. A
// new parameter needs an entry at the same place in both arrays.
int32_t* GlobalMorphing::ParameterField(const std::string& key)
{
    int32_t* fields[] = {&m_pinch, &m_rippleHeight, &m_rippleFrequency, &m_skewH,          &m_skewV,         &m_spherize,
                         &m_twirl, &m_waveHHeight,  &m_waveHFrequency,  &m_waveVHeight, &m_waveVFrequency};
    for (size_t i = 0; i < std::size(kMorphingParameters); ++i)
        if (key == kMorphingParameters[i].key)
            return fields[i];
    return nullptr;
}

// The cast only lets the lookup be shared; nothing is written through it. An unknown key reads as
// 0.
int32_t GlobalMorphing::parameter(const std::string& key) const
{
    const int32_t* field = const_cast<GlobalMorphing*>(this)->ParameterField(key);
    return field ? *field : 0;
}

// Unknown keys are ignored. The number is stored as given; the limits in the table are applied by
// the sliders.
void GlobalMorphing::setParameter(const std::string& key, int32_t value)
{
    if (int32_t* field = ParameterField(key))
        Foundation::SetObserved(*this, key.c_str(), *field, value);
}

void GlobalMorphing::setMorphingType(int32_t type)
{
    if (type == m_morphingType)
        return;
    // Making the window its own first responder ends an edit in progress in a control. If that is
    // refused, the effect must not change under the unfinished edit.
    auto window = IsWindowLoaded() ? GetWindow() : nullptr;
    if (window && !window->MakeFirstResponder(window)) {
        // The controls bound to the type show it again once this change has ended.
        std::weak_ptr<Foundation::Object> weak = weak_from_this();
        // The old number is captured by value and the sheet weakly, so the queued call neither
        // reads a later state nor keeps a closed sheet alive.
        const int32_t current = m_morphingType;
        Foundation::DispatchAsyncMain([weak, current] {
            if (auto self = std::static_pointer_cast<GlobalMorphing>(weak.lock()))
                self->setMorphingTypeWithNSNumber(current);
        });
        return;
    }
    Foundation::SetObserved(*this, "morphingType", m_morphingType, type);
}

// Announces the change even when the number is the same. The refused change above depends on that:
// setMorphingType would return at once for an equal number, and the menu would go on showing the
// rejected choice.
void GlobalMorphing::setMorphingTypeWithNSNumber(int64_t type)
{
    WillChangeValueForKey("morphingType");
    m_morphingType = int32_t(std::clamp<int64_t>(type, INT32_MIN, INT32_MAX));
    DidChangeValueForKey("morphingType");
}

void GlobalMorphing::setZoomPercentage(float percent)
{
    setSheetZoomPercentage(m_zoomPercentage, percent, morphingView().get());
}

void GlobalMorphing::setZoomPercentageFromViewScale(float scale) { setSheetZoomPercentageFromViewScale(m_zoomPercentage, scale); }

// Returns a shared pointer copied under the lock, so the image stays alive for a caller even if it
// is replaced meanwhile.
std::shared_ptr<QorPlatform::Graphics::Image> GlobalMorphing::textureImage() const
{
    std::lock_guard lock(m_lock);
    return m_textureImage;
}

void GlobalMorphing::setTextureImage(std::shared_ptr<QorPlatform::Graphics::Image> image)
{
    std::lock_guard lock(m_lock);
    m_textureImage = std::move(image);
}

// Returned by value, so the caller's text is independent of later writes.
std::string GlobalMorphing::lastMorphing() const
{
    std::lock_guard lock(m_lock);
    return m_lastMorphing;
}

// Keeps a clone, so that the caller's design is not touched by the preview. Null leaves the
// earlier design in place.
void GlobalMorphing::setPreviewDesign(const std::shared_ptr<StitchEditing::CZudizoRuzodeDesign>& design)
{
    if (design)
        m_design = design->Clone();
    morphDesign();
}

// Contains the active effect's values alone, so moving a slider of another effect causes no new
// preview. Ripple with height 30 and frequency 5 gives "1, 30, 5"; Twirl at -40 gives "5, -40, 0".
// An unknown effect gives an empty text.
std::string GlobalMorphing::stringForMorphing() const
{
    int32_t first = 0, second = 0;
    switch (m_morphingType) {
    case 0: first = m_pinch; break;
    case 1: first = m_rippleHeight, second = m_rippleFrequency; break;
    case 2: first = m_skewH; break;
    case 3: first = m_skewV; break;
    case 4: first = m_spherize; break;
    case 5: first = m_twirl; break;
    case 6: first = m_waveHHeight, second = m_waveHFrequency; break;
    case 7: first = m_waveVHeight, second = m_waveVFrequency; break;
    default: return {};
    }
    // 64 characters are ample for three numbers of at most a dozen characters each. %g keeps six
    // significant digits, which is exact for values from -100 to 100.
    char text[64];
    std::snprintf(text, sizeof text, "%d, %g, %g", m_morphingType, double(first), double(second));
    return text;
}

// Warps the given design in place, so morphDesign passes a clone. The case numbers must match
// those of stringForMorphing, or the recorded text would describe another effect.
void GlobalMorphing::applyMorphingToDesign(StitchEditing::CZudizoRuzodeDesign& design)
{
    switch (m_morphingType) {
    case 0: StEdAlgorithms::MorphingPinch(design, m_pinch); break;
    case 1: StEdAlgorithms::MorphingRipple(design, m_rippleHeight, m_rippleFrequency); break;
    case 2: StEdAlgorithms::MorphingSkewHoriz(design, m_skewH); break;
    case 3: StEdAlgorithms::MorphingSkewVert(design, m_skewV); break;
    case 4: StEdAlgorithms::MorphingSpherize(design, m_spherize); break;
    case 5: StEdAlgorithms::MorphingTwirl(design, m_twirl); break;
    case 6: StEdAlgorithms::MorphingWaveHoriz(design, m_waveHHeight, m_waveHFrequency); break;
    case 7: StEdAlgorithms::MorphingWaveVert(design, m_waveVHeight, m_waveVFrequency); break;
    default: break;
    }
    // The text is built before the lock is taken, which keeps the locked part to the assignment.
    const std::string described = stringForMorphing();
    std::lock_guard lock(m_lock);
    m_lastMorphing = described;
}

std::pair<int32_t, int32_t> GlobalMorphing::CentringTranslation(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // In 64 bits: the sums of far-apart edges leave 32.
    return {int32_t((int64_t(left) + right) / -2), int32_t((int64_t(top) + bottom) / -2)};
}

// Compares texts before cloning, so that repeated actions with unchanged settings cost little.
void GlobalMorphing::morphDesign()
{
    auto view = morphingView();
    if (!view || lastMorphing() == stringForMorphing() || !m_design)
        return;
    auto copy = m_design->Clone();
    if (!copy)
        return;
    applyMorphingToDesign(*copy);
    auto shown = StitchEditing::MakeDesignFromVisible(*copy);
    if (!shown)
        return;
    const auto b = Qh4::GetBounds(*shown, Qh4::EGetBounds::Stitches);
    // Bounds without stitches are inverted and give no centre, so such a design is not moved.
    // Edges 200 and 1000 give a shift of -600 and a design from -400 to 400. The shift comes after
    // the warp because the warp can change the bounds.
    if (b.right >= b.left && b.bottom >= b.top) {
        const auto [tx, ty] = CentringTranslation(b.left, b.top, b.right, b.bottom);
        Maths::AffineTransform move;
        move.m4 = float(tx);
        move.m5 = float(ty);
        Qh4::StitchAlgorithms::Transform(*shown, move);
    }
    // Counts finished previews only; the returns above leave it alone.
    ++m_previewsMade;
    view->setDesign(std::move(shown));
}

// The sender is ignored, since the values have already been stored through the bindings.
void GlobalMorphing::parameterDidChange(const std::shared_ptr<Foundation::Object>&) { morphDesign(); }

} // namespace Modify
