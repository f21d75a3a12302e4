#pragma once
// The base of the stitch editor's parameter sheets: the unit fixed when the sheet is
// made, the measurement bindings to undo when it ends, a scratch dictionary for the
// layout, and OK (only once the field being edited is accepted) and Cancel ending the
// sheet with 1 or 0.
#include "Platform/AppKit/Controllers.h"
#include "Platform/Foundation/Value.h"

#include <functional>
#include <unordered_map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace QorPlatform::AppKit {
class Window;
}
class QorMeasurementEditUnbinder;
class QORZoomView;

namespace Modify {

inline constexpr long kSheetOK = 1, kSheetCancel = 0;

// The zoom sliders of the preview sheets, in percent of real size (r the settings' real-
// size scale): the view zoom for a percentage, and the percentage for a view scale unless
// the stored one already matches it within a relative 0.0001 (which ends the loop
// between the two). Neither answers for a zero, negative or non-finite input.
std::optional<float> SheetZoomForPercentage(float percent);
std::optional<float> SheetPercentageForViewScale(float storedPercent, float scale);

// How a modal window ends: a callable taking the controller, its window and the code.
class QorUIFrameworkModalEnder {
public:
    using Controller = std::shared_ptr<QorPlatform::AppKit::WindowController>;
    using WindowPtr = std::shared_ptr<QorPlatform::AppKit::Window>;
    using Callable = std::function<void(const Controller&, const WindowPtr&, long)>;
    // Ends the window's sheet on its parent with the code.
    QorUIFrameworkModalEnder();
    explicit QorUIFrameworkModalEnder(Callable callable) : m_callable(std::move(callable)) {}
    // The controller is held for the duration of the call.
    void call(const Controller& controller, const WindowPtr& window, long code) const;

private:
    Callable m_callable;
};

class ModifyWindowControllerBase : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(Modify::ModifyWindowControllerBase, QorPlatform::AppKit::WindowController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<ModifyWindowControllerBase>& c);
    // The layout's name; the unit is read from the program's settings now.
    explicit ModifyWindowControllerBase(const std::string& layoutName);
    ~ModifyWindowControllerBase() override;

    std::unordered_map<std::string, QorPlatform::Foundation::Value>& settings() { return m_settings; }
    bool isMetric() const { return m_isMetric; }
    void setIsMetric(bool on);
    const std::shared_ptr<QorMeasurementEditUnbinder>& unbinder() const { return m_unbinder; }
    QorUIFrameworkModalEnder ender() const;
    void setEnder(const QorUIFrameworkModalEnder& ender);

    // Commits the field being edited; false, and the sheet stays, when it is refused.
    bool doClickOK(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickOK(const std::shared_ptr<QorPlatform::Foundation::Object>& sender) { doClickOK(sender); }
    void clickCancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // Subclasses call the base first, then bind their fields.
    void AwakeFromLayout() override {}
    // 0 (whole units) or 1 (tenths) in millimetres, the inch forms 2 and 3 otherwise.
    int32_t FormatType(bool fine) const { return (m_isMetric ? 0 : 2) + (fine ? 1 : 0); }

protected:
    // A preview sheet's zoom slider: set from the control (the view, when there is one,
    // zooms to it), or from the view's scale (announced only when it moved).
    void setSheetZoomPercentage(float& stored, float percent, QORZoomView* view);
    void setSheetZoomPercentageFromViewScale(float& stored, float scale);

private:
    std::unordered_map<std::string, QorPlatform::Foundation::Value> m_settings;
    bool m_isMetric = true;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    mutable std::mutex m_enderLock;
    QorUIFrameworkModalEnder m_ender;
};

} // namespace Modify
