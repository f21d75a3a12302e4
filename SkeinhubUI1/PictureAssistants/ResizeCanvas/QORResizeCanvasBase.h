#pragma once
// What the two canvas resize sheets of the paint-and-draw program share: the size being
// edited in millimetres, the proportion of the size given, the proportion lock, the
// buttons and the way the sheet ends. Sizes cross to the host in tenths of a millimetre.
#include "Platform/AppKit/Controllers.h"
#include "Platform/Foundation/Geometry.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class Button;
class Control;
} // namespace QorPlatform::AppKit

class __attribute__((visibility("default"))) QORResizeCanvasBase : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(QORResizeCanvasBase, QorPlatform::AppKit::WindowController)
public:
    static constexpr float kInitialSide = 100.0f;
    static constexpr const char* kLockedImage = "NSLockLockedTemplate";
    static constexpr const char* kUnlockedImage = "NSLockUnlockedTemplate";

    static void Describe(QorPlatform::Foundation::ClassBuilder<QORResizeCanvasBase>& c);
    QORResizeCanvasBase(const char* layoutName, const char* helpID);

    // Set before the window loads.
    void setMetric(bool metric) { m_metric = metric; }
    bool metric() const { return m_metric; }
    // Tenths of a millimetre in and out; out cut to whole millimetres.
    virtual void setCanvasSize(QorPlatform::Foundation::Size tenths);
    QorPlatform::Foundation::Size getCanvasSize() const;

    float width() const { return m_width; }
    float height() const { return m_height; }
    virtual void setWidth(float mm) = 0;
    virtual void setHeight(float mm) = 0;
    float aspectRatio() const { return m_aspectRatio; }
    bool locked() const { return m_locked; }
    virtual bool keepOriginalScale() const { return false; }
    // The name of the picture the lock button shows for the current state.
    const char* lockImageName() const { return m_locked ? kLockedImage : kUnlockedImage; }

    void OKAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void cancelAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void dismissAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void helpAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void lockUnlockAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void closeDialogWithReturnCode(long code);

    std::weak_ptr<QorPlatform::AppKit::Button> m_OKButton, m_cancelButton, m_helpButton, m_lockUnlockButton;

protected:
    // The control whose range bounds the height when the lock is turned on.
    virtual std::shared_ptr<QorPlatform::AppKit::Control> heightLimitControl() const = 0;
    // The lock button shows the lock state and its picture.
    void showLockState();
    void setWidthValue(float mm) { QorPlatform::Foundation::SetObserved(*this, "width", m_width, mm); }
    void setHeightValue(float mm) { QorPlatform::Foundation::SetObserved(*this, "height", m_height, mm); }

    float m_width = kInitialSide, m_height = kInitialSide, m_aspectRatio = 1.0f;
    bool m_locked = true, m_metric = true;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;

private:
    std::string m_helpID;
};

// The sizes and picture used by both layouts.
namespace QorResizeCanvasLayout {
// Limits of the edited sides in millimetres (the controls' ranges).
inline constexpr double kMinSideMm = 1, kMaxSideMm = 3000;
} // namespace QorResizeCanvasLayout
