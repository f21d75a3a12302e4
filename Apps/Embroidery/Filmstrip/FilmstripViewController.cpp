/*
 * Builds the strip's views and connects them to a model, a document and the window's controller.
 * LoadView makes the table and buttons; setupWithFilmstripWithDocument then hands the table to the
 * model and loads the rows. Messages from the strip come back through an observed channel and are
 * passed to the window controller if they concern its document. Button presses take a shorter way,
 * as actions sent straight to that controller. Closing the window undoes the observers and the
 * table's links.
 */
#include "Apps/Embroidery/Filmstrip/FilmstripViewController.h"

#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/Filmstrip/FilmstripModel.h"
#include "Apps/Embroidery/Filmstrip/FilmstripTableView.h"
#include "Apps/Embroidery/Filmstrip/FilmstripView.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "EmbroideryEditing/Filmstrip/FilmstripNotifications.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Dragging.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/Foundation/Dispatch.h"

namespace QorSoftware::Studio {

using namespace QorPlatform;
using EmbroideryEditing::FSToAppMsg;

namespace {

// Within the strip's width beside the vertical scroller.
constexpr double kIndexColumnWidth = 22, kImageColumnWidth = 90, kIconColumnWidth = 18;

// The action has to match a name registered in Describe letter for letter, since it is turned into
// a selector at run time and the compiler cannot check it.
struct StripButton {
    const char* identifier;
    const char* title;
    const char* tooltip;
    const char* action;
};
constexpr StripButton kStripButtons[] = {
    {"filmstrip-first", "<<", "Stitch the selection first", "filmstripStitchFirst:"},
    {"filmstrip-earlier", "<", "Stitch the selection earlier", "filmstripStitchEarlier:"},
    {"filmstrip-later", ">", "Stitch the selection later", "filmstripStitchLater:"},
    {"filmstrip-last", ">>", "Stitch the selection last", "filmstripStitchLast:"},
    {"filmstrip-groups", "[ ]", "Show or hide the designs of groups", "filmstripToggleGroupContentsOnOff:"},
};

// A signed position for the window controller: the engine's "no design" is -1.
int32_t SignedPosition(uint32_t position)
{
    // Positions too large for int32_t also become -1 instead of wrapping to some other negative
    // number: 7 stays 7, while 3000000000 gives -1.
    return position == FSToAppMsg::kNoDesign || position > uint32_t(INT32_MAX) ? -1 : int32_t(position);
}

} // namespace

// Maps selector names to methods so that the buttons' actions can be found by name.
// filmstripUpdate: belongs to no button here; it lets other senders ask for a reload.
void FilmstripViewController::Describe(Foundation::ClassBuilder<FilmstripViewController>& c)
{
    using C = FilmstripViewController;
    c.Action("filmstripStitchFirst:", [](C& self, const std::shared_ptr<Object>& s) { self.filmstripStitchFirst(s); })
        .Action("filmstripStitchEarlier:", [](C& self, const std::shared_ptr<Object>& s) { self.filmstripStitchEarlier(s); })
        .Action("filmstripStitchLater:", [](C& self, const std::shared_ptr<Object>& s) { self.filmstripStitchLater(s); })
        .Action("filmstripStitchLast:", [](C& self, const std::shared_ptr<Object>& s) { self.filmstripStitchLast(s); })
        .Action("filmstripToggleGroupContentsOnOff:",
                [](C& self, const std::shared_ptr<Object>& s) { self.filmstripToggleGroupContentsOnOff(s); })
        .Action("filmstripUpdate:", [](C& self, const std::shared_ptr<Object>&) { self.reloadFilmstripItems(); });
}

FilmstripViewController::FilmstripViewController() : ViewController("FilmstripViewController") {}

FilmstripViewController::~FilmstripViewController()
{
    cleanupFilmstripObservers();
    if (m_model)
        m_model->cleanupObservers();
}

void FilmstripViewController::LoadView()
{
    const double height = 400;
    auto view = Foundation::Make<FilmstripView>(Foundation::MakeRect(0, 0, kFilmstripWidth, height));
    view->SetIdentifier("filmstrip");

    auto scroll = Foundation::Make<AppKit::ScrollView>(
        Foundation::MakeRect(0, kFilmstripButtonBarHeight, kFilmstripWidth, height - kFilmstripButtonBarHeight));
    scroll->SetHasVerticalScroller(true);
    scroll->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    auto table = Foundation::Make<FilmstripTableView>(scroll->Bounds());
    table->SetIdentifier("filmstrip-table");
    table->SetViewBased(true);
    table->SetAllowsMultipleSelection(true);
    table->SetIntercellSpacing({2, 0});
    // The columns have fixed widths that add up to 22 + 90 + 18 = 130 points before spacing, so
    // widening one means checking the sum against kFilmstripWidth.
    for (const auto& [id, width] : {std::pair{kFilmstripColumnIndex, kIndexColumnWidth},
                                    std::pair{kFilmstripColumnImage, kImageColumnWidth},
                                    std::pair{kFilmstripColumnIcon, kIconColumnWidth}}) {
        auto column = Foundation::Make<AppKit::TableColumn>(id);
        column->SetWidth(width);
        column->SetEditable(false);
        column->SetResizingMask(AppKit::kColumnNoResizing);
        table->AddTableColumn(column);
    }
    scroll->SetDocumentView(table);
    view->AddSubview(scroll);

    // The width is shared out by the length of kStripButtons, so a new entry there narrows the
    // buttons without further layout changes.
    const double buttonWidth = kFilmstripWidth / std::size(kStripButtons);
    double x = 0;
    for (const StripButton& entry : kStripButtons) {
        auto button = Foundation::Make<AppKit::Button>(Foundation::MakeRect(x, 2, buttonWidth, kFilmstripButtonBarHeight - 4));
        button->SetIdentifier(entry.identifier);
        button->SetTitle(entry.title);
        button->SetToolTip(entry.tooltip);
        // shared_from_this needs the controller to be owned by a shared_ptr already, so the view
        // cannot be loaded from the constructor.
        button->SetTarget(shared_from_this());
        button->SetAction(Foundation::Sel(entry.action));
        button->SetAutoresizingMask(AppKit::kViewMaxYMargin);
        view->AddSubview(button);
        x += buttonWidth;
    }
    m_table = table;
    SetView(view);
}

std::shared_ptr<FilmstripTableView> FilmstripViewController::filmstripTableView() const { return m_table.lock(); }

void FilmstripViewController::setupWithFilmstripWithDocument(
    const std::shared_ptr<EmbroideryDocument>& document, std::unique_ptr<EmbroideryEditing::IFilmstripDesignReader> reader,
    std::shared_ptr<AppKit::WidthHolder> widthConstraint)
{
    // Called for its side effect: loading the view runs LoadView, which fills m_table before it is
    // read below.
    GetView();
    m_document = document;
    m_width = std::move(widthConstraint);
    // A constant of 0 is what hideFilmstrip leaves behind, so it is not taken as the width to
    // restore; the earlier value stays.
    if (m_width && m_width->Constant() > 0)
        m_filmstripWidthConstant = m_width->Constant();
    // A second setup keeps the model and its observers and replaces the reader, table, controller
    // and document.
    if (!m_model) {
        m_model = Foundation::Make<FilmstripModel>();
        m_model->setupObservers();
    }
    m_model->setReader(std::move(reader));
    auto table = m_table.lock();
    auto wc = m_windowsController.lock();
    // The model gets its links before the table gets the model, because a table may ask its data
    // source for rows as soon as it has one. The reload comes last, when reader, table and
    // document are in place.
    m_model->setParentTableView(table);
    m_model->setParentWindowController(wc);
    m_model->setDocument(document);
    if (table) {
        table->SetDataSource(m_model);
        table->SetDelegate(m_model);
        // Rows move inside the strip only; the move mask holds for any destination.
        AppKit::RegisterForDraggedTypes(*table, {kFilmstripPasteboardType});
        table->SetRowHeight(kFilmstripRowHeight);
    }
    reloadFilmstripItems();
}

void FilmstripViewController::setupFilmstripNotifications()
{
    // A second observer would carry out each selection or drag twice.
    if (m_filmstripObserverToken)
        return;
    std::weak_ptr<FilmstripViewController> weak =
        std::static_pointer_cast<FilmstripViewController>(shared_from_this());
    // The weak pointer keeps the channel from holding the controller alive. The window controller
    // and its document are looked up per message, so a change of document needs no new observer.
    auto observer = [weak](const FSToAppMsg& message) {
        auto self = weak.lock();
        auto wc = self ? self->m_windowsController.lock() : nullptr;
        auto document = wc ? wc->document() : nullptr;
        // The channel also carries messages about other documents; the address in the message
        // tells them apart.
        if (!document || message.document != document.get())
            return;
        if (message.kind == FSToAppMsg::SelectDesigns)
            wc->selectSubdesignsByIndex(message.designIndices);
        else if (message.kind == FSToAppMsg::Drag && message.dragPositions)
            wc->dragSelectedItemsToPreItemPosition(SignedPosition(message.dragPositions->first),
                                                   SignedPosition(message.dragPositions->second));
    };
    EmbroideryEditing::AccessFSToAppNtfy(
        [&](EmbroideryEditing::FSToAppChannel& channel) { m_filmstripObserverToken = channel.AddObserver(observer); });
}

void FilmstripViewController::cleanupFilmstripObservers()
{
    if (!m_filmstripObserverToken)
        return;
    const int32_t token = *m_filmstripObserverToken;
    // Cleared before the removal, so a repeated call, such as the destructor's after the window
    // has closed, returns at the first check.
    m_filmstripObserverToken.reset();
    EmbroideryEditing::AccessFSToAppNtfy([&](EmbroideryEditing::FSToAppChannel& channel) { channel.RemoveObserver(token); });
}

// The observers and the model's links go before the table lets go of the model, so a late message
// finds no document or table to work on.
void FilmstripViewController::notifyFilmstripWindowWillClose()
{
    if (m_model) {
        m_model->cleanupObservers();
        m_model->setParentTableView(nullptr);
        m_model->setParentWindowController(nullptr);
        m_model->setDocument(nullptr);
    }
    cleanupFilmstripObservers();
    if (auto table = m_table.lock()) {
        table->SetDataSource(nullptr);
        table->SetDelegate(nullptr);
    }
}

// Restores the width remembered at setup, which hideFilmstrip leaves untouched: with 150
// remembered, hiding sets 0 and showing sets 150 again.
void FilmstripViewController::showFilmstrip()
{
    m_shown = true;
    if (m_width)
        m_width->SetConstant(m_filmstripWidthConstant);
}

void FilmstripViewController::hideFilmstrip()
{
    m_shown = false;
    if (m_width)
        m_width->SetConstant(0);
}

void FilmstripViewController::reloadFilmstripItems()
{
    // Counts requests, including those that end below for want of a model.
    ++m_reloads;
    if (!m_model)
        return;
    auto wc = m_windowsController.lock();
    // Without a window controller the contents of groups stay hidden.
    m_model->reloadDataWithGroupContents(wc && wc->filmstripDisplayGroupContents());
}

// The controller is named as the target, so the action does not depend on which view has the
// focus. Once the controller is gone the press does nothing.
void FilmstripViewController::SendToWindowsController(const char* action, const std::shared_ptr<Object>& sender)
{
    if (auto wc = m_windowsController.lock())
        AppKit::Application::Shared()->SendAction(Foundation::Sel(action), wc, sender);
}

// Stitching order is stacking order: the design at the back is sewn first and the one at the front
// last, hence back for first here and front for last below.
void FilmstripViewController::filmstripStitchFirst(const std::shared_ptr<Object>& sender)
{
    SendToWindowsController("MoveDesignToBack:", sender);
}

void FilmstripViewController::filmstripStitchEarlier(const std::shared_ptr<Object>& sender)
{
    SendToWindowsController("MoveDesignBackwards:", sender);
}

void FilmstripViewController::filmstripStitchLater(const std::shared_ptr<Object>& sender)
{
    SendToWindowsController("MoveDesignForwards:", sender);
}

void FilmstripViewController::filmstripStitchLast(const std::shared_ptr<Object>& sender)
{
    SendToWindowsController("MoveDesignToFront:", sender);
}

void FilmstripViewController::filmstripToggleGroupContentsOnOff(const std::shared_ptr<Object>& sender)
{
    std::weak_ptr<FilmstripViewController> weak =
        std::static_pointer_cast<FilmstripViewController>(shared_from_this());
    // Runs on a later pass of the main loop, after the button's own event handling has finished.
    // The sender is kept alive until then, but the strip is not, and if it has gone the toggle is
    // dropped.
    Foundation::DispatchAsyncMain([weak, sender] {
        if (auto self = weak.lock())
            self->SendToWindowsController("actionRestrictGroup:", sender);
    });
}

} // namespace QorSoftware::Studio
