#pragma once
// The platform side of printing: the drawing context over the current graphics context
// (a PDF page or a bitmap), the print info, the page set-up of the print in progress,
// and the printing of a manager's pages into a PDF document.
#include "PrintManager/CDC.h"
#include "PrintManager/PrintInfo.h"
#include "PrintManager/Strings.h"
#include "Platform/Graphics/ImageRep.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorSoftware::PrintManager {
class CPrintManager;
}

namespace QorSoftware::PrintManager::OSX {

// Paper size and margins in points (1/72 inch).
struct PageSetup {
    double paperWidth = 595.2756; // A4
    double paperHeight = 841.8898;
    double marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
};

// The caller's page set-up for the printing on this thread while it lives (a print view
// installs the one of its print operation; nested ones stack).
class PageSetupScope {
public:
    explicit PageSetupScope(const PageSetup& setup);
    ~PageSetupScope();
    PageSetupScope(const PageSetupScope&) = delete;
    PageSetupScope& operator=(const PageSetupScope&) = delete;
    static const PageSetupScope* Current();
    const PageSetup& Setup() const { return m_setup; }

private:
    PageSetup m_setup;
    const PageSetupScope* m_previous;
};

// The imageable page bounds (points, origin at the paper's bottom left, y up) of the
// current page set-up; a zero rectangle when there is none.
QorPlatform::Graphics::RectF PageRectWithoutMargins();
// The same bounds shrunk once more by the set-up's margins, each cut to whole points.
QorPlatform::Graphics::RectF PageRectWithMargins();

// A new drawing context, owned by the caller, drawing into the thread's current
// graphics context (measuring only while there is none).
CDC* MakeDC();

class PrintInfo final : public CPrintInfo {
public:
    bool GetContinuePrinting() const override { return m_continue; }
    void SetContinuePrinting(bool on) override { m_continue = on; }
    int GetCurrentPage() const override { return m_currentPage; }
    void SetCurrentPage(int page) override { m_currentPage = page; }
    int GetToPage() const override { return m_maxPage; }
    void SetToPage(int) override {}
    int GetMaxPage() const override { return m_maxPage; }
    void SetMaxPage(int page) override { m_maxPage = page; }
    RectI GetUseablePrintingArea() const override { return m_area; }
    void SetUseablePrintingArea(RectI area) override { m_area = area; }

private:
    bool m_continue = false;
    int m_currentPage = 0;
    int m_maxPage = 0;
    RectI m_area;
};

// The lock under which the print texts' table is made, once per process.
std::mutex& TheCSLookup();

// The formatter of the worksheet print views: the print texts in the language in force
// when the first one was looked up, numbers in the process's numeric locale.
class Str final : public Strings::CTableFormatter {
public:
    // The process's table of print texts.
    class Map {
    public:
        static const Map& instance();
        bool find(const Strings::Identifier& id, std::wstring& text) const;

    private:
        explicit Map(const std::map<Strings::Identifier, std::wstring>& texts) : m_texts(texts) {}
        const std::map<Strings::Identifier, std::wstring>& m_texts;
    };

    Str() : CTableFormatter(Table::Worksheet) {}
    IFormatter* Clone() const override { return new Str(); }
};

struct PdfPrintResult {
    std::vector<uint8_t> pdf; // empty when nothing was printed or drawing failed
    unsigned pages = 0;       // pages in the document
    unsigned pagesNeeded = 0; // pages the modules asked for; more than pages when cut
};

// Runs the printing protocol of a print view over the manager's modules: estimate, then
// every page drawn into a PDF page of the set-up's paper size.
PdfPrintResult PrintToPdf(CPrintManager& manager, const PageSetup& setup);
// The same, saved to a file through the save transaction; false when nothing was
// printed or the save failed (an old file stays as it was).
bool PrintToPdfFile(CPrintManager& manager, const PageSetup& setup, const std::string& utf8Path,
                    PdfPrintResult* result = nullptr);

} // namespace QorSoftware::PrintManager::OSX
