#pragma once
// The controller of the document window's design view: tools, zoom and display asked
// of the window go through it to the editing view.
#include "Apps/Embroidery/Windows/ViewProtocol.h"
#include "EmbroideryEditing/Window/EditingView.h"

#include <memory>

namespace QorSoftware::Studio {

class EmbroideryWindowsController;

// The background picture's opacity in a new design view.
inline constexpr float kDefaultImageOpacity = 0.5f;
// The zoom keys' factors.
inline constexpr double kEmbroideryZoomClickIn = 1.2, kEmbroideryZoomClickOut = 1 / 1.2;

class EmbroideryViewController final : public ViewProtocol {
public:
    EmbroideryViewController(std::weak_ptr<EmbroideryWindowsController> mainController,
                             std::shared_ptr<EmbroideryEditing::EmbroideryEditingView> view);

    const std::shared_ptr<EmbroideryEditing::EmbroideryEditingView>& embView() const { return m_view; }

    void deleteAction() override;
    void setSelectionTool(int32_t tool) override;
    void addSelectionTool(int32_t tool) override;
    void endSelectionTool() override {}
    void modifyFlagsChanged(const QorPlatform::AppKit::Event& e) override;
    int32_t currentSelectionTool() override;
    float currentZoom() override;
    void zoomFit() override;
    void zoomInWithDocumentCentering() override;
    void zoomOutWithDocumentCentering() override;
    void zoomSetWithDocumentCentering(float zoom) override;
    void setDocumentSize(QorPlatform::Foundation::Size size) override;
    void setNeedsDisplay(bool on) override;
    // 0.08 / d to 32 / d, d the window's real-size divider.
    void setZoomRange() override;
    // The zoom, the middle of what shows and the document size.
    QorPlatform::Foundation::ValueDictionary getViewSyncObj() override;
    void applyViewSyncObj(const QorPlatform::Foundation::ValueDictionary& state) override;
    void setupViewWithSize(QorPlatform::Foundation::Size size) override;
    std::shared_ptr<EmbroideryEditing::IBaseElement> getCurrentSelection() override;
    std::shared_ptr<EmbroideryEditing::CEmbroideryViewBase> getCommonView() override;
    float imageOpacity() const override { return m_imageOpacity; }
    // Kept within 0 ... 1; not a number changes nothing.
    void setImageOpacity(float opacity) override;

private:
    std::weak_ptr<EmbroideryWindowsController> m_mainController;
    std::shared_ptr<EmbroideryEditing::EmbroideryEditingView> m_view;
    QorPlatform::Foundation::Size m_documentSize{};
    float m_imageOpacity = kDefaultImageOpacity;
};

} // namespace QorSoftware::Studio
