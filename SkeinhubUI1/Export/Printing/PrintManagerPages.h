#pragma once
// What a print view over the engine's print manager does for the printing protocol,
// whatever modules it lays out: the page count under the job's paper, the page
// rectangle without margins, and one page drawn.
#include "Platform/Foundation/Geometry.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PrintManager.h"

#include <cstdint>

namespace QorPlatform::AppKit {
class View;
}
namespace QorPlatform::Graphics {
class GraphicsContext;
}

// The paper and margins of the print job in progress, else of the shared print info.
QorSoftware::PrintManager::OSX::PageSetup CurrentPrintPageSetup();

// Paginates the manager's modules afresh and sizes the view to the paper; answers the
// page count. `who` names the view in the log line of pages left out.
int64_t PrintManagerPageCount(QorSoftware::PrintManager::CPrintManager& manager, QorSoftware::PrintManager::CDC& dc,
                              QorSoftware::PrintManager::OSX::PrintInfo& info, QorPlatform::AppKit::View& view,
                              const char* who);
QorPlatform::Foundation::Rect PrintManagerRectForCurrentPage();
// The page of the operation running now (else the info's current page) into the context.
void PrintManagerDrawPage(QorSoftware::PrintManager::CPrintManager& manager, QorSoftware::PrintManager::CDC& dc,
                          QorSoftware::PrintManager::OSX::PrintInfo& info,
                          QorPlatform::Graphics::GraphicsContext& context);
