#pragma once
// The page on which the chosen picture is improved before it becomes stitches: automatic
// levels, red-eye removal inside rectangles drawn on the source view and a saturation
// setting; the result is previewed beside the source (the two zoom together), can be
// saved as a picture file and travels to the next pages through the model.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"
#include "SkeinhubUI1/Pickers/PictureViews/ViewRedEyeControl.h"

#include "Fundamentals/CommonTypes.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class QORZoomViewPercentageHelper;

// What the page needs of its model.
class QorPictureEffectsModelProtocol {
public:
    using Image = QorPlatform::Graphics::Image;
    virtual ~QorPictureEffectsModelProtocol() = default;
    virtual std::shared_ptr<Image> pictureEffectsInput() = 0;
    // Nil until the page has produced a result.
    virtual std::shared_ptr<Image> pictureEffectsOutput() = 0;
    virtual void setPictureEffectsOutput(std::shared_ptr<Image> image) = 0;
    // The new picture replaces the whole content of the target, so that every view
    // showing the target shows the new content.
    virtual void setPictureEffectsImage(Image& target, const std::shared_ptr<Image>& image) = 0;
};

class __attribute__((visibility("default"))) QorPagePictureOptions : public QorAssistantPage,
                                                                     public QorViewPhotoProtocol,
                                                                     public ViewRedEyeControlDelegate {
    QOR_OBJECT(QorPagePictureOptions, QorAssistantPage)
public:
    using Image = QorPlatform::Graphics::Image;
    using RectI = QorSoftware::CommonTypes::RectI;
    using Point = QorPlatform::Foundation::Point;
    static constexpr int64_t kMinSaturation = -10, kMaxSaturation = 20;
    static constexpr double kRefreshDelay = 0.2;
    static constexpr const char* kZoomBuddyIdentifier = "PSAPictureOptionsPageZoomBuddy";

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorPagePictureOptions>& c);
    explicit QorPagePictureOptions(std::shared_ptr<QorPictureEffectsModelProtocol> model);
    ~QorPagePictureOptions() override;

    std::string title() const override;
    std::optional<std::string> helpID() const override { return "AssistantCommon_PictureOptions"; }
    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override;
    void activatePage() override;
    void deactivatePage() override;
    bool savePictureButtonIsVisible() const override { return true; }
    void savePicture(const std::shared_ptr<QorPlatform::Foundation::Object>& sender) override;

    bool autolevels() const { return m_autolevels; }
    void setAutolevels(bool on);
    bool redEyeRemoval() const { return m_redEyeRemoval; }
    void setRedEyeRemoval(bool on);
    int64_t saturation() const { return m_saturation; }
    // Clamped to -10 ... 20; the result follows 0.2 s after the last change.
    void setSaturation(int64_t value);

    void onChangeAutoLevels(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onResetPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // Points in the source view's picture coordinates (origin at the centre, y up), in
    // either order.
    void updateRedEyeWithTopLeftPoint(Point start, Point end) override;
    void photoInputChanged() override;

    // The result for the current settings; nil when the input cannot be converted.
    std::shared_ptr<Image> createImage();
    void updateImageAfterDelay();
    void updateImageAfterDelayImpl();

    const std::vector<RectI>& redEyeRemovalRects() const { return m_redEyeRemovalRects; }
    const std::shared_ptr<Image>& outputImage() const { return m_outputImage; }
    // Refreshes carried out, for those who wait on the delayed one.
    uint64_t refreshCount() const { return m_refreshCount; }

    std::weak_ptr<ViewRedEyeControl> ctrlSource;
    std::weak_ptr<QorViewPhoto> ctrlPreview;
    std::weak_ptr<QORZoomViewPercentageHelper> ctrlZoomPercentage;

private:
    void Refresh();
    void ShowOutput();

    std::shared_ptr<QorPictureEffectsModelProtocol> m_model;
    std::vector<RectI> m_redEyeRemovalRects;
    std::atomic<bool> m_outputImageIsPending{false};
    std::shared_ptr<Image> m_outputImage;
    bool m_autolevels = true;
    bool m_redEyeRemoval = false;
    int64_t m_saturation = 0;
    uint64_t m_refreshCount = 0;
    std::recursive_mutex m_lock;
};
