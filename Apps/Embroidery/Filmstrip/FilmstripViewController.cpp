#include "Apps/Embroidery/Filmstrip/FilmstripViewController.h"

#include "Platform/AppKit/View.h"

namespace QorSoftware::Studio {

using namespace QorPlatform;

FilmstripViewController::FilmstripViewController() : ViewController("FilmstripViewController") {}

void FilmstripViewController::LoadView()
{
    auto view = Foundation::Make<AppKit::View>(Foundation::MakeRect(0, 0, kFilmstripWidth, 400));
    view->SetIdentifier("filmstrip");
    SetView(view);
}

void FilmstripViewController::setupWithFilmstripWithDocument(const std::shared_ptr<EmbroideryDocument>& document,
                                                             std::shared_ptr<AppKit::WidthHolder> widthConstraint)
{
    m_document = document;
    m_width = std::move(widthConstraint);
}

void FilmstripViewController::showFilmstrip()
{
    m_shown = true;
    if (m_width)
        m_width->SetConstant(kFilmstripWidth);
}

void FilmstripViewController::hideFilmstrip()
{
    m_shown = false;
    if (m_width)
        m_width->SetConstant(0);
}

} // namespace QorSoftware::Studio
