#pragma once
// The sheet that saves a still picture of a design as PNG, JPEG or TIFF: its owner gives
// a picture maker (a size multiplier to a bitmap) and a title; the sheet offers the
// size, shows a preview, asks for the file and remembers the folder chosen.
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/Core/PersistentSettings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class ImageView;
class PopUpButton;
class ProgressIndicator;
}
namespace QorPlatform::Graphics {
class BitmapImageRep;
class Image;
}

// The library's settings domain, and the key of the folder last saved to.
inline constexpr const char* kQorUIFrameworkDomain = "com.skeinhub.dirozarida1.qoruiframework";
inline constexpr const char* kSharePictureFolderPathKey = "SharePictureFolderPath";
inline constexpr const char* kSharePictureDefaultTitle = "SharePicture";
inline constexpr const char* kSharePictureCouldNotSave = "Could not save the file %@";
inline constexpr float kSharePictureJpegQuality = 0.9f;
inline constexpr int kSharePictureMaxMultiplier = 4;

// The picture types the save panel offers, in order, and the endings each allows.
struct SharePictureType {
    const char* identifier; // "public.jpeg", "public.png", "public.tiff"
    std::vector<std::string> extensions;
};
const std::vector<SharePictureType>& SharePictureTypes();
// Every ending of the types above, in order: what the save panel allows.
std::vector<std::string> SharePictureExtensions();

// The file bytes of the picture for the path's ending (compared in lower case); empty,
// with the reason, for an ending none of the types allows or a picture that does not
// encode.
std::vector<uint8_t> SharePictureBytes(const QorPlatform::Graphics::BitmapImageRep& picture, const std::string& path,
                                       std::string& reason);
// Writes the picture through a save transaction, so a failure leaves the old file as it
// was; false with the reason.
bool WriteSharePicture(const QorPlatform::Graphics::BitmapImageRep& picture, const std::string& path,
                       std::string& reason);

// ~/Skeinhub/My Pictures/, made with its parents when missing; empty without a home
// folder or when no folder is there afterwards.
std::string DefaultPicturesFolder();
// The critical alert "Could not save the file <name>", the reason (when given) below it.
void ReportCouldNotSavePicture(const std::string& path, const std::string& reason = {});

class SharePicture : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(SharePicture, QorPlatform::AppKit::ViewController)
public:
    using ImageMaker = std::function<std::shared_ptr<QorPlatform::Graphics::BitmapImageRep>(float multiplier)>;
    static void Describe(QorPlatform::Foundation::ClassBuilder<SharePicture>& c);

    SharePicture();
    void LoadView() override;
    void ViewDidLoad() override;

    void setImageMaker(ImageMaker maker) { m_imageMaker = std::move(maker); }
    void setDesignTitle(std::string title) { QorPlatform::Foundation::SetObserved(*this, "designTitle", m_designTitle, std::move(title)); }
    void setSizeMultiplier(int multiplier);
    void setImageMakerMustRunOnMainThread(std::optional<bool> on) { m_imageMakerMustRunOnMainThread = on; }
    const std::string& designTitle() const { return m_designTitle; }
    int sizeMultiplier() const { return m_sizeMultiplier; }
    const std::optional<bool>& imageMakerMustRunOnMainThread() const { return m_imageMakerMustRunOnMainThread; }
    const QorSoftware::ExportEmbroideryOSX::IPersistentSettings* settings() const { return m_settings.get(); }

    // The preview: the maker's picture for the present multiplier, a point a pixel; null
    // when it makes nothing.
    std::shared_ptr<QorPlatform::Graphics::Image> getImage();
    void save(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void close(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // The size choice's action.
    void sizeChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    // The folder the save panel opens in: the stored one, else ~/Skeinhub/My Pictures
    // (made when missing); empty for the panel's own.
    std::string InitialFolder() const;

    std::shared_ptr<QorPlatform::AppKit::ImageView> PreviewView() const { return m_preview.lock(); }
    std::shared_ptr<QorPlatform::AppKit::ProgressIndicator> progressCtrl() const { return m_progressCtrl.lock(); }

private:
    void RefreshPreview();
    void Finish(const std::string& path, const ImageMaker& maker, int multiplier);

    ImageMaker m_imageMaker;
    std::optional<bool> m_imageMakerMustRunOnMainThread;
    std::string m_designTitle;
    int m_sizeMultiplier = 1;
    std::unique_ptr<QorSoftware::ExportEmbroideryOSX::IPersistentSettings> m_settings;
    std::weak_ptr<QorPlatform::AppKit::ProgressIndicator> m_progressCtrl;
    std::weak_ptr<QorPlatform::AppKit::ImageView> m_preview;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> m_sizeChoice;
};

void RegisterSharePictureLayouts();
