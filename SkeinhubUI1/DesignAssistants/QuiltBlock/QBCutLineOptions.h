#pragma once
// The cut line options of the quilt block, shown as a sheet from the block size page:
// the cut line's distance from the block and its stitch length (mm), edited on copies
// that the page takes over only when the dialog ends with OK (code 1).
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include <memory>

namespace QorPlatform::AppKit {
class Button;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit

class __attribute__((visibility("default"))) QBCutLineOptions : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(QBCutLineOptions, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "QBCutLineOptions";
    static constexpr const char* kHelpID = "QuiltBlockAssistant_CutLineOptions";
    static constexpr float kMinMargin = 1.0f, kMaxMargin = 100.0f;
    static constexpr float kMinStitchLength = 0.3f, kMaxStitchLength = 12.0f;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QBCutLineOptions>& c);
    QBCutLineOptions();
    QBCutLineOptions(double margin, double stitchLength, bool isMetric);

    double margin() const { return m_margin; }
    void setMargin(double mm) { QorPlatform::Foundation::SetObserved(*this, "margin", m_margin, mm); }
    double stitchLength() const { return m_stitchLength; }
    void setStitchLength(double mm) { QorPlatform::Foundation::SetObserved(*this, "stitchLength", m_stitchLength, mm); }
    bool isMetric() const { return m_isMetric; }

    void onOKPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onCancelPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void closeWithCode(long code);

    // Taking first-responder status from a field ends its editing (or is refused by it).
    bool AcceptsFirstResponder() const override { return true; }
    // The field bindings and the help button, once the window is made.
    void WindowDidLoad() override;

    std::weak_ptr<QorPlatform::AppKit::TextField> ctrlMarginTF, ctrlStitchLengthTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> ctrlMarginST, ctrlStitchLengthST;
    std::weak_ptr<QorPlatform::AppKit::Button> ctrlHelpBtn;

private:
    double m_margin = 0, m_stitchLength = 0;
    bool m_isMetric = true;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
};

void RegisterQBCutLineOptionsLayout();
