#pragma once
// The view of a motif line: the motif (chosen in the motif picker sheet) with its size
// and flips, the run stitches between the motifs, the minimum gap, spreading to fit and
// kerning, and the shape of the line's two ends. It is also the base of the views that
// share its motif button, motif properties and stitch length and gap fields.
#include "SkeinhubUI1/ObjectViews/Base/BaseCanVC.h"
#include "SkeinhubUI1/ObjectViews/Base/ObjectViewLayouts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class ArrayController;
class Button;
class PopUpButton;
class Window;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class Image;
}
namespace ShapeListObjects {
class SMotifLine;
}
class MotifPickerWC;

class MotifLineVC : public BaseCanVC {
    QOR_OBJECT(MotifLineVC, BaseCanVC)
public:
    static constexpr const char* kLayoutName = "MotifLineView";
    static constexpr float kDefaultMinimumGapMm = 5.0f;
    static constexpr double kMotifImageEdge = 60;

    static void Describe(QorPlatform::Foundation::ClassBuilder<MotifLineVC>& c);
    MotifLineVC() : MotifLineVC(kLayoutName) {}
    explicit MotifLineVC(std::string layoutName);
    ~MotifLineVC() override;

    // The stitch length field's limits, asked of the view's own class.
    virtual float motifLineStitchLength_lo() const { return 1.0f; }
    virtual float motifLineStitchLength_hi() const { return 12.0f; }
    // Whether the picker offers the motif's width and height.
    virtual bool userCanEditWidthHeightOfMotif() const { return true; }

    int32_t motifId() const { return m_motifId; }
    // Also tells observers of "motifImage".
    void setMotifId(int32_t id);
    std::shared_ptr<QorPlatform::Graphics::Image> motifImage() const;
    float motifWidth() const { return m_motifWidth; }
    void setMotifWidth(float mm) { QorPlatform::Foundation::SetObserved(*this, "motifWidth", m_motifWidth, mm); }
    float motifHeight() const { return m_motifHeight; }
    void setMotifHeight(float mm) { QorPlatform::Foundation::SetObserved(*this, "motifHeight", m_motifHeight, mm); }
    int32_t isTriple() const { return m_isTriple; }
    void setIsTriple(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "isTriple", m_isTriple, v); }
    bool kern() const { return m_kern; }
    void setKern(bool on) { QorPlatform::Foundation::SetObserved(*this, "kern", m_kern, on); }
    bool fitToLine() const { return m_fitToLine; }
    void setFitToLine(bool on) { QorPlatform::Foundation::SetObserved(*this, "fitToLine", m_fitToLine, on); }
    bool flipHorizontal() const { return m_flipHorizontal; }
    void setFlipHorizontal(bool on) { QorPlatform::Foundation::SetObserved(*this, "flipHorizontal", m_flipHorizontal, on); }
    bool flipVertical() const { return m_flipVertical; }
    void setFlipVertical(bool on) { QorPlatform::Foundation::SetObserved(*this, "flipVertical", m_flipVertical, on); }
    float stitchLength() const { return m_stitchLength; }
    void setStitchLength(float mm) { QorPlatform::Foundation::SetObserved(*this, "stitchLength", m_stitchLength, mm); }
    float minimumGap() const { return m_minimumGap; }
    void setMinimumGap(float mm) { QorPlatform::Foundation::SetObserved(*this, "minimumGap", m_minimumGap, mm); }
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
    void SetViewIsDoneWith() override;

    // Opens the motif picker as a sheet on the view's window.
    void clickMotifButton(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // Takes the picker's choice on 1 (OK); a subclass may add its own and call this.
    virtual void motifSelectorSheetDidEnd(const std::shared_ptr<QorPlatform::AppKit::Window>& sheet, int64_t returnCode,
                                          void* contextInfo);
    // The picker while its sheet is open.
    const std::shared_ptr<MotifPickerWC>& picker() const { return m_picker; }

    std::weak_ptr<QorPlatform::AppKit::TextField> stitchLengthTF, minimumGapTF, miteredStartAngleTF, miteredEndAngleTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> stitchLengthST, minimumGapST;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> popupButton, miteredStartTypePU, miteredEndTypePU;
    std::weak_ptr<QorPlatform::AppKit::Button> motifButton, kernCB, fitToLineCB, flipHorizontalCB, flipVerticalCB;
    std::shared_ptr<QorPlatform::AppKit::ArrayController> arrayController;

private:
    void ShowMotifImage();
    int32_t m_motifId = 0;
    float m_motifWidth = 0, m_motifHeight = 0, m_stitchLength = 0, m_minimumGap = kDefaultMinimumGapMm;
    int32_t m_isTriple = 0;
    bool m_kern = false, m_fitToLine = false, m_flipHorizontal = false, m_flipVertical = false;
    int64_t m_startType = 0, m_endType = 0;
    uint64_t m_startAngle = 0, m_endAngle = 0;
    bool m_mitresDisabled = false;
    std::shared_ptr<MotifPickerWC> m_picker;
};

namespace QorSoftware::CanObjViews {

// The line-end mitre types offered, by their code: none, cut on the A side, pointed,
// cut on the B side.
const std::vector<std::string>& MotifLineMitreTypeLabels();
// The start and end mitre rows of a line view (type pop-ups and angle fields).
void MitreRows(PropertyViewBuilder& b);
// Binds those rows to the mitre keys, enabled by "miteredEndsEnabled".
void BindMitreControls(BaseCanVC& view, const std::shared_ptr<QorPlatform::AppKit::PopUpButton>& startType,
                       const std::shared_ptr<QorPlatform::AppKit::PopUpButton>& endType,
                       const std::shared_ptr<QorPlatform::AppKit::TextField>& startAngle,
                       const std::shared_ptr<QorPlatform::AppKit::TextField>& endAngle);

void InitViewControllerFromCanObject(const ShapeListObjects::SMotifLine* object, MotifLineVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(MotifLineVC* view, ShapeListObjects::SMotifLine* object);

std::vector<ObjectViewLayout> MotifLineViewLayouts();
// The row of a motif button showing the motif's picture, for the layouts of the motif
// views: identified and connected by the outlet, sending the action to the owner.
void MotifButtonRow(PropertyViewBuilder& b, const std::string& outlet, const std::string& action);

} // namespace QorSoftware::CanObjViews
