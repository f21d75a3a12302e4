#pragma once
// The assistants' rotate-and-crop page over the shared picture model: the crop tool's
// rectangle or four perspective corners become the model's crop settings, an optional
// fixed proportion (square, 5:7, 7:5) keeps the rectangle's shape, the cut-out picture
// is previewed a quarter of a second after the last change and can be saved.
//
// The tool works in pixels of the rotated picture with y downwards; the model keeps its
// crop rectangle with y upwards, so the page hands it over mirrored inside the picture.
#include "SkeinhubUI1/Assistants/Crop/CropPageToolLogic.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"

#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorPlatform::AppKit {
class ImageView;
}
class QORZoomViewPercentageHelper;

class __attribute__((visibility("default"))) QorPageRotateCropPicture : public QorAssistantPage,
                                                                        public CropPageToolLogicDelegate {
    QOR_OBJECT(QorPageRotateCropPicture, QorAssistantPage)
public:
    using Image = QorPlatform::Graphics::Image;
    using Object = QorPlatform::Foundation::Object;
    using RectI = QorSoftware::CommonTypes::RectI;

    static constexpr const char* kLayoutName = "QorPageRotateCropPicture";
    // cropRatio values.
    enum : uint32_t { kCropRatioSquare = 0, kCropRatioPortrait5x7 = 1, kCropRatioLandscape7x5 = 2 };
    // Crop tool scopes: the rectangle only, the corners only.
    static constexpr int kScopeRectangle = 1, kScopePerspective = 2;
    // Seconds from the last change to the preview, and from a proportion setting to
    // the rectangle being reshaped.
    static constexpr double kPreviewDelay = 0.25, kFixedOrientationDelay = 0.01;
    // The automatic crop converts the rotated picture at up to this side.
    static constexpr int32_t kAutomaticCropMaximumSide = 1048576;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorPageRotateCropPicture>& c);
    // Makes sure the transformers and the view class the layout names are known.
    static void initialize();
    // The way to make the page: its crop tool gets the page as delegate.
    static std::shared_ptr<QorPageRotateCropPicture> initWithModel(std::shared_ptr<QorPictureModel> model,
                                                                   bool allowFixedOrientation);
    QorPageRotateCropPicture(std::shared_ptr<QorPictureModel> model, bool allowFixedOrientation);
    ~QorPageRotateCropPicture() override;

    std::string nibName() const override { return kLayoutName; }
    std::string key() const override { return kLayoutName; }
    std::string title() const override;
    std::optional<std::string> helpID() const override { return std::string("AssistantCommon_RotateCropPicture"); }
    void LoadView() override;
    void initializePage(const std::shared_ptr<Object>& assistant) override;
    void activatePage() override;
    void deactivatePage() override;
    // Ends the observations of the model.
    void closeWillBePressed() override;
    bool savePictureButtonIsVisible() const override { return true; }
    void savePicture(const std::shared_ptr<Object>& sender) override;

    // Actions.
    void onCropSelectAllPressed(const std::shared_ptr<Object>& sender);
    void onCropAutomaticPressed(const std::shared_ptr<Object>& sender);
    // The angle reaches the model through the field's binding.
    void onAngleChanged(const std::shared_ptr<Object>&) {}
    void perspectiveScaleChanged(const std::shared_ptr<Object>& sender);

    const std::shared_ptr<QorPictureModel>& model() const { return m_model; }
    const std::shared_ptr<CropPageToolLogic>& cropPageToolLogic() const { return m_cropPageToolLogic; }
    bool allowFixedOrientation() const { return m_allowFixedOrientation; }
    bool hasBeenActivated() const { return m_hasBeenActivated; }
    bool isCropToFixedOrientation() const { return m_cropToFixedOrientation; }
    void setCropToFixedOrientation(bool on);
    uint32_t cropRatio() const { return m_cropRatio; }
    void setCropRatio(uint32_t ratio);
    bool isRectangularSelection() const { return m_rectangularSelection; }
    void setRectangularSelection(bool on);
    std::shared_ptr<QorToolView> toolView() const { return m_toolView.lock(); }
    void setToolView(const std::shared_ptr<QorToolView>& view);
    std::shared_ptr<QorPlatform::AppKit::ImageView> cropResultImageView() const { return m_cropResultImageView.lock(); }
    // The number of preview requests so far, and of the refreshes they led to.
    int32_t cropPreviewCounter() const { return m_cropPreviewCounter; }
    int32_t cropPreviewRefreshes() const { return m_cropPreviewRefreshes; }
    // The number of model observations still to be removed.
    size_t observationCount() const { return m_observerCleanups.size(); }

    // The model's fixed proportion for these settings; none when not fixed.
    static QorSoftware::optional<EQorPictureModelFixedProportion> FixedProportionFor(bool cropToFixedOrientation,
                                                                                     uint32_t cropRatio);
    // The tool's rectangle (y down) as the model keeps it (y up) in a picture that high.
    static Rect ModelCropRectFor(Rect toolRect, double pictureHeight);

    // Crop tool delegate.
    Size imageSize() override { return m_imageSize; }
    bool rectangularSelection() override { return m_rectangularSelection; }
    bool cropToFixedOrientation() override { return m_cropToFixedOrientation; }
    std::pair<float, float> cropRatioWH() override;
    void updateCrop() override;
    void updatePerspective() override;
    void cropRectIsUpdated(Rect) override { updateCrop(); }
    void perspectiveRectIsUpdated(Rect) override { updatePerspective(); }
    void performSelectAll(int scope) override;
    void performSelectAutomatic(int scope) override;

    void updateForFixedOrientation();
    void updateWidthHeightScale();
    void updateCropPreviewAfterDelay(double delay);
    // The rectangle (left, top, right, bottom) left when the borders of the background
    // colour, or the transparent ones, are cut from the rotated picture.
    QorSoftware::optional<RectI> calculateAutomaticCropFromRotatedImage();
    // A change of the model's "originalImage" or "rotatedImage".
    void observeValueForKeyPath(const std::string& keyPath);

private:
    // One observation of the model and what removes it.
    struct ObserverCleanup {
        std::weak_ptr<QorPictureModel> model;
        std::weak_ptr<QorPageRotateCropPicture> page;
        std::string keyPath;
        QorPlatform::Foundation::ObservationToken token;
    };
    void Observe(const char* keyPath);
    void RemoveObservations();
    void Reload();
    void RefreshPreview(int32_t request);
    void SetLogicDelegate();
    int ScopeForSelection() const { return m_rectangularSelection ? kScopeRectangle : kScopePerspective; }

    std::shared_ptr<QorPictureModel> m_model;
    std::shared_ptr<CropPageToolLogic> m_cropPageToolLogic;
    bool m_hasBeenActivated = false;
    Size m_imageSize{};
    bool m_allowFixedOrientation = false;
    bool m_cropToFixedOrientation = false;
    uint32_t m_cropRatio = kCropRatioSquare;
    bool m_rectangularSelection = true;
    int32_t m_cropPreviewCounter = 0;
    int32_t m_cropPreviewRefreshes = 0;
    std::vector<ObserverCleanup> m_observerCleanups;
    std::weak_ptr<QorPlatform::AppKit::ImageView> m_cropResultImageView;
    std::weak_ptr<QorToolView> m_toolView;
    std::weak_ptr<QORZoomViewPercentageHelper> m_ctrlZoomPercentage;
};

void RegisterQorPageRotateCropPictureLayout();
