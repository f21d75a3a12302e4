#pragma once
// The view around the filmstrip's table. The strip has no context menu of its own: it
// asks, through one process-wide request, the design view of its window for that view's
// menu, and sends the menu's commands to that view.
#include "Fundamentals/NotificationCentre.h"
#include "Fundamentals/Synchronized.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/View.h"

#include <functional>
#include <memory>

namespace QorPlatform::AppKit {
class Menu;
class View;
class Window;
} // namespace QorPlatform::AppKit

namespace QorSoftware::Studio {

// Where the answer goes: the menu and the view whose commands its items send.
using FilmstripMenuReply =
    std::function<void(std::shared_ptr<QorPlatform::AppKit::Menu>, std::shared_ptr<QorPlatform::AppKit::View>)>;
// The strip's window, the click that asks for the menu, the reply.
using FilmstripMenuGetterCentre = CNotificationCentre<void(std::shared_ptr<QorPlatform::AppKit::Window>,
                                                           const QorPlatform::AppKit::Event&, FilmstripMenuReply)>;

class FilmstripView : public QorPlatform::AppKit::View {
    QOR_OBJECT(FilmstripView, QorPlatform::AppKit::View)
public:
    using View::View;
    // One for the process, under its own lock. Observers are called with the lock held,
    // so they must not add or remove observers.
    static Synchronized<FilmstripMenuGetterCentre>& getFilmstripMenuGetterNotification();

    // Every observer is asked with this view's window; the last reply wins. Null when
    // none replied.
    std::shared_ptr<QorPlatform::AppKit::Menu> MenuForEvent(const QorPlatform::AppKit::Event& e) override;
    // The view of the last menu, while it is there and answers the action.
    std::shared_ptr<QorPlatform::Foundation::Object> SupplementalTargetForAction(
        QorPlatform::Foundation::Selector action, const std::shared_ptr<QorPlatform::Foundation::Object>& sender) const override;
    std::shared_ptr<QorPlatform::AppKit::View> embroideryView() const { return m_embroideryView.lock(); }

private:
    std::weak_ptr<QorPlatform::AppKit::View> m_embroideryView;
};

} // namespace QorSoftware::Studio
