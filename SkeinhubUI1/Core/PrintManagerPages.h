#pragma once
// What every print view over the worksheet print manager does with the print job in
// progress: its paper and margins as the manager's page set-up, the page rectangle,
// counting the pages of the manager's modules, and drawing the page the job asks for.
#include "Platform/Foundation/Geometry.h"
#include "PrintManager/CDC.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PrintManager.h"

namespace QorPlatform::Graphics {
class GraphicsContext;
}

// The paper and margins of the print operation running now, else of the shared print info.
QorSoftware::PrintManager::OSX::PageSetup QorCurrentPrintPageSetup();
// The printable page of that set-up without margins (points, y up).
QorPlatform::Foundation::Rect QorRectForCurrentPrintPage();
// Estimates the manager's modules over a fresh print info under that set-up; the
// number of pages to print (0 when there is nothing to print).
int QorCountPrintManagerPages(QorSoftware::PrintManager::CPrintManager& manager, QorSoftware::PrintManager::CDC& dc,
                              QorSoftware::PrintManager::OSX::PrintInfo& info);
// Draws the page of the running operation (the info's current page without one).
void QorDrawPrintManagerPage(QorSoftware::PrintManager::CPrintManager& manager, QorSoftware::PrintManager::CDC& dc,
                             QorSoftware::PrintManager::OSX::PrintInfo& info, QorPlatform::Graphics::GraphicsContext& context);
