#include "Apps/Embroidery/Windows/EmbroideryViewController.h"

#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "Platform/AppKit/Window.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Studio {

using namespace QorPlatform;

EmbroideryViewController::EmbroideryViewController(std::weak_ptr<EmbroideryWindowsController> mainController,
                                                   std::shared_ptr<EmbroideryEditing::EmbroideryEditingView> view)
    : m_mainController(std::move(mainController)), m_view(std::move(view))
{
}

void EmbroideryViewController::deleteAction()
{
    auto window = m_view ? m_view->GetWindow() : nullptr;
    if (!window || !window->IsKeyWindow())
        return;
    m_view->DeleteAction();
    if (auto wc = m_mainController.lock())
        wc->updateDesignPanel();
}

void EmbroideryViewController::setSelectionTool(int32_t tool)
{
    if (auto view = getCommonView()) {
        view->SetCurrentTool(tool);
        setNeedsDisplay(true);
    }
}

void EmbroideryViewController::addSelectionTool(int32_t tool)
{
    if (auto view = getCommonView()) {
        view->AddCurrentTool(tool);
        setNeedsDisplay(true);
    }
}

void EmbroideryViewController::modifyFlagsChanged(const AppKit::Event&) { setNeedsDisplay(true); }

int32_t EmbroideryViewController::currentSelectionTool()
{
    auto view = getCommonView();
    return view ? view->GetCurrentToolID() : 0;
}

float EmbroideryViewController::currentZoom() { return m_view ? m_view->DesignView()->GetCurrentZoom() : 0.0f; }

void EmbroideryViewController::zoomFit() { setDocumentSize(m_documentSize); }

void EmbroideryViewController::zoomInWithDocumentCentering()
{
    if (m_view)
        m_view->ZoomAboutCentre(double(currentZoom()) * kEmbroideryZoomClickIn);
}

void EmbroideryViewController::zoomOutWithDocumentCentering()
{
    if (m_view)
        m_view->ZoomAboutCentre(double(currentZoom()) * kEmbroideryZoomClickOut);
}

void EmbroideryViewController::zoomSetWithDocumentCentering(float zoom)
{
    if (m_view)
        m_view->ZoomAboutCentre(double(zoom));
}

void EmbroideryViewController::setDocumentSize(Foundation::Size size)
{
    m_documentSize = size;
    if (!m_view)
        return;
    const int32_t halfWidth = std::max<int32_t>(1, int32_t(std::lround(std::clamp(size.width, 0.0, 1e7) / 2)));
    const int32_t halfHeight = std::max<int32_t>(1, int32_t(std::lround(std::clamp(size.height, 0.0, 1e7) / 2)));
    m_view->ShowDesignRectangle({-halfWidth, -halfHeight, halfWidth, halfHeight});
}

void EmbroideryViewController::setNeedsDisplay(bool on)
{
    if (m_view)
        m_view->SetNeedsDisplay(on);
}

void EmbroideryViewController::setZoomRange()
{
    auto wc = m_mainController.lock();
    const float d = wc ? wc->realSizeDivider() : 2.6f;
    if (m_view && std::isfinite(d) && d > 0)
        m_view->SetZoomLimits(kWorkAreaZoomMin / d, kWorkAreaZoomMax / d);
}

Foundation::ValueDictionary EmbroideryViewController::getViewSyncObj()
{
    Foundation::ValueDictionary state;
    if (!m_view)
        return state;
    const auto b = m_view->Bounds();
    state["zoom"] = Foundation::Value(double(currentZoom()));
    state["centreX"] = Foundation::Value(b.origin.x + b.size.width / 2);
    state["centreY"] = Foundation::Value(b.origin.y + b.size.height / 2);
    state["documentWidth"] = Foundation::Value(m_documentSize.width);
    state["documentHeight"] = Foundation::Value(m_documentSize.height);
    return state;
}

void EmbroideryViewController::applyViewSyncObj(const Foundation::ValueDictionary& state)
{
    const auto number = [&](const char* key) {
        const auto it = state.find(key);
        return it != state.end() && it->second.IsNumber() ? it->second.AsDouble() : std::nan("");
    };
    const Foundation::Size document{number("documentWidth"), number("documentHeight")};
    if (std::isfinite(document.width) && std::isfinite(document.height))
        setDocumentSize(document);
    const double zoom = number("zoom"), cx = number("centreX"), cy = number("centreY");
    if (!m_view || !std::isfinite(cx) || !std::isfinite(cy))
        return;
    m_view->ZoomAboutCentre(zoom);
    auto b = m_view->Bounds();
    b.origin = {cx - b.size.width / 2, cy - b.size.height / 2};
    m_view->SetBounds(b);
    m_view->SetNeedsDisplay(true);
}

void EmbroideryViewController::setupViewWithSize(Foundation::Size size)
{
    if (m_view && size.width > 0 && size.height > 0)
        m_view->SetFrameSize(size);
}

std::shared_ptr<EmbroideryEditing::IBaseElement> EmbroideryViewController::getCurrentSelection()
{
    return m_view ? m_view->DesignView()->GetCurrentSelection() : nullptr;
}

std::shared_ptr<EmbroideryEditing::CEmbroideryViewBase> EmbroideryViewController::getCommonView()
{
    if (!m_view)
        return nullptr;
    auto& current = m_view->CurrentView();
    if (&current == static_cast<EmbroideryEditing::CEmbroideryViewBase*>(m_view->DesignView().get()))
        return m_view->DesignView();
    return m_view->Direve();
}

void EmbroideryViewController::setImageOpacity(float opacity)
{
    if (std::isfinite(opacity))
        m_imageOpacity = std::clamp(opacity, 0.0f, 1.0f);
}

} // namespace QorSoftware::Studio
