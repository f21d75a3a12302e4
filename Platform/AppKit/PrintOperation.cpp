/*
 * Runs a print job from the panel to the finished PDF. RunOperation and RunOperationModalForWindow
 * ask the panel first, modally or as a sheet, and both end in Finish, which calls Print once the
 * user accepts. Print gets the page rectangles from Paginate, draws each page through
 * DrawViewTree, then writes the bytes to a file or hands them to the spooler. Failures travel as a
 * false result with a text in m_message, which can also be set when a job succeeds with pages cut.
 * The running operation is kept in a global that nested runs restore.
 */
#include "Platform/AppKit/PrintOperation.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ExceptionReport.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "Platform/Graphics/PdfPageDocument.h"

#include <cmath>
#include <optional>
#include <limits>

namespace QorPlatform::AppKit {

using Graphics::AffineMatrix;

namespace {

// Does not own the operation. CurrentScope sets it, and the runs hold a shared pointer to the
// operation for as long as their scope lasts.
PrintOperation* g_current = nullptr;
// Made on first use, so a spooler can be installed during static initialization too. It is empty
// until then, and Print checks for that before calling it.
PrintSpooler& Spooler()
{
    static PrintSpooler spooler;
    return spooler;
}

constexpr Rect kPrintPanelFrame{{0, 0}, {520, 420}};

Rect Transformed(const AffineMatrix& m, const Rect& r)
{
    // Two opposite corners are enough for a matrix that moves, scales or flips. A flip swaps which
    // corner is lower, hence the minimum and the absolute size.
    const auto a = m.Apply({r.origin.x, r.origin.y}), b = m.Apply({r.MaxX(), r.MaxY()});
    return Foundation::MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

Graphics::RectF ToRectF(const Rect& r) { return Graphics::RectF{r.origin.x, r.origin.y, r.size.width, r.size.height}; }

// Restores the operation that ran before (nested runs).
struct CurrentScope {
    explicit CurrentScope(PrintOperation* op) : previous(g_current) { g_current = op; }
    ~CurrentScope() { g_current = previous; }
    PrintOperation* previous;
};

} // namespace

void SetPrintSpooler(PrintSpooler spooler) { Spooler() = std::move(spooler); }

// ---- Panels ----

PrintPanel::PrintPanel() : m_window(std::make_shared<Panel>(kPrintPanelFrame, kTitledWindowMask))
{
    // Filled once and reused by each run, which changes only asSheet. The window is given the
    // member's address, so the request has to stay in the panel.
    m_request.kind = ModalRequest::Kind::PrintPanel;
    m_request.printPanel = this;
    m_request.window = m_window;
    m_window->SetRequest(&m_request);
}

long PrintPanel::RunModalWithPrintInfo(const std::shared_ptr<PrintInfo>& info)
{
    // Keeps the panel alive if its last other owner lets go during the modal run, as End still
    // uses it afterwards.
    auto keep = shared_from_this();
    Begin(info);
    m_request.asSheet = false;
    const long code = Application::Shared()->RunModal(m_request);
    End();
    // Callers compare with kModalResponseOK, so every other code is turned into a cancel.
    return code == kModalResponseOK ? kModalResponseOK : kModalResponseCancel;
}

void PrintPanel::BeginSheetWithPrintInfo(const std::shared_ptr<PrintInfo>& info, const std::shared_ptr<Window>& window,
                                         std::function<void(long)> completion)
{
    // Without a window the panel runs modally, and the completion is called before this method
    // returns.
    if (!window) {
        const long code = RunModalWithPrintInfo(info);
        if (completion)
            completion(code);
        return;
    }
    Begin(info);
    m_request.asSheet = true;
    // The closure owns the panel until the sheet ends. End comes before the completion, so the
    // completion finds the panel idle and may start it again.
    auto keep = std::static_pointer_cast<PrintPanel>(shared_from_this());
    window->BeginSheet(m_window, [keep, completion](long code) {
        keep->End();
        if (completion)
            completion(code == kModalResponseOK ? kModalResponseOK : kModalResponseCancel);
    });
}

void PrintPanel::Begin(const std::shared_ptr<PrintInfo>& info)
{
    m_info = info;
    m_previewChanges = 0;
    m_previewObservations.clear();
    // The observers hold the panel weakly: they do not keep it alive, and a change arriving after
    // it is gone does nothing.
    std::weak_ptr<PrintPanel> weak = std::static_pointer_cast<PrintPanel>(shared_from_this());
    for (const auto& vc : m_accessories) {
        // Set before the key paths are observed, so that they lead to this job's print info and
        // this assignment is not counted as a preview change of this controller. Controllers
        // without the accessory interface get the print info too, but are not observed.
        vc->SetRepresentedObject(Foundation::Value(std::static_pointer_cast<Foundation::Object>(info)));
        const auto* accessory = dynamic_cast<const PrintPanelAccessorizing*>(vc.get());
        if (!accessory)
            continue;
        for (const auto& path : accessory->KeyPathsForValuesAffectingPreview()) {
            // A key path the controller does not have is the program's fault: said, not fatal.
            Foundation::RunGuarded("print panel preview key path", [&] {
                m_previewObservations.push_back(Foundation::Observe(vc, path, 0, [weak](const Foundation::ObservedChange&) {
                    if (auto panel = weak.lock()) {
                        ++panel->m_previewChanges;
                        if (panel->m_previewHandler)
                            panel->m_previewHandler();
                    }
                }));
            });
        }
    }
}

void PrintPanel::End()
{
    // The change count is left alone, so it can still be read after the run; Begin resets it.
    m_previewObservations.clear();
    m_info.reset();
}

std::vector<PrintSummaryItem> PrintPanel::SummaryItems() const
{
    std::vector<PrintSummaryItem> items;
    for (const auto& vc : m_accessories)
        if (const auto* accessory = dynamic_cast<const PrintPanelAccessorizing*>(vc.get())) {
            auto own = accessory->LocalizedSummaryItems();
            items.insert(items.end(), own.begin(), own.end());
        }
    return items;
}

// ---- Operation ----

std::shared_ptr<PrintOperation> PrintOperation::PrintOperationWithView(const std::shared_ptr<View>& view,
                                                                       const std::shared_ptr<PrintInfo>& info)
{
    auto op = Foundation::Make<PrintOperation>();
    op->m_view = view;
    // The panel edits this copy, and the disposition and path set by PdfOperationWithView go there
    // too, so neither reaches the caller's or the shared print info.
    op->m_info = (info ? info : PrintInfo::Shared())->Copy();
    op->m_panel = Foundation::Make<PrintPanel>();
    return op;
}

std::shared_ptr<PrintOperation> PrintOperation::PdfOperationWithView(const std::shared_ptr<View>& view, const std::string& path,
                                                                     const std::shared_ptr<PrintInfo>& info)
{
    auto op = PrintOperationWithView(view, info);
    op->m_info->SetDisposition(JobDisposition::Save);
    op->m_info->SetSavePath(path);
    op->m_showsPanel = false;
    return op;
}

PrintOperation* PrintOperation::CurrentOperation() { return g_current; }

// Takes the pages from the view if it knows its own, else cuts its bounds into tiles. An empty
// result means there is nothing to print. The message may also be set beside a full result, when
// pages were cut.
std::vector<Rect> PrintOperation::Paginate()
{
    std::vector<Rect> pages;
    if (!m_view)
        return pages;
    // A preview laid out while the panel is up reads this job's options, as printing does.
    CurrentScope scope(this);
    int64_t first = 1, count = 0;
    if (m_view->KnowsPageRange(first, count)) {
        if (count <= 0) {
            m_message = "The view has no pages to print.";
            return pages;
        }
        // The upper limit keeps first + i below from overflowing, as i stays under kMaxPrintPages.
        if (first < 1 || first > std::numeric_limits<int64_t>::max() - kMaxPrintPages) {
            m_message = "The view's first page number is out of range.";
            return pages;
        }
        if (count > kMaxPrintPages) {
            m_message = "Only the first " + std::to_string(kMaxPrintPages) + " of " + std::to_string(count) + " pages are printed.";
            count = kMaxPrintPages;
        }
        for (int64_t i = 0; i < count; ++i)
            pages.push_back(m_view->RectForPage(first + i));
        return pages;
    }
    const Rect bounds = m_view->Bounds();
    const Rect ib = m_info->ImageableBounds();
    // A tile is the imageable area in view units. At scaling 2 a width of 451.28 points holds only
    // 225.64 units of the view, so larger scaling means more pages.
    const double tileW = ib.size.width / m_info->Scaling(), tileH = ib.size.height / m_info->Scaling();
    // Written as negated comparisons so that not-a-number ends here as well, before the divisions.
    if (!(bounds.size.width > 0) || !(bounds.size.height > 0) || !(tileW > 0) || !(tileH > 0)) {
        m_message = "The view has nothing to print.";
        return pages;
    }
    // Kept as doubles, since a huge view could give counts no integer holds. On default A4 at
    // scaling 1, a view of 1000 x 700 gives 3 columns and 2 rows, so 6 pages.
    const double cols = std::ceil(bounds.size.width / tileW), rows = std::ceil(bounds.size.height / tileH);
    if (!(cols * rows <= double(kMaxPrintPages)))
        m_message = "Only the first " + std::to_string(kMaxPrintPages) + " pages are printed.";
    const bool flipped = m_view->IsFlipped();
    // Rows from the top of the view, each left to right.
    for (double r = 0; r < rows && pages.size() < std::size_t(kMaxPrintPages); ++r) {
        double y, h;
        if (flipped) {
            // In a flipped view y grows downward, so rows start at the origin and the last one is
            // cut at MaxY.
            y = bounds.origin.y + r * tileH;
            h = std::min(tileH, bounds.MaxY() - y);
        } else {
            // Here y grows upward, so rows are counted down from MaxY. With 700 units and tiles of
            // 661.89, the first row starts at y 38.11 and the second covers 0 to 38.11.
            const double top = bounds.MaxY() - r * tileH;
            y = std::max(bounds.origin.y, top - tileH);
            h = top - y;
        }
        // The limit is tested in this loop too, so the cut can fall in the middle of a row.
        for (double c = 0; c < cols && pages.size() < std::size_t(kMaxPrintPages); ++c) {
            const double x = bounds.origin.x + c * tileW;
            pages.push_back(Foundation::MakeRect(x, y, std::min(tileW, bounds.MaxX() - x), h));
        }
    }
    return pages;
}

// Draws a view and then its subviews in order, so later ones land on top. toPage leads from the
// view's own coordinates to the page, while clip is already in page coordinates and shrinks at
// each level, which keeps a subview inside its ancestors. A hidden or fully clipped view drops its
// whole subtree.
void PrintOperation::DrawViewTree(View& view, const AffineMatrix& toPage, Rect clip, Graphics::GraphicsContext& ctx)
{
    if (view.IsHidden())
        return;
    const Rect visible = Foundation::Intersection(clip, Transformed(toPage, view.Bounds()));
    if (Foundation::IsEmpty(visible))
        return;
    ctx.SaveState();
    // Clipping comes before the transform because the visible rectangle is in page coordinates.
    ctx.ClipToRect(ToRectF(visible));
    ctx.ConcatTransform(toPage);
    const Rect dirtyLocal = Transformed(toPage.Inverted(), visible);
    {
        // Drawing code that draws into the current context (as the platform's does) finds this one.
        std::optional<Graphics::CurrentContextScope> current;
        // Only a context owned by a shared pointer can be made current; otherwise the view just
        // gets it as an argument.
        if (auto shared = ctx.weak_from_this().lock())
            current.emplace(std::move(shared));
        Foundation::RunGuarded("printing", [&] { view.DrawRect(dirtyLocal, ctx); });
    }
    // Restored before the subviews are drawn, since each of them gets a full matrix to the page
    // and would otherwise be transformed twice.
    ctx.RestoreState();
    for (const auto& sub : view.Subviews()) {
        // The subview's matrix applies first, then this view's. A subview that gives no matrix is
        // skipped with everything below it.
        AffineMatrix local;
        if (sub->LocalToSuperview(local))
            DrawViewTree(*sub, local.Then(toPage), visible, ctx);
    }
}

bool PrintOperation::Print()
{
    const auto pages = Paginate();
    // Counts all pages of the view, before the page range narrows them.
    m_pageCount = int64_t(pages.size());
    if (pages.empty())
        return false;
    int64_t first = 1, last = m_pageCount;
    // With 12 pages, a range of 10 to 20 prints 10 to 12, while 15 to 20 fails with a message.
    if (auto range = m_info->PageRange()) {
        if (range->first > m_pageCount) {
            m_message = "The page range starts after the last page (" + std::to_string(m_pageCount) + ").";
            return false;
        }
        first = range->first;
        last = std::min(range->second, m_pageCount);
    }
    const Size paper = m_info->PaperSize();
    const Rect ib = m_info->ImageableBounds();
    const double s = m_info->Scaling();
    // The view is not null here: Paginate returns no pages without one, and that case has already
    // left.
    const bool flipped = m_view->IsFlipped();
    Graphics::PdfPageDocument pdf;
    for (int64_t page = first; page <= last; ++page) {
        m_currentPage = page;
        // Pages are numbered by their place in the list, not by the view's own numbers: if the
        // view starts at 5, page 1 is its page 5. Both matrices below send the rectangle's top
        // left to the imageable area's, (72, 751.89) on default A4, and the flipped one uses -s
        // because y on the page grows upward.
        const Rect rect = pages[std::size_t(page - 1)];
        auto ctx = pdf.BeginPage(paper.width, paper.height);
        if (!ctx) {
            m_message = "The page could not be drawn.";
            return false;
        }
        // The page's rectangle to the imageable area's top left.
        const AffineMatrix toPage = flipped ? AffineMatrix::Translation(-rect.origin.x, -rect.origin.y)
                                                  .Then(AffineMatrix::Scaling(s, -s))
                                                  .Then(AffineMatrix::Translation(ib.origin.x, ib.MaxY()))
                                            : AffineMatrix::Translation(-rect.origin.x, -rect.MaxY())
                                                  .Then(AffineMatrix::Scaling(s, s))
                                                  .Then(AffineMatrix::Translation(ib.origin.x, ib.MaxY()));
        // The clip is the page's own rectangle within the imageable area, so content of
        // neighbouring pages does not show in a partly filled one.
        DrawViewTree(*m_view, toPage, Foundation::Intersection(ib, Transformed(toPage, rect)), *ctx);
        // Runs after the view tree has restored the context, so the border is drawn in paper
        // coordinates over the content and can reach into the margins.
        Foundation::RunGuarded("printing", [&] { m_view->DrawPageBorder(paper, *ctx); });
        pdf.EndPage();
    }
    m_currentPage = 0;
    const auto bytes = pdf.Finish();
    if (bytes.empty()) {
        m_message = "The PDF could not be made.";
        return false;
    }
    switch (m_info->Disposition()) {
    case JobDisposition::Save:
    // A preview is written to the save path just as a saved file is, so it needs a path too.
    case JobDisposition::Preview: {
        if (m_info->SavePath().empty()) {
            m_message = "No file was chosen for the PDF.";
            return false;
        }
        Foundation::SaveTransaction transaction(m_calls);
        // Commit is tried only when staging the bytes succeeded.
        if (!transaction.Stage(m_info->SavePath(), std::span<const uint8_t>(bytes)) || !transaction.Commit()) {
            m_message = "The PDF file could not be written.";
            return false;
        }
        return true;
    }
    case JobDisposition::Spool: {
        if (!Spooler()) {
            m_message = "No printer is available.";
            return false;
        }
        std::string error;
        // The spooler may give its own reason, which replaces the general message.
        if (!Spooler()(bytes, *m_info, JobTitle(), error)) {
            m_message = error.empty() ? "The printer refused the job." : error;
            return false;
        }
        return true;
    }
    }
    return false;
}

std::string PrintOperation::JobTitle() const
{
    // An explicit title wins, then the title of the view's window if it is not empty.
    if (!m_jobTitle.empty())
        return m_jobTitle;
    if (m_view)
        if (auto window = m_view->GetWindow(); window && !window->Title().empty())
            return window->Title();
    return "Untitled";
}

bool PrintOperation::Finish(bool panelAccepted)
{
    auto keep = shared_from_this();
    // Needed for the sheet, whose answer comes after the starting call has returned and holds no
    // scope. Under RunOperation it nests within that scope and restores the same operation.
    CurrentScope scope(this);
    if (!panelAccepted) {
        m_cancelled = true;
        return false;
    }
    const bool ok = Print();
    // Logged on success as well, as the message then tells which pages were left out.
    if (!m_message.empty())
        Foundation::Log("Printing: %s", m_message.c_str());
    return ok;
}

bool PrintOperation::RunOperation()
{
    auto keep = shared_from_this();
    // Covers the panel as well as the drawing, so accessories can find the operation while the
    // user chooses.
    CurrentScope scope(this);
    m_message.clear();
    m_cancelled = false;
    // An operation set to show no panel, or without one, counts as accepted.
    const bool accepted = !m_showsPanel || !m_panel || m_panel->RunModalWithPrintInfo(m_info) == kModalResponseOK;
    return Finish(accepted);
}

void PrintOperation::RunOperationModalForWindow(const std::shared_ptr<Window>& window, std::function<void(bool)> completion)
{
    m_message.clear();
    m_cancelled = false;
    // With no sheet to show, the job runs at once and the completion is called before this
    // returns.
    if (!window || !m_showsPanel || !m_panel) {
        const bool ok = RunOperation();
        if (completion)
            completion(ok);
        return;
    }
    // The panel is a sheet: the window's other work goes on until the user decides.
    auto self = std::static_pointer_cast<PrintOperation>(shared_from_this());
    // The captured pointer keeps the operation alive until the sheet is answered. The panel edits
    // m_info in place, so Finish prints with the user's choices.
    m_panel->BeginSheetWithPrintInfo(m_info, window, [self, completion](long code) {
        const bool ok = self->Finish(code == kModalResponseOK);
        if (completion)
            completion(ok);
    });
}

} // namespace QorPlatform::AppKit
