#pragma once
// The first page of the picture-based assistants: the picture comes from a raster file,
// an SVG or BWD drawing, the camera, the pasteboard, an imported device picture or a new
// drawing of the paint-and-draw program. Drawings are kept as the page's own BWD
// document (currentBwdBytes); what is shown becomes the model's original picture.
#include "SkeinhubUI1/Assistants/Pages/IDrawingPictures.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"

#include "Fundamentals/Optional.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QorImageCapture;
class QorViewPhoto;
namespace QorPlatform::AppKit {
class Button;
class Menu;
class MenuItem;
class PopUpButton;
class Window;
} // namespace QorPlatform::AppKit

class __attribute__((visibility("default"))) QorPageChoosePicture : public QorAssistantPage {
    QOR_OBJECT(QorPageChoosePicture, QorAssistantPage)
public:
    using Image = QorPlatform::Graphics::Image;
    using Bytes = IDrawingPictures::Bytes;
    using SizeI = QorSoftware::CommonTypes::SizeI;
    // Pictures with a longer side are redrawn to it before they become drawings.
    static constexpr int32_t kMaxDrawingSide = 2500;
    // The larger side of a drawing's rendering.
    static constexpr int32_t kRenderedSide = 1500;
    // Drawing files larger than this are not read.
    static constexpr uint64_t kMaxDrawingFileBytes = 256ull << 20;

    // A picture arriving from the device side (nil when none came).
    using ImageCompletion = std::function<void(std::shared_ptr<Image>)>;
    // Asks the device side for a picture; the page's image-capture controller when none
    // is set.
    using ImageImporter = std::function<void(const std::shared_ptr<QorPlatform::AppKit::Window>&, ImageCompletion)>;

    // The result of a raster conversion: success, failure, or the size to shrink to first.
    struct ConversionResult {
        QorSoftware::optional<bool> success;
        QorSoftware::optional<SizeI> shrinkTo;
    };

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorPageChoosePicture>& c);
    explicit QorPageChoosePicture(std::shared_ptr<QorChoosePictureModelProtocol> model,
                                  std::shared_ptr<IDrawingPictures> drawings = InstalledDrawingPictures());
    ~QorPageChoosePicture() override;

    std::string title() const override;
    std::optional<std::string> helpID() const override { return "AssistantCommon_ChoosePicture"; }
    void ViewDidLoad() override;
    void activatePage() override;
    void deactivatePage() override;

    void onSelectFilePressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickCamera(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickCameraPu(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickPaste(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // The camera or scanner chosen in the import submenu, else the open panel standing in
    // for the picture taker; the picture comes back to importImage.
    void importPicture(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onCreateNewPicture(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onEditPicture(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    bool validateMenuItem(const std::shared_ptr<QorPlatform::AppKit::MenuItem>& item) const;
    static bool pasteboardHasImage();

    void selectFile();
    void reloadImage();
    static std::shared_ptr<Image> emptyImage();
    bool convertSVGToBWD(const std::string& path);
    bool convertNSImageToBWD(const std::shared_ptr<Image>& picture);
    ConversionResult convertNSImageToBWDImpl(const std::shared_ptr<Image>& picture, int32_t maxDim);
    // On the main queue; false when the drawing could not be shown (the page and the
    // model are left as they were).
    bool loadBwdFileBytes(Bytes data);
    void setImageFromBwdFileBytes(Bytes bytes);
    void resetBwdBytes();
    void editBwdInBrushwise(const Bytes& bytes);
    // A picture from the camera, the pasteboard or a device that is not kept as a drawing.
    void takePlainPicture(const std::shared_ptr<Image>& picture, const std::string& name);
    void importImage(const std::shared_ptr<Image>& picture);

    bool canLaunchBrushwise() const { return m_canLaunchBrushwise; }
    void setCanLaunchBrushwise(bool on);
    const std::string& imageName() const { return m_imageName; }
    void setImageName(std::string name);
    const Bytes& currentBwdBytes() const { return m_currentBwdBytes; }
    QorSoftware::optional<SizeI> hoopSize() const { return m_hoopSize; }
    bool isEditing() const { return m_editing; }
    void setImageImporter(ImageImporter importer) { m_importer = std::move(importer); }
    // Made when the view loads; it fills importImageMenu with the connected devices.
    const std::shared_ptr<QorImageCapture>& imageCapture() const { return m_imageCapture; }

    std::weak_ptr<QorViewPhoto> ctrlPreview;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> ctrlOtherSourcesPopUp;
    std::weak_ptr<QorPlatform::AppKit::MenuItem> servicesSubmenuItem;
    std::weak_ptr<QorPlatform::AppKit::Menu> importImageMenu;
    std::weak_ptr<QorPlatform::AppKit::Button> createNewPictureButton;
    std::weak_ptr<QorPlatform::AppKit::Button> editPictureButton;

    // The longer side that chosen picture files must keep when they are decoded: every
    // later use of the picture is bounded by it, so a JPEG is decoded no larger than
    // needed (reduced by 2, 4 or 8).
    int32_t pictureFitSide() const;

private:
    std::shared_ptr<QorPlatform::AppKit::Window> PageWindow();
    // The alert as a sheet on the page's window (modal without one); OK runs the work.
    void AskToOverwrite(const char* message, std::function<void()> work);
    void SetEditEnabled(bool on);

    std::shared_ptr<QorChoosePictureModelProtocol> m_model;
    std::shared_ptr<IDrawingPictures> m_drawings;
    bool m_editing = false;
    bool m_canLaunchBrushwise = true;
    std::string m_imageName;
    QorSoftware::optional<SizeI> m_hoopSize;
    Bytes m_currentBwdBytes;
    ImageImporter m_importer;
    std::shared_ptr<QorImageCapture> m_imageCapture;
    QorPlatform::Foundation::ObservationToken m_observation;
};
