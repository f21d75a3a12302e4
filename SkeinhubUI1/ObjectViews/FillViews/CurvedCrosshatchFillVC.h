#pragma once
// The view of a curved crosshatch fill: the crosshatch's two line sets, each bent by
// two curve radii, sewn as running, double or triple stitches or as a motif line.
#include "SkeinhubUI1/ObjectViews/FillViews/CrosshatchFillVC.h"

#include <array>
#include <optional>

namespace ShapeListObjects {
class SCurvedCrosshatchFill;
}
class MotifPickerWC;

class CurvedCrosshatchFillVC : public CrosshatchStyleVC {
    QOR_OBJECT(CurvedCrosshatchFillVC, CrosshatchStyleVC)
public:
    static constexpr const char* kLayoutName = "CurvedCrosshatchFillView";
    static constexpr int32_t kMotifLine = 3;
    static constexpr double kMotifImageEdge = 60;
    static void Describe(QorPlatform::Foundation::ClassBuilder<CurvedCrosshatchFillVC>& c);
    CurvedCrosshatchFillVC();
    ~CurvedCrosshatchFillVC() override;

    float spacing() const { return m_spacing; }
    void setSpacing(float mm) { QorPlatform::Foundation::SetObserved(*this, "spacing", m_spacing, mm); }
    // Radii 1 to 4, in percent.
    int32_t curveRad(int i) const { return m_curveRad[size_t(i - 1)]; }
    void setCurveRad(int i, int32_t percent);
    int32_t stitchType() const { return m_stitchType; }
    // Also sets isMotifLine.
    void setStitchType(int32_t v);
    bool isMotifLine() const { return m_isMotifLine; }
    void setIsMotifLine(bool on) { QorPlatform::Foundation::SetObserved(*this, "isMotifLine", m_isMotifLine, on); }
    // Both keys tell the other's observers.
    float stitchLength() const { return m_stitchLength; }
    void setStitchLength(float mm);
    float motifStitchLength() const { return m_stitchLength; }
    void setMotifStitchLength(float mm) { setStitchLength(mm); }
    int32_t motifId() const { return m_motifId; }
    void setMotifId(int32_t id) { QorPlatform::Foundation::SetObserved(*this, "motifId", m_motifId, id); }
    float motifWidth() const { return m_motifWidth; }
    void setMotifWidth(float mm) { QorPlatform::Foundation::SetObserved(*this, "motifWidth", m_motifWidth, mm); }
    float motifHeight() const { return m_motifHeight; }
    void setMotifHeight(float mm) { QorPlatform::Foundation::SetObserved(*this, "motifHeight", m_motifHeight, mm); }
    bool motifReversed() const { return m_flags[0]; }
    void setMotifReversed(bool on) { QorPlatform::Foundation::SetObserved(*this, "motifReversed", m_flags[0], on); }
    bool motifMirrored() const { return m_flags[1]; }
    void setMotifMirrored(bool on) { QorPlatform::Foundation::SetObserved(*this, "motifMirrored", m_flags[1], on); }
    bool motifKern() const { return m_flags[2]; }
    void setMotifKern(bool on) { QorPlatform::Foundation::SetObserved(*this, "motifKern", m_flags[2], on); }
    bool motifFitToLine() const { return m_flags[3]; }
    void setMotifFitToLine(bool on) { QorPlatform::Foundation::SetObserved(*this, "motifFitToLine", m_flags[3], on); }
    float motifMinimumGap() const { return m_minGap; }
    void setMotifMinimumGap(float mm) { QorPlatform::Foundation::SetObserved(*this, "motifMinimumGap", m_minGap, mm); }
    int32_t motifStitchTypeIsTripleNotRunning() const { return m_triple; }
    void setMotifStitchTypeIsTripleNotRunning(int32_t v)
    {
        QorPlatform::Foundation::SetObserved(*this, "motifStitchTypeIsTripleNotRunning", m_triple, v);
    }
    std::shared_ptr<QorPlatform::Graphics::Image> motifPreviewImage() const;
    void bumpMotifPreviewImage();

    // The object's stitch type the view has no value for, kept until the user picks one.
    std::optional<uint32_t> unmappedObjectStitchType() const { return m_unmapped; }
    void keepUnmappedObjectStitchType(uint32_t type) { m_unmapped = type; }
    // What the object's curve radius was read as, for writing an unedited one back as it was.
    std::array<float, 4> radiiRead{};
    std::array<int32_t, 4> radiiShown{};

    void ViewDidLoad() override;
    void SetViewIsDoneWith() override;
    // Emptied curve radius fields go back to 50.
    std::function<void()> NullSetterForKey(const std::string& key) override;
    void clickMotifPicker(const ObjectPtr& sender);
    const std::shared_ptr<MotifPickerWC>& picker() const { return m_picker; }

    std::weak_ptr<QorPlatform::AppKit::TextField> tfSpacing, curveLines1In_TF, curveLines1Out_TF, curveLines2In_TF,
        curveLines2Out_TF, stitchLengthTF, motifMinGapTF, motifStitchLengthTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> stSpacing, curveLines1In_ST, curveLines1Out_ST, curveLines2In_ST,
        curveLines2Out_ST, stitchLengthST, motifMinGapST, motifStitchLengthST;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> stitchTypePU, motifRunPU;
    std::weak_ptr<QorPlatform::AppKit::Button> motifButton, motifReversedCB, motifMirroredCB, motifKernCB,
        motifFitToLineCB;

private:
    float m_spacing = 0, m_stitchLength = 0, m_motifWidth = 0, m_motifHeight = 0, m_minGap = 0;
    std::array<int32_t, 4> m_curveRad{};
    int32_t m_stitchType = 0, m_motifId = 0, m_triple = 0;
    bool m_isMotifLine = false;
    bool m_flags[4] = {};
    std::optional<uint32_t> m_unmapped;
    std::shared_ptr<MotifPickerWC> m_picker;
};

namespace QorSoftware::CanObjViews {

// A curve radius (1.0 = 100) in whole percent, halves away from zero; one that is no
// number shows 50 and one far out is held at +-1000000.
int32_t CurveRadiusPercent(float radius);

void InitViewControllerFromCanObject(const ShapeListObjects::SCurvedCrosshatchFill* object,
                                     CurvedCrosshatchFillVC* view, const CanObjViewsFlags& flags);
void SetCanObjectFromVC(CurvedCrosshatchFillVC* view, ShapeListObjects::SCurvedCrosshatchFill* object);

std::vector<ObjectViewLayout> CurvedCrosshatchFillViewLayouts();

} // namespace QorSoftware::CanObjViews
