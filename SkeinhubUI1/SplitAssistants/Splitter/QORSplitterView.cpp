/*
 * Paints a design with its hoop grid, cut lines and drag handles in a zoomable view, and turns
 * mouse actions into moving, inserting and deleting points on the cuts. The split record comes
 * from the assistant, which is held weakly; record() fetches it on first need, and painting, hit
 * tests and edits then work on that one shared object. Mouse positions are turned into layout
 * points, with the origin at the centre and y growing downwards, before a cut is tested. A press
 * picks the cut and point, movePoint carries it along, and the release lets it go.
 */
#include "SkeinhubUI1/SplitAssistants/Splitter/QORSplitterView.h"

#include "Graphics/QorResources/CursorPictures.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"
#include "SkeinhubUI1/SplitAssistants/Splitter/QORSplitterAssistant.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <mutex>

using namespace QorPlatform;
using Graphics::BezierPath;
using Graphics::Color;
using QorSoftware::Localization::ProgramLocalizedString;
namespace Splitting = QorSoftware::StitchAlgorithms::Splitting;

namespace {

// The last value is the opacity: 0.35 * 0.7 makes the cut lines about a quarter opaque, so the
// stitches show through them.
constexpr Color kSplitterCutColour{1, 1, 1, 0.35 * 0.7};
constexpr Color kSplitterBandColour{1, 1, 1, 0.3};
constexpr Color kSplitterBlack{0, 0, 0, 1}, kSplitterWhite{1, 1, 1, 1};
// Layout points are held inside this, so int casts and differences stay defined.
constexpr double kMaxLayoutCoordinate = 1e8;

// Callers divide by the result, so a zoom that is zero, negative, infinite or not a number is
// replaced by 1.
double SplitterViewZoom(float zoom) { return std::isfinite(zoom) && zoom > 0 ? double(zoom) : 1.0; }

// Clamping comes before the cast, so 3e9 becomes 100000000 where a direct cast would be undefined.
// The cast cuts towards zero, 12.9 to 12 and -12.9 to -12. A NaN passes through the clamp, so it
// has to be filtered earlier, as getMouse does.
int SplitterViewInt(double v) { return int(std::clamp(v, -kMaxLayoutCoordinate, kMaxLayoutCoordinate)); }

Splitting::PointI SplitterViewPointI(QORZoomView::Point p) { return {SplitterViewInt(p.x), SplitterViewInt(p.y)}; }

BezierPath SplitterViewPolygon(std::initializer_list<Graphics::PointD> points)
{
    BezierPath path;
    bool first = true;
    for (const auto& p : points) {
        first ? path.MoveToPoint(p) : path.LineToPoint(p);
        first = false;
    }
    path.ClosePath();
    return path;
}

// Gives null when the picture cannot be made, which is the sign for initCursors to put a system
// cursor in its place.
std::shared_ptr<AppKit::Cursor> SplitterViewCursor(const char* name, double x, double y)
{
    auto picture = QorSoftware::QorResources::MakeCursorPicture(name);
    return picture ? std::make_shared<AppKit::Cursor>(name, picture, Foundation::Point{x, y}) : nullptr;
}

// The order of the rows matters: a row's index is the tool number contextMenu compares with the
// current tool, and it also picks the row's picture.
const std::vector<std::pair<const char*, const char*>>& SplitterMenuToolRows()
{
    static const std::vector<std::pair<const char*, const char*>> rows{
        {"Move Points", "movePointsAction:"}, {"Insert Points", "insertPointsAction:"}, {"Delete Points", "deletePointsAction:"}};
    return rows;
}

// The factor has two uses: Describe binds it to the row's action, and contextMenu compares it with
// the current zoom to tick the row.
struct SplitterZoomRow {
    const char* title;
    const char* action;
    float factor;
};
const std::vector<SplitterZoomRow>& SplitterMenuZoomRows()
{
    // All the factors are exact in binary floating point, so the menu's equality test works for a
    // zoom set from this table.
    static const std::vector<SplitterZoomRow> rows{{"Zoom to 100%", "zoom100Action:", 1},  {"Zoom to 200%", "zoom200Action:", 2},
                                                   {"Zoom to 400%", "zoom400Action:", 4},  {"Zoom to 800%", "zoom800Action:", 8},
                                                   {"Zoom to 75%", "zoom75Action:", 0.75f}, {"Zoom to 50%", "zoom50Action:", 0.5f},
                                                   {"Zoom to 25%", "zoom25Action:", 0.25f}};
    return rows;
}

} // namespace

// Binds the selector names that the context menu sends to this view. The names here and in the row
// tables must stay the same text, or a menu item finds no handler.
void QORSplitterView::Describe(Foundation::ClassBuilder<QORSplitterView>& c)
{
    using V = QORSplitterView;
    // Makes one handler for each tool number, captured by value because the handler outlives this
    // call. The choice is passed to the assistant; once that is gone a click does nothing.
    auto tool = [](int t) {
        return [t](V& v, const std::shared_ptr<Foundation::Object>& sender) {
            auto a = v.m_splitterAssistant.lock();
            if (!a)
                return;
            t == 0 ? a->selectPointAction(sender) : t == 1 ? a->addPointAction(sender) : a->removePointAction(sender);
        };
    };
    c.Action("movePointsAction:", tool(0)).Action("insertPointsAction:", tool(1)).Action("deletePointsAction:", tool(2));
    // The assistant does the fitting while it exists; without it the view fits itself, so the
    // command still works.
    c.Action("zoomToFitAction:", [](V& v, const std::shared_ptr<Foundation::Object>&) {
        if (auto a = v.m_splitterAssistant.lock())
            a->scaleToFitAction(nullptr);
        else
            v.ZoomFit();
    });
    for (const auto& row : SplitterMenuZoomRows()) {
        const float factor = row.factor;
        c.Action(row.action, [factor](V& v, const std::shared_ptr<Foundation::Object>&) { v.zoomTo(factor); });
    }
}

// Starts in fit mode, so changes of the bounds refit the design until zoomTo switches the mode to
// free.
QORSplitterView::QORSplitterView(Rect frame) : QORZoomView(frame)
{
    initCursors();
    SetZoomViewMode(kZoomFit);
    SetZoomBuddyIdentifier(QORSplitterAssistant::kZoomBuddy);
}

QORSplitterView::~QORSplitterView() = default;

// Tries the program's own pictures first and then fills the gaps with system cursors, so a missing
// picture still leaves its tool with a pointer.
void QORSplitterView::initCursors()
{
    m_addPointCursor = SplitterViewCursor(kInsertCursor, 0, 0);
    m_deletePointCursor = SplitterViewCursor(kRemoveCursor, 0, 0);
    m_horizCursor = SplitterViewCursor(kHorizontalCursor, 9, 4);
    m_vertCursor = SplitterViewCursor(kVerticalCursor, 4, 9);
    m_zoomCursor = SplitterViewCursor(kZoomCursor, 3, 3);
    // The model's stand-ins for pictures that are missing.
    if (!m_addPointCursor)
        m_addPointCursor = AppKit::Cursor::DragCopy();
    if (!m_deletePointCursor)
        m_deletePointCursor = AppKit::Cursor::OperationNotAllowed();
    if (!m_horizCursor)
        m_horizCursor = AppKit::Cursor::ResizeLeftRight();
    if (!m_vertCursor)
        m_vertCursor = AppKit::Cursor::ResizeUpDown();
    if (!m_zoomCursor)
        m_zoomCursor = AppKit::Cursor::Crosshair();
}

// Compares the text and not the pointer, so a name from anywhere will do, but it must not be null.
// A name that matches none of the four tests gets the zoom cursor.
const std::shared_ptr<AppKit::Cursor>& QORSplitterView::cursorFor(const char* name) const
{
    const std::string n = name;
    if (n == kInsertCursor)
        return m_addPointCursor;
    if (n == kRemoveCursor)
        return m_deletePointCursor;
    if (n == kHorizontalCursor)
        return m_horizCursor;
    if (n == kVerticalCursor)
        return m_vertCursor;
    return m_zoomCursor;
}

void QORSplitterView::setSplitterAssistant(std::shared_ptr<QORSplitterAssistant> assistant)
{
    // Stored weakly, so the view does not keep the assistant alive and each use has to lock it.
    m_splitterAssistant = assistant;
    m_image.reset();
    // Must be cleared together with the picture: DrawRect builds a picture only while this is
    // false, and would otherwise go on painting none.
    m_imageMade = false;
}

// Fetches the record once and keeps a share of it. While there is no assistant, or it has no
// record to give, the result is null and the next call tries again.
QORSplitterView::Properties* QORSplitterView::record()
{
    if (!m_properties)
        if (auto a = m_splitterAssistant.lock())
            m_properties = a->getSplitterProperties();
    return m_properties.get();
}

void QORSplitterView::setCursor(const std::shared_ptr<AppKit::Cursor>& cursor)
{
    if (cursor)
        cursor->Set();
}

// ---- tracking

void QORSplitterView::addViewTrackingArea()
{
    // Covers the visible part as it is at this moment, so a scroll or resize needs a new area;
    // UpdateTrackingAreas makes it.
    m_trackingArea = std::make_shared<AppKit::TrackingArea>(
        VisibleRect(), AppKit::kTrackingMouseEnteredAndExited | AppKit::kTrackingMouseMoved | AppKit::kTrackingCursorUpdate |
                           AppKit::kTrackingActiveInActiveApp,
        std::static_pointer_cast<AppKit::Responder>(shared_from_this()));
    AddTrackingArea(m_trackingArea);
}

void QORSplitterView::removeViewTrackingArea()
{
    // The reset that follows makes a second removal harmless, which matters because several
    // callers remove before they know whether an area exists.
    if (m_trackingArea)
        RemoveTrackingArea(m_trackingArea);
    m_trackingArea.reset();
}

void QORSplitterView::UpdateTrackingAreas()
{
    // The old area goes first; if areas were only added, stale ones would pile up and report the
    // same mouse movement again.
    removeViewTrackingArea();
    addViewTrackingArea();
}

void QORSplitterView::ViewDidMoveToWindow()
{
    QORZoomView::ViewDidMoveToWindow();
    removeViewTrackingArea();
    // Without a window the area stays removed. With one, the window must be told to deliver
    // mouse-moved events, or the cursor would not follow what lies under the mouse.
    if (auto window = GetWindow()) {
        window->SetAcceptsMouseMovedEvents(true);
        addViewTrackingArea();
    }
}

// ---- the design picture

void QORSplitterView::getImage()
{
    m_image.reset();
    m_screenImage.reset();
    m_imageScale = 0;
    // Set before the early returns, so a design that gives no picture is not tried again at each
    // paint.
    m_imageMade = true;
    auto a = m_splitterAssistant.lock();
    if (!a || a->getDesign().empty() || !a->getDesign().front())
        return;
    const auto& design = a->getDesign().front();
    m_imageBounds = QorSoftware::Qh4::GetBounds(*design, QorSoftware::Qh4::EGetBounds::Stitches);
    // The subtraction is done in double, since the difference of two far apart ints could
    // overflow.
    const double w = double(m_imageBounds.right) - m_imageBounds.left, h = double(m_imageBounds.bottom) - m_imageBounds.top;
    // Written as a negated test so that bounds turned inside out, as well as a NaN, end here
    // without a picture.
    if (!(w >= 0 && h >= 0))
        return;
    // Shrinks the design until both sides fit and does not enlarge it: a width of twice
    // kMaxPictureSide gives 0.5, a small design gives 1. A side of zero divides to infinity, so
    // that case is set to 1 as well.
    double scale = std::min(kMaxPictureSide / w, kMaxPictureSide / h);
    if (w == 0 || h == 0 || scale > 1)
        scale = 1;
    namespace Drawing = QorSoftware::Qh4::Drawing;
    const auto params = Drawing::EmbStitchDrawingParams::Make3D(Drawing::CutOutFill(), -1.0f, Drawing::NoFlags, {});
    const QorSoftware::Qh4::COneOrManyDesigns many(std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>{design});
    auto picture = EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(
        Make3DBitmapScaleAndMaxDim{float(scale), int32_t(kMaxPictureSide)}, &many, &params, nullptr);
    if (!picture)
        return;
    m_image = picture;
    m_imageScale = scale;
    // The sums are 64-bit to avoid overflow, and y is negated because the picture is painted with
    // y upwards. A design from top 0 to bottom 200 gets cy = -100 and is drawn from -200 to 0. The
    // full width and height are kept, so the picture's own scale does not change its size in the
    // layout.
    const int cx = int((int64_t(m_imageBounds.left) + m_imageBounds.right) / 2);
    const int cy = -int((int64_t(m_imageBounds.top) + m_imageBounds.bottom) / 2);
    m_drawBounds = {{cx - w / 2, cy - h / 2}, {w, h}};
}

// ---- drawing

const Graphics::Image* QORSplitterView::pictureForZoom(double zoom)
{
    // The result is owned by the view's members; use it at once, because a new zoom or a new
    // picture replaces it.
    if (!m_image || !m_scaledCopies)
        return m_image.get();
    const Graphics::SizeF full = m_image->Size();
    // Size in pixels at this zoom, rounded up so no edge is lost: 1001 units at zoom 0.5 need 501
    // pixels.
    const double w = std::ceil(m_drawBounds.size.width * zoom), h = std::ceil(m_drawBounds.size.height * zoom);
    // Only a smaller copy pays: at or above the picture's own size it is drawn as it is.
    if (!(w >= 1 && h >= 1 && w < full.width && h < full.height))
        return m_image.get();
    // Repaints at an unchanged zoom reuse the copy. getImage drops it when the picture is rebuilt.
    if (m_screenImage && m_screenZoom == zoom)
        return m_screenImage.get();
    m_screenImage.reset();
    // In the drawing target's own layout: drawn without a conversion each time.
    auto rep = Graphics::BitmapImageRep::Create(int32_t(w), int32_t(h), 8, 4, true, false, Graphics::ColorSpaceName::SRGB,
                                                Graphics::kBitmapFormatDrawingTarget, 0, 0);
    auto target = rep ? Graphics::GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    if (!target)
        return m_image.get();
    // Copy mode overwrites the new bitmap, transparency included, so nothing from its earlier
    // contents mixes in.
    target->DrawImage(*m_image, {0, 0, w, h}, Graphics::CompositingOperation::Copy, 1);
    target->Flush();
    m_screenImage = std::make_shared<Graphics::Image>(Graphics::SizeF{w, h});
    m_screenImage->AddRepresentation(rep);
    m_screenZoom = zoom;
    return m_screenImage.get();
}

void QORSplitterView::drawPaintCutAreas(const PropertiesPtr& properties, Graphics::GraphicsContext& context)
{
    if (!properties)
        return;
    // The sides are widened to double before subtracting, so large rectangles cannot overflow.
    for (int i = 0; i < properties->cuts.Count(); ++i) {
        const RectI& r = properties->cuts.Cut(i).GetLimitRect();
        context.FillRect({double(r.left), double(r.top), double(r.right) - r.left, double(r.bottom) - r.top}, kSplitterBandColour,
                         Graphics::CompositingOperation::SourceOver);
    }
}

void QORSplitterView::drawCuts(const PropertiesPtr& properties, double zoom, Graphics::GraphicsContext& context)
{
    if (!properties)
        return;
    // The points have y downwards, so the caller must have flipped the axis before this runs.
    for (int i = 0; i < properties->cuts.Count(); ++i) {
        const auto& points = properties->cuts.Cut(i).Points();
        if (points.empty())
            continue;
        BezierPath path;
        // Dividing by the zoom keeps the line one pixel wide on screen: at zoom 4 the width is
        // 0.25 layout units.
        path.SetLineWidth(1 / zoom);
        path.MoveToPoint({double(points.front().x), double(points.front().y)});
        for (size_t k = 1; k < points.size(); ++k)
            path.LineToPoint({double(points[k].x), double(points[k].y)});
        context.Stroke(path, kSplitterCutColour);
    }
}

void QORSplitterView::drawWidgets(const PropertiesPtr& properties, double zoom, Graphics::GraphicsContext& context)
{
    if (!properties)
        return;
    // Handles keep their size on screen too; at zoom 2 they cover half as many layout units.
    const double s = kHandleSize / zoom;
    for (int i = 0; i < properties->cuts.Count(); ++i) {
        const auto& cut = properties->cuts.Cut(i);
        const auto& points = cut.Points();
        const RectI& r = cut.GetLimitRect();
        // A cut whose limits are at least as tall as wide counts as vertical, so a square one does
        // too.
        const bool vertical = int64_t(r.bottom) - r.top >= int64_t(r.right) - r.left;
        for (size_t k = 0; k < points.size(); ++k) {
            const double x = points[k].x, y = points[k].y;
            BezierPath shape;
            // The ends are triangles pointing along the cut towards its middle when it runs
            // downwards or to the right; points between are squares. For a vertical cut starting
            // at (100, 0) with s = 5 the first handle is (95, 0), (100, 5), (105, 0). A cut of a
            // single point gets the first shape.
            if (k == 0)
                shape = vertical ? SplitterViewPolygon({{x - s, y}, {x, y + s}, {x + s, y}})
                                 : SplitterViewPolygon({{x, y - s}, {x + s, y}, {x, y + s}});
            else if (k + 1 == points.size())
                shape = vertical ? SplitterViewPolygon({{x - s, y}, {x, y - s}, {x + s, y}})
                                 : SplitterViewPolygon({{x, y - s}, {x - s, y}, {x, y + s}});
            else
                shape = BezierPath::WithRect(x - s / 2, y - s / 2, s, s);
            shape.SetLineWidth(1 / zoom);
            // Black fill with a white outline on top keeps a handle visible over both dark and
            // light stitches.
            context.Fill(shape, kSplitterBlack);
            context.Stroke(shape, kSplitterWhite);
        }
    }
}

void QORSplitterView::drawSplitsBounds(const PropertiesPtr& properties, double zoom, Color colour,
                                       Graphics::GraphicsContext& context)
{
    if (!properties || !properties->splitActive)
        return;
    const auto size = properties->multiHoops.GetMultiHoopSize();
    // The border is centred on the origin. Dividing by 2.0 keeps the half: a width of 101 starts
    // at -50.5.
    BezierPath border = BezierPath::WithRect(-size.width / 2.0, -size.height / 2.0, size.width, size.height);
    border.SetLineWidth(1 / zoom);
    context.Stroke(border, colour);
}

// Paints from back to front: white ground, bands, design picture, grid and border, cuts, handles,
// and last the zoom rectangle. A step moved earlier would be covered by those after it.
void QORSplitterView::DrawRect(const Rect&, Graphics::GraphicsContext& context)
{
    const double z = SplitterViewZoom(CurrentZoom());
    context.SaveState();
    CorrectDrawForZooming(context);
    ContextToHoop00(context);
    const Rect visible = VisibleRect();
    // From here the origin is the middle of the bounds, so the visible rectangle is shifted by
    // half of them: with bounds 800 wide, x = 0 becomes -400.
    const Size offset{Bounds().size.width / 2, Bounds().size.height / 2};
    context.FillRect({visible.origin.x - offset.width, visible.origin.y - offset.height, visible.size.width, visible.size.height},
                     kSplitterWhite, Graphics::CompositingOperation::Copy);
    // Must come before the drawing calls, because it fills m_properties, which they read.
    Properties* p = record();
    drawPaintCutAreas(m_properties, context);
    if (!m_imageMade)
        getImage();
    if (const auto* picture = pictureForZoom(z))
        context.DrawImage(*picture, {m_drawBounds.origin.x, m_drawBounds.origin.y, m_drawBounds.size.width, m_drawBounds.size.height},
                          Graphics::CompositingOperation::SourceOver, 1);
    if (p) {
        auto a = m_splitterAssistant.lock();
        const auto size = p->multiHoops.GetMultiHoopSize();
        const double W = size.width, H = size.height;
        Color grid{0.35, 0.35, 0.35, 0.7};
        double spacing = 100;
        if (a) {
            if (const auto c = a->getGridColour())
                grid = *c;
            const double g = double(a->getGridSize()) * 10;
            spacing = g == 0 || !std::isfinite(g) ? 100 : g;
        }
        if (spacing > 1e-8 && W > 0 && H > 0) {
            BezierPath lines;
            lines.SetLineWidth(kGridLineWidth / z);
            // Lines nearer than a pixel apart are not worth a stroke each.
            const double step = std::max(spacing, 1 / z);
            // Lines run outwards from the centre in pairs, and the inner break adds the centre
            // line once. Stopping 0.05 short keeps a line off the border: W = 400 with a step of
            // 100 gives lines at -100, 0 and 100, not at 200.
            for (double o = 0; o < W / 2 - 0.05; o += step)
                for (const double x : {o, -o}) {
                    lines.MoveToPoint({x, -H / 2});
                    lines.LineToPoint({x, H / 2});
                    if (o == 0)
                        break;
                }
            for (double o = 0; o < H / 2 - 0.05; o += step)
                for (const double y : {o, -o}) {
                    lines.MoveToPoint({-W / 2, y});
                    lines.LineToPoint({W / 2, y});
                    if (o == 0)
                        break;
                }
            context.Stroke(lines, grid);
            BezierPath border = BezierPath::WithRect(-W / 2, -H / 2, W, H);
            border.SetLineWidth(kBorderLineWidth / z);
            context.Stroke(border, grid);
        }
        // Cuts have y downwards, so the axis is flipped for them and flipped back afterwards; the
        // zoom rectangle below relies on y upwards.
        context.ConcatTransform(Graphics::AffineMatrix::Scaling(1, -1));
        drawCuts(m_properties, z, context);
        drawWidgets(m_properties, z, context);
        context.ConcatTransform(Graphics::AffineMatrix::Scaling(1, -1));
    }
    if (m_mouseIsDown && m_currentTool == kZoomToRect) {
        const Rect r = getZoomRect();
        // The rectangle comes with y downwards and is mirrored by hand: y = 10 with height 20 is
        // drawn from -30 to -10.
        BezierPath band = BezierPath::WithRect(r.origin.x, -r.origin.y - r.size.height, r.size.width, r.size.height);
        band.SetLineWidth(kGridLineWidth / z);
        context.Stroke(band, kSplitterBlack);
    }
    context.RestoreState();
}

// ---- the mouse

QORSplitterView::Point QORSplitterView::getMouse(const Event& e)
{
    // Each call moves the current position to the last one before reading the event. Calling twice
    // for the same event therefore makes both equal, which movePoint takes as no movement.
    m_lastWindowMousePt = m_currentWindowMousePt;
    m_last00MousePt = m_current00MousePt;
    const Point inView = ConvertPointFromView(e.locationInWindow, nullptr);
    // A position that is no number keeps the last one.
    if (!std::isfinite(inView.x) || !std::isfinite(inView.y))
        return m_current00MousePt;
    m_currentWindowMousePt = inView;
    const Size b = Bounds().size;
    // Moves the origin to the centre and turns y downwards: with bounds 800 by 600, view point
    // (500, 100) becomes (100, 200). The clamp keeps later int conversions in range.
    m_current00MousePt = {std::clamp(inView.x - b.width / 2, -kMaxLayoutCoordinate, kMaxLayoutCoordinate),
                          std::clamp(b.height / 2 - inView.y, -kMaxLayoutCoordinate, kMaxLayoutCoordinate)};
    return m_current00MousePt;
}

// Gives the index of the first point whose square around it holds the position, or -1 for no hit,
// a bad cut index or no record. It cannot fetch the record itself, so callers run record() first.
int QORSplitterView::pointHit(int cut, Point layout) const
{
    if (!m_properties || cut < 0 || cut >= m_properties->cuts.Count())
        return -1;
    // Half the side in layout units, so the target is equally large on screen at any zoom.
    const double half = kPointHitSide / SplitterViewZoom(CurrentZoom()) / 2;
    const auto& points = m_properties->cuts.Cut(cut).Points();
    for (size_t k = 0; k < points.size(); ++k)
        if (std::abs(layout.x - points[k].x) <= half && std::abs(layout.y - points[k].y) <= half)
            return int(k);
    return -1;
}

// Gives the index of the first segment whose grown bounding box holds the position. It is a box
// test, not a distance to the line: for a segment from (0, 0) to (100, 100) the point (90, 10) is
// a hit.
int QORSplitterView::segmentHit(int cut, Point layout) const
{
    if (!m_properties || cut < 0 || cut >= m_properties->cuts.Count())
        return -1;
    const double grow = kSegmentHitGrowth / SplitterViewZoom(CurrentZoom());
    const auto& points = m_properties->cuts.Cut(cut).Points();
    // Adding to k, not subtracting from the size, keeps the loop from wrapping round when a cut
    // has no points.
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const double l = std::min(points[k].x, points[k + 1].x) - grow, r = std::max(points[k].x, points[k + 1].x) + grow;
        const double t = std::min(points[k].y, points[k + 1].y) - grow, b = std::max(points[k].y, points[k + 1].y) + grow;
        if (layout.x >= l && layout.x <= r && layout.y >= t && layout.y <= b)
            return int(k);
    }
    return -1;
}

// True for a cut wider than tall, whose ends show the vertical cursor: 300 by 10 gives true, a
// square gives false, in line with drawWidgets. The record and the index must already be checked.
bool QORSplitterView::endPointIsVerticalMove(int cut) const
{
    const RectI& r = m_properties->cuts.Cut(cut).GetLimitRect();
    return int64_t(r.right) - r.left > int64_t(r.bottom) - r.top;
}

// The index is ignored and the whole view is repainted.
void QORSplitterView::redrawCut(int)
{
    SetNeedsDisplay(true);
}

void QORSplitterView::MouseDown(const Event& e)
{
    m_isFirstOrLastPoint = false;
    // A press with Control opens the menu and returns before any drag state is set, so it cannot
    // start an edit.
    if (e.modifierFlags & AppKit::kControlKeyMask) {
        RightMouseDown(e);
        return;
    }
    m_mouseIsDown = true;
    m_draggingCutIndex = -1;
    getMouse(e);
    // Kept as the fixed corner of the zoom rectangle; getZoomRect spans from here to the current
    // position.
    m_initial00MousePt = m_current00MousePt;
    Properties* p = record();
    if (m_spaceDown || !p || m_currentTool == kZoomToRect || p->cuts.Count() == 0)
        return;
    auto& cuts = p->cuts;
    if (m_currentTool == kMovePoints) {
        // The loop ends at the first cut hit, so where handles of two cuts overlap the lower index
        // wins.
        for (int i = 0; i < cuts.Count() && m_draggingCutIndex < 0; ++i) {
            const int k = pointHit(i, m_current00MousePt);
            if (k < 0)
                continue;
            const auto& points = cuts.Cut(i).Points();
            m_isFirstOrLastPoint = k == 0 || k + 1 == int(points.size());
            m_last00MousePt = m_current00MousePt;
            cuts.Cut(i).PointCaptured(points[size_t(k)], 1);
            m_draggingCutIndex = i;
            // Remembers where the captured point stands, because movePoint finds it again by
            // position and not by index.
            m_initialPoint = points[size_t(k)];
        }
    } else if (m_currentTool == kDeletePoints) {
        for (int i = 0; i < cuts.Count(); ++i) {
            const int k = pointHit(i, m_current00MousePt);
            auto& cut = cuts.Cut(i);
            const int n = int(cut.Points().size());
            // Leaves out a miss (-1) and both ends, so a cut keeps its first and last point. With
            // n = 2 no index gets past this test.
            if (k <= 0 || k >= n - 1)
                continue;
            cut.PointCaptured(cut.Points()[size_t(k)], 1);
            const int captured = cut.GetCapturedIndex();
            // Tested again on the index the cut itself captured, since that is the point
            // DeletePoint works with and it need not equal k.
            if (captured > 0 && captured < n - 1) {
                cut.DeletePoint();
                setCursor(AppKit::Cursor::Arrow());
                redrawCut(i);
            }
        }
    } else if (m_currentTool == kInsertPoints) {
        const PointI mouse = SplitterViewPointI(m_current00MousePt);
        for (int i = 0; i < cuts.Count(); ++i) {
            if (segmentHit(i, m_current00MousePt) < 0)
                continue;
            auto& cut = cuts.Cut(i);
            // The box test above is coarse, so the cut has the last word; if it captures nothing,
            // the next cut is tried.
            if (cut.PointCaptured(mouse, 0) < 0)
                continue;
            cut.InsertPoint();
            // The new point becomes the dragged one, so it can be placed without letting go of the
            // button. The break below limits a press to one insertion.
            m_draggingCutIndex = i;
            m_initialPoint = mouse;
            redrawCut(i);
            break;
        }
    }
}

void QORSplitterView::RightMouseDown(const Event& e)
{
    // Held in a member, so the menu stays owned after this function returns.
    m_lastMenu = contextMenu();
    AppKit::Menu::PopUpContextMenu(m_lastMenu, e, *this);
}

namespace {
// Read once per name: the menu is built at every right click.
std::shared_ptr<Graphics::Image> MenuPicture(const char* name)
{
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<Graphics::Image>> pictures;
    std::lock_guard guard(lock);
    // A failed lookup is stored as null and counts as read, so a missing picture is not searched
    // for again.
    auto [it, added] = pictures.try_emplace(name);
    if (added)
        it->second = SkeinhubUI1Locator::ImageForResource(name, "png");
    return it->second;
}
} // namespace

std::shared_ptr<AppKit::Menu> QORSplitterView::contextMenu()
{
    auto menu = Foundation::Make<AppKit::Menu>(std::string());
    auto a = m_splitterAssistant.lock();
    // The assistant's tool decides which row is ticked; the view's own is used when there is no
    // assistant.
    const int tool = a ? a->getCurrentTool() : m_currentTool;
    const auto& toolRows = SplitterMenuToolRows();
    // The items send their actions to this view, which must already be owned by a shared_ptr for
    // shared_from_this to work.
    const auto self = shared_from_this();
    static const char* const kToolPictures[] = {"SplitterEditNode", "SplitterAddNode", "SplitterRemoveNode"};
    for (size_t i = 0; i < toolRows.size(); ++i) {
        auto item = menu->AddItem(ProgramLocalizedString(toolRows[i].first), Foundation::Sel(toolRows[i].second));
        item->SetTarget(self);
        if (i < std::size(kToolPictures))
            item->SetImage(MenuPicture(kToolPictures[i]));
        // Ticks the row of the current tool: tool 1 ticks the second row. A tool outside 0 to 2
        // has no row and ticks the first.
        item->SetState(int(i) == (tool < 0 || tool > 2 ? 0 : tool) && (tool != kZoomToRect || i == 0) ? 1 : 0);
    }
    menu->AddItem(AppKit::MenuItem::SeparatorItem());
    const bool fit = GetZoomViewMode() != kZoomFree;
    auto fitItem = menu->AddItem(ProgramLocalizedString("Zoom to Fit"), Foundation::Sel("zoomToFitAction:"));
    fitItem->SetTarget(self);
    fitItem->SetImage(MenuPicture("ToolbarZoomToFitTemplate"));
    fitItem->SetState(fit ? 1 : 0);
    const float zoom = CurrentZoom();
    for (const auto& row : SplitterMenuZoomRows()) {
        auto item = menu->AddItem(ProgramLocalizedString(row.title), Foundation::Sel(row.action));
        item->SetTarget(self);
        // Ticked in free mode only; a fit that happens to land on exactly 100% ticks the fit row
        // and not this one as well.
        item->SetState(!fit && zoom == row.factor ? 1 : 0);
    }
    return menu;
}

void QORSplitterView::SetBounds(Rect bounds)
{
    // The base class takes the new bounds first, so the fit below works with them.
    QORZoomView::SetBounds(bounds);
    // The fit sets the bounds again; that second call changes nothing and must not recurse.
    if (m_refitting || GetZoomViewMode() != kZoomFit)
        return;
    if (auto a = m_splitterAssistant.lock()) {
        m_refitting = true;
        a->scaleToFitAction(nullptr);
        m_refitting = false;
    }
}

void QORSplitterView::zoomTo(float factor)
{
    // The mode changes before the zoom: in fit mode a change of bounds makes SetBounds fit again,
    // which would undo the chosen factor.
    SetZoomViewMode(kZoomFree);
    ZoomSet(factor, true);
    if (auto a = m_splitterAssistant.lock())
        a->magnificationChanged();
}

void QORSplitterView::movePoint(const Event& e)
{
    getMouse(e);
    // Nothing moved, so a plain click neither marks the cuts as changed nor pulls a point to the
    // mouse.
    if (m_currentWindowMousePt.x == m_lastWindowMousePt.x && m_currentWindowMousePt.y == m_lastWindowMousePt.y)
        return;
    if (m_spaceDown) {
        // At or below the fitting zoom there is nothing to pan.
        if (CurrentZoom() <= ZoomForZoomFit()) {
            setCursor(AppKit::Cursor::Arrow());
        } else {
            setCursor(AppKit::Cursor::ClosedHand());
            PanDocumentPoint(m_lastWindowMousePt, m_currentWindowMousePt);
            // Panning changes which document point lies under the mouse, so the position is read
            // again for the next step to start from.
            getMouse(e);
        }
        return;
    }
    if (m_currentTool == kDeletePoints) {
        setCursor(AppKit::Cursor::Arrow());
        return;
    }
    if (m_currentTool == kZoomToRect) {
        SetNeedsDisplay(true);
        setCursor(m_zoomCursor);
        return;
    }
    Properties* p = record();
    if (!p || m_draggingCutIndex < 0 || m_draggingCutIndex >= p->cuts.Count())
        return;
    auto& cut = p->cuts.Cut(m_draggingCutIndex);
    // The point is found again at its last known place. If the cut no longer has one there, the
    // drag does nothing.
    if (cut.PointCaptured(m_initialPoint, 1) < 0 || cut.GetCapturedIndex() < 0) {
        setCursor(AppKit::Cursor::Arrow());
        return;
    }
    if (auto a = m_splitterAssistant.lock())
        a->setChangedPoints();
    const int index = cut.GetCapturedIndex();
    cut.MovePoint(SplitterViewPointI(m_current00MousePt), true);
    // Read back from the cut, as the point may not end up exactly where the mouse asked. The next
    // drag step looks for it here, so a stale value would lose it.
    m_initialPoint = cut.Points()[size_t(index)];
    redrawCut(m_draggingCutIndex);
    const bool end = index == 0 || index + 1 == int(cut.Points().size());
    if (end)
        setCursor(endPointIsVerticalMove(m_draggingCutIndex) ? m_vertCursor : m_horizCursor);
    else
        setCursor(AppKit::Cursor::Crosshair());
}

void QORSplitterView::MouseDragged(const Event& e) { movePoint(e); }

QORSplitterView::Rect QORSplitterView::getZoomRect() const
{
    // Taking the smaller corner and absolute lengths allows a drag in any direction: from (50, 80)
    // to (10, 20) gives origin (10, 20) and size 40 by 60.
    const double x = std::min(m_initial00MousePt.x, m_current00MousePt.x);
    const double y = std::min(m_initial00MousePt.y, m_current00MousePt.y);
    return {{x, y}, {std::abs(m_initial00MousePt.x - m_current00MousePt.x), std::abs(m_initial00MousePt.y - m_current00MousePt.y)}};
}

void QORSplitterView::MouseUp(const Event& e)
{
    // Applies the final position while the drag index is still set; cleared first, the last bit of
    // movement would be lost.
    movePoint(e);
    m_draggingCutIndex = -1;
    m_mouseIsDown = false;
    if (m_currentTool != kZoomToRect)
        return;
    Rect r = getZoomRect();
    const Size doc = DocumentSize();
    // Goes back from centred coordinates to ones measured from the document's corner, then turns y
    // upwards: in a height of 600, y = 100 with height 50 becomes 450.
    r.origin.x += doc.width / 2;
    r.origin.y += doc.height / 2;
    r.origin.y = Bounds().size.height - r.origin.y - r.size.height;
    // The threshold is divided by the zoom so that it stands for the same distance on screen at
    // any magnification.
    ZoomToDocumentRect(r, float(kZoomDragThreshold / SplitterViewZoom(CurrentZoom())));
    if (auto a = m_splitterAssistant.lock())
        a->magnificationChanged();
    SetNeedsDisplay(true);
}

void QORSplitterView::MouseMoved(const Event& e)
{
    // The position must be updated first, because CursorUpdate tests the stored point and not the
    // event's.
    getMouse(e);
    CursorUpdate(e);
}

void QORSplitterView::MouseEntered(const Event& e)
{
    // Taking the keyboard focus on entry lets the space bar and modifier keys work here without a
    // click.
    if (auto window = GetWindow())
        window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this()));
    CursorUpdate(e);
}

void QORSplitterView::MouseExited(const Event&) { setCursor(AppKit::Cursor::Arrow()); }

// Pressing or releasing Control changes the pointer at once, without waiting for the mouse to
// move.
void QORSplitterView::FlagsChanged(const Event& e) { CursorUpdate(e); }

// Picks the pointer by priority: Control, then panning with space, then the zoom tool, then
// whatever cut lies under the mouse. What is shown should match what MouseDown would do at the
// same place.
void QORSplitterView::CursorUpdate(const Event& e)
{
    if (e.modifierFlags & AppKit::kControlKeyMask) {
        setCursor(std::make_shared<AppKit::Cursor>("contextualMenu", nullptr, Foundation::Point{0, 0}));
        return;
    }
    if (m_spaceDown) {
        if (CurrentZoom() <= ZoomForZoomFit())
            setCursor(AppKit::Cursor::Arrow());
        else
            setCursor(m_mouseIsDown ? AppKit::Cursor::ClosedHand() : AppKit::Cursor::OpenHand());
        return;
    }
    if (m_currentTool == kZoomToRect) {
        if (!m_mouseIsDown)
            setCursor(m_zoomCursor);
        return;
    }
    // During a drag movePoint sets the cursor; choosing one here as well would make it flicker.
    if (m_mouseIsDown)
        return;
    Properties* p = record();
    if (p && p->cuts.Count() > 0) {
        for (int i = 0; i < p->cuts.Count(); ++i) {
            const int n = int(p->cuts.Cut(i).Points().size());
            // The insert tool looks for segments, the other tools for points, just as MouseDown
            // does.
            if (m_currentTool == kInsertPoints) {
                if (segmentHit(i, m_current00MousePt) >= 0) {
                    setCursor(m_addPointCursor);
                    return;
                }
                continue;
            }
            const int k = pointHit(i, m_current00MousePt);
            if (k < 0)
                continue;
            // Ends show the plain arrow under the delete tool because MouseDown refuses to delete
            // them.
            const bool end = k == 0 || k == n - 1;
            if (m_currentTool == kDeletePoints)
                setCursor(end ? AppKit::Cursor::Arrow() : m_deletePointCursor);
            else if (end)
                setCursor(endPointIsVerticalMove(i) ? m_vertCursor : m_horizCursor);
            else
                setCursor(AppKit::Cursor::Crosshair());
            return;
        }
    }
    setCursor(AppKit::Cursor::Arrow());
}

void QORSplitterView::KeyDown(const Event& e)
{
    if (e.modifierFlags & AppKit::kControlKeyMask) {
        setCursor(std::make_shared<AppKit::Cursor>("contextualMenu", nullptr, Foundation::Point{0, 0}));
        return;
    }
    // Space turns on panning until a key is released; pressing a different key ends it too.
    if (e.characters == " ") {
        m_spaceDown = true;
        setCursor(m_mouseIsDown ? AppKit::Cursor::ClosedHand() : AppKit::Cursor::OpenHand());
    } else {
        m_spaceDown = false;
        setCursor(AppKit::Cursor::Arrow());
    }
}

void QORSplitterView::KeyUp(const Event&)
{
    // Runs for whichever key is released, not just for space, so panning stops in each case.
    m_spaceDown = false;
    setCursor(AppKit::Cursor::Arrow());
}

void QORSplitterView::MagnifyWithEvent(const Event& e)
{
    // The base class zooms first, so the assistant is told once the new magnification is in place.
    QORZoomView::MagnifyWithEvent(e);
    if (auto a = m_splitterAssistant.lock())
        a->magnificationChanged();
}
