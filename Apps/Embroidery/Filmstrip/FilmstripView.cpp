/*
 * Finds a context menu by sending a synchronous request to the observers of a shared centre, and
 * remembers weakly which view answered so that the menu's commands can be routed to it.
 */
#include "Apps/Embroidery/Filmstrip/FilmstripView.h"

namespace QorSoftware::Studio {

Synchronized<FilmstripMenuGetterCentre>& FilmstripView::getFilmstripMenuGetterNotification()
{
    static Synchronized<FilmstripMenuGetterCentre> centre;
    return centre;
}

std::shared_ptr<QorPlatform::AppKit::Menu> FilmstripView::MenuForEvent(const QorPlatform::AppKit::Event& e)
{
    std::shared_ptr<QorPlatform::AppKit::Menu> answer;
    auto window = GetWindow();
    std::weak_ptr<FilmstripView> weak = std::static_pointer_cast<FilmstripView>(shared_from_this());
    // The reply writes to the local answer by reference, so an observer has to call it before
    // Notify returns and must not keep it for later.
    FilmstripMenuReply reply = [&answer, weak](std::shared_ptr<QorPlatform::AppKit::Menu> menu,
                                               std::shared_ptr<QorPlatform::AppKit::View> view) {
        answer = std::move(menu);
        if (auto self = weak.lock())
            self->m_embroideryView = view;
    };
    getFilmstripMenuGetterNotification()([&](FilmstripMenuGetterCentre& centre) { centre.Notify(window, e, reply); });
    return answer;
}

std::shared_ptr<QorPlatform::Foundation::Object> FilmstripView::SupplementalTargetForAction(
    QorPlatform::Foundation::Selector action, const std::shared_ptr<QorPlatform::Foundation::Object>&) const
{
    auto view = m_embroideryView.lock();
    return view && view->RespondsTo(action) ? view : nullptr;
}

} // namespace QorSoftware::Studio
