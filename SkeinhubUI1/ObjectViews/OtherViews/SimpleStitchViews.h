/*
 * Holds the edited values of three simple stitch objects in view controllers and moves them from
 * and to the objects through free functions. Data goes from object to view in
 * InitViewControllerFromCanObject, changes there through setters that call SetObserved with a
 * property key, and goes back in SetCanObjectFromVC when the caller commits. Both functions are
 * overloaded on the pair of object and view type, which lets the registry's templates call them by
 * one name. Delegates are held weakly, so a view does not keep its delegate alive.
 */
#pragma once
// The views of the single stitch (with its break-up length), the jump stitch and the
// alignment stitch; the first two pass the request to turn one into the other to their
// delegate.
#include "SkeinhubUI1/ObjectViews/Base/BaseCanVC.h"
#include "SkeinhubUI1/ObjectViews/Base/ObjectViewLayouts.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ShapeListObjects {
class SAlignment;
class SJumpStitch;
class SNormalStitch;
} // namespace ShapeListObjects

class SingleStitchVC : public BaseCanVC {
    QOR_OBJECT(SingleStitchVC, BaseCanVC)
public:
    static constexpr float kDefaultStitchLengthMm = 6.0f;

    static void Describe(QorPlatform::Foundation::ClassBuilder<SingleStitchVC>& c);
    // Forwards to the constructor below, through which a subclass can supply a different layout
    // name.
    SingleStitchVC() : SingleStitchVC("SingleStitchView") {}
    explicit SingleStitchVC(std::string layoutName) : BaseCanVC(std::move(layoutName)) {}

    float StitchLength() const { return m_stitchLength; }
    // Hands SetObserved the member together with its key; assigning m_stitchLength directly would
    // skip that step.
    void SetStitchLength(float v) { QorPlatform::Foundation::SetObserved(*this, "stitchLength", m_stitchLength, v); }
    bool BreakupStitches() const { return m_breakup; }
    void SetBreakupStitches(bool on) { QorPlatform::Foundation::SetObserved(*this, "breakupStitches", m_breakup, on); }
    bool SetCanObjViewsDelegate(const std::weak_ptr<CanObjViewsDelegate>& d) override
    {
        m_delegate = d;
        return true;
    }
    // Locks the weak pointer for the caller. The result is null when no delegate was set or it has
    // since gone, so check it before use.
    std::shared_ptr<CanObjViewsDelegate> Delegate() const { return m_delegate.lock(); }

    void AwakeFromLayout() override;
    void ClickConvertToJumpStitch(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    std::weak_ptr<QorPlatform::AppKit::TextField> stitchLengthTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> stitchLengthST;
    std::weak_ptr<QorPlatform::AppKit::Button> breakupStitchesCB;

private:
    // Starting value of a view that has not been filled from an object.
    float m_stitchLength = kDefaultStitchLengthMm;
    bool m_breakup = false;
    std::weak_ptr<CanObjViewsDelegate> m_delegate;
};

class JumpStitchVC : public BaseCanVC {
    QOR_OBJECT(JumpStitchVC, BaseCanVC)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<JumpStitchVC>& c);
    JumpStitchVC() : BaseCanVC("JumpStitchView") {}
    bool SetCanObjViewsDelegate(const std::weak_ptr<CanObjViewsDelegate>& d) override
    {
        m_delegate = d;
        return true;
    }
    std::shared_ptr<CanObjViewsDelegate> Delegate() const { return m_delegate.lock(); }
    void ClickConvertToSingleStitch(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

private:
    std::weak_ptr<CanObjViewsDelegate> m_delegate;
};

class AlignmentStitchVC : public BaseCanVC {
    QOR_OBJECT(AlignmentStitchVC, BaseCanVC)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<AlignmentStitchVC>& c);
    AlignmentStitchVC() : BaseCanVC("AlignmentStitchView") {}

    // Any stored value; the pop-up shows the six figures and nothing for others.
    uint8_t AlignmentType() const { return m_alignmentType; }
    void SetAlignmentType(uint8_t v) { QorPlatform::Foundation::SetObserved(*this, "alignmentType", m_alignmentType, v); }
    void AwakeFromLayout() override;

    std::weak_ptr<QorPlatform::AppKit::PopUpButton> alignmentTypePU;

private:
    uint8_t m_alignmentType = 0;
};

namespace QorSoftware::CanObjViews {

// The object is const, so filling a view cannot alter it. The view pointer is borrowed: the
// registry makes the view, passes the raw pointer here and keeps ownership.
void InitViewControllerFromCanObject(const ShapeListObjects::SNormalStitch* object, SingleStitchVC* view,
                                     const CanObjViewsFlags& flags);
// The view comes first here, the reverse of the filling function. The registry calls it after
// checking that the view has exactly this class.
void SetCanObjectFromVC(SingleStitchVC* view, ShapeListObjects::SNormalStitch* object);
void InitViewControllerFromCanObject(const ShapeListObjects::SJumpStitch* object, JumpStitchVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(JumpStitchVC* view, ShapeListObjects::SJumpStitch* object);
void InitViewControllerFromCanObject(const ShapeListObjects::SAlignment* object, AlignmentStitchVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(AlignmentStitchVC* view, ShapeListObjects::SAlignment* object);

// RegisterObjectViewLayouts passes this list on, under a once flag.
std::vector<ObjectViewLayout> SimpleStitchViewLayouts();

} // namespace QorSoftware::CanObjViews
