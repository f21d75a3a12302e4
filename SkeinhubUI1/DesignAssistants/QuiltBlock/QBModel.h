#pragma once
// The one model of the quilt block assistant, shared by its pages (bound by the key
// path prefix "m_model."): the style, the block outline, the cut line, the inner
// element (a loaded embroidery or a border shape) with its placement, size, angle,
// mirroring and outline margin, and the fill type with one set of fill properties per
// fill type. Keeps the dependent values consistent, remembers the settings in the
// program's defaults and computes the inner outline, the overlap test, the preview
// and the finished design.
#include "CanFileManager/MyObject.h"
#include "Fundamentals/CommonTypes.h"
#include "Platform/Foundation/Geometry.h"
#include "Platform/Foundation/Object.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QuiltBlockShape.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {
class Timer;
}
namespace QorPlatform::Graphics {
class Image;
}
namespace QorSoftware::Databases {
class CBorderShape;
}

class __attribute__((visibility("default"))) QBModel : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QBModel, QorPlatform::Foundation::Object)
public:
    using PointI = QorSoftware::CommonTypes::PointI;
    using SubDesigns = std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>;
    using FillProperties = std::shared_ptr<ShapeListObjects::MyObject>;

    static constexpr const char* kStyleKey = "QBStyle";
    static constexpr const char* kIncludeCutLineKey = "QBIncludeCutLine";
    static constexpr const char* kCutLineMarginKey = "QBCutLineMargin";
    static constexpr const char* kCutLineStitchLengthKey = "QBCutLineStitchLength";
    static constexpr const char* kInnerShapeIndexKey = "QBInnerShapeIndex";
    static constexpr const char* kInnerShapeWidthKey = "QBInnerShapeWidth";
    static constexpr const char* kInnerShapeHeightKey = "QBInnerShapeHeight";
    static constexpr const char* kInnerShapeProportionalSizeKey = "QBInnerShapeProportionalSize";
    static constexpr const char* kInnerAngleKey = "QBInnerAngle";
    static constexpr const char* kInnerOutlineMarginKey = "QBInnerOutlineMargin";
    static constexpr const char* kInnerMirrorHorizontallyKey = "QBInnerMirrorHorizontally";
    static constexpr const char* kInnerMirrorVerticallyKey = "QBInnerMirrorVertically";
    static constexpr const char* kInsertionPointXKey = "QBInnerObjectInsertionPointX";
    static constexpr const char* kInsertionPointYKey = "QBInnerObjectInsertionPointY";
    static constexpr const char* kFillTypeKey = "QBFillType";

    static constexpr int kFirstStyle = 1, kLastStyle = 5;
    static constexpr double kDefaultCutLineMargin = 12.0, kDefaultCutLineStitchLength = 3.0;
    static constexpr double kDefaultInnerOutlineMargin = 5.0;
    // The cut line dialog's limits, which stored values are kept within as well.
    static constexpr double kMinCutLineMargin = 1.0, kMaxCutLineMargin = 100.0;
    static constexpr double kMinCutLineStitchLength = 0.3, kMaxCutLineStitchLength = 12.0;
    static constexpr double kMaxInnerOutlineMargin = 100.0;
    static constexpr double kMinInnerShapeSize = 1.0;
    static constexpr double kUpdateDelay = 0.5;
    // The longer edge of the previews, in pixels.
    static constexpr int32_t kPreviewMaxDimension = 2000;
    static constexpr const char* kCreatedText = "Created in Skeinhub\u2122 Quilt Block Assistant";

    static void Describe(QorPlatform::Foundation::ClassBuilder<QBModel>& c);
    QBModel();
    ~QBModel() override;
    // Loads the settings and starts following the block outline; call once after
    // making (the observation needs the shared pointer).
    static std::shared_ptr<QBModel> Make();

    void lockUpdatePreview() { ++m_lockUpdatePreview; }
    void unlockUpdatePreview();
    bool canUpdatePreview() const { return m_lockUpdatePreview == 0; }

    void registerUserDefaults();
    void loadUserDefaults();
    void saveUserDefaults();

    int style() const { return m_style; }
    void setStyle(int style);
    const std::shared_ptr<QuiltBlockShape>& quiltBlockShape() const { return m_quiltBlockShape; }
    bool includeCutLine() const { return m_includeCutLine; }
    void setIncludeCutLine(bool on);
    double cutLineMargin() const { return m_cutLineMargin; }
    void setCutLineMargin(double mm) { QorPlatform::Foundation::SetObserved(*this, "cutLineMargin", m_cutLineMargin, mm); }
    double cutLineStitchLength() const { return m_cutLineStitchLength; }
    void setCutLineStitchLength(double mm)
    {
        QorPlatform::Foundation::SetObserved(*this, "cutLineStitchLength", m_cutLineStitchLength, mm);
    }
    const SubDesigns& innerDesigns() const { return m_innerDesigns; }
    void setInnerDesigns(const SubDesigns& designs);
    unsigned innerShapeIndex() const { return m_innerShapeIndex; }
    void setInnerShapeIndex(unsigned index);
    double innerShapeWidth() const { return m_innerShapeWidth; }
    void setInnerShapeWidth(double mm);
    double innerShapeHeight() const { return m_innerShapeHeight; }
    void setInnerShapeHeight(double mm);
    void setInnerShapeSize(QorPlatform::Foundation::Size size);
    double innerShapeWidthMin() const { return m_innerShapeWidthMin; }
    double innerShapeHeightMin() const { return m_innerShapeHeightMin; }
    double innerShapeWidthMax() const { return m_innerShapeWidthMax; }
    double innerShapeHeightMax() const { return m_innerShapeHeightMax; }
    bool innerShapeProportionalSize() const { return m_innerShapeProportionalSize; }
    void setInnerShapeProportionalSize(bool on);
    PointI innerObjectInsertionPoint() const { return m_innerObjectInsertionPoint; }
    void setInnerObjectInsertionPoint(PointI p);
    int64_t innerAngle() const { return m_innerAngle; }
    void setInnerAngle(int64_t angle);
    double innerOutlineMargin() const { return m_innerOutlineMargin; }
    void setInnerOutlineMargin(double mm);
    bool innerMirrorHorizontally() const { return m_innerMirrorHorizontally; }
    void setInnerMirrorHorizontally(bool on);
    bool innerMirrorVertically() const { return m_innerMirrorVertically; }
    void setInnerMirrorVertically(bool on);
    int fillType() const { return m_fillType; }
    void setFillType(int type);
    FillProperties fillProperties();
    void setFillProperties(FillProperties properties);
    bool isMetric() const { return m_isMetric; }
    int realSize() const { return m_realSize; }

    void resetInnerProperties();
    // 2: the width was changed; 1: the height.
    void updateProportionalSize(int changed);

    // Derived values.
    const std::vector<std::vector<PointI>>& innerShapePoints() const { return m_innerShapePoints; }
    const std::vector<std::vector<int>>& innerShapeCorners() const { return m_innerShapeCorners; }
    const std::vector<PointI>& innerShapeHandlePoints() const { return m_innerShapeHandlePoints; }
    bool innerIntersectWithQuiltBlock() const { return m_innerIntersectWithQuiltBlock; }
    std::shared_ptr<QorPlatform::Graphics::Image> innerDesignPreview() const { return m_innerDesignPreview; }
    uint64_t quiltBlockStitchCount() const { return m_quiltBlockStitchCount; }
    uint64_t quiltBlockColorCount() const { return m_quiltBlockColorCount; }
    const std::string& quiltBlockDesignWidthStr() const { return m_widthStr; }
    const std::string& quiltBlockDesignWidthTooltip() const { return m_widthTooltip; }
    const std::string& quiltBlockDesignHeightStr() const { return m_heightStr; }
    const std::string& quiltBlockDesignHeightTooltip() const { return m_heightTooltip; }
    // Whether the last generation (preview or final design) failed: the pages keep Done
    // disabled meanwhile, so a failed block is never handed over.
    bool quiltBlockGenerationFailed() const { return m_generationFailed; }
    PointI quiltBlockCenter() const { return m_ptQuiltBlockCenter; }

    // Geometry and generation.
    void updateInnerShapeWithDelay(bool delay);
    void updateInnerShapeTimerFunc();
    void checkIntersection();
    void updateQuiltBlockPreviewWithDelay(bool delay);
    void updateQuiltBlockPreviewTimerFunc();
    void resetQuiltBlockPreview();
    std::shared_ptr<QorPlatform::Graphics::Image> quiltBlockPreview();
    SubDesigns createQuiltBlock();

    void SetNilValueForKey(const std::string& key) override;

    // Counts and size texts (user's unit, and the other one for the tooltip) of designs;
    // no designs give zero counts and zero lengths.
    struct DesignSummary {
        uint64_t stitches = 0, colours = 0;
        std::string widthStr, widthTooltip, heightStr, heightTooltip;
    };
    static DesignSummary Summarize(const SubDesigns& designs, bool metric);
    // The realistic picture of the previews; null for no designs.
    static std::shared_ptr<QorPlatform::Graphics::Image> RealisticPictureOf(const SubDesigns& designs);

    // The border shape at the index when it can be scaled: at least three points and a
    // box of some width and height; null otherwise.
    static std::shared_ptr<const QorSoftware::Databases::CBorderShape> UsableBorderShape(unsigned index);

private:
    void ScheduleOrRun(std::shared_ptr<QorPlatform::Foundation::Timer>& timer, bool delay, void (QBModel::*work)());
    void PublishInnerShape(std::vector<std::vector<PointI>> contours, std::vector<std::vector<int>> corners,
                           std::vector<PointI> handles);
    void InnerShapeFromDesigns(std::vector<std::vector<PointI>>& contours, std::vector<std::vector<int>>& corners);
    void InnerShapeFromBorderShape(std::vector<std::vector<PointI>>& contours, std::vector<std::vector<int>>& corners,
                                   std::vector<PointI>& handles);
    void SetGenerationFailed(bool failed);
    void UpdateQuiltBlockCenter(const std::vector<PointI>& outline);
    bool HasInnerShapeStyle() const { return m_style == 2 || m_style == 3; }

    mutable std::recursive_mutex m_lock;
    int m_style = 1;
    std::shared_ptr<QuiltBlockShape> m_quiltBlockShape;
    bool m_includeCutLine = true;
    double m_cutLineMargin = kDefaultCutLineMargin;
    double m_cutLineStitchLength = kDefaultCutLineStitchLength;
    SubDesigns m_innerDesigns;
    unsigned m_innerShapeIndex = 0;
    double m_innerShapeWidth = 0, m_innerShapeHeight = 0;
    double m_innerShapeWidthMin = kMinInnerShapeSize, m_innerShapeHeightMin = kMinInnerShapeSize;
    double m_innerShapeWidthMax = 0, m_innerShapeHeightMax = 0;
    bool m_innerShapeProportionalSize = true;
    PointI m_innerObjectInsertionPoint{0, 0};
    int64_t m_innerAngle = 0;
    double m_innerOutlineMargin = kDefaultInnerOutlineMargin;
    bool m_innerMirrorHorizontally = false, m_innerMirrorVertically = false;
    int m_fillType = 1;
    std::map<int, FillProperties> m_fillProperties;
    bool m_isMetric = true;
    int m_realSize = 0;

    std::vector<std::vector<PointI>> m_innerShapePoints;
    std::vector<std::vector<int>> m_innerShapeCorners;
    std::vector<PointI> m_innerShapeHandlePoints;
    bool m_innerIntersectWithQuiltBlock = false;
    std::shared_ptr<QorPlatform::Graphics::Image> m_innerDesignPreview;
    std::shared_ptr<QorPlatform::Graphics::Image> m_quiltBlockPreview;
    uint64_t m_quiltBlockStitchCount = 0, m_quiltBlockColorCount = 0;
    std::string m_widthStr, m_widthTooltip, m_heightStr, m_heightTooltip;
    bool m_generationFailed = false;
    PointI m_ptQuiltBlockCenter{0, 0};

    std::shared_ptr<QorPlatform::Foundation::Timer> m_innerShapeTimer, m_previewTimer;
    QorPlatform::Foundation::ObservationToken m_shapeObservation;
    unsigned m_lockUpdatePreview = 0;
};
