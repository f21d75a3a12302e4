#pragma once
// The model of the endless assistant: the caller's designs repeated in one direction
// for one hooping, framed by start and end alignment marks in the alignment thread,
// with the settings the window binds to (four of them remembered in the program's
// defaults) and a preview of the result in the hoop with the alignment points marked.
#include "Fundamentals/CommonTypes.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/ImageRep.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace QorPlatform::Foundation {
class Timer;
}
namespace QorPlatform::Graphics {
class Image;
}
class QORHoopIdentifier;

class __attribute__((visibility("default"))) EAModel : public QorPlatform::Foundation::Object {
    QOR_OBJECT(EAModel, QorPlatform::Foundation::Object)
public:
    using SubDesigns = std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>;
    using PointI = QorSoftware::CommonTypes::PointI;
    using SizeF = QorPlatform::Graphics::SizeF;
    using Image = QorPlatform::Graphics::Image;

    static constexpr const char* kGapKey = "EAGap";
    static constexpr const char* kEndMarkerKey = "EAEndMarker";
    static constexpr const char* kMarkerPositionKey = "EAMarkerPosition";
    static constexpr const char* kRepeatEmbroideryKey = "EARepeatEmbroidery";

    static constexpr int kLastDirection = 3, kLastEndMarker = 3, kLastMarkerPosition = 2;
    // The gap's change waits this long (seconds) so that typing updates once.
    static constexpr double kUpdateDelay = 0.8;
    // The marks' diameter, a share of the hoop picture's smaller side.
    static constexpr double kMarkFraction = 0.02;

    static void Describe(QorPlatform::Foundation::ClassBuilder<EAModel>& c);
    // No designs, the default alignment thread, no hoop.
    EAModel();
    // The designs are copied; a null hoop stands for none.
    EAModel(const SubDesigns& designs, const QorSoftware::Qh4::CEmbThread& alignmentStitchThread,
            const std::shared_ptr<const QORHoopIdentifier>& hoop);
    ~EAModel() override;

    // The gap's limits in millimetres for a direction: from minus half the designs'
    // extent along it up to the room the hoop leaves (the maximum wins when they cross).
    static std::pair<double, double> GapLimits(int direction, SizeF designSize, SizeF hoopSize);
    // Whether the engine can repeat with this gap (mm) along the direction: the step
    // from one repeat to the next stays above zero.
    bool isUsableGap(double gap, int direction) const;

    int direction() const { return m_direction; }
    void setDirection(int direction);
    int endMarker() const { return m_endMarker; }
    void setEndMarker(int endMarker);
    int markerPosition() const { return m_markerPosition; }
    void setMarkerPosition(int markerPosition);
    double gap() const { return m_gap; }
    // Refused (nothing changes) for a gap the engine cannot repeat with.
    void setGap(double gap);
    bool repeatEmbroidery() const { return m_repeatEmbroidery; }
    void setRepeatEmbroidery(bool repeat);
    bool lockUpdatePreview() const { return m_lockUpdatePreview; }
    void setLockUpdatePreview(bool lock) { m_lockUpdatePreview = lock; }

    bool isMetric() const { return m_isMetric; }
    bool isHoopVertical() const { return m_isHoopVertical; }
    // 0.1 mm; without a hoop of some size the hoop's is the designs' (one repeat).
    SizeF srcDesignSize() const { return m_srcDesignSize; }
    SizeF hoopSize() const { return m_hoopSize; }
    const std::string& hoopSizeStr() const { return m_hoopSizeStr; }
    const std::string& hoopName() const { return m_hoopName; }
    const std::shared_ptr<Image>& previewImage() const { return m_previewImage; }
    uint64_t stitchCount() const { return m_stitchCount; }
    uint64_t colorCount() const { return m_colorCount; }
    const std::string& designWidthStr() const { return m_designWidthStr; }
    const std::string& designWidthTooltip() const { return m_designWidthTooltip; }
    const std::string& designHeightStr() const { return m_designHeightStr; }
    const std::string& designHeightTooltip() const { return m_designHeightTooltip; }

    // After an immediate update (unless locked), a copy of the result.
    SubDesigns endlessDesigns();
    // The last result's alignment points, in design units.
    const std::vector<PointI>& startPoints() const { return m_startPoints; }
    const std::vector<PointI>& endPoints() const { return m_endPoints; }
    // Updates run so far, for those that watch the delay.
    uint64_t updateCount() const { return m_updateCount; }
    bool updatePending() const;

    void updatePreviewWithDelay(bool delay);
    void updatePreviewTimerFunc();
    void prepareHoopImage();
    void registerUserDefaults();
    void loadUserDefaults();
    void saveUserDefaults();

private:
    // The designs' extent along the direction's axis, 0.1 mm.
    double ExtentAlong(int direction) const;
    void DrawPreview();

    mutable std::recursive_mutex m_lock;
    SubDesigns m_designs, m_EndlessDesigns;
    QorSoftware::Qh4::CEmbThread m_alignmentStitchThread;
    std::shared_ptr<QorPlatform::Foundation::Timer> refreshPreviewTimer;
    std::shared_ptr<QORHoopIdentifier> m_hoopId;
    std::shared_ptr<Image> m_hoopImage, m_previewImage;
    PointI m_hoopCenter{0, 0};
    SizeF m_hoopGraphicSize{0, 0};
    std::vector<PointI> m_startPoints, m_endPoints;

    int m_direction = 0, m_endMarker = 0, m_markerPosition = 0;
    double m_gap = 0;
    bool m_repeatEmbroidery = true, m_lockUpdatePreview = false;
    bool m_isMetric = true, m_isHoopVertical = true;
    // A hoop without size: the designs' extent, one repeat.
    bool m_hoopUsable = false;
    SizeF m_srcDesignSize{0, 0}, m_hoopSize{0, 0};
    std::string m_hoopSizeStr, m_hoopName;
    uint64_t m_stitchCount = 0, m_colorCount = 0, m_updateCount = 0;
    std::string m_designWidthStr, m_designWidthTooltip, m_designHeightStr, m_designHeightTooltip;
};
