/*
 * Both controllers hold their numbers in plain members and offer them as properties, so the same
 * setters serve bound controls and calling code. Inputs such as the original size or the longest
 * edge go in through setters, the results are read back through getters, and the sheet's end code
 * tells OK (1) from Cancel (0). Neither class applies its numbers to a document itself.
 */
#pragma once
// Two small sheets that collect numbers for the document: the block sheet (scales in
// percent with a proportion lock, an angle, and the resulting size as text) and the
// design-size sheet (a new width or height, limited by the hoop).
#include "Platform/AppKit/Controllers.h"
#include "Platform/Foundation/Geometry.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace QorPlatform::AppKit {
class Button;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class Image;
}
class QorMeasurementEditUnbinder;

class ModifyBlock : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(ModifyBlock, QorPlatform::AppKit::ViewController)
public:
    using ObjectPtr = std::shared_ptr<QorPlatform::Foundation::Object>;
    // Percent, both ends included. Describe publishes them for both scales, and the scale derived
    // under the lock is clamped to them.
    static constexpr int32_t kScaleMin = 10, kScaleMax = 1000;
    static constexpr const char* kLockedImage = "NSLockLockedTemplate";
    static constexpr const char* kUnlockedImage = "NSLockUnlockedTemplate";

    static void Describe(QorPlatform::Foundation::ClassBuilder<ModifyBlock>& c);
    // The angle field's transformer, made once.
    static void initialize();
    ModifyBlock();
    ~ModifyBlock() override;

    void ViewDidLoad() override;
    void proportionClicked(const ObjectPtr& sender);
    // True when the sheet was ended, false when a field refused to commit; clickOK drops this
    // answer because an action returns nothing.
    bool doClickOK(const ObjectPtr& sender);
    void clickOK(const ObjectPtr& sender) { doClickOK(sender); }
    void clickCancel(const ObjectPtr& sender);

    int32_t scaleX() const { return m_scaleX; }
    // While the lock is on, each scale setter rewrites the other scale. From the defaults,
    // setScaleX(50) then setScaleY(80) leaves 80 by 80, so an unequal pair must be set with the
    // lock off.
    void setScaleX(int32_t percent);
    int32_t scaleY() const { return m_scaleY; }
    void setScaleY(int32_t percent);
    int32_t angleDegrees() const { return m_angle; }
    void setAngleDegrees(int32_t degrees) { QorPlatform::Foundation::SetObserved(*this, "angleDegrees", m_angle, degrees); }
    QorPlatform::Foundation::Size originalSizeMm() const;
    void setOriginalSizeMm(QorPlatform::Foundation::Size size);
    bool proportionLocked() const { return m_locked; }
    // Stores the flag and notifies; the ratio and the picture are renewed in proportionClicked.
    void setProportionLocked(bool on) { QorPlatform::Foundation::SetObserved(*this, "proportionLocked", m_locked, on); }
    bool isMetric() const { return m_isMetric; }
    void setIsMetric(bool on);
    float proportion() const { return m_proportion; }

    std::string widthString() const;
    std::string heightString() const;
    std::string widthTooltipString() const;
    std::string heightTooltipString() const;
    std::shared_ptr<QorPlatform::Graphics::Image> imageForProportionLocked() const;

    // Weak because the view owns the button; empty until the layout has connected it.
    std::weak_ptr<QorPlatform::AppKit::Button> lockButton;

private:
    void FixProportion();
    void ShowLockImage();
    void AnnounceSizeTexts();
    float ScaledWidthMm() const;
    float ScaledHeightMm() const;
    void End(long code);

    int32_t m_scaleX = 100, m_scaleY = 100, m_angle = 0;
    // Guards m_originalSizeMm alone, and is mutable so that the const getter can lock it.
    mutable std::mutex m_sizeLock;
    QorPlatform::Foundation::Size m_originalSizeMm{100, 200};
    bool m_locked = true, m_isMetric = true;
    // Height scale divided by width scale, as last measured by FixProportion, not after each edit.
    float m_proportion = 1;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
};

class ChangeDesignSizeVC : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(ChangeDesignSizeVC, QorPlatform::AppKit::ViewController)
public:
    using ObjectPtr = std::shared_ptr<QorPlatform::Foundation::Object>;
    static constexpr float kMinDimensionMm = 1;
    static void Describe(QorPlatform::Foundation::ClassBuilder<ChangeDesignSizeVC>& c);
    ChangeDesignSizeVC();
    ~ChangeDesignSizeVC() override;

    void ViewDidLoad() override;
    void ok(const ObjectPtr& sender);
    void cancel(const ObjectPtr& sender);

    float dimension() const { return m_dimension; }
    void setDimension(float mm) { QorPlatform::Foundation::SetObserved(*this, "dimension", m_dimension, mm); }
    // Nonzero means that the dimension is a height. The controller just carries the choice and
    // does not convert the dimension when it changes.
    int32_t heightNotWidth() const { return m_heightNotWidth; }
    void setHeightNotWidth(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "heightNotWidth", m_heightNotWidth, v); }
    float longestEdgeMm() const { return m_longestEdgeMm; }
    // Sends no notice, and a loaded field keeps its old limit.
    void setLongestEdgeMm(float mm) { m_longestEdgeMm = mm; }
    // The field's upper limit: the longest edge, but at least 1 mm (NaN gives 1 mm).
    float maximumMm() const;

    std::weak_ptr<QorPlatform::AppKit::TextField> textField;
    std::weak_ptr<QorPlatform::AppKit::Stepper> stepper;

private:
    void End(long code);
    float m_dimension = 1, m_longestEdgeMm = 1;
    int32_t m_heightNotWidth = 0;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
};

void RegisterModifyBlockLayouts();
