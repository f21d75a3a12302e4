/*
 * Keeps the settings of one echo fill as the working copy behind its property view. Each setter
 * passes the new value through SetObserved under a property key, so controls bound to that key can
 * follow changes made in code. Two free functions link the view with the design: one takes a const
 * SEchoFill to fill the view, the other takes the view to write an SEchoFill. The layouts come
 * from a separate function, under the layout name that the class holds.
 */
#pragma once
// The view of an echo fill: lines echoing the area's outline at a gap, inside, outside
// or both, as circles, squares or diamonds, sewn running, double or triple.
#include "SkeinhubUI1/ObjectViews/Base/BaseCanVC.h"
#include "SkeinhubUI1/ObjectViews/Base/ObjectViewLayouts.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorPlatform::AppKit {
class PopUpButton;
}
namespace ShapeListObjects {
class SEchoFill;
}

class EchoFillVC : public BaseCanVC {
    QOR_OBJECT(EchoFillVC, BaseCanVC)
public:
    static constexpr const char* kLayoutName = "EchoFillView";
    static constexpr float kStitchLengthLoMm = 1.0f, kStitchLengthHiMm = 12.0f;
    // Not linked to m_lineCount, whose initialiser is 0: changing one leaves the other as it was.
    static constexpr int32_t kDefaultLineCount = 6;

    static void Describe(QorPlatform::Foundation::ClassBuilder<EchoFillVC>& c);
    EchoFillVC();

    int32_t style() const { return m_style; }
    // The string must match the property key used by bindings and observers; the compiler can't
    // check it.
    void setStyle(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "style", m_style, v); }
    int32_t echoAreaType() const { return m_areaType; }
    void setEchoAreaType(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "echoAreaType", m_areaType, v); }
    int32_t echoLineCount() const { return m_lineCount; }
    void setEchoLineCount(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "echoLineCount", m_lineCount, v); }
    int32_t stitchType() const { return m_stitchType; }
    void setStitchType(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "stitchType", m_stitchType, v); }
    float gap() const { return m_gap; }
    void setGap(float mm) { QorPlatform::Foundation::SetObserved(*this, "gap", m_gap, mm); }
    float stitchLength() const { return m_stitchLength; }
    void setStitchLength(float mm) { QorPlatform::Foundation::SetObserved(*this, "stitchLength", m_stitchLength, mm); }
    bool disableEchoAreaOptions() const { return m_disableArea; }
    void setDisableEchoAreaOptions(bool on)
    {
        QorPlatform::Foundation::SetObserved(*this, "disableEchoAreaOptions", m_disableArea, on);
    }
    // A line count applies to every area type but the unlimited inside one.
    bool echoLinesAvailable() const { return m_areaType != 0; }

    void AwakeFromLayout() override;
    // An emptied line count goes back to 6.
    std::function<void()> NullSetterForKey(const std::string& key) override;

    // Weak, so the view doesn't keep its controls alive: lock each one and test it for null before
    // use.
    std::weak_ptr<QorPlatform::AppKit::TextField> gapTF, stitchLengthTF, echoLineCountTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> gapST, stitchLengthST;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> stylePU, echoAreaTypePU, stitchTypePU;

private:
    // Area type 0 makes echoLinesAvailable false, so with these initial values no line count
    // applies.
    int32_t m_style = 0, m_areaType = 0, m_lineCount = 0, m_stitchType = 0;
    float m_gap = 0, m_stitchLength = 0;
    bool m_disableArea = false;
};

namespace QorSoftware::CanObjViews {

void InitViewControllerFromCanObject(const ShapeListObjects::SEchoFill* object, EchoFillVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(EchoFillVC* view, ShapeListObjects::SEchoFill* object);

std::vector<ObjectViewLayout> EchoFillViewLayouts();

} // namespace QorSoftware::CanObjViews
