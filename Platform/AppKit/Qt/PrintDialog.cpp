// The print panel as Qt's print dialog and the page-layout panel as its page-setup dialog,
// both over a QPrinter set from the panel's print info and read back when accepted.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/Qt/QtBackend.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/View.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

namespace QorPlatform::AppKit::QtBackend {

namespace {

// Copies the print info to the printer before a dialog opens on it; FromPrinter is the way back.
void ToPrinter(const PrintInfo& info, QPrinter& printer)
{
    // Qt wants the upright size and the orientation apart, so a landscape 842 x 595 goes in as 595
    // x 842 plus Landscape.
    const Size paper = info.Orientation() == PaperOrientation::Portrait ? info.PaperSize()
                                                                         : Size{info.PaperSize().height, info.PaperSize().width};
    printer.setPageSize(QPageSize(QSizeF(paper.width, paper.height), QPageSize::Point, QString::fromStdString(info.PaperName())));
    printer.setPageOrientation(info.Orientation() == PaperOrientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(info.LeftMargin(), info.TopMargin(), info.RightMargin(), info.BottomMargin()),
                           QPageLayout::Point);
    if (!info.PrinterName().empty())
        printer.setPrinterName(QString::fromStdString(info.PrinterName()));
    printer.setCopyCount(int(info.Copies()));
    // The last page may be a 64-bit "to the end" value, so it is capped before it is narrowed to
    // int.
    if (auto range = info.PageRange())
        printer.setFromTo(int(range->first), int(std::min<int64_t>(range->second, kMaxPrintPages)));
    printer.setDuplex(info.Duplex() ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
    if (info.Disposition() == JobDisposition::Save)
        printer.setOutputFileName(QString::fromStdString(info.SavePath()));
}

// The paper in points from the size it was defined in: the toolkit's own point sizes are
// whole points, so A4 would come back 595 x 842 and every page laid out on it would move.
QSizeF PointsOf(const QPageSize& page)
{
    // An A4 sheet is defined as 210 mm wide: 210 * 72 / 25.4 gives 595.28 points, where whole
    // points would give 595.
    const QSizeF d = page.definitionSize();
    switch (page.definitionUnits()) {
    case QPageSize::Millimeter: return d * (72.0 / 25.4);
    case QPageSize::Inch: return d * 72.0;
    case QPageSize::Point: return d;
    default: return page.size(QPageSize::Point);
    }
}

// The print info's own checks decide what is kept of the dialog's choices.
void FromPageLayout(const QPrinter& printer, PrintInfo& info)
{
    const QPageLayout layout = printer.pageLayout();
    const QSizeF size = PointsOf(layout.pageSize());
    // The shorter side goes in as the width whatever the orientation, which follows in a call of
    // its own.
    info.SetPaperSize(Size{std::min(size.width(), size.height()), std::max(size.width(), size.height())});
    info.SetOrientation(layout.orientation() == QPageLayout::Portrait ? PaperOrientation::Portrait : PaperOrientation::Landscape);
    const QMarginsF m = layout.margins(QPageLayout::Point);
    info.SetMargins(m.left(), m.right(), m.top(), m.bottom());
}

// Reads back everything the full print dialog can change; the page-setup dialog uses only the
// FromPageLayout part.
void FromPrinter(const QPrinter& printer, PrintInfo& info)
{
    FromPageLayout(printer, info);
    info.SetPrinterName(printer.printerName().toStdString());
    info.SetCopies(printer.copyCount());
    // Qt reports page 0 when no range was set, so that counts as all pages. A reversed range such
    // as 5 to 3 becomes 5 to 5.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
        info.SetPageRange(printer.fromPage(), std::max(printer.fromPage(), printer.toPage()));
    else
        info.SetAllPages();
    info.SetDuplex(printer.duplex() != QPrinter::DuplexNone);
    if (!printer.outputFileName().isEmpty()) {
        info.SetDisposition(JobDisposition::Save);
        info.SetSavePath(QFile::encodeName(printer.outputFileName()).toStdString());
    } else {
        // Set explicitly, so an info that saved to a file last time goes back to spooling once the
        // file name is cleared.
        info.SetDisposition(JobDisposition::Spool);
    }
}

// The one pending answer, shared by AnswerNextPrintDialog, which sets it, and RunPrintDialog,
// which takes it.
std::optional<std::string>& NextPrintDialogAnswer()
{
    static std::optional<std::string> answer;
    return answer;
}

} // namespace

void AnswerNextPrintDialog(std::string pdfPath) { NextPrintDialogAnswer() = std::move(pdfPath); }

// Opens the dialog without blocking and reports once through `done`, from a later main-loop pass.
// Without a panel or print info it answers Cancel the same way, so a caller never sees `done` run
// before this returns.
void DesktopBackend::RunPrintDialog(ModalRequest& request, WindowSurface* parent, std::function<void(long)> done)
{
    PrintPanel* panel = request.printPanel;
    std::shared_ptr<PrintInfo> info = panel ? panel->GetPrintInfo() : nullptr;
    if (!panel || !info)
        return Session::Defer([done] { done(kModalResponseCancel); });
    // The dialogs take a bare pointer to the printer. The shared pointer captured by the finished
    // connection keeps it alive for as long as the dialog exists.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    ToPrinter(*info, *printer);
    QDialog* dialog = nullptr;
    if (request.kind == ModalRequest::Kind::PageLayout) {
        dialog = new QPageSetupDialog(printer.get(), parent ? parent->window() : nullptr);
    } else {
        auto* print = new QPrintDialog(printer.get(), parent ? parent->window() : nullptr);
        print->setOption(QAbstractPrintDialog::PrintToFile, true);
        print->setOption(QAbstractPrintDialog::PrintPageRange, true);
        print->setMinMax(1, int(kMaxPrintPages));
        // Each accessory shows in an option tab of its own, titled by its controller.
        QList<QWidget*> tabs;
        for (const auto& vc : panel->AccessoryControllers()) {
            if (auto view = vc->GetView()) {
                auto* canvas = AccessoryCanvas(view, print);
                canvas->setWindowTitle(QString::fromStdString(vc->Title().empty() ? "Options" : vc->Title()));
                // The dialog has no summary pane: the tab's tip lists the accessory's choices.
                if (const auto* accessory = dynamic_cast<const PrintPanelAccessorizing*>(vc.get())) {
                    QStringList lines;
                    for (const auto& item : accessory->LocalizedSummaryItems())
                        lines << QString::fromStdString(item.name + ": " + item.description);
                    canvas->setToolTip(lines.join('\n'));
                }
                tabs.push_back(canvas);
            }
        }
        if (!tabs.isEmpty())
            print->setOptionTabs(tabs);
        dialog = print;
    }
    m_printDialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Holds the panel, and with it the accessory controllers, until the dialog is gone.
    auto keep = panel->shared_from_this();
    // The request is not captured, only the one fact needed from it, since the dialog outlives
    // this call. On Cancel the print info stays untouched.
    QObject::connect(dialog, &QDialog::finished, [printer, info, keep, done, layoutOnly = request.kind == ModalRequest::Kind::PageLayout](int result) {
        const bool ok = result == QDialog::Accepted;
        if (ok) {
            if (layoutOnly)
                FromPageLayout(*printer, *info);
            else
                FromPrinter(*printer, *info);
        }
        // Deferred so that the model's callback, which may end a modal session or sheet, does not
        // run inside Qt's signal.
        Session::Defer([ok, done] { done(ok ? kModalResponseOK : kModalResponseCancel); });
    });
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->open();
    // Taken and cleared in one step, so an answer serves one dialog and the following ones wait
    // for the user.
    if (auto answer = std::exchange(NextPrintDialogAnswer(), std::nullopt)) {
        // Runs from the event loop after open() has returned. With the dialog as context the timer
        // is dropped if the dialog goes first. A path set here reaches the print info through
        // FromPrinter, as a typed one would.
        QTimer::singleShot(0, dialog, [dialog, printer, path = *answer] {
            if (!path.empty())
                printer->setOutputFileName(QString::fromStdString(path));
            dialog->done(path.empty() ? QDialog::Rejected : QDialog::Accepted);
        });
    }
}

} // namespace QorPlatform::AppKit::QtBackend
