#pragma once
// The document window's filmstrip column: the designs in sewing order as rows of a table
// with the strip's buttons under it. It opens and closes its column through the width
// holder it was given, passes its buttons on to the window controller, and on the
// application's side carries the strip's messages (select these designs, move the
// selection here) to the window controller of its document.
#include "EmbroideryEditing/Filmstrip/FilmstripItem.h"
#include "Platform/AppKit/ColumnWidth.h"
#include "Platform/AppKit/Controllers.h"

#include <cstddef>
#include <memory>
#include <optional>

namespace QorSoftware::Studio {

class EmbroideryDocument;
class EmbroideryWindowsController;
class FilmstripModel;
class FilmstripTableView;

// The strip's width (points) when open; thumbnails are drawn smaller to fit beside the
// number and the icon.
inline constexpr double kFilmstripWidth = 150;
inline constexpr double kFilmstripButtonBarHeight = 28;

class FilmstripViewController : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(FilmstripViewController, QorPlatform::AppKit::ViewController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<FilmstripViewController>& c);
    FilmstripViewController();
    ~FilmstripViewController() override;
    void LoadView() override;

    void setWindowsController(const std::shared_ptr<EmbroideryWindowsController>& wc) { m_windowsController = wc; }
    // The open width is the holder's constant now; the reader serves the rows.
    void setupWithFilmstripWithDocument(const std::shared_ptr<EmbroideryDocument>& document,
                                        std::unique_ptr<EmbroideryEditing::IFilmstripDesignReader> reader,
                                        std::shared_ptr<QorPlatform::AppKit::WidthHolder> widthConstraint);
    void setupFilmstripNotifications();
    void cleanupFilmstripObservers();
    void notifyFilmstripWindowWillClose();
    void showFilmstrip();
    void hideFilmstrip();
    bool IsShown() const { return m_shown; }
    void reloadFilmstripItems();
    void bumpFilmstripAfterDisplayGroupContentsChange() { reloadFilmstripItems(); }
    bool IsObserving() const { return m_filmstripObserverToken.has_value(); }
    std::size_t ReloadCount() const { return m_reloads; }

    // The strip's buttons (sender passed on).
    void filmstripStitchFirst(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void filmstripStitchEarlier(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void filmstripStitchLater(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void filmstripStitchLast(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // On the next pass of the main loop.
    void filmstripToggleGroupContentsOnOff(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    const std::shared_ptr<FilmstripModel>& filmstripModel() const { return m_model; }
    std::shared_ptr<FilmstripTableView> filmstripTableView() const;

private:
    void SendToWindowsController(const char* action, const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    std::optional<int32_t> m_filmstripObserverToken;
    std::weak_ptr<FilmstripTableView> m_table;
    std::weak_ptr<EmbroideryWindowsController> m_windowsController;
    std::weak_ptr<EmbroideryDocument> m_document;
    std::shared_ptr<QorPlatform::AppKit::WidthHolder> m_width;
    double m_filmstripWidthConstant = kFilmstripWidth;
    std::shared_ptr<FilmstripModel> m_model;
    std::size_t m_reloads = 0;
    bool m_shown = false;
};

} // namespace QorSoftware::Studio
