#include "Apps/Modify/Miscellaneous/SmallInterfaceClasses.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"

namespace Modify {

using namespace QorPlatform;

QORValidatedButton::~QORValidatedButton() { m_windowUpdates.Cancel(); }

void QORValidatedButton::ViewDidMoveToWindow()
{
    Button::ViewDidMoveToWindow();
    m_windowUpdates.Cancel();
    auto window = GetWindow();
    if (!window)
        return;
    std::weak_ptr<QORValidatedButton> weak = std::static_pointer_cast<QORValidatedButton>(shared_from_this());
    m_windowUpdates = Foundation::NotificationCenter::Default().AddObserver(
        AppKit::kWindowDidUpdateNotification, window, [weak](const Foundation::Notification&) {
            if (auto button = weak.lock())
                button->windowDidUpdate();
        });
}

void QORValidatedButton::windowDidUpdate()
{
    auto app = AppKit::Application::Shared();
    const auto action = Action();
    if (!app || !action) {
        SetEnabled(false);
        return;
    }
    const auto target = app->TargetForAction(action, Target());
    if (!target || !target->RespondsTo(action)) {
        SetEnabled(false);
        return;
    }
    SetEnabled(app->ValidateItem(shared_from_this(), action, target, true));
}

namespace {

// Holds the receiver and the block until the run loop fires it.
class DelayedBlock : public Foundation::Object {
    QOR_OBJECT(Modify::DelayedBlock, Foundation::Object)
public:
    static void Describe(Foundation::ClassBuilder<DelayedBlock>& c)
    {
        c.Method("fireBlockAfterDelay:", [](DelayedBlock& d, const Foundation::Value&) {
            fireBlockAfterDelay(d.block);
            d.receiver.reset();
        });
    }
    std::shared_ptr<Foundation::Object> receiver;
    std::function<void()> block;
};

} // namespace

void performBlockAfterDelay(const std::shared_ptr<Foundation::Object>& receiver, std::function<void()> block,
                            double delay)
{
    auto holder = Foundation::Make<DelayedBlock>();
    holder->receiver = receiver;
    holder->block = std::move(block);
    Foundation::PerformAfterDelay(holder, Foundation::Sel("fireBlockAfterDelay:"), {}, delay);
}

void fireBlockAfterDelay(const std::function<void()>& block)
{
    if (block)
        block();
}

void RegisterSmallInterfaceClasses()
{
    Foundation::RegisterClass<QORZoomPercentageTransformer1600>();
    Foundation::RegisterClass<QORValidatedButton>();
    Foundation::RegisterClass<NSTabViewNoStoreState>();
    Foundation::RegisterClass<DelayedBlock>();
}

} // namespace Modify
