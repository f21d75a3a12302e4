#pragma once
// The one model behind the quick-create assistant's pages: from the assistant picture it
// makes an embroidery (every colour area stitched), a traced design or a border, keeps
// the black-and-white and outline pictures of trace and border up to date, and holds
// the last output design with its preview picture and statistics. Main thread only.
#include "CanFileManager/MyObject.h"
#include "Platform/Foundation/Geometry.h"
#include "Platform/Foundation/Object.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "QuickDesign/UILogic/ZadurUvoduzHelper.h"
#include "SkeinhubUI1/Assistants/DesignPreview/QorPageDesignPreview.h"
#include "SkeinhubUI1/Assistants/ImageToDesign/ImageToDesignHelper.h"
#include "SkeinhubUI1/Assistants/OutlineFinder/OutlineImageFinder.h"
#include "SkeinhubUI1/Assistants/Pages/QorPageDesignSize.h"
#include "SkeinhubUI1/PictureAssistants/Common/PictureAssistantModelSupport.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {
class Timer;
}
namespace ShapeListObjects {
class CShapeList;
}
class QorAssistantProtocol;
class QorPictureModel;
class NSQorEmbThread;

class __attribute__((visibility("default"))) QCAModel : public QorPlatform::Foundation::Object,
                                                        public QorDesignSizeModelProtocol,
                                                        public QorDesignPreviewModel {
    QOR_OBJECT(QCAModel, QorPlatform::Foundation::Object)
public:
    using Image = QorPlatform::Graphics::Image;
    using Size = QorPlatform::Foundation::Size;
    using Bitmap = QorSoftware::Graphics::CColourMap32bit;
    using StitchObject = std::shared_ptr<ShapeListObjects::MyObject>;
    using SubDesign = std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>;

    enum EType : uint64_t { kEmbroidery = 1, kTrace = 2, kBorder = 3 };
    // 0: the assistant chooses and crops the picture; 1: the caller hands one over.
    enum EMode : int32_t { kModeNormal = 0, kModeGivenPicture = 1 };
    static constexpr double kMinimumSide = PictureAssistantModel::kMinimumSide;
    static constexpr double kMaximumSide = PictureAssistantModel::kMaximumSide;
    // Seconds without a further threshold change before the black-and-white picture is made.
    static constexpr double kThresholdDelay = 0.5;
    // Widening passes of the outline beyond this are taken as this many.
    static constexpr uint64_t kMaximumExpandTimes = 100;
    static constexpr const char* kPicturesFolderKey = "QCADefaultPicturesFolder";
    static constexpr const char* kManufacturerKey = "QCADefaultManufacturerName";

    static void Describe(QorPlatform::Foundation::ClassBuilder<QCAModel>& c);
    // Create also makes the model its picture model's delegate, which needs it shared.
    static std::shared_ptr<QCAModel> Create(int32_t mode = kModeNormal);
    explicit QCAModel(int32_t mode = kModeNormal);
    ~QCAModel() override;

    int32_t mode() const { return m_mode; }
    uint64_t type() const { return m_type; }
    void setType(uint64_t type);
    bool isMetric() const override { return m_isMetric; }
    int64_t realSize() const { return m_realSize; }

    const std::shared_ptr<QorPictureModel>& pictureModel() const { return m_pictureModel; }
    const std::shared_ptr<ImageToDesignHelper>& imageToDesignHelper() const { return m_imageToDesignHelper; }
    QorSoftware::CZadurUvoduzHelper& zadurUvoduzHelper() { return m_zadurUvoduzHelper; }
    QorSoftware::COutlineImageFinder& outlineFinder() { return m_outlineFinder; }

    // Design size, in millimetres.
    Size initialOutputDesignSize() const { return m_initialOutputDesignSize; }
    void setInitialOutputDesignSize(Size millimetres);
    double outputDesignWidth() const override { return m_outputDesignWidth; }
    void setOutputDesignWidth(double millimetres) override;
    double outputDesignHeight() const override { return m_outputDesignHeight; }
    void setOutputDesignHeight(double millimetres) override;
    double imageRatio() const { return m_fImageRatio; }
    // The output size in 0.1 mm the object shapes are fitted to, rounded.
    QorSoftware::CommonTypes::SizeI correctionSize() const;

    // Trace and border settings.
    bool findOutline() const { return m_findOutline; }
    void setFindOutline(bool on);
    uint64_t outlineExpandTimes() const { return m_outlineExpandTimes; }
    void setOutlineExpandTimes(uint64_t times);
    uint64_t monochromeThreshold() const { return m_monochromeThreshold; }
    void setMonochromeThreshold(uint64_t threshold);
    const std::shared_ptr<NSQorEmbThread>& singleThreadColor() const { return m_singleThreadColor; }
    void setSingleThreadColor(std::shared_ptr<NSQorEmbThread> thread);
    uint64_t areaSensivity() const { return m_areaSensivity; }
    void setAreaSensivity(uint64_t value);
    int32_t zadurUvoduzAreaSensivity() const;
    uint64_t traceMethod() const { return m_traceMethod; }
    void setTraceMethod(uint64_t method);
    uint64_t borderMethod() const { return m_borderMethod; }
    void setBorderMethod(uint64_t method);
    int32_t quickTraceStitchType() const;
    int32_t quickBorderStitchType() const;
    bool borderHasApplique() const { return m_borderHasApplique; }
    void setBorderHasApplique(bool on);
    const QorSoftware::Qh4::AppliqueData& borderAppliqueData() const { return m_borderAppliqueData; }
    void setBorderAppliqueData(const QorSoftware::Qh4::AppliqueData& data);
    uint64_t borderAppliqueMethod() const { return m_borderAppliqueMethod; }
    void setBorderAppliqueMethod(uint64_t method);
    double borderAppliquePieceMargin() const { return m_borderAppliquePieceMargin; }
    void setBorderAppliquePieceMargin(double millimetres);
    bool borderAppliqueMatchPlacementLine() const { return m_borderAppliqueMatchPlacementLine; }
    void setBorderAppliqueMatchPlacementLine(bool on);
    const StitchObject& stitchParameters() const { return m_stitchParams; }
    void setStitchParameters(StitchObject object);
    std::shared_ptr<QorPlatform::Foundation::Object> manufacturer() const { return m_manufacturer; }
    void setManufacturer(std::shared_ptr<QorPlatform::Foundation::Object> manufacturer) { m_manufacturer = std::move(manufacturer); }

    // Pictures.
    std::shared_ptr<Image> designSizePreviewImage() override;
    std::shared_ptr<Image> thresholdSourceImage();
    std::shared_ptr<Image> outlinedImage();
    void reloadOutlinedImage();
    // The outline picture as it stands or, when there is none, a new one that is neither
    // kept nor announced: a worker may ask while the main thread waits for it, and the
    // main thread then hands the picture to adoptOutlinedImage.
    std::shared_ptr<Image> makeOutlinedImage();
    // Main thread: keeps a picture of makeOutlinedImage with the notices of a new outline,
    // unless one came meanwhile; answers the model's outline picture.
    std::shared_ptr<Image> adoptOutlinedImage(std::shared_ptr<Image> picture);
    std::shared_ptr<Image> thresholdedImage();
    void reloadThresholdedImage() { reloadThresholdedImageWithDelay(true); }
    void reloadThresholdedImageWithDelay(bool delay);
    void reloadThresholdTimerFunc(QorPlatform::Foundation::Timer* timer);
    bool hasPendingThreshold() const { return m_threasholdReloadTimer != nullptr; }
    // How many black-and-white pictures have been made, for the tests of the delayed ones.
    uint64_t thresholdRebuildCount() const { return m_thresholdRebuildCount; }
    std::shared_ptr<Image> quickTraceImage();
    std::shared_ptr<Image> fabricTexture() const override;
    // The colour the fabric texture is tinted with; none when the settings have none.
    QorSoftware::optional<QorPlatform::Graphics::Color> fabricColour() const;
    const std::shared_ptr<Image>& threadColorsImage() const { return m_threadColorsImage; }
    void setThreadColorsImage(std::shared_ptr<Image> image);
    const std::shared_ptr<Image>& imageForPreview() const { return m_imageForPreview; }

    // Thread colours of the embroidery.
    void resetThreadsToNbOfColors(int64_t count);
    void resetThreads();
    void updateThreadColorImage();
    void addThreadWith(uint8_t red, uint8_t green, uint8_t blue);

    // Output design.
    SubDesign designForPreview() { return designForPreview(nullptr, false); }
    // With a list always a new build, which fills it with the object shapes.
    SubDesign designForPreview(ShapeListObjects::CShapeList* list, bool sizeAndPositionCorrection);
    // The output design, built on the main thread when asked from another.
    std::vector<SubDesign> designsForPreview() override;
    // The preview pages' build of the output design: in the assistant's processing sheet, or
    // directly without an assistant. True when a design with stitches came out.
    static constexpr const char* kProcessingText = "Processing image...";
    bool buildDesignForPreview(const std::shared_ptr<QorAssistantProtocol>& assistant);
    void resetOutputDesign();
    int64_t designStitchCount() const { return m_designStitchCount; }
    int64_t designColorCount() const { return m_designColorCount; }
    const std::string& designWidthStr() const { return m_designWidthStr; }
    const std::string& designWidthTooltipStr() const { return m_designWidthTooltipStr; }
    const std::string& designHeightStr() const { return m_designHeightStr; }
    const std::string& designHeightTooltipStr() const { return m_designHeightTooltipStr; }

    void lockUpdatePreview() { ++m_lockUpdatePreview; }
    void unlockUpdatePreview();
    bool canUpdatePreview() const { return m_lockUpdatePreview == 0; }

    void resetToDefaults();
    void originalImageHasChanged();
    void rotatedImageHasChanged();
    void loadDefaults();
    void saveDefaults();

    // Nil through a binding leaves a number as it is.
    void SetNilValueForKey(const std::string& key) override;

private:
    void SetStatistics(bool haveDesign);
    // Fits the output size to the initial box with the picture's proportions.
    void FitOutputSize();
    std::shared_ptr<Image> setupDesignSizePreviewImage_cropped();
    std::shared_ptr<Image> setupDesignSizePreviewImage_perspective();
    void DropDerivedPictures();
    // The finder's picture for the outline settings; none without a source.
    QorSoftware::COutlineImageFinder::Picture OutlineOfSettings();
    void KeepOutlinedImage(std::shared_ptr<Image> picture);

    int32_t m_mode = kModeNormal;
    uint64_t m_type = kEmbroidery;
    bool m_isMetric = true;
    int64_t m_realSize = 0;
    std::recursive_mutex m_monitor;

    std::shared_ptr<QorPictureModel> m_pictureModel;
    std::shared_ptr<ImageToDesignHelper> m_imageToDesignHelper;
    QorSoftware::CZadurUvoduzHelper m_zadurUvoduzHelper;
    QorSoftware::COutlineImageFinder m_outlineFinder;

    std::shared_ptr<Image> m_designSizePreviewImage, m_OutlinedImage, m_ThresholdedImage;
    std::shared_ptr<Image> m_threadColorsImage, m_imageForPreview;
    double m_fImageRatio = 1;
    std::timed_mutex m_outputDesignWidthLock, m_outputDesignHeightLock;
    std::shared_ptr<QorPlatform::Foundation::Timer> m_threasholdReloadTimer;
    uint64_t m_thresholdRebuildCount = 0;

    Size m_initialOutputDesignSize{0, 0};
    double m_outputDesignWidth = 0, m_outputDesignHeight = 0;
    std::shared_ptr<QorPlatform::Foundation::Object> m_manufacturer;
    bool m_findOutline = false;
    uint64_t m_outlineExpandTimes = 1;
    uint64_t m_monochromeThreshold = 127;
    std::shared_ptr<NSQorEmbThread> m_singleThreadColor;
    uint64_t m_areaSensivity = 2;
    uint64_t m_traceMethod = 1, m_borderMethod = 1;
    bool m_borderHasApplique = true;
    QorSoftware::Qh4::AppliqueData m_borderAppliqueData;
    uint64_t m_borderAppliqueMethod = 0;
    double m_borderAppliquePieceMargin = 0;
    bool m_borderAppliqueMatchPlacementLine = false;
    StitchObject m_stitchParams;

    SubDesign m_Design;
    int64_t m_designStitchCount = 0, m_designColorCount = 0;
    std::string m_designWidthStr, m_designWidthTooltipStr, m_designHeightStr, m_designHeightTooltipStr;
    unsigned m_lockUpdatePreview = 0;

    // Picture-helper key to model key, announced again on the model.
    std::vector<std::pair<std::string, std::string>> m_mappedProperties;
    std::vector<QorPlatform::Foundation::ObservationToken> m_observations;
};
