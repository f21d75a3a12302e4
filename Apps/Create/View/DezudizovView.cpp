#include "Apps/Create/View/DezudizovView.h"

#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "Apps/Create/SharedData.h"
#include "Platform/Graphics/BezierPath.h"
#include "VodApp/Drawing/DrawStitches2dDirect.h"
#include "VodApp/Drawing/ShapeListDrawing.h"

#include <cmath>

namespace QorSoftware::Create {

using namespace QorPlatform;

namespace {
constexpr QorPlatform::Graphics::Color kHoopLineColour{0.35, 0.35, 0.35, 1.0};
// The hoop's line in screen points.
constexpr double kHoopLineWidth = 1.5;
// More grid lines than this across the document area draw none.
constexpr double kMaxGridLines = 4000;
} // namespace

DezudizovView::~DezudizovView() = default;

void DezudizovView::DrawBackgroundPicture(const DezudizovDocument& doc, GraphicsContext& context) const
{
    const auto picture = doc.image();
    if (!picture || !picture->image)
        return;
    const auto size = picture->image->Size();
    if (!(size.width > 0) || !(size.height > 0))
        return;
    const auto& t = doc.imageTransform();
    context.SaveState();
    context.ConcatTransform({t.m0, t.m1, t.m2, t.m3, t.m4, t.m5});
    // Upright on the flipped canvas: the picture's first row at the top.
    context.ConcatTransform({1, 0, 0, -1, 0, size.height});
    context.SetImageInterpolation(m_forceFastInterpolation || m_interpolationDrawMode == kFlatModeImageInterpolation
                                      ? QorPlatform::Graphics::ImageInterpolation::Low
                                      : QorPlatform::Graphics::ImageInterpolation::Default);
    context.DrawImage(*picture->image, {0, 0, size.width, size.height}, QorPlatform::Graphics::CompositingOperation::SourceOver,
                      doc.imageOpacity());
    context.RestoreState();
}

void DezudizovView::DrawGrid(GraphicsContext& context, float s, float gridMillimetres, QorPlatform::Graphics::Color colour) const
{
    const double step = double(gridMillimetres) * 10;
    const Size area = DocumentSize();
    // A step that would draw more lines than pixels is no grid.
    if (!(step > 0) || !std::isfinite(step) || area.width / step > kMaxGridLines || area.height / step > kMaxGridLines)
        return;
    QorPlatform::Graphics::BezierPath path;
    const double halfW = area.width / 2, halfH = area.height / 2;
    for (double x = 0; x <= halfW; x += step)
        for (double sign : {1.0, -1.0}) {
            if (x == 0 && sign < 0)
                continue;
            path.MoveToPoint({sign * x, -halfH});
            path.LineToPoint({sign * x, halfH});
        }
    for (double y = 0; y <= halfH; y += step)
        for (double sign : {1.0, -1.0}) {
            if (y == 0 && sign < 0)
                continue;
            path.MoveToPoint({-halfW, sign * y});
            path.LineToPoint({halfW, sign * y});
        }
    path.SetLineWidth(s);
    context.Stroke(path, colour);
}

void DezudizovView::DrawHoop(const QORHoopIdentifier& hoop, GraphicsContext& context, float zoom, float s) const
{
    if (hoop.database() && zoom > 0) {
        // The catalogue's outline: the overlap areas, the inner area and the hoop.
        context.SaveState();
        for (int drawType : {0, 2, 1})
            hoop.drawHoopForDrawType(drawType, zoom);
        context.RestoreState();
        return;
    }
    const auto size = hoop.hoopSize();
    auto path = QorPlatform::Graphics::BezierPath::WithRect(-size.width / 2, -size.height / 2, size.width, size.height);
    path.SetLineWidth(kHoopLineWidth * s);
    context.Stroke(path, kHoopLineColour);
}

void DezudizovView::setDocument(const std::shared_ptr<DezudizovDocument>& document)
{
    m_document = document;
    std::weak_ptr<DezudizovView> weak = std::static_pointer_cast<DezudizovView>(shared_from_this());
    m_bumpObserver = Foundation::NotificationCenter::Default().AddObserver(
        kDezudizovDocBumped, document, [weak](const Foundation::Notification& note) {
            if (auto view = weak.lock())
                view->DocBumped(note);
        });
    ApplyDocumentZoom();
}

void DezudizovView::setDocumentSize(Size size)
{
    SetDocumentSize(size, false);
    ApplyDocumentZoom();
}

void DezudizovView::ApplyDocumentZoom()
{
    if (auto doc = m_document.lock())
        ZoomPercentOfRealSize(doc->zoomPercentage(), true);
    SetNeedsDisplay(true);
}

void DezudizovView::DocBumped(const Foundation::Notification& note)
{
    const auto flags = BumpFlags(note);
    if (!flags)
        return;
    if (*flags & kCanvasRedrawFlags) {
        ++m_bumpRedraws;
        SetNeedsDisplay(true);
    }
    bumpOverviewWindow();
}

QORZoomView::Point DezudizovView::adjustPointToZoomAnd00(Point p) const
{
    const Point corrected = CorrectPointToView(p);
    const Size doc = DocumentSize();
    return {corrected.x - doc.width / 2, corrected.y - doc.height / 2};
}

QORZoomView::Point DezudizovView::adjustPointFromZoomAnd00(Point p) const
{
    const Size offset = CorrectDrawOffsetForZooming();
    const Size doc = DocumentSize();
    return {p.x + doc.width / 2 + offset.width, p.y + doc.height / 2 + offset.height};
}

void DezudizovView::DrawFlatStitches(const DezudizovDocument& doc, const Rect& dirty, float zoom)
{
    const auto& list = doc.getVodList();
    const auto params = MakeCreateStitchesParams_Normal();
    list.CreateStitches(params);
    // The dirty rectangle, made positive, from view points to design units round the hoop centre.
    const Size offset = CorrectDrawOffsetForZooming();
    const Size area = DocumentSize();
    double x = dirty.origin.x, y = dirty.origin.y, w = dirty.size.width, h = dirty.size.height;
    if (w < 0)
        x += w, w = -w;
    if (h < 0)
        y += h, h = -h;
    const CommonTypes::RectF rect{float(x - offset.width - area.width / 2), float(y - offset.height - area.height / 2),
                                  float(w), float(h)};
    auto render = VodApp::MakeCocoaRenderer();
    VodApp::FlatStitchOutput output = render;
    if (m_keepFlatPictures)
        output = [this, render](unsigned pw, unsigned ph, const uint32_t* pixels, CommonTypes::RectF covered) {
            m_flatPictures.push_back({pw, ph, std::vector<uint32_t>(pixels, pixels + size_t(pw) * ph), covered});
            render(pw, ph, pixels, covered);
        };
    VodApp::DrawStitches2dDirect(list, VodApp::EdosToDisplay::NotEditedNotHidden, zoom, params.minGap, rect, output, {},
                                 {}, {VodApp::DrawStitches2dFlags::DashedJumpLines});
}

void DezudizovView::DrawRect(const Rect& dirty, GraphicsContext& context)
{
    const auto settings = SharedData::configureSettings();
    const auto background = settings->BackgroundColour().value_or(QORConfigureSettingsBase::kDefaultBackground);
    context.FillRect(QorPlatform::Graphics::RectF{dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height}, background,
                     QorPlatform::Graphics::CompositingOperation::Copy);
    auto doc = m_document.lock();
    if (!doc)
        return;
    const QorPlatform::Graphics::CurrentContextScope current(context.weak_from_this().lock());
    context.SaveState();
    CorrectDrawForZooming(context);
    ContextToHoop00(context);
    const float zoom = CurrentZoom();
    const float s = zoom > 0 ? 1.0f / zoom : 1.0f;
    // The hoop, the picture and the grid in every draw mode (the catalogue's hoop fills
    // its inside, so it goes first); the stitches by the mode.
    if (auto hoop = doc->hoopId())
        DrawHoop(*hoop, context, zoom, s);
    DrawBackgroundPicture(*doc, context);
    if (doc->gridOn())
        DrawGrid(context, s, settings->gridSize(), settings->GridColour().value_or(QORConfigureSettingsBase::kDefaultGrid));
    const auto& list = doc->getVodList();
    if (doc->drawMode() == kDrawMode3D)
        StitchDisplayCache::drawShapeList3d(list, !doc->hoopId() || doc->hoopId()->isNatural(), context);
    else if (doc->drawMode() == kDrawMode2D)
        DrawFlatStitches(*doc, dirty, zoom);
    if (!m_factory)
        m_factory = VodApp::Drawing::MakeFactory_NSGraphicsContext();
    if (auto gc = VodApp::Drawing::MakeContext_NSGraphicsContext(*m_factory, context.weak_from_this().lock())) {
        for (const auto& entry : list.items) {
            if (!entry.object || (entry.flags & VodApp::HiddenBit))
                continue;
            const auto style = (entry.flags & VodApp::SelectedBit) ? VodApp::Drawing::DrawStyle::Selected
                                                                   : VodApp::Drawing::DrawStyle::NotSelected;
            const ShapeListObjects::MyObject* object = entry.object.get();
            object->EnumPointDataRO(
                [&](const std::string& group, const ShapeListObjects::EnumData& data, const ShapeListObjects::MyObject* owner) {
                    VodApp::Drawing::DrawForStyle(*gc, group.c_str(), data, owner ? owner : object, style, s);
                },
                nullptr, {});
        }
    }
    context.RestoreState();
}

} // namespace QorSoftware::Create
