/*
 * Recognises threads that stand for an embroidery attachment by the start of their maker's name,
 * and shows a warning sheet about editing such stitches. The two are independent: the caller tests
 * the threads and decides whether to ask for the warning. A counter records the warnings that
 * reached a document.
 */
#include "SkeinhubUI1/Core/EmbellishmentCaution.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Document.h"
#include "Platform/Foundation/Dispatch.h"

#include <atomic>

namespace QorSoftware::ObjC {

using namespace QorPlatform;

namespace {
constexpr const char* kEmbellishmentMakerPrefix = "Embellishment Attachment -";
constexpr const char* kRibbonMakerPrefix = "Ribbon Attachment";
constexpr const char* kEmbellishmentWarningText =
    "This file contains stitches specifically for an embroidery attachment. Caution should be taken when editing "
    "these elements. You may move or rotate these elements, but scaling or editing stitches directly may cause "
    "damage to your embroidery attachment when stitched.";
std::atomic<std::size_t> g_embellishmentCautions{0};
} // namespace

bool IsEmbellishmentAttachmentThread(const Qh4::CEmbThread& thread)
{
    return thread.manufacturerName.starts_with(kEmbellishmentMakerPrefix) ||
           thread.manufacturerName.starts_with(kRibbonMakerPrefix);
}

void ShowEmbellishmentEditWarningAsync(std::weak_ptr<AppKit::Document> document)
{
    // The block holds only a weak pointer, so a waiting warning does not keep a closed document
    // alive. The pointer is locked when the block runs, and the document then stays alive while
    // the sheet is started.
    Foundation::DispatchAsyncMain([document] {
        auto doc = document.lock();
        if (!doc)
            return;
        ++g_embellishmentCautions;
        auto alert = Foundation::Make<AppKit::Alert>();
        alert->SetStyle(AppKit::AlertStyle::Warning);
        alert->SetMessageText(kEmbellishmentWarningText);
        alert->AddButton("OK");
        alert->BeginSheetModal(doc->WindowForSheet(), [](long) {});
    });
}

std::size_t EmbellishmentWarningsShown() { return g_embellishmentCautions; }
void ResetEmbellishmentWarningsForTesting() { g_embellishmentCautions = 0; }

} // namespace QorSoftware::ObjC
