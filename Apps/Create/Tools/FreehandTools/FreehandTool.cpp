#include "Apps/Create/Tools/FreehandTools/FreehandTool.h"

#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "VodApp/Drawing/GraphicsContext.h"
#include "VodApp/VodListLink.h"

#include <cmath>
#include <mutex>

namespace QorSoftware::Create {

namespace PG = QorPlatform::Graphics;

namespace {

constexpr const char* kLastMarkerAtEnd = "InsertCursors0";
constexpr const char* kLastMarker = "InsertCursorOrange";
constexpr const char* kNextMarker = "InsertCursorBlue";

void DrawMarker(PG::GraphicsContext& context, const std::shared_ptr<PG::Image>& picture, const ShapeListObjects::PointI& at,
                float scale)
{
    if (!picture)
        return;
    const PG::SizeF size = picture->Size();
    const double width = size.width / scale, height = size.height / scale;
    context.DrawImage(*picture, PG::RectF{at.x - width / 2, at.y - height / 2, width, height},
                      PG::CompositingOperation::SourceOver, 1.0);
}

} // namespace

const FreehandTool::MarkerPictures& FreehandTool::markerPictures()
{
    static std::once_flag once;
    static MarkerPictures pictures;
    std::call_once(once, [] {
        pictures.last = VodApp::Drawing::NamedPlatformImage(kLastMarker);
        pictures.lastAtEnd = VodApp::Drawing::NamedPlatformImage(kLastMarkerAtEnd);
        pictures.next = VodApp::Drawing::NamedPlatformImage(kNextMarker);
    });
    return pictures;
}

void FreehandTool::drawLastNextMarkersWithDocument(DezudizovDocument& doc, bool wantsLast, bool wantsNext)
{
    const auto& pictures = markerPictures();
    auto context = PG::GraphicsContext::CurrentContext();
    const float scale = doc.cpViewScale();
    if (!context || !(scale > 0) || !std::isfinite(scale))
        return;
    const auto handles = VodApp::GetDivivirionHandles(doc.getVodList());
    if (wantsNext && handles.next)
        DrawMarker(*context, pictures.next, *handles.next, scale);
    if (wantsLast && handles.last)
        DrawMarker(*context, handles.lastIsListEnd.value_or(false) ? pictures.lastAtEnd : pictures.last, *handles.last,
                   scale);
}

} // namespace QorSoftware::Create
