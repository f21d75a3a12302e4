#pragma once
// The small sheet of the trace options page in which the stitch length of the two
// running-stitch traces is set, 1.0 to 12.0 mm (shown in inches when the suite is not
// metric). The page fills in the length in tenths of a millimetre and reads it back
// when the sheet ends with OK.
#include "Platform/AppKit/Controllers.h"

#include <cstdint>
#include <memory>

namespace QorPlatform::AppKit {
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit
class QorMeasurementEditUnbinder;

class __attribute__((visibility("default"))) QCAQuickTraceMethodOptionsWC : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(QCAQuickTraceMethodOptionsWC, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "QCAQuickTraceMethodOptionsWC";
    static constexpr const char* kHelpIdentifier = "ZadurUvoduzAssistant_TraceStitchOptions";
    static constexpr float kMinStitchLengthMm = 1.0f, kMaxStitchLengthMm = 12.0f;
    // Formatter types of the field: millimetres, or inches.
    static constexpr int32_t kMillimetreType = 1, kInchType = 3;
    static constexpr long kOK = 1, kCancel = 0;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QCAQuickTraceMethodOptionsWC>& c);
    QCAQuickTraceMethodOptionsWC();
    ~QCAQuickTraceMethodOptionsWC() override;

    // In 0.1 mm; setting it shows it in the field too.
    int32_t stitchLength() const { return m_stitchLength; }
    void setStitchLength(int32_t tenths);
    // In millimetres, as the field and the stepper edit it.
    double fStitchLength() const { return m_fStitchLength; }
    void setFStitchLength(double millimetres);
    // Millimetres as whole tenths, cut toward zero. A value the field made from a float
    // (4.1 held as 4.0999999) still counts as the tenths the user typed.
    static int32_t TenthsCutTowardZero(double millimetres);

    const std::shared_ptr<QorMeasurementEditUnbinder>& unbinder() const { return m_unbinder; }

    // Binds the field and the stepper to fStitchLength.
    void WindowDidLoad() override;
    // Taken as first responder so that the field being edited commits before OK.
    bool AcceptsFirstResponder() const override { return true; }
    void onOKPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onCancelPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onHelpPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // Unbinds the field and the stepper, then ends the sheet on its parent with the code.
    void closeWithCode(long code);

    std::weak_ptr<QorPlatform::AppKit::TextField> ctrlLendthTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> ctrlLengthST;

private:
    int32_t m_stitchLength = 0;
    double m_fStitchLength = 0;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
};
