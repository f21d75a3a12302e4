#pragma once
// The document window's filmstrip column. The strip's rows come later; for now it opens
// and closes its column through the width holder it was given and counts its reloads.
#include "Platform/AppKit/ColumnWidth.h"
#include "Platform/AppKit/Controllers.h"

#include <cstddef>
#include <memory>

namespace QorSoftware::Studio {

class EmbroideryDocument;
class EmbroideryWindowsController;

// The strip's width (points) when open.
inline constexpr double kFilmstripWidth = 150;

class FilmstripViewController : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(FilmstripViewController, QorPlatform::AppKit::ViewController)
public:
    FilmstripViewController();
    void LoadView() override;

    void setWindowsController(const std::shared_ptr<EmbroideryWindowsController>& wc) { m_windowsController = wc; }
    void setupWithFilmstripWithDocument(const std::shared_ptr<EmbroideryDocument>& document,
                                        std::shared_ptr<QorPlatform::AppKit::WidthHolder> widthConstraint);
    void setupFilmstripNotifications() { m_observing = true; }
    void showFilmstrip();
    void hideFilmstrip();
    bool IsShown() const { return m_shown; }
    void reloadFilmstripItems() { ++m_reloads; }
    void bumpFilmstripAfterDisplayGroupContentsChange() { reloadFilmstripItems(); }
    void notifyFilmstripWindowWillClose() { m_observing = false; }
    void cleanupFilmstripObservers() { m_observing = false; }
    bool IsObserving() const { return m_observing; }
    std::size_t ReloadCount() const { return m_reloads; }

private:
    std::weak_ptr<EmbroideryWindowsController> m_windowsController;
    std::weak_ptr<EmbroideryDocument> m_document;
    std::shared_ptr<QorPlatform::AppKit::WidthHolder> m_width;
    std::size_t m_reloads = 0;
    bool m_shown = false;
    bool m_observing = false;
};

} // namespace QorSoftware::Studio
