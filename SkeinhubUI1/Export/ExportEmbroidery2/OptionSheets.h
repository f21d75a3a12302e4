#pragma once
// The two small sheets the format pages open from their buttons: the stitch-length
// optimisation (sensitivity and minimum length, by choice index) and how large designs
// are split (method, tolerance in millimetres, straight-line compensation, alignment
// stitches). They hold the values only while open; the page copies them in and out.
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Window.h"

#include <cstdint>
#include <memory>

namespace QorPlatform::AppKit {
class Button;
class LayoutContext;
class PopUpButton;
class Stepper;
class TextField;
class Window;
} // namespace QorPlatform::AppKit
class QorMeasurementEditUnbinder;

inline constexpr const char* kStitchOptionsLayout = "OptionsController";
inline constexpr const char* kSplittingOptionsLayout = "SplittingOptions";

class StitchOptionsController : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(StitchOptionsController, QorPlatform::AppKit::WindowController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<StitchOptionsController>& c);
    StitchOptionsController() : WindowController(kStitchOptionsLayout) {}
    void WindowDidLoad() override;

    uint64_t lengthSensitivity() const { return m_lengthSensitivity; }
    void setLengthSensitivity(uint64_t i) { QorPlatform::Foundation::SetObserved(*this, "lengthSensitivity", m_lengthSensitivity, i); }
    uint64_t minLength() const { return m_minLength; }
    void setMinLength(uint64_t i) { QorPlatform::Foundation::SetObserved(*this, "minLength", m_minLength, i); }
    std::shared_ptr<QorPlatform::AppKit::Button> ctrlHelpBtn() const { return m_help.lock(); }

    // The only way out: ends the sheet with 1.
    void clickClose(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

private:
    uint64_t m_lengthSensitivity = 0, m_minLength = 1;
    std::weak_ptr<QorPlatform::AppKit::Button> m_help;
};

class SplittingOptionsController : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(SplittingOptionsController, QorPlatform::AppKit::WindowController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<SplittingOptionsController>& c);
    SplittingOptionsController();
    // Binds the tolerance in the suite's unit, then settles what the method enables.
    void WindowDidLoad() override;

    int32_t method() const { return m_method; }
    void setMethod(int32_t m) { QorPlatform::Foundation::SetObserved(*this, "method", m_method, m); }
    uint64_t tolerance() const { return m_tolerance; } // whole millimetres
    void setTolerance(uint64_t t) { QorPlatform::Foundation::SetObserved(*this, "tolerance", m_tolerance, t); }
    int32_t compensation() const { return m_compensation; }
    void setCompensation(int32_t c) { QorPlatform::Foundation::SetObserved(*this, "compensation", m_compensation, c); }
    bool alignment() const { return m_alignment; }
    void setAlignment(bool on) { QorPlatform::Foundation::SetObserved(*this, "alignment", m_alignment, on); }

    // Straight line enables the compensation and disables the tolerance; any other
    // method the reverse.
    void methodChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // Removes the measurement bindings, then ends the sheet with 1.
    void clickClose(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    const std::shared_ptr<QorPlatform::AppKit::TextField>& tfTolerance() const { return m_tfTolerance; }
    const std::shared_ptr<QorPlatform::AppKit::Stepper>& stepper() const { return m_stepper; }
    const std::shared_ptr<QorPlatform::AppKit::PopUpButton>& bnPopup() const { return m_bnPopup; }

private:
    int32_t m_method = 0;
    uint64_t m_tolerance = 1;
    int32_t m_compensation = 1;
    bool m_alignment = true;
    std::shared_ptr<QorPlatform::AppKit::TextField> m_tfTolerance;
    std::shared_ptr<QorPlatform::AppKit::Stepper> m_stepper;
    std::shared_ptr<QorPlatform::AppKit::PopUpButton> m_bnPopup;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
};

void RegisterOptionSheetLayouts();
using QorPlatform::AppKit::EndSheetOf;
// A fixed label of the program's text for a layout.
std::shared_ptr<QorPlatform::AppKit::TextField> LayoutLabel(QorPlatform::AppKit::LayoutContext& ctx,
                                                            QorPlatform::Foundation::Rect frame, const char* text);
