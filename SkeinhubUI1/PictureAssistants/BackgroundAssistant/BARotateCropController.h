#pragma once
// The background assistant's rotate, crop and straighten page. The picture handed in is
// rotated, cropped to a rectangle or straightened from four corners by the crop tool's
// selection, and shown as a preview: once on the ordinary page, repeated 2 x 2 on the
// fabric page so the user can judge how the fabric tiles.
#include "SkeinhubUI1/Assistants/Crop/CropPageToolLogic.h"
#include "SkeinhubUI1/Assistants/PageContainer/AssistantPageController.h"

#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class Slider;
}
namespace QorSoftware::Graphics {
class CColourMap32bit;
}

// The pictures of the page; each picture and its 32-bit bitmap are set together.
struct BARotateCropImages {
    using Image = QorPlatform::Graphics::Image;
    using CM32 = std::shared_ptr<const QorSoftware::Graphics::CColourMap32bit>;
    QorSoftware::optional<uint32_t> backgroundColor;
    std::shared_ptr<Image> inputImage, rotatedImage, modifiedImage;
    CM32 inputCm32, rotatedCm32, modifiedCm32;

    // Forgets everything else, the background colour included.
    void SetInput(std::shared_ptr<Image> image, CM32 bitmap);
    // Drops the modified pair.
    void SetRotated(std::shared_ptr<Image> image, CM32 bitmap);
    void SetModifiedImages(std::shared_ptr<Image> image, CM32 bitmap);
    // The input bitmap's background colour, found on first use and kept until the next
    // input; 0 when there is none to find.
    uint32_t GetBackgroundColor();
};

// A request counter: a delayed job runs only when no newer request came meanwhile.
struct BAAtomicCounter {
    std::atomic<uint32_t> value{0};
    uint32_t next() { return ++value; }
    bool isCurrent(uint32_t ticket) const { return value.load() == ticket; }
};

// A page of the background assistant's page container.
class __attribute__((visibility("default"))) BARotateCropController : public AssistantPageController,
                                                                      public CropPageToolLogicDelegate {
    QOR_OBJECT(BARotateCropController, AssistantPageController)
public:
    using Image = QorPlatform::Graphics::Image;
    using Object = QorPlatform::Foundation::Object;
    using WindowController = QorPlatform::AppKit::WindowController;
    static constexpr const char* kNibName = "BARotateCropController";
    static constexpr const char* kKeyOrdinary = "BackgroundAssistantRotateCrop";
    static constexpr const char* kKeyFabric = "BackgroundAssistantRotateCropFabric";
    // The preview is fitted into a square of this side.
    static constexpr int32_t kPreviewSide = 1000;
    // Delays of the recomputations, seconds: after an angle change, a scale change, a new
    // picture, rotation or selection kind, and a drag step of the crop tool.
    static constexpr double kRotateDelay = 0.5, kPerspectiveDelay = 0.5, kSelectionKindDelay = 0.01, kDragDelay = 0.25;
    // The page works on a copy of the picture with sides between these, pixels.
    static constexpr int32_t kPictureMinimumSide = 500, kPictureMaximumSide = 1500;
    // A perspective result larger than this on a side comes from corners that nearly meet.
    static constexpr int32_t kMaximumPerspectiveSide = 4 * kPictureMaximumSide;
    // The crop tool's scopes of a selection made with the buttons.
    static constexpr int kScopeRectangle = 1, kScopeCorners = 2;

    static void Describe(QorPlatform::Foundation::ClassBuilder<BARotateCropController>& c);
    // Makes sure the angle transformer exists before a layout binds through it.
    static void initialize();
    // The ordinary page, with its key and title; setIsFabricMode makes it the fabric
    // page and gives it the fabric key. The assistant may set other keys and titles.
    static std::shared_ptr<BARotateCropController> init(const std::shared_ptr<WindowController>& controller);
    static std::shared_ptr<BARotateCropController> init(const std::shared_ptr<WindowController>& controller,
                                                        const std::string& nibName);
    BARotateCropController();
    ~BARotateCropController() override;

    const std::string& nibName() const { return m_nibName; }
    const std::string& key() const { return keyString(); }
    const std::string& title() const { return pageTitle(); }
    bool savePictureButtonIsVisible() const { return true; }
    // The layout named nibName, then awakeFromNib.
    void LoadView() override;
    void awakeFromNib();
    const std::shared_ptr<CropPageToolLogic>& cropPageToolLogic() const { return m_cropPageToolLogic; }

    std::shared_ptr<QorToolView> toolView() const { return m_toolView.lock(); }
    void setToolView(const std::shared_ptr<QorToolView>& view);
    std::shared_ptr<QorToolView> preview() const { return m_preview.lock(); }
    void setPreview(const std::shared_ptr<QorToolView>& view) { m_preview = view; }
    std::shared_ptr<QorPlatform::AppKit::Slider> zoomSlider() const { return m_zoomSlider.lock(); }
    void setZoomSlider(const std::shared_ptr<QorPlatform::AppKit::Slider>& s) { m_zoomSlider = s; }

    std::shared_ptr<Image> inputImage() const { return m_images.inputImage; }
    // Computed on the spot when no result exists yet.
    std::shared_ptr<Image> modifiedImage();
    const BARotateCropImages& images() const { return m_images; }

    uint32_t angleX10() const { return m_angleX10; }
    // Kept modulo 3600; asks for a delayed rotation.
    void setAngleX10(uint32_t angle);
    int32_t perspectiveScale() const { return m_perspectiveScale; }
    void setPerspectiveScale(int32_t percent);
    bool rectangularSelection() override { return m_rectangularSelection; }
    bool isRectangularSelection() const { return m_rectangularSelection; }
    void setRectangularSelection(bool on);
    bool isFabricMode() const { return m_isFabricMode; }
    void setIsFabricMode(bool on);
    bool showDivider() const { return m_showDivider; }
    void setShowDivider(bool on);
    QorSoftware::CommonTypes::RectI rectCrop() const { return m_rectCrop; }

    void rotationChanged(const std::shared_ptr<Object>& sender);
    void perspectiveScaleChanged(const std::shared_ptr<Object>& sender);
    void showDividerChanged(const std::shared_ptr<Object>& sender);
    // No pictures, angle 0, perspective scale 100.
    void reset() override;
    void savePicture(const std::shared_ptr<Object>& sender) override;
    // Rebuilds the preview from the result picture.
    void updatePreviewImage();
    // The picture the preview view was last given.
    const std::shared_ptr<Image>& previewImage() const { return m_previewImage; }
    // Where the pipeline sets a new result (picture and bitmap together); the preview follows.
    void setResultImage(std::shared_ptr<Image> image, BARotateCropImages::CM32 bitmap = nullptr);

    // The picture pipeline. A new picture (the same one again only when forced; before
    // the layout is loaded it waits for it) is taken as a limited copy, rotated at once
    // and its result asked for; an angle change rotates after the delay; the result is
    // computed after the delay (0: at once), only by the newest request.
    void setNewImage(const std::shared_ptr<Image>& image) { setNewImage(image, false); }
    void setNewImage(const std::shared_ptr<Image>& image, bool forceIt);
    // The rotated pair from the input: opaque over white, turned by -angle; a 1 x 1
    // transparent placeholder without an input or when the rotation fails.
    void setupRotateImageFromInputImage();
    void rotateImageAfterDelay();
    void updateResultImageAfterDelay(double delay);
    // How many results were computed since the page was made.
    uint32_t resultCount() const { return m_resultCount; }

    // The buttons: the whole picture or the automatic crop, for the rectangle in
    // rectangle mode and for the corners in perspective mode.
    void clickSelectAll(const std::shared_ptr<Object>& sender);
    void clickAutomatic(const std::shared_ptr<Object>& sender);

    // Crop tool delegate; the picture size is the rotated picture's.
    Size imageSize() override { return m_imageSize; }
    bool cropToFixedOrientation() override;
    std::pair<float, float> cropRatioWH() override;
    void updateCrop() override;
    void updatePerspective() override;
    void cropRectIsUpdated(Rect rect) override;
    void perspectiveRectIsUpdated(Rect rect) override;
    void performSelectAll(int scope) override;
    void performSelectAutomatic(int scope) override;

    // The preview size for a result picture: its size fitted into the preview square.
    static QorPlatform::Foundation::Size PreviewSizeFor(QorPlatform::Foundation::Size result);
    // The preview picture of a result: the grid of copies and, when asked, the dashed
    // inner borders. Null without a result of some size.
    static std::shared_ptr<Image> MakePreviewPicture(const std::shared_ptr<Image>& result, bool fabricGrid, bool divider);

    // The result bitmap of the rotated bitmap. Rectangle mode: the crop rectangle rounded
    // to whole pixels, stretched by the factors of the perspective scale; none when the
    // rectangle misses the picture. Perspective mode: the corners rounded and clamped
    // into the picture, straightened to their estimated size times the factors; the
    // rotated bitmap itself when that cannot be done. A premultiplied copy of the rotated
    // bitmap, when given, is what the straightening samples (the same result, sooner).
    static std::unique_ptr<QorSoftware::Graphics::CColourMap32bit> MakeResultBitmap(
        const QorSoftware::Graphics::CColourMap32bit& rotated, bool rectangular, Rect cropRect,
        const CropPerspectivePoints& corners, int32_t perspectiveScale,
        const QorSoftware::Graphics::CColourMap32bit* premultipliedRotated = nullptr);
    // The automatic crop (left, top, right, bottom) of the rotated bitmap: the borders of
    // the background colour when it is above 0xFFFFFF, else the transparent ones.
    static QorSoftware::CommonTypes::RectI AutomaticCropRect(const QorSoftware::Graphics::CColourMap32bit& rotated,
                                                             uint32_t backgroundColor);

private:
    // Crop rectangle, picture size and crop tool follow the rotated picture.
    void TakeRotatedPicture();
    void ComputeResult();

    std::string m_nibName = kNibName;
    QorSoftware::CommonTypes::RectI m_rectCrop{};
    Size m_imageSize{};
    std::shared_ptr<CropPageToolLogic> m_cropPageToolLogic;
    BARotateCropImages m_images;
    std::shared_ptr<Image> m_newImageForAwakeFromNib;
    BAAtomicCounter m_counterForRotate, m_counterForPreview;
    uint32_t m_resultCount = 0;
    // The premultiplied copy of the rotated bitmap it was made of, for the straightening.
    BARotateCropImages::CM32 m_premultipliedRotated;
    std::weak_ptr<const QorSoftware::Graphics::CColourMap32bit> m_premultipliedRotatedOf;
    std::weak_ptr<Image> m_lastImageIn_setNewImage;
    bool m_hasAwakeFromNibBeenCalled = false;
    std::shared_ptr<Image> m_previewImage;

    uint32_t m_angleX10 = 0;
    int32_t m_perspectiveScale = 100;
    bool m_rectangularSelection = true;
    bool m_isFabricMode = false;
    bool m_showDivider = false;
    std::weak_ptr<QorToolView> m_toolView, m_preview;
    std::weak_ptr<QorPlatform::AppKit::Slider> m_zoomSlider;
};
