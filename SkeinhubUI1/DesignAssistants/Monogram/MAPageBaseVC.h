#pragma once
// The common base of the monogram assistant's pages: the shared model, and a preview
// view that shows the model's picture while the page is active, its zoom kept in step
// with a zoom percentage property.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"
#include "SkeinhubUI1/ObjectViews/Sheet/QorCanObjectEditController.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include <functional>
#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class LayoutContext;
class View;
} // namespace QorPlatform::AppKit
class MAModel;
namespace ShapeListObjects {
class MyObject;
}

class __attribute__((visibility("default"))) MAPageBaseVC : public QorAssistantPage,
                                                            public QorViewPhotoProtocol,
                                                            public QorCanObjectEditControllerDelegate {
    QOR_OBJECT(MAPageBaseVC, QorAssistantPage)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<MAPageBaseVC>& c);
    // Zoom changes smaller than this share of the current zoom are not passed on.
    static constexpr double kZoomTolerance = 0.0001;

    MAPageBaseVC() = default;
    explicit MAPageBaseVC(std::shared_ptr<MAModel> model) : m_model(std::move(model)) {}
    // The observation is the page's own: it ends with the page at the latest.
    ~MAPageBaseVC() override;

    const std::shared_ptr<MAModel>& model() const { return m_model; }
    std::shared_ptr<QorViewPhoto> ctrlPreview() const { return m_ctrlPreview.lock(); }

    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override;
    void activatePage() override;
    void deactivatePage() override;
    bool isObservingPreview() const { return m_previewObservation.IsActive(); }

    void refreshPreview();
    QorPlatform::Foundation::Value zoomPercentage() const { return m_zoomPercentage; }
    void setZoomPercentage(QorPlatform::Foundation::Value percent);
    void setZoomPercentageFromViewScale(float ignored) override;

    // The frame every page's layout shares: the preview with its size and stitch texts
    // on the right; the page's own controls go into the returned content view's left part.
    static constexpr double kPageWidth = 760, kPageHeight = 480, kControlsWidth = 330;
    static QorPlatform::AppKit::View& BuildPageFrame(QorPlatform::AppKit::LayoutContext& ctx);

    // The stitch properties of the object in a sheet on the page's window; a copy of the
    // result goes to `confirmed` after OK. Appliqué drawings get the fabric sheet instead.
    using ConfirmedObject = std::function<void(std::shared_ptr<ShapeListObjects::MyObject>)>;
    void showStitchPropertiesSheet(const ShapeListObjects::MyObject& object, const CanObjViewsFlags& flags,
                                   ConfirmedObject confirmed);
    // The sheet's Help: the identifier goes up the responder chain as the help action's sender.
    void QorCOEControllerShowHelpWithIdentifier(QorCanObjectEditController& controller,
                                                const std::string& identifier) override;
    // The sheet's controller while it is open.
    const std::shared_ptr<QorCanObjectEditController>& stitchPropertiesController() const { return m_coeController; }

private:
    std::shared_ptr<MAModel> m_model;
    std::weak_ptr<QorViewPhoto> m_ctrlPreview;
    QorPlatform::Foundation::Value m_zoomPercentage;
    QorPlatform::Foundation::ObservationToken m_previewObservation;
    std::shared_ptr<QorCanObjectEditController> m_coeController;
};
