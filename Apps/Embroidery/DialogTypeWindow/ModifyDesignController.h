#pragma once
// The two size sheets: the design size sheet scales and turns the selected design itself
// on OK, as one undo step; the stitch block sheet hands its scale factors and angle back
// to its caller. Both keep width and height together under the proportion lock and show
// the resulting size in the editor's unit.
#include "Platform/AppKit/Controllers.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace QorPlatform::AppKit {
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class Image;
}

namespace QorSoftware::Studio {

class EmbroideryDocument;

// The percentage and angle fields' ranges.
inline constexpr int32_t kLeastSizePercent = 1, kMostSizePercent = 1000;
inline constexpr int32_t kLeastSheetAngle = 0, kMostSheetAngle = 359;
// Below this height-to-width ratio a height change leaves the width.
inline constexpr float kLeastLockedRatio = 0.1f;
// Degrees to radians as the sheets turn designs.
inline constexpr double kSheetRadiansPerDegree = 0.017453292522222223;

// Width and height in percent of the size at 100 %, the lock between them, and the size
// texts; the keys are the subclass's names of the two percentages.
class ProportionalSizeSheet : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(ProportionalSizeSheet, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLockIdentifier = "proportionLock";
    ProportionalSizeSheet(const char* layout, const char* widthKey, const char* heightKey);
    bool AcceptsFirstResponder() const override { return true; }

    bool isMetric = true;
    int32_t widthPercent() const { return m_width; }
    int32_t heightPercent() const { return m_height; }
    void setWidthHeight(int32_t value, bool isWidth);
    bool isProportionLocked() const { return m_locked; }
    void setIsProportionLocked(bool on);
    std::shared_ptr<QorPlatform::Graphics::Image> proportionLockImage() const;
    // Writes the size texts (lengths in millimetres) and their tool tips.
    void setWidthHeightText(float width, float height);
    const std::string& widthToolTip() const { return m_widthToolTip; }
    const std::string& heightToolTip() const { return m_heightToolTip; }
    // Cancel ends the sheet with 0 and changes nothing.
    void clickCancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    float designRealWidth = 0, designRealHeight = 0;
    float widthHeightScale = 1;
    int32_t recursionCount = 0;

protected:
    template <class C> static void DescribeSize(QorPlatform::Foundation::ClassBuilder<C>& c);
    // The texts the size texts show, for the outlets of the subclass.
    virtual std::shared_ptr<QorPlatform::AppKit::TextField> WidthText() const = 0;
    virtual std::shared_ptr<QorPlatform::AppKit::TextField> HeightText() const = 0;
    void ResetSize();
    // The lock button shows the lock's picture.
    void ShowLockImage();

    std::string m_widthKey, m_heightKey;
    int32_t m_width = 100, m_height = 100;
    bool m_locked = false;

private:
    std::recursive_mutex m_lock;
    std::string m_widthToolTip, m_heightToolTip;
};

class ModifyDesignController : public ProportionalSizeSheet {
    QOR_OBJECT(ModifyDesignController, ProportionalSizeSheet)
public:
    static constexpr const char* kLayoutName = "ModifyDesignProperties";
    static void Describe(QorPlatform::Foundation::ClassBuilder<ModifyDesignController>& c);
    ModifyDesignController();

    void setIsMetric(bool on) { isMetric = on; }
    void setEmbDocument(const std::shared_ptr<EmbroideryDocument>& document) { m_document = document; }
    std::shared_ptr<EmbroideryDocument> embDocument() const { return m_document.lock(); }

    int32_t designWidth() const { return m_width; }
    int32_t designHeight() const { return m_height; }
    void setDesignWidth(int32_t v) { setWidthHeight(v, true); }
    void setDesignHeight(int32_t v) { setWidthHeight(v, false); }
    int32_t designAngle() const { return m_angle; }
    void setDesignAngle(int32_t degrees);
    bool isProportionEnabled() const { return m_lockEnabled; }
    void setIsProportionEnabled(bool on);

    void WindowDidLoad() override;
    // The starting values from the document's selection.
    void setSelectedDesign();
    void clickOK(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    std::weak_ptr<QorPlatform::AppKit::TextField> title, designWidthTF, designHeightTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> designWidthST, designHeightST;

protected:
    std::shared_ptr<QorPlatform::AppKit::TextField> WidthText() const override { return designWidthTF.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> HeightText() const override { return designHeightTF.lock(); }

private:
    std::weak_ptr<EmbroideryDocument> m_document;
    int32_t m_angle = 0;
    bool m_lockEnabled = true;
    // The factors read at the start, as the element gave them, and what the fields
    // showed of them.
    float m_startScaleX = 1, m_startScaleY = 1;
    int32_t m_startWidth = 100, m_startHeight = 100, m_startAngle = 0;
};

class ModifyEditBlockController : public ProportionalSizeSheet {
    QOR_OBJECT(ModifyEditBlockController, ProportionalSizeSheet)
public:
    static constexpr const char* kLayoutName = "ModifyBlockProperties";
    static void Describe(QorPlatform::Foundation::ClassBuilder<ModifyEditBlockController>& c);
    ModifyEditBlockController();

    int32_t editWidth() const { return m_width; }
    int32_t editHeight() const { return m_height; }
    void setEditWidth(int32_t v) { setWidthHeight(v, true); }
    void setEditHeight(int32_t v) { setWidthHeight(v, false); }
    int32_t editAngle() const { return m_angle; }
    void setEditAngle(int32_t degrees);

    // In: the block's bounds in 0.1 mm; out: the scale factors and the angle in degrees.
    float blockWidth = 0, blockHeight = 0;
    int32_t blockAngle = 0;

    void WindowDidLoad() override;
    void setSelectedDesign();
    void clickOK(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    std::weak_ptr<QorPlatform::AppKit::TextField> editWidthTF, editHeightTF;

protected:
    std::shared_ptr<QorPlatform::AppKit::TextField> WidthText() const override { return editWidthTF.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> HeightText() const override { return editHeightTF.lock(); }

private:
    int32_t m_angle = 0;
};

} // namespace QorSoftware::Studio
