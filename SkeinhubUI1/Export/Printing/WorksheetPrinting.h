#pragma once
// A print command's steps around the worksheet view: the owner's options into the job,
// the job's own keys over them, the panel with the accessory (a sheet on the window),
// the preview laid out again whenever an option changes, and the options stored back
// for the owner only when the print ran.
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/Foundation/Value.h"
#include "SkeinhubUI1/Export/Printing/PrintSettings.h"

#include <functional>
#include <memory>

class PrintWorksheetView;
class PrintAccessoryVC;
namespace QorPlatform::AppKit {
class Window;
}

struct WorksheetPrintJob {
    std::shared_ptr<PrintWorksheetView> view;
    PrintSettings::Owner owner;
    std::shared_ptr<PrintAccessoryVC> accessory;
    // Keys set for this job only (whether the designs print flipped).
    QorPlatform::Foundation::ValueDictionary jobOptions;
    // The print info to start from; the shared one when null.
    std::shared_ptr<QorPlatform::AppKit::PrintInfo> printInfo;
    PrintSettings* settings = nullptr; // the shared settings when null
};

// The operation it runs; the completion gets whether the job printed.
std::shared_ptr<QorPlatform::AppKit::PrintOperation>
RunWorksheetPrintOperation(const WorksheetPrintJob& job, const std::shared_ptr<QorPlatform::AppKit::Window>& window,
                           std::function<void(bool)> completion);
