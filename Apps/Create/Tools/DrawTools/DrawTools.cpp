/*
 * Paints the canvas layer by layer: each drawRect answers to its own layer numbers, returns at
 * once for others, and reads the document, zoom and settings afresh. The zoom is screen pixels per
 * design unit, so one over it is the width of a screen pixel, and helpers refuse a zoom they can't
 * divide by. Stitches and outlines go through free functions that other callers can use with a
 * list or object of their own. Hover news arrives separately through an observer, is stored in the
 * outlines tool and shows at the next repaint of its layer.
 */
#include "Apps/Create/Tools/DrawTools/DrawTools.h"

#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "Apps/Create/SharedData.h"
#include "Apps/Create/Signals.h"
#include "Apps/Create/View/DezudizovView.h"
#include "GeometryDrawing/CurveToPath.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "VodApp/CanObj/EnumPointDataHelperRO.h"
#include "VodApp/Drawing/DrawStitches2dDirect.h"
#include "VodApp/Drawing/ShapeListDrawing.h"

#include <cmath>

namespace QorSoftware::Create {

using namespace QorPlatform;
namespace PG = QorPlatform::Graphics;

namespace {

// Not a number fails the first comparison and infinity the second, so a zoom that passes can be
// divided by.
bool UsableViewScale(float scale) { return scale > 0 && std::isfinite(scale); }

// May be null when nothing is being painted; callers test it before drawing.
std::shared_ptr<PG::GraphicsContext> ToolContext() { return PG::GraphicsContext::CurrentContext(); }

// Saves the context's state for the scope.
struct ToolStateScope {
    // Only a reference is kept, so the shared pointer to the context must be declared before the
    // scope: locals die in reverse order, and the restore then still has a context to act on.
    // Early returns restore the state too.
    explicit ToolStateScope(PG::GraphicsContext& c) : context(c) { context.SaveState(); }
    ~ToolStateScope() { context.RestoreState(); }
    PG::GraphicsContext& context;
};

// A negative width or height is made positive by moving the origin.
CommonTypes::RectF NormalisedFloatRect(const ToolRect& r)
{
    // The origin moves before the sign is turned, as it needs the negative value: x 50 with width
    // -20 becomes x 30 with width 20. The sums are done in double and narrowed to float at the
    // end.
    double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    if (w < 0)
        x += w, w = -w;
    if (h < 0)
        y += h, h = -h;
    return {float(x), float(y), float(w), float(h)};
}

// Draws the stitches the list already holds and doesn't create them; a caller that needs them
// current must do that first, as DrawStitchesOfListInDrawMode does.
void DrawFlatStitchesOfList(const DezudizovDocument& doc, const VodApp::CVodList& list, VodApp::EdosToDisplay which,
                            const ToolRect& dirty, float scale, const std::vector<VodApp::DrawStitches2dFlags>& flags)
{
    if (!UsableViewScale(scale))
        return;
    const ShapeListObjects::MinGapForTieTrims minGap(
        RoundToTenthMillimetres(SharedData::configureSettings()->stitchCreateMinGap()));
    // The view's own output is used when the document has a view; without one a renderer is made
    // for this call, so drawing works with no window.
    VodApp::FlatStitchOutput output;
    if (auto view = doc.dezudizovView())
        output = view->flatStitchOutput();
    else
        output = VodApp::MakeCocoaRenderer();
    VodApp::DrawStitches2dDirect(list, which, scale, minGap, NormalisedFloatRect(dirty), output, {}, {}, flags);
}

// Fixes the list and the filter: the document's own list, without edited or hidden entries.
void DrawFlatStitchesOfDocument(const DezudizovDocument& doc, const ToolRect& dirty, float scale,
                                const std::vector<VodApp::DrawStitches2dFlags>& flags)
{
    DrawFlatStitchesOfList(doc, doc.getVodList(), VodApp::EdosToDisplay::NotEditedNotHidden, dirty, scale, flags);
}

// Every point run of the object in the style, one screen pixel wide.
// Only the runs named runName when one is given, enumerated under base.
void DrawObjectRuns(VodApp::Drawing::IGraphicsContext& gc, const ShapeListObjects::MyObject& object,
                    VodApp::Drawing::DrawStyle style, float s, const char* base = "", const std::string& runName = {})
{
    VodApp::EnumPointDataHelperRO collector;
    // The same s goes to the enumeration and to the drawing below, so both work to one pixel size.
    collector.CollectFrom(object, ShapeListObjects::EnumPointParameters(s), base);
    // An empty runName lets every run through. A run that names its own object is drawn for that
    // one, otherwise for the object that was enumerated.
    for (const auto& run : collector.groups)
        if (runName.empty() || run->name == runName)
            VodApp::Drawing::DrawForStyle(gc, run->name.c_str(), run->data, run->object ? run->object : &object, style, s);
}

// Made on the first call and kept, so the returned reference stays good between paints; the
// drawing contexts themselves are made from it anew each time.
VodApp::Drawing::IDrawingFactory& OutlineFactory()
{
    static const auto factory = VodApp::Drawing::MakeFactory_NSGraphicsContext();
    return *factory;
}

} // namespace

// Null both when the tool has no connection point and when that point is some other kind of
// object, so callers must test it.
std::shared_ptr<DezudizovDocument> DrawToolBase::document() const
{
    return std::dynamic_pointer_cast<DezudizovDocument>(connectionPoint());
}

// ---- layer 10

void DrawHoopGrid::drawRect(const ToolRect&, int layer)
{
    auto context = ToolContext();
    if (layer != kLayerHoopGrid || !context)
        return;
    const ToolStateScope state(*context);
    auto doc = document();
    // Without a document the scale is 0, which UsableViewScale refuses, so one test below covers
    // both cases.
    const float scale = doc ? doc->cpViewScale() : 0;
    auto hoop = doc ? doc->hoopId() : nullptr;
    // The order matters: where the parts overlap, type 1 is painted last and lies on top.
    if (SharedData::hoopDatabase() && hoop && UsableViewScale(scale))
        for (int drawType : {0, 2, 1})
            hoop->drawHoopForDrawType(drawType, scale);
    // The grid follows the hoop and so lies over it. Its setting is multiplied by ten on the way,
    // so 5 is passed on as 50, and an unset colour falls back to the default.
    if (doc && doc->gridOn() && hoop) {
        const auto settings = SharedData::configureSettings();
        const auto colour = settings->GridColour().value_or(QORConfigureSettingsBase::kDefaultGrid);
        ObjC::DrawGrid(*context, hoop->hoopSize(), settings->gridSize() * 10, scale, colour);
    }
}

// ---- layer 20

void DrawStitchesTool::drawRect(const ToolRect& dirty, int layer)
{
    auto doc = document();
    if (layer != kLayerStitches || !doc)
        return;
    // Passing false for preview leaves out the document's edited entries, which lets a preview
    // list draw them instead without doubling.
    DrawStitchesOfListInDrawMode(*doc, doc->getVodList(), false, dirty);
}

// Draws for two of the draw modes, 3D and 2D; in another mode it only sets the interpolation and
// puts it back.
void DrawStitchesOfListInDrawMode(const DezudizovDocument& doc, const VodApp::CVodList& list, bool preview,
                                  const ToolRect& dirty)
{
    auto context = ToolContext();
    if (!context)
        return;
    const ToolStateScope state(*context);
    const int32_t mode = doc.drawMode();
    // Remembered before the change below and put back at the end.
    const auto interpolation = context->GetImageInterpolation();
    auto view = doc.dezudizovView();
    // Without a view there is nobody to ask, so the default applies. A view that forces fast
    // drawing wins over its own choice for the draw mode.
    context->SetImageInterpolation(!view ? PG::ImageInterpolation::Default
                                   : view->forceFastImageInterpolation() ? PG::ImageInterpolation::None
                                                                         : view->imageInterpolationForDrawMode());
    if (mode == kDrawMode3D) {
        // A document without a hoop counts as natural here.
        StitchDisplayCache::drawShapeList3d(list, !doc.hoopId() || doc.hoopId()->isNatural(), *context);
    } else if (mode == kDrawMode2D) {
        // Must come before the drawing, which reads the stitches from the list.
        list.CreateStitches(MakeCreateStitchesParams_Normal());
        DrawFlatStitchesOfList(doc, list,
                               preview ? VodApp::EdosToDisplay::NotHidden : VodApp::EdosToDisplay::NotEditedNotHidden,
                               dirty, doc.cpViewScale(), {VodApp::DrawStitches2dFlags::DashedJumpLines});
    }
    context->SetImageInterpolation(interpolation);
}

// Tests neither layer nor draw mode, so the overview gets flat stitches even while the canvas
// shows 3D. The flags leave out stop markers, trim markers and needle marks.
void DrawStitchesTool::drawStitches2dForOverviewWithDocument(const std::shared_ptr<DezudizovDocument>& doc,
                                                             const ToolRect& dirty)
{
    auto context = ToolContext();
    if (!doc || !context)
        return;
    const ToolStateScope state(*context);
    DrawFlatStitchesOfDocument(*doc, dirty, doc->cpViewScale(),
                               {VodApp::DrawStitches2dFlags::NoStopMarkers, VodApp::DrawStitches2dFlags::NoTrimMarkers,
                                VodApp::DrawStitches2dFlags::NoNeedleMarks});
}

// ---- layers 30 and 50

DrawCanOutlinesTool::DrawCanOutlinesTool()
{
    // The centre's observer never owns the tool; the destructor removes it.
    m_token = TheNtfHover().AddObserver(
        [this](const VodApp::CVodList* list, const Hover& hover) { hoverWithList(list, hover); });
}

DrawCanOutlinesTool::~DrawCanOutlinesTool()
{
    // The observer holds a bare pointer to this tool, so if it stayed registered the next hover
    // would call into a destroyed object.
    if (m_token)
        TheNtfHover().RemoveObserver(*m_token);
}

// One tool serves two layers, so the highlight can be painted apart from the outlines and with
// other layers between them.
void DrawCanOutlinesTool::drawRect(const ToolRect& dirty, int layer)
{
    if (layer == kLayerOutlines)
        drawCanOutlines(dirty);
    else if (layer == kLayerHover)
        drawCanOutlinesHover(dirty);
}

namespace {
// Runs `paint` with the document, the object drawing context and one screen pixel in
// design units, the state saved; nothing without a document or a usable zoom.
template <class Paint> void PaintOutlinesOf(const std::shared_ptr<DezudizovDocument>& doc, Paint&& paint)
{
    // The zoom test also stands for the document test, since a missing document gives 0; that is
    // why doc can be dereferenced below.
    auto context = ToolContext();
    const float scale = doc ? doc->cpViewScale() : 0;
    if (!context || !UsableViewScale(scale))
        return;
    const ToolStateScope state(*context);
    // If no drawing context can be made, paint isn't called. At zoom 4 it is handed 0.25 design
    // units as one pixel.
    if (auto gc = VodApp::Drawing::MakeContext_NSGraphicsContext(OutlineFactory()))
        paint(*doc, *gc, 1.0f / scale);
}
} // namespace

// The document supplies just the zoom, so the object need not be in its list.
void DrawObjectOutlineRuns(const std::shared_ptr<DezudizovDocument>& doc, const ShapeListObjects::MyObject& object,
                           VodApp::Drawing::DrawStyle style, const std::string& base, const std::string& runName)
{
    PaintOutlinesOf(doc, [&](const DezudizovDocument&, VodApp::Drawing::IGraphicsContext& gc, float s) {
        DrawObjectRuns(gc, object, style, s, base.c_str(), runName);
    });
}

// Finds a run by painting: the caller supplies a test of the painted result, and the last run that
// satisfies it wins. The index returned holds for an enumeration of the same object with the same
// pixel and base.
int32_t FindFirstPaintedRunFromLast(const ShapeListObjects::MyObject& object, VodApp::Drawing::DrawStyle style,
                                    float pixel, const std::string& base, const std::function<bool()>& touched)
{
    auto context = ToolContext();
    // Written as a negation so that a pixel size that is not a number is refused as well.
    if (!context || !(pixel > 0) || !std::isfinite(pixel))
        return -1;
    auto gc = VodApp::Drawing::MakeContext_NSGraphicsContext(OutlineFactory());
    if (!gc)
        return -1;
    VodApp::EnumPointDataHelperRO collector;
    collector.CollectFrom(object, ShapeListObjects::EnumPointParameters(pixel), base.c_str());
    // The index is unsigned, so it is tested before it is lowered: three runs are visited as 2, 1,
    // 0, and an empty collection is skipped without wrapping round.
    for (size_t i = collector.groups.size(); i-- > 0;) {
        const auto& run = collector.groups[i];
        VodApp::Drawing::DrawForStyle(*gc, run->name.c_str(), run->data, run->object ? run->object : &object, style,
                                      pixel);
        // Pending drawing has to reach its target before touched is asked, or the test could miss
        // the run just painted.
        context->Flush();
        if (touched())
            return int32_t(i);
    }
    return -1;
}

// Draws every visible object, but gives the selected style to one object at most.
void DrawCanOutlinesTool::drawCanOutlines(const ToolRect&)
{
    PaintOutlinesOf(document(), [](const DezudizovDocument& doc, VodApp::Drawing::IGraphicsContext& gc, float s) {
        const auto& items = doc.getVodList().items;
        const ShapeListObjects::MyObject* lastSelected = nullptr;
        // Searching from the end finds the last selected entry. With entries 1 and 3 selected, 3
        // gets the selected style and 1 is drawn like an unselected one.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (it->flags & VodApp::SelectedBit) {
                lastSelected = it->object.get();
                break;
            }
        const int32_t mode = doc.drawMode();
        for (const auto& entry : items) {
            if (!entry.object || (entry.flags & VodApp::HiddenBit))
                continue;
            // The null test comes first because the selected entry found above may hold no object.
            const bool selected = lastSelected && entry.object.get() == lastSelected;
            // Over realistic stitches only the last selected object gets an outline.
            if (mode == kDrawMode3D && !selected)
                continue;
            DrawObjectRuns(gc, *entry.object,
                           selected ? VodApp::Drawing::DrawStyle::Selected : VodApp::Drawing::DrawStyle::NotSelected, s);
        }
    });
}

void DrawCanOutlinesTool::drawCanOutlinesHover(const ToolRect&)
{
    // Returns before any context or state is touched, as nothing is hovered most of the time.
    if (!m_hover.isSet())
        return;
    PaintOutlinesOf(document(), [this](const DezudizovDocument& doc, VodApp::Drawing::IGraphicsContext& gc, float s) {
        // The block count rises before the match, so a colour change belongs to the block it
        // opens. For a list of colour, A, colour, B the blocks are 0, 0, 1, 1, and hovering colour
        // 1 highlights positions 2 and 3.
        int64_t position = 0, colourBlock = -1;
        for (const auto& entry : doc.getVodList().items) {
            if (entry.object && entry.object->ObjectName() == ShapeListObjects::ObjectTypes::ColourStitch)
                ++colourBlock;
            if (entry.object && m_hover.matches(entry.groupName, position, colourBlock))
                DrawObjectRuns(gc, *entry.object, VodApp::Drawing::DrawStyle::HighlightedHover, s);
            // Entries without an object are counted too, so the position stays equal to the list
            // index.
            ++position;
        }
    });
}

void DrawCanOutlinesTool::hoverWithList(const VodApp::CVodList* list, const Hover& hover)
{
    auto doc = document();
    // Lists are compared by address because the hover centre is shared, and news may concern
    // another document's list.
    if (!doc || list != &doc->getVodList() || hover == m_hover)
        return;
    // Stored before the redraw is asked for, so the next paint uses the new record. An empty
    // record takes the same path, and the redraw then removes the old highlight.
    m_hover = hover;
    if (auto view = doc->dezudizovView())
        view->setNeedsDisplay(true);
}

// ---- layer 0

void DrawBackgroundWithTextureTool::drawRect(const ToolRect&, int layer)
{
    auto context = ToolContext();
    auto doc = document();
    if (layer != kLayerBackground || !context || !doc)
        return;
    const ToolStateScope state(*context);
    const auto hoop = doc->hoopId();
    // Without a hoop the size is zero, and the fabric shrinks to its margins: a square of 400
    // units around the origin. A hoop 1000 wide gives a fabric from -700 to 700.
    const PG::SizeF size = hoop ? hoop->hoopSize() : PG::SizeF{};
    // The whole plane is the clip box: cairo's fixed-point coordinates do not reach the
    // platform's plane-sized rectangle, and the pixels are the same.
    const auto settings = SharedData::configureSettings();
    const auto colour = settings->BackgroundColour().value_or(QORConfigureSettingsBase::kDefaultBackground);
    // An opaque colour copied is the same pixels, and a plain fill for the rasteriser.
    context->FillRect(context->ClipBoundingBox(), colour,
                      colour.alpha >= 1 ? PG::CompositingOperation::Copy : PG::CompositingOperation::SourceOver);
    drawTextureWithCurrentZoom(doc->cpViewScale(),
                               ToolRect{{-size.width / 2 - kTextureMarginAroundHoop, -size.height / 2 - kTextureMarginAroundHoop},
                                        {size.width + 2 * kTextureMarginAroundHoop, size.height + 2 * kTextureMarginAroundHoop}});
    const auto picture = doc->image();
    if (!picture || !picture->image)
        return;
    const auto picSize = picture->image->Size();
    const auto& t = doc->imageTransform();
    // Worked out in double so that the product of two large floats does not overflow and a nearly
    // flat placement is not lost to rounding.
    const double determinant = double(t.m0) * t.m3 - double(t.m1) * t.m2;
    // A singular placement has no picture to show.
    if (!(picSize.width > 0) || !(picSize.height > 0) || !std::isfinite(determinant) || determinant == 0)
        return;
    // The placement goes in before the flip, so the flip acts in the picture's own coordinates and
    // the placement then moves the upright picture.
    context->ConcatTransform({t.m0, t.m1, t.m2, t.m3, t.m4, t.m5});
    // Upright on the flipped canvas: the picture's first row at the top.
    context->ConcatTransform({1, 0, 0, -1, 0, 0});
    // The rectangle is centred on the origin, so the flip turns the picture in place and m4 and m5
    // position its centre.
    context->DrawImage(*picture->image, {-picSize.width / 2, -picSize.height / 2, picSize.width, picSize.height},
                       PG::CompositingOperation::SourceOver, doc->imageOpacity());
}

void DrawBackgroundWithTextureTool::drawTextureWithCurrentZoom(float zoom, const ToolRect& rect)
{
    auto context = ToolContext();
    auto texture = SharedData::configureSettings()->TextureImage();
    if (!context || !texture || !UsableViewScale(zoom))
        return;
    const auto size = texture->Size();
    // A picture without area would make tiles of no size.
    if (!(size.width > 0) || !(size.height > 0))
        return;
    // At zoom 2 a picture 128 wide gives tiles 64 units wide, which are again 128 pixels on
    // screen.
    const ToolStateScope state(*context);
    // The texture keeps its size on screen at every zoom.
    QorHelpers::DrawTiledInRect(*texture, {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height}, 0,
                                {size.width / zoom, size.height / zoom}, {0, 0}, 1.0f);
}

// The width is in the units of the current context, so a caller who wants a fixed width on screen
// must allow for the zoom.
void DrawEmphasisedRect(const ToolRect& rect, float lineWidth)
{
    auto context = ToolContext();
    if (!context)
        return;
    auto path = PG::BezierPath::WithRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    path.SetLineWidth(lineWidth);
    // White has to go first, or it would cover the black. At width 3 the black line is 1.98 wide
    // and leaves about half a unit of white on each side.
    context->Stroke(path, PG::Color{1, 1, 1, 1});
    path.SetLineWidth(lineWidth * 0.66);
    context->Stroke(path, PG::Color{0, 0, 0, 1});
}

} // namespace QorSoftware::Create
