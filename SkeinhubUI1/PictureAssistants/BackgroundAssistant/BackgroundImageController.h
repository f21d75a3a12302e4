#pragma once
// The background assistant, run as a sheet: pick one of the stored backgrounds, or make
// a new one from a picture (kind, picture, rotate and crop, resolution from a measured
// line, name and category) and file it in the user's background folders. Mode 0 starts
// at the choice of kind, mode 1 (a new fabric) at the picture, mode 2 (a fabric handed
// in with its identifier) at the name.
#include "Platform/AppKit/Controllers.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class AssistantPageController;
class BARotateCropController;
class PageContainer;
class ViewControllerBackgroundOption;
class ViewControllerChoosePicture;
class ViewControllerLoadBackground;
class ViewControllerSetName;
class ViewControllerSetSize;
namespace QorPlatform::AppKit {
class Box;
class Button;
class Pasteboard;
class TextField;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class Image;
}

class __attribute__((visibility("default"))) BackgroundImageController : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(BackgroundImageController, QorPlatform::AppKit::WindowController)
public:
    using Image = QorPlatform::Graphics::Image;
    using Object = QorPlatform::Foundation::Object;
    using Sender = std::shared_ptr<Object>;
    static constexpr const char* kNibName = "BgWinController";
    static constexpr const char* kDesignSizeChangedNotification = "DesignSizeChanged";
    enum Status : int {
        kChooseBackground = 0,
        kChoosePicture = 1,
        kRotateCrop = 2,
        kSetSize = 3,
        kSetName = 4,
        kLoadBackground = 5,
        kRotateCropFabric = 6,
    };
    static constexpr const char* kKeyChooseBackground = "BackgroundAssistantChooseBackground";
    static constexpr const char* kKeyLoadBackground = "BackgroundAssistantLoadBackground";
    static constexpr const char* kKeyChoosePicture = "BackgroundAssistantChoosePicture";
    static constexpr const char* kKeyRotateCrop = "BackgroundAssistantRotateCrop";
    static constexpr const char* kKeySetSize = "BackgroundAssistantSetSize";
    static constexpr const char* kKeySetName = "BackgroundAssistantSetName";
    static constexpr const char* kKeyRotateCropFabric = "BackgroundAssistantRotateCropFabric";

    static void Describe(QorPlatform::Foundation::ClassBuilder<BackgroundImageController>& c);
    // Registers the picture type with the services, once per process.
    static void initialize();
    // The types registered for sending to and receiving from the services.
    static const std::vector<std::string>& servicesSendTypes();
    static const std::vector<std::string>& servicesReturnTypes();
    // Mode 0.
    static std::shared_ptr<BackgroundImageController> init();
    static std::shared_ptr<BackgroundImageController> initInMode(int mode);
    BackgroundImageController();
    ~BackgroundImageController() override;

    void WindowDidLoad() override;

    // Mode 2, before the window loads: the fabric picture, with its own resolution, and
    // the identifier it is to keep (one that is not 32 hexadecimal digits, with or
    // without the four hyphens, is replaced by a new one when saving).
    void setImportedImage(const std::shared_ptr<Image>& image, const std::string& uuid);
    // 32 hexadecimal digits, or the same in the 8-4-4-4-12 groups.
    static bool IsWellFormedUUID(const std::string& uuid);
    // The resolution a picture states: its first representation's pixels per inch; none
    // when that is no bitmap.
    static std::optional<float> ResolutionOfPicture(const Image& image);

    std::string selectedUUID() const;
    void setSelectedUUID(std::string uuid);
    std::string selectedQorResPath() const;
    void setSelectedQorResPath(std::string path);

    void clickNext(const Sender& sender);
    void clickBack(const Sender& sender);
    void clickQuit(const Sender& sender);
    void savePicture(const Sender& sender);
    void hasNotification(const QorPlatform::Foundation::Notification& note);

    // Services: the controller answers for pictures coming back; the pasteboard's picture
    // replaces the choose-picture page's while that is shown.
    std::shared_ptr<Object> validRequestorForSendType(const std::string& sendType, const std::string& returnType);
    bool readSelectionFromPasteboard(QorPlatform::AppKit::Pasteboard& pasteboard);

    // Writes the new background; true when the enumerator saved it.
    bool saveNewBackground();

    int mode() const { return m_mode; }
    int status() const { return m_status; }
    const std::shared_ptr<PageContainer>& pageContainer() const { return m_pages; }
    std::shared_ptr<AssistantPageController> currentPage() const { return m_currentPage.lock(); }
    const std::string& titleNext() const { return m_titleNext; }
    const std::string& titleBack() const { return m_titleBack; }
    bool savePictureIsVisible() const { return m_savePictureIsVisible; }
    const std::string& importedUUID() const { return m_importedUUID; }

    const std::shared_ptr<ViewControllerBackgroundOption>& optionPage() const { return m_vcOption; }
    const std::shared_ptr<ViewControllerLoadBackground>& loadPage() const { return m_vcLoad; }
    const std::shared_ptr<ViewControllerChoosePicture>& choosePicturePage() const { return m_vcChoosePicture; }
    const std::shared_ptr<BARotateCropController>& rotateCropPage() const { return m_vcRotateCrop; }
    const std::shared_ptr<ViewControllerSetSize>& setSizePage() const { return m_vcSetSize; }
    const std::shared_ptr<ViewControllerSetName>& setNamePage() const { return m_vcSetName; }
    const std::shared_ptr<BARotateCropController>& rotateCropFabricPage() const { return m_vcRotateCropFabric; }

    std::weak_ptr<QorPlatform::AppKit::Box> mBox;
    std::weak_ptr<QorPlatform::AppKit::TextField> mTfTitle;
    std::weak_ptr<QorPlatform::AppKit::Button> mBnNext, mBnBack, mBnQuit;
    std::weak_ptr<QorPlatform::AppKit::Button> helpButton;

private:
    struct PageInfo;
    static const std::vector<PageInfo>& Pages();
    std::shared_ptr<AssistantPageController> PageForStatus(int status) const;
    void MakePages();
    void showStatusPage();
    int nextStatus() const;
    int previousStatus() const;
    void ResetPagesAfter(const std::string& key);
    void UpdateSetSizeNext();
    void EndWithCode(long code);
    void SetNextEnabled(bool on);

    int m_mode = 0;
    int m_status = kChooseBackground;
    std::shared_ptr<PageContainer> m_pages;
    std::shared_ptr<ViewControllerBackgroundOption> m_vcOption;
    std::shared_ptr<ViewControllerLoadBackground> m_vcLoad;
    std::shared_ptr<ViewControllerChoosePicture> m_vcChoosePicture;
    std::shared_ptr<BARotateCropController> m_vcRotateCrop, m_vcRotateCropFabric;
    std::shared_ptr<ViewControllerSetSize> m_vcSetSize;
    std::shared_ptr<ViewControllerSetName> m_vcSetName;
    std::weak_ptr<AssistantPageController> m_currentPage;
    std::string m_titleNext, m_titleBack;
    bool m_savePictureIsVisible = false;
    mutable std::mutex m_resultLock;
    std::string m_selectedUUID, m_selectedQorResPath;
    std::string m_importedUUID;
    QorPlatform::Foundation::NotificationCenter::Token m_imageSourceObservation, m_designSizeObservation;
};
