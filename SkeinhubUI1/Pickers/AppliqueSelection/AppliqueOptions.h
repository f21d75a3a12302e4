#pragma once
// How an appliqué is stitched: one of four methods with its explanation, the outline
// stitch lengths and the piece margin, shown as a sheet for frames, borders and
// lettering. OK commits the field being edited before the sheet ends.
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit

class AppliqueOptions : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(AppliqueOptions, QorPlatform::AppKit::ViewController)
public:
    static constexpr const char* kLayoutName = "AppliqueOptions";
    static constexpr const char* kLayoutNameNoStitchLengths = "AppliqueOptionsNoStitchLengths";
    static constexpr int64_t kFirstMethod = 1, kLastMethod = 4;
    static constexpr float kMinStitchLengthMm = 1, kMaxStitchLengthMm = 12;
    static constexpr float kMinPieceMarginMm = -10, kMaxPieceMarginMm = 10;

    static void Describe(QorPlatform::Foundation::ClassBuilder<AppliqueOptions>& c);
    // withStitchLengths false: the layout without the outline length controls.
    explicit AppliqueOptions(bool withStitchLengths = true);
    ~AppliqueOptions() override;

    // The explanation of methods 1 to 4; empty for any other.
    static std::string TextForMethod(int64_t method);

    int64_t Method() const { return m_method; }
    void SetMethod(int64_t method);
    double RunningStitchLength() const { return m_running; }
    void SetRunningStitchLength(double v) { QorPlatform::Foundation::SetObserved(*this, "runningStitchLength", m_running, v); }
    double DoubleStitchLength() const { return m_double; }
    void SetDoubleStitchLength(double v) { QorPlatform::Foundation::SetObserved(*this, "doubleStitchLength", m_double, v); }
    double PieceMargin() const { return m_margin; }
    void SetPieceMargin(double v) { QorPlatform::Foundation::SetObserved(*this, "pieceMargin", m_margin, v); }
    bool MatchPlacementLine() const { return m_match; }
    void SetMatchPlacementLine(bool on) { QorPlatform::Foundation::SetObserved(*this, "matchPlacementLine", m_match, on); }
    bool MatchPlacementLineEnabled() const { return m_matchEnabled; }
    void SetMatchPlacementLineEnabled(bool on)
    {
        QorPlatform::Foundation::SetObserved(*this, "matchPlacementLineEnabled", m_matchEnabled, on);
    }
    const std::string& AppliqueMethodInfo() const { return m_info; }
    void SetAppliqueMethodInfo(std::string text)
    {
        QorPlatform::Foundation::SetObserved(*this, "appliqueMethodInfo", m_info, std::move(text));
    }

    void ViewDidLoad() override;
    // Taken as first responder so that a field being edited commits before OK.
    bool AcceptsFirstResponder() const override { return true; }
    void OnOKClicked(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void OnCancelClicked(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    std::weak_ptr<QorPlatform::AppKit::TextField> runningStitchLengthTF, doubleStitchLengthTF, pieceMarginTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> runningStitchLengthST, doubleStitchLengthST, pieceMarginST;

private:
    void EndWith(long code);
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    int64_t m_method = 0;
    double m_running = 2.0, m_double = 2.0, m_margin = 0;
    bool m_match = false, m_matchEnabled = false;
    std::string m_info;
};

// The two layouts of the options view, registered with the library once.
void RegisterAppliqueOptionsLayouts();
