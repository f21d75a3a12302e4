#pragma once
// The views of a satin line (a satin border of fixed width along a line, with mitred
// ends) and of a satin area (an outline filled with satin along direction lines, plain
// or in a numbered satin pattern).
#include "SkeinhubUI1/ObjectViews/OtherUI/WithPatternVC.h"
#include "SkeinhubUI1/ObjectViews/Base/BaseCanVC.h"
#include "SkeinhubUI1/ObjectViews/Base/ObjectViewLayouts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ShapeListObjects {
class SSatinLine;
class SSatinArea;
} // namespace ShapeListObjects

class SatinLineVC : public BaseCanVC {
    QOR_OBJECT(SatinLineVC, BaseCanVC)
public:
    static constexpr const char* kLayoutName = "SatinLineView";
    static void Describe(QorPlatform::Foundation::ClassBuilder<SatinLineVC>& c);
    SatinLineVC() : BaseCanVC(kLayoutName) {}

    float width() const { return m_width; }
    void setWidth(float mm) { QorPlatform::Foundation::SetObserved(*this, "width", m_width, mm); }
    int32_t density() const { return m_density; }
    void setDensity(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "density", m_density, v); }
    bool underlay() const { return m_underlay; }
    void setUnderlay(bool on) { QorPlatform::Foundation::SetObserved(*this, "underlay", m_underlay, on); }
    int64_t miteredStartType() const { return m_startType; }
    void setMiteredStartType(int64_t v) { QorPlatform::Foundation::SetObserved(*this, "miteredStartType", m_startType, v); }
    int64_t miteredEndType() const { return m_endType; }
    void setMiteredEndType(int64_t v) { QorPlatform::Foundation::SetObserved(*this, "miteredEndType", m_endType, v); }
    uint64_t miteredStartAngle() const { return m_startAngle; }
    void setMiteredStartAngle(uint64_t v) { QorPlatform::Foundation::SetObserved(*this, "miteredStartAngle", m_startAngle, v); }
    uint64_t miteredEndAngle() const { return m_endAngle; }
    void setMiteredEndAngle(uint64_t v) { QorPlatform::Foundation::SetObserved(*this, "miteredEndAngle", m_endAngle, v); }
    bool miteredEndsDisabled() const { return m_mitresDisabled; }
    void setMiteredEndsDisabled(bool on)
    {
        QorPlatform::Foundation::SetObserved(*this, "miteredEndsDisabled", m_mitresDisabled, on);
    }

    void AwakeFromLayout() override;
    // An emptied density goes back to 4.
    std::function<void()> NullSetterForKey(const std::string& key) override;

    std::weak_ptr<QorPlatform::AppKit::TextField> widthTF, miteredStartAngleTF, miteredEndAngleTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> widthST;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> densityPU, miteredStartTypePU, miteredEndTypePU;
    std::weak_ptr<QorPlatform::AppKit::Button> underlayCB;

private:
    float m_width = 4.0f;
    int32_t m_density = 0;
    bool m_underlay = false;
    int64_t m_startType = 0, m_endType = 0;
    uint64_t m_startAngle = 0, m_endAngle = 0;
    bool m_mitresDisabled = false;
};

class SatinAreaVC : public WithPatternVC {
    QOR_OBJECT(SatinAreaVC, WithPatternVC)
public:
    static constexpr const char* kLayoutName = "SatinAreaView";
    static void Describe(QorPlatform::Foundation::ClassBuilder<SatinAreaVC>& c);
    SatinAreaVC() : SatinAreaVC(kLayoutName) {}

    int32_t selectedPattern() const { return patternNumber(); }
    void setSelectedPattern(int32_t v) { setPatternNumber(v); }
    int32_t density() const { return m_density; }
    void setDensity(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "density", m_density, v); }
    int32_t compensation() const { return m_compensation; }
    void setCompensation(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "compensation", m_compensation, v); }
    bool isZigzag() const { return m_zigzag; }
    void setIsZigzag(bool on) { QorPlatform::Foundation::SetObserved(*this, "isZigzag", m_zigzag, on); }
    bool isEdgeWalk() const { return m_edgeWalk; }
    void setIsEdgeWalk(bool on) { QorPlatform::Foundation::SetObserved(*this, "isEdgeWalk", m_edgeWalk, on); }

    // Plain satin, once the window has ended the edit in progress.
    void clickSatin0(const ObjectPtr& sender);
    void AwakeFromLayout() override;
    // Emptied density and compensation fields go back to 4 and 0; nothing else is restored.
    std::function<void()> NullSetterForKey(const std::string& key) override;

    std::weak_ptr<QorPlatform::AppKit::TextField> compensationTF;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> densityPU;
    std::weak_ptr<QorPlatform::AppKit::Button> isZigzagCB, isEdgeWalkCB;

protected:
    explicit SatinAreaVC(std::string layoutName);

private:
    int32_t m_density = 4, m_compensation = 0;
    bool m_zigzag = false, m_edgeWalk = false;
};

namespace QorSoftware::CanObjViews {

// The satin density pop-up's items: item n is density code n.
const std::vector<std::string>& SatinDensityLabels();
// The rows the satin area and satin column views share: pattern, density, compensation
// and both underlays.
void SatinAreaRows(PropertyViewBuilder& b);

void InitViewControllerFromCanObject(const ShapeListObjects::SSatinLine* object, SatinLineVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(SatinLineVC* view, ShapeListObjects::SSatinLine* object);
void InitViewControllerFromCanObject(const ShapeListObjects::SSatinArea* object, SatinAreaVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(SatinAreaVC* view, ShapeListObjects::SSatinArea* object);

std::vector<ObjectViewLayout> SatinViewLayouts();

} // namespace QorSoftware::CanObjViews
