#pragma once
// Printing a view: the print panel (with the program's accessory view controllers) and
// the page-layout panel as modal requests the backend answers, pagination by the view's
// own pages or by tiles of the paper's imageable size, every page drawn onto the PDF
// page target, and the job saved as a PDF file (through the save transaction) or handed
// to the installed spooler for a printer (the desktop programs install the CUPS one).
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/PrintInfo.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "Platform/Graphics/AffineMatrix.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class GraphicsContext;
}

namespace QorPlatform::AppKit {

class View;
class ViewController;
class Window;

// A view answering more pages than this prints only these.
constexpr int64_t kMaxPrintPages = 10'000;

struct PrintSummaryItem {
    std::string name, description;
};

// What an accessory view controller of the print panel tells the panel, adopted beside
// ViewController: a summary of its choices, and the key paths (from the controller,
// whose represented object is the job's print info while the panel runs) whose changes
// make the panel's preview stale.
class PrintPanelAccessorizing {
public:
    virtual ~PrintPanelAccessorizing() = default;
    virtual std::vector<PrintSummaryItem> LocalizedSummaryItems() const = 0;
    virtual std::set<std::string> KeyPathsForValuesAffectingPreview() const { return {}; }
};

// What the print panel offers beside its accessories (the desktop's dialog shows them all).
enum PrintPanelOptions : uint32_t {
    kPrintPanelShowsCopies = 1 << 0,
    kPrintPanelShowsPageRange = 1 << 1,
    kPrintPanelShowsPaperSize = 1 << 2,
    kPrintPanelShowsOrientation = 1 << 3,
    kPrintPanelShowsScaling = 1 << 4,
};

class PrintPanel : public Foundation::Object {
    QOR_OBJECT(PrintPanel, Foundation::Object)
public:
    PrintPanel();
    uint32_t Options() const { return m_options; }
    void SetOptions(uint32_t options) { m_options = options; }
    void AddAccessoryController(const std::shared_ptr<ViewController>& vc) { m_accessories.push_back(vc); }
    const std::vector<std::shared_ptr<ViewController>>& AccessoryControllers() const { return m_accessories; }
    // The print info the panel edits while it runs (null otherwise).
    const std::shared_ptr<PrintInfo>& GetPrintInfo() const { return m_info; }
    ModalRequest::Kind Kind() const { return m_request.kind; }
    // 1 (print) or 0 (cancel); the backend fills the print info.
    long RunModalWithPrintInfo(const std::shared_ptr<PrintInfo>& info);
    // The same as a sheet on the window; the completion gets 1 or 0.
    void BeginSheetWithPrintInfo(const std::shared_ptr<PrintInfo>& info, const std::shared_ptr<Window>& window,
                                 std::function<void(long)> completion);

    // The accessories' summaries, in accessory order, as the panel shows them now.
    std::vector<PrintSummaryItem> SummaryItems() const;
    // How often, while the panel ran, a key path an accessory named changed (the preview
    // was redone); the handler, when set, runs at each.
    int PreviewChangeCount() const { return m_previewChanges; }
    void SetPreviewChangeHandler(std::function<void()> handler) { m_previewHandler = std::move(handler); }

protected:
    ModalRequest m_request;

private:
    void Begin(const std::shared_ptr<PrintInfo>& info);
    void End();

    std::vector<std::shared_ptr<ViewController>> m_accessories;
    uint32_t m_options = kPrintPanelShowsCopies | kPrintPanelShowsPageRange;
    std::shared_ptr<PrintInfo> m_info;
    std::shared_ptr<Window> m_window;
    std::vector<Foundation::ObservationToken> m_previewObservations;
    int m_previewChanges = 0;
    std::function<void()> m_previewHandler;
};

class PageLayout : public PrintPanel {
    QOR_OBJECT(PageLayout, PrintPanel)
public:
    PageLayout() { m_request.kind = ModalRequest::Kind::PageLayout; }
};

// Sends a finished PDF to a printer as a job of that title; false with a reason.
using PrintSpooler = std::function<bool(const std::vector<uint8_t>& pdf, const PrintInfo& info, const std::string& title,
                                        std::string& error)>;
void SetPrintSpooler(PrintSpooler spooler);

class PrintOperation : public Foundation::Object {
    QOR_OBJECT(PrintOperation, Foundation::Object)
public:
    // The print info is copied, so the job's choices stay with the job.
    static std::shared_ptr<PrintOperation> PrintOperationWithView(const std::shared_ptr<View>& view,
                                                                  const std::shared_ptr<PrintInfo>& info = nullptr);
    // A PDF file of the view, no panel.
    static std::shared_ptr<PrintOperation> PdfOperationWithView(const std::shared_ptr<View>& view, const std::string& path,
                                                                const std::shared_ptr<PrintInfo>& info = nullptr);
    // The operation running now, else null.
    static PrintOperation* CurrentOperation();

    const std::shared_ptr<PrintInfo>& GetPrintInfo() const { return m_info; }
    const std::shared_ptr<View>& GetView() const { return m_view; }
    bool ShowsPrintPanel() const { return m_showsPanel; }
    void SetShowsPrintPanel(bool on) { m_showsPanel = on; }
    const std::shared_ptr<PrintPanel>& GetPrintPanel() const { return m_panel; }
    // The name the printer's queue shows; by default the view's window title.
    std::string JobTitle() const;
    void SetJobTitle(std::string title) { m_jobTitle = std::move(title); }
    // Each Save and Spool write goes through these calls (tests inject failures).
    void SetSaveFileCallsForTesting(Foundation::SaveFileCalls* calls) { m_calls = calls; }

    // True when the job was printed or saved; the message says why not, or what was cut.
    bool RunOperation();
    // The same with the panel as a sheet on the window (without a window, modal for the
    // program); the completion runs once the job is done or cancelled.
    void RunOperationModalForWindow(const std::shared_ptr<Window>& window, std::function<void(bool)> completion);
    const std::string& Message() const { return m_message; }
    // The user cancelled the panel.
    bool WasCancelled() const { return m_cancelled; }
    // The page rectangles of the view (bounds coordinates), before the page range.
    std::vector<Rect> Paginate();
    int64_t PageCount() const { return m_pageCount; }
    // 1-based, while drawing.
    int64_t CurrentPage() const { return m_currentPage; }

private:
    bool Print();
    bool Finish(bool panelAccepted);
    void DrawViewTree(View& view, const Graphics::AffineMatrix& toPage, Rect clip, Graphics::GraphicsContext& ctx);

    std::shared_ptr<View> m_view;
    std::shared_ptr<PrintInfo> m_info;
    std::shared_ptr<PrintPanel> m_panel;
    bool m_showsPanel = true, m_cancelled = false;
    Foundation::SaveFileCalls* m_calls = nullptr;
    std::string m_message, m_jobTitle;
    int64_t m_pageCount = 0, m_currentPage = 0;
};

} // namespace QorPlatform::AppKit
