#pragma once
// Lays an ordered list of print modules out over pages, frames each page with a border
// and prints one page at a time.
#include "PrintManager/PrintModuleBase.h"
#include "PrintManager/Strings.h"

#include <memory>
#include <vector>

namespace QorSoftware::PrintManager {

using PrintModule::CPrintModuleBase;

// The frame of every page and the room it leaves to the modules.
class CPrintPageBordersBase {
public:
    virtual ~CPrintPageBordersBase() = default;
    // Draws the border of the current page into the print info's usable area.
    virtual void OnPrint(CDC& dc, CPrintInfo& info) const = 0;
    // Shrinks a page rectangle to the modules' area.
    virtual void AdjustPageSizeForBorders(RectI& area) const = 0;
};

// The last page printed; later pages stay blank and the page count stops here.
constexpr unsigned kMaxPrintedPages = 999;

class CPrintManager {
public:
    CPrintManager();
    virtual ~CPrintManager();
    CPrintManager(const CPrintManager&) = delete;
    CPrintManager& operator=(const CPrintManager&) = delete;

    void ResetModules();
    // A null module is ignored; owned modules are deleted by the manager.
    void AddPrintModule(CPrintModuleBase* module, bool takeOwnership);
    bool OnPreparePrinting(CPrintInfo& info);
    // Sets the maximum page (at most kMaxPrintedPages) and the current page 1. False when
    // the modules need more pages than that: the count was cut.
    bool OnBeginPrinting(CDC& dc, CPrintInfo& info);
    // The page count of the modules, not capped.
    unsigned CalculatePageContents(CDC& dc, CPrintInfo& info);
    // The result of the last CalculatePageContents.
    unsigned GetPagesNeeded() const { return m_pagesNeeded; }
    void OnEndPrinting(CDC&, CPrintInfo&) {}
    void OnPrepareDC(CDC& dc, CPrintInfo& info);
    void OnPrint(CDC& dc, CPrintInfo& info);

    void LocatePrintModules(const Win32::GUID& id, std::vector<const CPrintModuleBase*>& found) const;
    const CPrintModuleBase* GetPreviousPrintModule(const CPrintModuleBase* module) const;
    static const CPrintPageBordersBase& GetNullBorder();

    int m_moduleSpacing = 0;
    std::vector<CPrintModuleBase*> m_modules;
    std::vector<CPrintModuleBase*> m_ownedModules;
    std::vector<std::shared_ptr<const void>> m_keepAlive;
    Strings::IFormatter* m_formatter = nullptr;
    const CPrintPageBordersBase* m_border = nullptr;

private:
    unsigned m_pagesNeeded = 0;
    void BuildAreas(const RectI& usable, RectI& border, RectI& whole) const;
};

// The formatter of a manager, or null.
inline Strings::IFormatter* FormatterOf(const CPrintManager* manager) { return manager ? manager->m_formatter : nullptr; }
// The text of an identifier; empty without a manager or formatter.
inline std::wstring ReadManagerString(const CPrintManager* manager, const char* id)
{
    Strings::IFormatter* f = FormatterOf(manager);
    return f ? f->ReadString(id) : std::wstring();
}

} // namespace QorSoftware::PrintManager
