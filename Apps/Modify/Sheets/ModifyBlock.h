#pragma once
// The modify-block sheet: new width and height in percent (locked to the proportion
// taken at the last lock click, or free), a rotation in degrees and slants in percent,
// with the block's new size shown in the suite's unit.
#include "Apps/Modify/Sheets/ModifyWindowControllerBase.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace QorPlatform::AppKit {
class Button;
}
namespace QorPlatform::Graphics {
class Image;
}

namespace Modify {

class ModifyBlock : public ModifyWindowControllerBase {
    QOR_OBJECT(Modify::ModifyBlock, Modify::ModifyWindowControllerBase)
public:
    static constexpr const char* kLayoutName = "ModifyBlock";
    static void Describe(QorPlatform::Foundation::ClassBuilder<ModifyBlock>& c);
    ModifyBlock();

    static constexpr int32_t scaleXMin() { return 10; }
    static constexpr int32_t scaleXMax() { return 1000; }
    static constexpr int32_t scaleYMin() { return 10; }
    static constexpr int32_t scaleYMax() { return 1000; }
    static constexpr int32_t skewXMin() { return -200; }
    static constexpr int32_t skewXMax() { return 200; }
    static constexpr int32_t skewYMin() { return -200; }
    static constexpr int32_t skewYMax() { return 200; }

    int32_t scaleX() const { return m_scaleX; }
    int32_t scaleY() const { return m_scaleY; }
    // Locked, the other scale follows (rounded, clamped, never fed back).
    void setScaleX(int32_t percent);
    void setScaleY(int32_t percent);
    int32_t angleDegrees() const { return m_angleDegrees; }
    void setAngleDegrees(int32_t degrees);
    int32_t skewX() const { return m_skewX; }
    void setSkewX(int32_t percent);
    int32_t skewY() const { return m_skewY; }
    void setSkewY(int32_t percent);
    bool proportionLocked() const { return m_proportionLocked; }
    void setProportionLocked(bool on);
    // Width and height of the block in millimetres.
    std::pair<double, double> originalSizeMm() const;
    void setOriginalSizeMm(std::pair<double, double> size);
    float proportion() const { return m_proportion; }

    // scaleY / scaleX, 1 when scaleX is 0.
    void setProportionValue();
    void proportionClicked(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void updateSizeIndicators();
    std::string widthString() const;
    std::string heightString() const;
    std::string widthTooltipString() const;
    std::string heightTooltipString() const;
    std::shared_ptr<QorPlatform::Graphics::Image> imageForProportionLocked() const;
    void AwakeFromLayout() override;

    std::weak_ptr<QorPlatform::AppKit::Button> lockButton;

private:
    double NewLengthMm(bool width) const;
    int32_t m_scaleX = 100, m_scaleY = 100, m_angleDegrees = 0, m_skewX = 0, m_skewY = 0;
    bool m_proportionLocked = true;
    float m_proportion = 1;
    mutable std::mutex m_sizeLock;
    std::pair<double, double> m_originalSizeMm{100, 200};
};

} // namespace Modify
