#pragma once
// The page of worksheet options the print commands add to the print panel. Its controls
// edit the options where they live during a print job, in the dictionary of the job's
// print info (the represented object), and every option changes the panel's preview.
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/PrintOperation.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

inline constexpr const char* kPrintAccessoryLayout = "PrintAccessoryVC";
inline constexpr const char* kPrintAccessoryWithOverviewLayout = "PrintAccessoryWithOverviewVC";
inline constexpr const char* kPrintAccessoryWithAllDesignsLayout = "PrintAccessoryWithAllDesignsOptionVC";
// What every control's binding starts with; the option key follows.
inline constexpr const char* kPrintOptionKeyPathPrefix = "representedObject.dictionary.";

class PrintAccessoryVC : public QorPlatform::AppKit::ViewController, public QorPlatform::AppKit::PrintPanelAccessorizing {
    QOR_OBJECT(PrintAccessoryVC, QorPlatform::AppKit::ViewController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<PrintAccessoryVC>& c);
    // The digitizer, cross-stitch, print service and split assistant variant.
    PrintAccessoryVC() : PrintAccessoryVC(kPrintAccessoryLayout) {}
    // The embroidery editor's, with the overview options.
    static std::shared_ptr<PrintAccessoryVC> initWithOverview();
    // The stitch editor's, with the all-designs option.
    static std::shared_ptr<PrintAccessoryVC> initWithAllDesigns();

    void LoadView() override;

    std::vector<QorPlatform::AppKit::PrintSummaryItem> LocalizedSummaryItems() const override;
    void setLocalizedSummaryItems(std::vector<QorPlatform::AppKit::PrintSummaryItem> items);
    // "representedObject.dictionary." with each option key.
    std::set<std::string> KeyPathsForValuesAffectingPreview() const override;

    bool disableExportOptions() const { return m_disableExportOptions; }
    void setDisableExportOptions(bool on);

protected:
    explicit PrintAccessoryVC(std::string layout) : ViewController(std::move(layout)) {}

private:
    mutable std::mutex m_summaryLock;
    std::vector<QorPlatform::AppKit::PrintSummaryItem> m_summary;
    bool m_disableExportOptions = false;
};

// Registers the accessories' layouts with the library; later calls do nothing.
void RegisterPrintAccessoryLayouts();
