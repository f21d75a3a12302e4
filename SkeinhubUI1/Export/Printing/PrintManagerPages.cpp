/*
 * Runs a print manager's page cycle for a view: count the pages, give the page rectangle, draw one
 * page. The count must come first, because it fills the print info that drawing uses. Each step
 * reads the paper and margins afresh and holds them in a scope while the engine works, so layout
 * and drawing follow the job's current setup.
 */
#include "SkeinhubUI1/Export/Printing/PrintManagerPages.h"

#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>

using namespace QorPlatform;
namespace PM = QorSoftware::PrintManager;

PM::OSX::PageSetup CurrentPrintPageSetup()
{
    std::shared_ptr<AppKit::PrintInfo> info;
    if (auto* operation = AppKit::PrintOperation::CurrentOperation())
        info = operation->GetPrintInfo();
    // Reached outside a print operation, and also when the operation has no info of its own.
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

int64_t PrintManagerPageCount(PM::CPrintManager& manager, PM::CDC& dc, PM::OSX::PrintInfo& info, AppKit::View& view,
                              const char* who)
{
    const PM::OSX::PageSetup setup = CurrentPrintPageSetup();
    const PM::OSX::PageSetupScope scope(setup);
    // A fresh info drops the page range and current page of an earlier count.
    info = PM::OSX::PrintInfo();
    // OnBeginPrinting runs only when preparing succeeded; its false answer is logged and the count
    // goes on with the pages the info allows.
    if (manager.OnPreparePrinting(info) && !manager.OnBeginPrinting(dc, info))
        Foundation::Log("%s - the pages need %u pages; only %u are printed\n", who, manager.GetPagesNeeded(),
                        unsigned(info.GetMaxPage()));
    view.SetFrame(Foundation::MakeRect(0, 0, setup.paperWidth, setup.paperHeight));
    return info.GetMaxPage();
}

Foundation::Rect PrintManagerRectForCurrentPage()
{
    const PM::OSX::PageSetupScope scope(CurrentPrintPageSetup());
    const auto r = PM::OSX::PageRectWithoutMargins();
    return Foundation::MakeRect(r.x, r.y, r.width, r.height);
}

void PrintManagerDrawPage(PM::CPrintManager& manager, PM::CDC& dc, PM::OSX::PrintInfo& info,
                          Graphics::GraphicsContext& context)
{
    // The operation asks for every page's rectangle before it draws any, so the page
    // drawn now is the operation's, not the last one asked for.
    if (auto* operation = AppKit::PrintOperation::CurrentOperation(); operation && operation->CurrentPage() > 0)
        info.SetCurrentPage(int(std::min<int64_t>(operation->CurrentPage(), INT32_MAX)));
    const PM::OSX::PageSetupScope scope(CurrentPrintPageSetup());
    // The current context is saved before it is replaced, and the two restores run in reverse
    // order, so the engine's drawing state does not leak into the caller's.
    Graphics::GraphicsContext::SaveGraphicsState();
    Graphics::GraphicsContext::SetCurrentContext(context.shared_from_this());
    context.SaveState();
    manager.OnPrepareDC(dc, info);
    manager.OnPrint(dc, info);
    context.RestoreState();
    Graphics::GraphicsContext::RestoreGraphicsState();
}
