#pragma once
// The filmstrip's table. Its rows come later; what is here is the process-wide request
// by which the strip asks the design view of its window for the context menu it shows.
#include "Fundamentals/NotificationCentre.h"
#include "Fundamentals/Synchronized.h"
#include "Platform/AppKit/Event.h"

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

class FilmstripView {
public:
    // One for the process, under its own lock. Observers are called with the lock held,
    // so they must not add or remove observers.
    static Synchronized<FilmstripMenuGetterCentre>& getFilmstripMenuGetterNotification();
};

} // namespace QorSoftware::Studio
