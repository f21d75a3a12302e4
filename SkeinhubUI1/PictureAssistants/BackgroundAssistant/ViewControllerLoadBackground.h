#pragma once
// The background assistant's page that picks one of the stored backgrounds (the suite's
// and the user's) of the assistant's kind, shows it, and opens the background browser
// to change it; and the small sheet in which a new category folder is named.
#include "SkeinhubUI1/Assistants/PageContainer/AssistantPageController.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class QorFileViewer;
class QorViewPhoto;
namespace QorPlatform::Graphics {
class Image;
}

// Posted with the page as its object when the user chose another background.
inline constexpr const char* kImageSourceChangedNotification = "ImageSourceChanged";

class __attribute__((visibility("default"))) ViewControllerLoadBackground : public AssistantPageController {
    QOR_OBJECT(ViewControllerLoadBackground, AssistantPageController)
public:
    using Object = QorPlatform::Foundation::Object;
    // The assistant's kinds; any other value chooses none.
    enum : uint32_t { kGarment = 1, kQuiltBlock = 2, kFabric = 3 };
    static constexpr const char* kNibName = "ViewControllerLoadBackground";

    static void Describe(QorPlatform::Foundation::ClassBuilder<ViewControllerLoadBackground>& c);
    static std::shared_ptr<ViewControllerLoadBackground> init(const std::shared_ptr<QorPlatform::AppKit::WindowController>& controller);
    ViewControllerLoadBackground();
    ~ViewControllerLoadBackground() override;

    void ViewDidLoad() override;

    // The enumerator folder and the browser model type of a kind; none for other values.
    static std::optional<int32_t> KnownFolderForType(uint64_t type);
    static std::optional<int32_t> BrowserTypeForType(uint64_t type);

    void reloadPreview();
    void clickSelect(const std::shared_ptr<Object>& sender);

    uint32_t backgroundType() const { return m_backgroundType; }
    void setBackgroundType(uint32_t type) { m_backgroundType = type; }
    std::string backgroundUUID() const;
    void setBackgroundUUID(std::string uuid);
    std::string backgroundQorResPath() const;
    void setBackgroundQorResPath(std::string path);
    std::shared_ptr<QorViewPhoto> preview() const;
    // The picture the preview shows (the view keeps it weakly); null for an empty preview.
    const std::shared_ptr<QorPlatform::Graphics::Image>& previewPicture() const { return m_previewPicture; }
    // The browser while its sheet is shown.
    const std::shared_ptr<QorFileViewer>& browser() const { return m_browser; }

private:
    mutable std::mutex m_lock;
    uint32_t m_backgroundType = 0;
    std::string m_backgroundUUID, m_backgroundQorResPath;
    std::weak_ptr<QorViewPhoto> m_preview;
    std::shared_ptr<QorPlatform::Graphics::Image> m_previewPicture;
    std::shared_ptr<QorFileViewer> m_browser;
};

class __attribute__((visibility("default"))) NewBackgroundCategoryVC : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(NewBackgroundCategoryVC, QorPlatform::AppKit::ViewController)
public:
    using Object = QorPlatform::Foundation::Object;
    static constexpr const char* kNibName = "NewBackgroundCategoryVC";

    static void Describe(QorPlatform::Foundation::ClassBuilder<NewBackgroundCategoryVC>& c);
    NewBackgroundCategoryVC();
    void LoadView() override;

    // End editing first (the typed name is stored); a field that refuses keeps the sheet open.
    void onOK(const std::shared_ptr<Object>& sender);
    void onCancel(const std::shared_ptr<Object>& sender);
    std::string categoryName() const;
    void setCategoryName(std::string name);

    // Why a typed name cannot be a folder (empty after trimming, a separator, a ".."
    // step, a control character); none when it can.
    static std::optional<std::string> RefusalForCategoryName(const std::string& name);
    // Makes the folder of the (trimmed) name inside the folder at the relative path below
    // the user's background root, parents included. A refused name or a place outside the
    // root shows a message and makes nothing; none then, else the new folder's path.
    static std::optional<std::string> CreateCategoryFolder(const std::string& relativeParent, const std::string& name);
    // The full path of the relative path below the user's background root; none when it
    // would lie outside (a parent step, a link out of the root) or there is no root.
    static std::optional<std::string> UserRootFolderPath(const std::string& relativePath);

private:
    void End(long code);
    mutable std::mutex m_lock;
    std::string m_categoryName;
};
