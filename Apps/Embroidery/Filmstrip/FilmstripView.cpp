#include "Apps/Embroidery/Filmstrip/FilmstripView.h"

namespace QorSoftware::Studio {

Synchronized<FilmstripMenuGetterCentre>& FilmstripView::getFilmstripMenuGetterNotification()
{
    static Synchronized<FilmstripMenuGetterCentre> centre;
    return centre;
}

} // namespace QorSoftware::Studio
