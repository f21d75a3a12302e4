/*
 * Links the print job in progress to the print manager. Each step reads the job's paper and
 * margins again and puts them in force through a PageSetupScope for as long as the manager works.
 * Counting fills the print info that drawing then uses, so a view counts first and passes the same
 * info on to each page.
 */
#include "SkeinhubUI1/Core/PrintManagerPages.h"

#include "Platform/AppKit/PrintInfo.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cstdint>

using namespace QorPlatform;
namespace PM = QorSoftware::PrintManager;

PM::OSX::PageSetup QorCurrentPrintPageSetup()
{
    std::shared_ptr<AppKit::PrintInfo> info;
    if (auto* operation = AppKit::PrintOperation::CurrentOperation())
        info = operation->GetPrintInfo();
    // Reached both without a running operation and with one that has no print info.
    if (!info)
        info = AppKit::PrintInfo::Shared();
    PM::OSX::PageSetup setup;
    const auto paper = info->PaperSize();
    setup.paperWidth = paper.width;
    setup.paperHeight = paper.height;
    setup.marginLeft = info->LeftMargin();
    setup.marginRight = info->RightMargin();
    setup.marginTop = info->TopMargin();
    setup.marginBottom = info->BottomMargin();
    return setup;
}

Foundation::Rect QorRectForCurrentPrintPage()
{
    // The rectangle call takes no arguments, so the set-up has to be in scope before it.
    const PM::OSX::PageSetupScope scope(QorCurrentPrintPageSetup());
    const auto r = PM::OSX::PageRectWithoutMargins();
    return Foundation::MakeRect(r.x, r.y, r.width, r.height);
}

int QorCountPrintManagerPages(PM::CPrintManager& manager, PM::CDC& dc, PM::OSX::PrintInfo& info)
{
    const PM::OSX::PageSetupScope scope(QorCurrentPrintPageSetup());
    // Starting from a fresh info keeps an earlier count from affecting this one.
    info = PM::OSX::PrintInfo();
    // OnBeginPrinting runs only after a successful prepare. Its refusal is logged, but the info's
    // page limit is still returned.
    if (manager.OnPreparePrinting(info) && !manager.OnBeginPrinting(dc, info))
        Foundation::Log("print view - the modules need %u pages; only %u are printed\n", manager.GetPagesNeeded(),
                        unsigned(info.GetMaxPage()));
    return info.GetMaxPage();
}

void QorDrawPrintManagerPage(PM::CPrintManager& manager, PM::CDC& dc, PM::OSX::PrintInfo& info,
                             Graphics::GraphicsContext& context)
{
    // The operation asks for every page's rectangle before it draws any, so the page
    // drawn now is the operation's, not the last one asked for.
    if (auto* operation = AppKit::PrintOperation::CurrentOperation(); operation && operation->CurrentPage() > 0)
        info.SetCurrentPage(int(std::min<int64_t>(operation->CurrentPage(), INT32_MAX)));
    const PM::OSX::PageSetupScope scope(QorCurrentPrintPageSetup());
    // The context must be owned by a shared_ptr, or shared_from_this throws.
    const Graphics::CurrentContextScope current(context.shared_from_this());
    context.SaveState();
    manager.OnPrepareDC(dc, info);
    manager.OnPrint(dc, info);
    context.RestoreState();
}
