#pragma once
// The sheet of the spirograph's shared stitch options: running, double or triple
// stitch, the stitch length and the longest gap still joined without a trim. It knows
// nothing of the engine: the owner fills it before showing and reads it after OK.
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class Button;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit

class QORSpiroStitchesOptions : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(QORSpiroStitchesOptions, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "QORSpiroStitchesOptions";
    static constexpr const char* kHelpIdentifier = "SpiroAssistant_StitchOptionsHelp";
    static constexpr float kMinStitchLengthMm = 1, kMaxStitchLengthMm = 12;
    static constexpr float kMinGapToTrimMm = 0, kMaxGapToTrimMm = 20;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QORSpiroStitchesOptions>& c);
    QORSpiroStitchesOptions();
    ~QORSpiroStitchesOptions() override;

    void setMetric(bool metric) { m_metric = metric; }
    int numStitches() const { return m_numStitches; }
    void setNumStitches(int n);
    float stitchLength() const { return m_stitchLength; }
    void setStitchLength(float mm);
    float maxGapToTrim() const { return m_maxGapToTrim; }
    void setMaxGapToTrim(float mm);

    std::string getDisplayValue(float mm, bool units) const;

    void WindowDidLoad() override;
    bool AcceptsFirstResponder() const override { return true; }
    void radioAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void controlTextDidChange(const std::shared_ptr<QorPlatform::Foundation::Object>& field);
    void OKAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void cancelAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void dismissAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void helpAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    std::weak_ptr<QorPlatform::AppKit::Button> m_runningStitchRadio, m_doubleStitchRadio, m_tripleStitchRadio;
    std::weak_ptr<QorPlatform::AppKit::Button> m_helpButton;
    std::weak_ptr<QorPlatform::AppKit::Stepper> m_stitchLengthStepper, m_gapToTrimStepper;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_stitchLengthTextBox, m_gapToTrimTextBox;

private:
    void initMeasurementEditHelper();
    void EndWith(long code);
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    int m_numStitches = 1;
    float m_stitchLength = 20.0f, m_maxGapToTrim = 2.0f;
    bool m_metric = true;
    bool m_rewriting = false;
};

// The sheet's layout, registered with the library once.
void RegisterSpiroStitchesOptionsLayouts();
