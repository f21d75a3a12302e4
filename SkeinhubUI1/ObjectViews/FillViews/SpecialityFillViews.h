/*
 * Declares five views that hold a fill's settings as observable properties, with pairs of free
 * functions that copy those settings between an SSpecialityFill and a view.
 * InitViewControllerFromCanObject loads the properties from the object, the setters announce later
 * edits under a string key, and SetCanObjectFromVC takes the finished values back. Three views
 * build straight on BaseCanVC, while the spiral view adds to the gradient view and the shape view
 * to the motif line view. The controls are reached through weak outlets, so the property members,
 * not the controls, are the state that counts.
 */
#pragma once
// The views of the five kinds of speciality fill, one per sub-type: quilt stipple,
// radial, spiral (with a density gradient), shape (a border shape chosen in the shape
// popover, sewn plainly or as a motif line) and contour.
#include "SkeinhubUI1/ObjectViews/LineViews/MotifLineVC.h"
#include "SkeinhubUI1/ObjectViews/Base/BaseCanVC.h"
#include "SkeinhubUI1/ObjectViews/Base/ObjectViewLayouts.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/WithGradientVC.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace ShapeListObjects {
class SSpecialityFill;
}
class QORShapePopover;

// Keeps two lengths and two choices. The choices are int32_t although their names read like yes or
// no, because each is paired with a pop-up button and holds a number.
class VudidUzovuziFillVC : public BaseCanVC {
    QOR_OBJECT(VudidUzovuziFillVC, BaseCanVC)
public:
    // Static, so it can be handed to the base constructor before any member of this object exists.
    static constexpr const char* kLayoutName = "VudidUzovuziFillView";
    static void Describe(QorPlatform::Foundation::ClassBuilder<VudidUzovuziFillVC>& c);
    VudidUzovuziFillVC() : BaseCanVC(kLayoutName) {}

    float spacing() const { return m_spacing; }
    // SetObserved takes the place of a plain assignment so that whatever is bound to the key
    // learns of a change made from code. The string must stay spelled as the binding spells it, or
    // the control goes on showing the old number.
    void setSpacing(float mm) { QorPlatform::Foundation::SetObserved(*this, "spacing", m_spacing, mm); }
    float length() const { return m_length; }
    void setLength(float mm) { QorPlatform::Foundation::SetObserved(*this, "length", m_length, mm); }
    int32_t isStraightType() const { return m_straight; }
    void setIsStraightType(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "isStraightType", m_straight, v); }
    int32_t isTriple() const { return m_triple; }
    void setIsTriple(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "isTriple", m_triple, v); }

    void AwakeFromLayout() override;

    // Weak pointers: an outlet does not keep its control alive and is empty until a layout has
    // connected it, so lock it and expect null.
    std::weak_ptr<QorPlatform::AppKit::TextField> spacingTF, lengthTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> spacingST, lengthST;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> isStraightTypePU, isTriplePU;

private:
    // Starting values of a view that has not had an object read into it yet.
    float m_spacing = 1.0f, m_length = 1.0f;
    int32_t m_straight = 1, m_triple = 1;
};

class RadialFillVC : public BaseCanVC {
    QOR_OBJECT(RadialFillVC, BaseCanVC)
public:
    static constexpr const char* kLayoutName = "RadialFillView";
    // The value for an emptied field, not the starting value, which is the 0 of m_density.
    static constexpr int32_t kDefaultDensity = 20;
    static void Describe(QorPlatform::Foundation::ClassBuilder<RadialFillVC>& c);
    RadialFillVC() : BaseCanVC(kLayoutName) {}

    int32_t density() const { return m_density; }
    void setDensity(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "density", m_density, v); }

    void AwakeFromLayout() override;
    // An emptied density goes back to 20.
    std::function<void()> NullSetterForKey(const std::string& key) override;

    std::weak_ptr<QorPlatform::AppKit::TextField> densityTF;

private:
    int32_t m_density = 0;
};

// The gradient itself is left to WithGradientVC; this class adds the outlets for the density type
// and the constant density, and sets its own upper limit.
class SpiralFillVC : public WithGradientVC {
    QOR_OBJECT(SpiralFillVC, WithGradientVC)
public:
    static constexpr const char* kLayoutName = "SpiralFillView";
    static void Describe(QorPlatform::Foundation::ClassBuilder<SpiralFillVC>& c);
    SpiralFillVC() : WithGradientVC(kLayoutName) {}
    // Raises or lowers the limit for the spiral alone: the base class reaches this number through
    // the virtual call, so other gradient views are not touched by a change here.
    int32_t GradientSelectorMaxDensity() const override { return 80; }
    void AwakeFromLayout() override;

    std::weak_ptr<QorPlatform::AppKit::PopUpButton> densityTypePU;
    std::weak_ptr<QorPlatform::AppKit::TextField> constantDensityTF;
};

// Adds a border shape, a plain-or-motif switch and a density to the motif line view. The shape is
// kept as an index and, separately, as an image, so a change of shape has to bring both up to
// date.
class ShapeFillVC : public MotifLineVC {
    QOR_OBJECT(ShapeFillVC, MotifLineVC)
public:
    static constexpr const char* kLayoutName = "ShapeFillView";
    // Used when the density field is emptied; a new view starts at the 4 of m_density instead.
    static constexpr int32_t kDefaultDensity = 20;
    static constexpr float kShapeImageEdge = 30;
    static void Describe(QorPlatform::Foundation::ClassBuilder<ShapeFillVC>& c);
    ShapeFillVC();
    ~ShapeFillVC() override;

    // Counts from zero; use shapeIndexOneBased where numbering starts at one.
    int32_t shapeIndex() const { return m_shapeIndex; }
    // Observers of shapeIndexOneBased hear of it too.
    void setShapeIndex(int32_t index);
    // Worked out on each call and not stored, so the two numbers cannot drift apart: the starting
    // index 5 reads as 6 here. It has no setter of its own, which is why setShapeIndex must
    // announce this key too.
    int32_t shapeIndexOneBased() const { return m_shapeIndex + 1; }
    // The caller gets its own share of the image, so the picture it holds stays alive even if
    // another is set meanwhile.
    std::shared_ptr<QorPlatform::Graphics::Image> shapeImage() const;
    void setShapeImage(std::shared_ptr<QorPlatform::Graphics::Image> image);
    bool useMotif() const { return m_useMotif; }
    void setUseMotif(bool on) { QorPlatform::Foundation::SetObserved(*this, "useMotif", m_useMotif, on); }
    int32_t density() const { return m_density; }
    void setDensity(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "density", m_density, v); }
    std::shared_ptr<QORShapePopover> shapePopover() const;

    // Makes the shape popover and follows its choice, then wires the motif section.
    void AwakeFromLayout() override;
    // An emptied density goes back to 20.
    std::function<void()> NullSetterForKey(const std::string& key) override;
    // Shows the shape popover at the sender.
    void clickShape(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    std::weak_ptr<QorPlatform::AppKit::Button> shapeButton, useMotifCB;
    std::weak_ptr<QorPlatform::AppKit::TextField> densityTF;

private:
    void ShapeChosen();
    int32_t m_shapeIndex = 5;
    bool m_useMotif = false;
    int32_t m_density = 4;
    // Mutable, so that const members can lock it as well.
    mutable std::mutex m_lock;
    std::shared_ptr<QorPlatform::Graphics::Image> m_shapeImage;
    std::shared_ptr<QORShapePopover> m_popover;
    QorPlatform::Foundation::ObservationToken m_chosen;
};

// Its numbers all start at zero, so it shows nothing useful until an object has been read into it.
class ContourFillVC : public BaseCanVC {
    QOR_OBJECT(ContourFillVC, BaseCanVC)
public:
    static constexpr const char* kLayoutName = "ContourFillView";
    static void Describe(QorPlatform::Foundation::ClassBuilder<ContourFillVC>& c);
    ContourFillVC() : BaseCanVC(kLayoutName) {}

    float spacing() const { return m_spacing; }
    void setSpacing(float mm) { QorPlatform::Foundation::SetObserved(*this, "spacing", m_spacing, mm); }
    int32_t stitchType() const { return m_stitchType; }
    void setStitchType(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "stitchType", m_stitchType, v); }
    float stitchLength() const { return m_stitchLength; }
    void setStitchLength(float mm) { QorPlatform::Foundation::SetObserved(*this, "stitchLength", m_stitchLength, mm); }

    void AwakeFromLayout() override;

    // The length outlets are called lengthTF and lengthST, but the class has no "length" property:
    // the key is "stitchLength".
    std::weak_ptr<QorPlatform::AppKit::TextField> spacingTF, lengthTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> spacingST, lengthST;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> stitchTypePU;

private:
    float m_spacing = 0, m_stitchLength = 0;
    int32_t m_stitchType = 0;
};

namespace QorSoftware::CanObjViews {

// The five pairs share one object type, so the compiler picks the overload by the type of the view
// pointer alone. A plain BaseCanVC pointer matches none of them; the caller needs the concrete
// view.
void InitViewControllerFromCanObject(const ShapeListObjects::SSpecialityFill* object, VudidUzovuziFillVC* view,
                                     const CanObjViewsFlags& flags);
// The arguments run from source to target, so here the view comes first and the object, now
// writable, second.
void SetCanObjectFromVC(VudidUzovuziFillVC* view, ShapeListObjects::SSpecialityFill* object);
void InitViewControllerFromCanObject(const ShapeListObjects::SSpecialityFill* object, RadialFillVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(RadialFillVC* view, ShapeListObjects::SSpecialityFill* object);
void InitViewControllerFromCanObject(const ShapeListObjects::SSpecialityFill* object, SpiralFillVC* view,
                                     const CanObjViewsFlags& flags);
// The gradient as the view has it; a multi-coloured spiral whose gradient the user left
// as it was keeps its colour mode.
void SetCanObjectFromVC(SpiralFillVC* view, ShapeListObjects::SSpecialityFill* object);
// The view is also a MotifLineVC, so the inherited motif properties are there to be filled along
// with the shape and density.
void InitViewControllerFromCanObject(const ShapeListObjects::SSpecialityFill* object, ShapeFillVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(ShapeFillVC* view, ShapeListObjects::SSpecialityFill* object);
void InitViewControllerFromCanObject(const ShapeListObjects::SSpecialityFill* object, ContourFillVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(ContourFillVC* view, ShapeListObjects::SSpecialityFill* object);

// Returned by value, so the caller owns the list and may append it to others.
std::vector<ObjectViewLayout> SpecialityFillViewLayouts();

} // namespace QorSoftware::CanObjViews
