/*
 * Drives a sheet as a user would: picks a pop-up item by its tag, clicks the OK button and answers
 * the save panel that follows, returning the first problem met or an empty string. Each answer is
 * handed to the harness before the click that calls for it, so it is already waiting when the menu
 * or panel comes up.
 */
#include "Platform/AppKit/Headless/SheetSteps.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/PopUpButton.h"

#include <memory>

namespace QorPlatform::AppKit::Headless {

namespace {
constexpr int kSaveWaitPasses = 100;
}

std::string SaveThroughSheetWithPopUpTag(Harness& harness, Window& sheet, const std::string& popUpIdentifier,
                                         int64_t tag, const std::string& okIdentifier, const std::string& path)
{
    auto popUp = std::dynamic_pointer_cast<PopUpButton>(harness.ViewWithIdentifier(sheet, popUpIdentifier));
    if (!popUp)
        return "no pop-up \"" + popUpIdentifier + "\"";
    harness.AnswerMenuWithTag(tag);
    harness.Click(popUp);
    harness.RunUntilIdle();
    if (popUp->SelectedTag() != tag)
        return "the pop-up shows tag " + std::to_string(popUp->SelectedTag()) + ", not " + std::to_string(tag);
    auto ok = harness.ViewWithIdentifier(sheet, okIdentifier);
    if (!ok)
        return "no button \"" + okIdentifier + "\"";
    // Shared with the answer below by value: if no panel appears, this function returns while the
    // harness may still hold the answer.
    auto asked = std::make_shared<std::string>();
    harness.AnswerModal([asked, path](ModalRequest& r) {
        // Another modal uses up the answer too, so it is cancelled and reported.
        if (r.kind != ModalRequest::Kind::SavePanel || !r.panel) {
            *asked = "a modal that is no save panel came first";
            return long(kModalResponseCancel);
        }
        r.panel->SetURLs({path});
        return long(kModalResponseOK);
    });
    harness.Click(ok);
    harness.RunUntilIdle();
    // The save may come after more work (a hoop check, say): a bounded wait for it.
    for (int pass = 0; pass < kSaveWaitPasses && harness.PendingAnswers() > 0; ++pass)
        harness.RunUntilIdle();
    if (harness.PendingAnswers() > 0)
        return "no save panel was shown";
    return *asked;
}

} // namespace QorPlatform::AppKit::Headless
