#include "Apps/Create/View/DezudizovView.h"

#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "Apps/Create/SharedData.h"
#include "Platform/Graphics/BezierPath.h"
#include "VodApp/Drawing/ShapeListDrawing.h"

namespace QorSoftware::Create {

using namespace QorPlatform;

namespace {
constexpr QorPlatform::Graphics::Color kHoopLineColour{0.35, 0.35, 0.35, 1.0};
// The hoop's line in screen points.
constexpr double kHoopLineWidth = 1.5;
} // namespace

DezudizovView::~DezudizovView() = default;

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
    if (auto hoop = doc->hoopId()) {
        const auto size = hoop->hoopSize();
        auto path = QorPlatform::Graphics::BezierPath::WithRect(-size.width / 2, -size.height / 2, size.width, size.height);
        path.SetLineWidth(kHoopLineWidth * s);
        context.Stroke(path, kHoopLineColour);
    }
    const auto& list = doc->getVodList();
    if (doc->drawMode() == 1)
        StitchDisplayCache::drawShapeList3d(list, !doc->hoopId() || doc->hoopId()->isNatural(), context);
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
