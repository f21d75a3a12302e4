#pragma once
// The view of a pattern fill: rows that follow a numbered fill pattern at an angle, with
// an underlay, a compensation and one constant density or a density or colour gradient.
#include "CanFileManager/DesignObjectsProperties.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/WithPatternVC.h"
#include "SkeinhubUI1/ObjectViews/Base/ObjectViewLayouts.h"

#include <cstdint>
#include <vector>

namespace ShapeListObjects {
class SFillStitch;
}

class PatternFillVC : public WithPatternVC {
    QOR_OBJECT(PatternFillVC, WithPatternVC)
public:
    static constexpr const char* kLayoutName = "PatternFillView";
    static constexpr int32_t kDefaultPattern = 3;

    static void Describe(QorPlatform::Foundation::ClassBuilder<PatternFillVC>& c);
    PatternFillVC();

    int32_t pattern() const { return patternNumber(); }
    void setPattern(int32_t v) { setPatternNumber(v); }
    int32_t angle() const { return m_angle; }
    void setAngle(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "angle", m_angle, v); }
    int32_t compensation() const { return m_compensation; }
    void setCompensation(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "compensation", m_compensation, v); }
    int32_t underlayType() const { return m_underlay; }
    void setUnderlayType(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "underlayType", m_underlay, v); }

    // A gradient switches the underlay off; constant density leaves it.
    void constantGradientClicked(const ObjectPtr& sender);
    void AwakeFromLayout() override;
    // Emptied density, angle and compensation fields go back to 2, 0 and 0.
    std::function<void()> NullSetterForKey(const std::string& key) override;

    std::weak_ptr<QorPlatform::AppKit::TextField> angleTF, compensationTF;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> underlayPU;

private:
    int32_t m_angle = 0, m_compensation = 0, m_underlay = 0;
};

namespace QorSoftware::CanObjViews {

void InitViewControllerFromCanObject(const ShapeListObjects::SFillStitch* object, PatternFillVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(PatternFillVC* view, ShapeListObjects::SFillStitch* object);

std::vector<ObjectViewLayout> PatternFillViewLayouts();

} // namespace QorSoftware::CanObjViews
