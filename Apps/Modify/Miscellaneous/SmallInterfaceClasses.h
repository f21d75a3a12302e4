#pragma once
// Small classes the stitch editor's window layouts name: the zoom slider's transformer,
// a button that enables itself as a menu item with its action would be, a delayed call,
// and a tab view that keeps no restored state.
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/TabView.h"
#include "SkeinhubUI1/Core/ValueTransformers.h"

#include <functional>
#include <memory>

namespace Modify {

// 8 % to 3200 % (not 1600, whatever the name says).
class QORZoomPercentageTransformer1600 : public QORZoomPercentageTransformer {
    QOR_OBJECT(QORZoomPercentageTransformer1600, QORZoomPercentageTransformer)
public:
    QORZoomPercentageTransformer1600() : QORZoomPercentageTransformer(8, 3200) {}
};

class QORValidatedButton : public QorPlatform::AppKit::Button {
    QOR_OBJECT(QORValidatedButton, QorPlatform::AppKit::Button)
public:
    using Button::Button;
    ~QORValidatedButton() override;
    // Registers for the window's updates (and drops the registration of an old window).
    void ViewDidMoveToWindow() override;
    // Enabled as a menu item with the action would be: through the target the application
    // finds for it and that target's validation; disabled without one.
    void windowDidUpdate();

private:
    QorPlatform::Foundation::NotificationCenter::Token m_windowUpdates;
};

// Calls the block after the delay on this thread's run loop, keeping the receiver alive
// until then.
void performBlockAfterDelay(const std::shared_ptr<QorPlatform::Foundation::Object>& receiver,
                            std::function<void()> block, double delay);
void fireBlockAfterDelay(const std::function<void()>& block);

class NSTabViewNoStoreState : public QorPlatform::AppKit::TabView {
    QOR_OBJECT(NSTabViewNoStoreState, QorPlatform::AppKit::TabView)
public:
    using TabView::TabView;
    // The selected tab is neither saved nor restored with the window.
    void encodeRestorableStateWithCoder(QorPlatform::Foundation::Object&) {}
};

// Makes the classes known by name to the layouts.
void RegisterSmallInterfaceClasses();

} // namespace Modify
