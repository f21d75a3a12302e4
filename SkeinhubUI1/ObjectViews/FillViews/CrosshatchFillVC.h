#pragma once
// The view of a crosshatch fill: one or two sets of parallel lines whose directions
// follow a style (diamond, square, parallel or entered angles), sewn as running,
// double, double zigzag or triple stitches, with a live picture of the lines.
#include "SkeinhubUI1/ObjectViews/Base/BaseCanVC.h"
#include "SkeinhubUI1/ObjectViews/Base/ObjectViewLayouts.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace QorPlatform::AppKit {
class ImageView;
class PopUpButton;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class Image;
}
namespace ShapeListObjects {
class SCrosshatchFill;
}

// The line directions of the crosshatch views and the style that ties them.
class CrosshatchStyleVC : public BaseCanVC {
    QOR_OBJECT(CrosshatchStyleVC, BaseCanVC)
public:
    enum Style : int32_t { Diamond = 0, Square = 1, Parallel = 2, Entered = 3 };
    static void Describe(QorPlatform::Foundation::ClassBuilder<CrosshatchStyleVC>& c);
    explicit CrosshatchStyleVC(std::string layoutName);

    int32_t style() const { return m_style; }
    // A style the user picks: the angles follow it (a diamond never starts within 5
    // degrees of an axis). Undone after the event when an angle field keeps its edit.
    void setStyle(int32_t s);
    // The style alone, without moving the angles.
    void putStyleBack(int32_t s);
    // The style the angles describe, set without moving them.
    void setupStyle();
    bool angle1Enabled() const { return m_style != Square; }
    bool angle2Enabled() const { return m_style == Entered; }
    int32_t angle1() const { return m_angle1; }
    // Angle 2 follows in the diamond and parallel styles.
    virtual void setAngle1(int32_t a);
    int32_t angle2() const { return m_angle2; }
    virtual void setAngle2(int32_t a);

    std::weak_ptr<QorPlatform::AppKit::TextField> angle1TF, angle2TF;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> stylePU;

protected:
    void BindStyleControls();

private:
    int32_t m_style = Diamond, m_angle1 = 0, m_angle2 = 0;
};

class CrosshatchFillVC : public CrosshatchStyleVC {
    QOR_OBJECT(CrosshatchFillVC, CrosshatchStyleVC)
public:
    static constexpr const char* kLayoutName = "CrosshatchFillView";
    static void Describe(QorPlatform::Foundation::ClassBuilder<CrosshatchFillVC>& c);
    CrosshatchFillVC();

    void setAngle1(int32_t a) override;
    void setAngle2(int32_t a) override;
    float spacing() const { return m_spacing; }
    void setSpacing(float mm);
    int32_t stitchType() const { return m_stitchType; }
    void setStitchType(int32_t v);
    bool hasZigzag() const { return m_stitchType == 2; }
    float stitchLength() const { return m_stitchLength; }
    void setStitchLength(float mm) { QorPlatform::Foundation::SetObserved(*this, "stitchLength", m_stitchLength, mm); }
    float zigzagWidth() const { return m_zigzagWidth; }
    void setZigzagWidth(float mm) { QorPlatform::Foundation::SetObserved(*this, "zigzagWidth", m_zigzagWidth, mm); }
    // Drawn afresh at the picture view's size.
    std::shared_ptr<QorPlatform::Graphics::Image> previewImage() const;

    void AwakeFromLayout() override;

    std::weak_ptr<QorPlatform::AppKit::TextField> spacingTF, stitchLengthTF, zigzagWidthTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> spacingST, stitchLengthST, zigzagWidthST;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> stitchTypePU;
    std::weak_ptr<QorPlatform::AppKit::ImageView> previewImageView;

private:
    float m_spacing = 0, m_stitchLength = 0, m_zigzagWidth = 0;
    int32_t m_stitchType = 0;
};

namespace QorSoftware::CanObjViews {

// The object's angle pair into the view (angle 1 first, through its setters) and back
// by the view's style; exact in 64 bits for every input.
// The style pop-up's items, by style.
const std::vector<std::string>& CrosshatchStyleLabels();
void SetAngles(CrosshatchStyleVC& view, int32_t o1, int32_t o2);
std::pair<int32_t, int32_t> GetAngles(const CrosshatchStyleVC& view);

// The crosshatch picture's lines: for each line set its rotation in degrees, and the
// lines from -count to count - 1, `step` points apart, `halfLength` either side of the
// centre. No sets when the spacing in 0.1 mm or realsize is below 1, or the lines would
// fall on one another.
struct CrosshatchPreviewPlan {
    std::vector<double> rotations;
    int64_t count = 0;
    int64_t step = 0;
    double cx = 0, cy = 0;
    int64_t halfLength = 0;
};
CrosshatchPreviewPlan PlanCrosshatchPreview(double width, double height, float spacingMm, uint32_t realsize,
                                            int32_t angle1, int32_t angle2);

void InitViewControllerFromCanObject(const ShapeListObjects::SCrosshatchFill* object, CrosshatchFillVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(CrosshatchFillVC* view, ShapeListObjects::SCrosshatchFill* object);

std::vector<ObjectViewLayout> CrosshatchFillViewLayouts();

} // namespace QorSoftware::CanObjViews
