#pragma once
// The general page of the keyed assistants: a picture from a file, the pasteboard, the
// picture taker (here the picture open panel), a camera or scanner, or the owner. The
// page keeps the picture as obtained and a copy prepared for use (scaled into the photo
// view's limits, optionally auto-levelled, transparency optionally made white), and
// announces each new picture with "ImageSourceChanged".
#include "SkeinhubUI1/Assistants/PageContainer/AssistantPageController.h"

#include "Platform/Foundation/NotificationCenter.h"

#include <memory>
#include <string>

class QorImageCapture;
class QorViewPhoto;
namespace QorPlatform::AppKit {
class Button;
class PopUpButton;
class TextField;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class Image;
}

class __attribute__((visibility("default"))) ViewControllerChoosePicture : public AssistantPageController {
    QOR_OBJECT(ViewControllerChoosePicture, AssistantPageController)
public:
    using Image = QorPlatform::Graphics::Image;
    using Sender = std::shared_ptr<QorPlatform::Foundation::Object>;
    static constexpr const char* kLayoutName = "ViewChoosePicture";
    static constexpr const char* kImageSourceChangedNotification = "ImageSourceChanged";
    // The tags of the "Other Sources" items the pop-up's action handles.
    static constexpr int64_t kPasteTag = 1, kImportTag = 2;

    static void Describe(QorPlatform::Foundation::ClassBuilder<ViewControllerChoosePicture>& c);
    ViewControllerChoosePicture();
    ~ViewControllerChoosePicture() override;

    // The remove-transparency flag is the opposite of the auto-level one.
    void init(const std::shared_ptr<QorPlatform::AppKit::WindowController>& controller, bool withAutoLevel);
    void init(const std::shared_ptr<QorPlatform::AppKit::WindowController>& controller, bool withAutoLevel,
              bool removeTransparency);

    void ViewDidLoad() override;
    bool AcceptsFirstResponder() const override { return true; }

    void clickSelectFile(const Sender& sender);
    void clickCopy(const Sender& sender);
    void clickAutolevel(const Sender& sender);
    void clickServices(const Sender& sender);
    void clickCamera(const Sender& sender);
    void clickPaste(const Sender& sender);
    void importImage(const Sender& sender);
    // The picture taker's end: code 1 hands the picture in.
    void pictureTakerFinished(const std::shared_ptr<Image>& picture, long code);
    void importImageComplete(const std::shared_ptr<Image>& picture);
    // A picture from the owner or a service; pictures here carry no name of their own, so
    // the owner passes it (empty: "Image from Service").
    void setNewImage(const std::shared_ptr<Image>& picture, const std::string& ownName = {});

    std::shared_ptr<Image> getCurrentImage() const;
    void switchImage();
    void checkPasteboard();
    static bool pasteboardHasImage();
    void showServiceBnMenu();
    void noticeImageChanged();
    void reset() override;

    const std::shared_ptr<Image>& imageInput() const { return m_imageInput; }
    void setImageInput(std::shared_ptr<Image> picture) { m_imageInput = std::move(picture); }
    const std::shared_ptr<Image>& imageModified() const { return m_imageModified; }
    void setImageModified(std::shared_ptr<Image> picture) { m_imageModified = std::move(picture); }
    bool isAutoLevel() const { return m_isAutoLevel; }
    void setIsAutoLevel(bool on);
    bool hasAutoLevel() const { return m_bHasAutoLevel; }
    bool removesTransparency() const { return m_bRemoveTransparency; }
    const std::shared_ptr<QorImageCapture>& imageCapture() const { return m_imageCapture; }

    std::weak_ptr<QorPlatform::AppKit::Button> mBnPaste;
    std::weak_ptr<QorPlatform::AppKit::Button> mBnAutoLevel;
    std::weak_ptr<QorViewPhoto> mPhotoView;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> mBnServices;
    std::weak_ptr<QorPlatform::AppKit::TextField> mImageName;

private:
    // Every source ends here: the picture replaced, named, shown, announced, prepared.
    void TakePicture(std::shared_ptr<Image> picture, const std::string& name);
    void Show(const std::shared_ptr<Image>& picture);
    std::shared_ptr<QorPlatform::AppKit::Window> PageWindow();

    std::shared_ptr<Image> m_imageInput, m_imageModified, m_shown;
    bool m_isAutoLevel = false;
    bool m_bHasAutoLevel = false;
    bool m_bRemoveTransparency = true;
    std::shared_ptr<QorImageCapture> m_imageCapture;
    QorPlatform::Foundation::NotificationCenter::Token m_popUpObservation;
};
