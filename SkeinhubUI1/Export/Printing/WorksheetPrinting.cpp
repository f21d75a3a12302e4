/*
 * Builds a print operation for the job's view, fills its options dictionary in layers and runs it
 * as modal for the window. The preview and completion handlers work on that same operation and its
 * dictionary, which they reach through a weak pointer.
 */
#include "SkeinhubUI1/Export/Printing/WorksheetPrinting.h"

#include "SkeinhubUI1/Export/Printing/PrintAccessoryVC.h"
#include "SkeinhubUI1/Export/Printing/PrintWorksheetView.h"

using namespace QorPlatform;

std::shared_ptr<AppKit::PrintOperation> RunWorksheetPrintOperation(const WorksheetPrintJob& job,
                                                                   const std::shared_ptr<AppKit::Window>& window,
                                                                   std::function<void(bool)> completion)
{
    PrintSettings& settings = job.settings ? *job.settings : PrintSettings::sharedPrintSettings();
    auto operation = AppKit::PrintOperation::PrintOperationWithView(job.view, job.printInfo);
    auto& dictionary = operation->GetPrintInfo()->Dictionary();
    settings.readSettingsForObject(job.owner, dictionary);
    // Assignment overwrites, so a job key wins over the same key just read from the settings; this
    // loop has to stay after the read.
    for (const auto& [key, value] : job.jobOptions)
        dictionary[key] = value;
    if (job.accessory)
        operation->GetPrintPanel()->AddAccessoryController(job.accessory);
    // The handlers are handed to the operation and its panel, so a strong pointer in them could
    // keep the operation alive through itself.
    std::weak_ptr<AppKit::PrintOperation> weak = operation;
    operation->GetPrintPanel()->SetPreviewChangeHandler([weak] {
        if (auto op = weak.lock())
            op->Paginate();
    });
    // The settings are captured by reference and must outlive the panel; the owner is copied.
    operation->RunOperationModalForWindow(
        window, [weak, owner = job.owner, &settings, completion = std::move(completion)](bool printed) {
            auto op = weak.lock();
            // A cancelled or failed print keeps the options it was started with.
            if (printed && op)
                settings.storeSettingsForObject(owner, op->GetPrintInfo()->Dictionary());
            if (completion)
                completion(printed);
        });
    return operation;
}
