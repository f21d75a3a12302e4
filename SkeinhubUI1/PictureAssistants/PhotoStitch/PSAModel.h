/*
 * Declares the state that the photo-stitch pages bind to and the calls that turn it into a design.
 * The class implements three page protocols, so the design-size, background and effects pages each
 * reach it through an interface of their own. The picture steps are chained: the effects step
 * takes the output of the background step as its input. finalDesign() returns the design, while
 * its preview image, counts and size texts are held in separate members that can be read without
 * generating. Preview updates are governed by a timer and by a lock count that callers have to
 * keep balanced.
 */
#pragma once
// The one model of the photo-stitch assistant: the embroidery type and its options, the
// chain of pictures from the chosen photo to the stitched picture, the thread colours,
// and the generated design with its preview and statistics. Main thread only; the
// generation itself runs inside the progress window's block.
#include "Platform/Foundation/Geometry.h"
#include "Platform/Foundation/Object.h"
#include "SkeinhubUI1/Assistants/ImageToDesign/ImageToDesignHelper.h"
#include "SkeinhubUI1/Assistants/Pages/QorPageDesignSize.h"
#include "SkeinhubUI1/Assistants/Pages/QorPagePictureOptions.h"
#include "SkeinhubUI1/Assistants/Pages/QorPageRemoveBackground.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {
class Timer;
}
// Only named here, because shared_ptr members and parameters accept an incomplete type. A source
// file that looks inside these classes has to include their headers itself.
class QorPictureModel;
class NSQorEmbThread;

// The visibility attribute exports the class even when the library is built with hidden symbols,
// so other binaries can link to it and derive from it.
class __attribute__((visibility("default"))) PSAModel : public QorPlatform::Foundation::Object,
                                                        public QorDesignSizeModelProtocol,
                                                        public QorRemoveBackgroundModelProtocol,
                                                        public QorPictureEffectsModelProtocol {
    QOR_OBJECT(PSAModel, QorPlatform::Foundation::Object)
public:
    using Image = QorPlatform::Graphics::Image;
    using Size = QorPlatform::Foundation::Size;
    using Point = QorPlatform::Foundation::Point;

    // No enumerator is 0, so a value that was merely zeroed does not name a type.
    enum EType : uint64_t { kColour = 1, kSepia = 2, kMonochrome = 3, kColourTile = 4, kLinear = 5 };
    // Starting values of the three separate density members below, not limits.
    static constexpr uint64_t kTileSatinDensity = 4, kTileFillDensity = 2, kMonochromeDensity = 1;
    static constexpr double kMinimumSide = 10, kMaximumSide = 1000;
    // Seconds without a further change before a dragged or typed option regenerates.
    static constexpr double kPreviewDelay = 0.5;
    static constexpr const char* kPicturesFolderKey = "PSADefaultPicturesFolder";
    static constexpr const char* kManufacturerKey = "PSADefaultManufacturerName";

    static void Describe(QorPlatform::Foundation::ClassBuilder<PSAModel>& c);
    explicit PSAModel(Size initialOutputDesignSize);
    ~PSAModel() override;

    // Type and options.
    uint64_t type() const { return m_type; }
    void setType(uint64_t type);
    uint64_t stitchDensity();
    void setStitchDensity(uint64_t density);
    bool enchanceDetail() const { return m_enchanceDetail; }
    void setEnchanceDetail(bool on);
    uint64_t colorTileType() const { return m_colorTileType; }
    void setColorTileType(uint64_t value);
    double colorTileWidth() const { return m_colorTileWidth; }
    void setColorTileWidth(double millimetres);
    uint64_t colorTileStitchType() const { return m_colorTileStitchType; }
    void setColorTileStitchType(uint64_t value);
    uint64_t colorTileStitchAngle() const { return m_colorTileStitchAngle; }
    void setColorTileStitchAngle(uint64_t value);
    uint64_t linearEffect() const { return m_linearEffect; }
    void setLinearEffect(uint64_t value);
    const std::shared_ptr<NSQorEmbThread>& linearThreadColor() const { return m_linearThreadColor; }
    void setLinearThreadColor(std::shared_ptr<NSQorEmbThread> thread);
    int64_t linearAngle() const { return m_linearAngle; }
    void setLinearAngle(int64_t degrees);
    int64_t linearScanDepth() const { return m_linearScanDepth; }
    void setLinearScanDepth(int64_t value);
    int64_t linearShadeRange() const { return m_linearShadeRange; }
    void setLinearShadeRange(int64_t value);

    // Design size.
    Size initialOutputDesignSize() const { return m_initialOutputDesignSize; }
    double outputDesignWidth() const override { return m_outputDesignWidth; }
    void setOutputDesignWidth(double millimetres) override;
    double outputDesignHeight() const override { return m_outputDesignHeight; }
    void setOutputDesignHeight(double millimetres) override;
    std::shared_ptr<Image> designSizePreviewImage() override;
    double aspectRatio() const { return m_aspectRatio; }
    bool isMetric() const override { return m_isMetric; }
    int64_t realSize() const { return m_realSize; }

    // Picture chain.
    const std::shared_ptr<QorPictureModel>& pictureModel() const { return m_pictureModel; }
    const std::shared_ptr<ImageToDesignHelper>& imageToDesignHelper() const { return m_helper; }
    std::shared_ptr<Image> removeBackgroundInput() override;
    std::shared_ptr<Image> removeBackgroundOutput() override { return m_removeBackgroundImage; }
    void setRemoveBackgroundOutput(std::shared_ptr<Image> image) override;
    void eraseBackground(Image& image, const std::vector<PointI>& points, Size size) override;
    void setRemoveBackgroundImage(Image& target, const std::shared_ptr<Image>& image) override;
    // The effects step keeps no input of its own. It is empty for as long as the background step
    // has no output, and a subclass that overrides removeBackgroundOutput() changes this result
    // too.
    std::shared_ptr<Image> pictureEffectsInput() override { return removeBackgroundOutput(); }
    std::shared_ptr<Image> pictureEffectsOutput() override { return m_pictureEffectsImage; }
    void setPictureEffectsOutput(std::shared_ptr<Image> image) override;
    void setPictureEffectsImage(Image& target, const std::shared_ptr<Image>& image) override;
    void originalImageHasChanged();
    void rotatedImageHasChanged();

    // Thread colours.
    const ImageToDesignHelper::ThreadList& threadList() const { return m_helper->threadList(); }
    void setThreadList(ImageToDesignHelper::ThreadList list);
    const std::shared_ptr<Image>& threadColorsImage() const { return m_threadColorsImage; }
    void setThreadColorsImage(std::shared_ptr<Image> image);
    void resetThreads();
    void resetThreadsToNbOfColors(int64_t count);
    void updateThreadColorImage();

    // Generation.
    void updatePreviewWithDelay(bool delay);
    void updatePreviewTimerFunc(QorPlatform::Foundation::Timer* timer);
    // Locks nest. Two calls take the count from 0 to 2, and canUpdatePreview() is true again only
    // once it is back at 0, so each call needs its own unlockUpdatePreview().
    void lockUpdatePreview() { ++m_previewLock; }
    void unlockUpdatePreview();
    bool canUpdatePreview() const { return m_previewLock == 0; }
    // The timer pointer itself is the pending flag. Code that stops or finishes the timer must
    // also clear the pointer, or an update will still seem to be due.
    bool hasPendingPreview() const { return m_previewTimer != nullptr; }
    void resetDesign();
    void resetToDefaults();
    // Generates at once when there is none yet; empty without a design with stitches.
    std::shared_ptr<QorSoftware::IDesign> finalDesign();
    // Returns what is stored and never generates, so the pointer can be empty. A caller that needs
    // a picture calls finalDesign() first, as the options pages do.
    const std::shared_ptr<Image>& finalDesignPreview() const { return m_finalDesignPreview; }
    uint64_t finalDesignStitchCount() const { return m_finalDesignStitchCount; }
    uint64_t finalDesignColorCount() const { return m_finalDesignColorCount; }
    const std::string& finalDesignWidthStr() const { return m_finalDesignWidthStr; }
    const std::string& finalDesignHeightStr() const { return m_finalDesignHeightStr; }
    const std::string& finalDesignWidthTooltip() const { return m_finalDesignWidthTooltip; }
    const std::string& finalDesignHeightTooltip() const { return m_finalDesignHeightTooltip; }
    // How many generations have run, for the tests of the delayed ones.
    uint64_t generationCount() const { return m_generationCount; }

    void loadDefaults();
    void saveDefaults();
    void registerObservers();
    void unregisterObservers();

    // "stitchDensity" 1, "linearAngle" 0, "linearScanDepth" 1, on the main queue.
    void SetNilValueForKey(const std::string& key) override;

protected:
    // The helper's design for the current type and options; runs inside the progress
    // window's block.
    virtual std::shared_ptr<QorSoftware::IDesign> generateDesign();

private:
    // Hands out a writable reference, so a const method cannot call it.
    uint64_t& DensitySlot();
    void SetDesignStatistics(bool haveDesign);
    void DropPictureChainFrom(int step);

    // Recursive, so a method that holds it can call another method that locks it again on the same
    // thread.
    std::recursive_mutex m_monitor;
    Size m_initialOutputDesignSize;
    std::shared_ptr<QorPictureModel> m_pictureModel;
    std::shared_ptr<ImageToDesignHelper> m_helper;

    uint64_t m_type = kColour;
    // One density for each case, so a change for satin tiles need not disturb the value for fill
    // tiles or monochrome.
    uint64_t m_tileSatinDensity = kTileSatinDensity, m_tileFillDensity = kTileFillDensity,
             m_monochromeDensity = kMonochromeDensity;
    bool m_enchanceDetail = false;
    // Counted from 1, like the tags of the pop-up on the options page: 1 is Diamond, 2 is Square
    // and 3 is Hexagon. The stitch type, stitch angle and linear effect follow the same scheme, so
    // their starting value of 1 selects the first entry.
    uint64_t m_colorTileType = 1;
    // In millimetres, like the argument of its setter, even when the page shows inches.
    double m_colorTileWidth = 3.0;
    uint64_t m_colorTileStitchType = 1;
    uint64_t m_colorTileStitchAngle = 1;
    uint64_t m_linearEffect = 1;
    // Empty until a thread is set. The linear page tests for this and then opens its thread
    // selector with no initial choice.
    std::shared_ptr<NSQorEmbThread> m_linearThreadColor;
    int64_t m_linearAngle = 0;
    int64_t m_linearScanDepth = 2;
    int64_t m_linearShadeRange = 0;
    double m_outputDesignWidth = 0, m_outputDesignHeight = 0;
    bool m_isMetric = true;
    int64_t m_realSize = 0;

    std::shared_ptr<Image> m_removeBackgroundImage, m_pictureEffectsImage, m_designSizePreviewImage;
    std::shared_ptr<Image> m_threadColorsImage;
    double m_aspectRatio = 1.0;
    // Timed, so an attempt to lock can give up after a while. Unlike m_monitor these are not
    // recursive: a thread that holds one must not try to lock the same one again.
    std::timed_mutex m_widthLock, m_heightLock;
    std::shared_ptr<QorPlatform::Foundation::Timer> m_previewTimer;
    unsigned m_previewLock = 0;
    std::shared_ptr<QorSoftware::IDesign> m_design;
    uint64_t m_generationCount = 0;

    std::shared_ptr<Image> m_finalDesignPreview;
    uint64_t m_finalDesignStitchCount = 0, m_finalDesignColorCount = 0;
    std::string m_finalDesignWidthStr, m_finalDesignHeightStr, m_finalDesignWidthTooltip, m_finalDesignHeightTooltip;

    // Helper key to model key, announced again on the model.
    std::vector<std::pair<std::string, std::string>> m_mirroredProperties;
    std::vector<QorPlatform::Foundation::ObservationToken> m_observations;
};
