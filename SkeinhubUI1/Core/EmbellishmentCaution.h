#pragma once
// The caution shown after a design with stitches made for an embroidery attachment
// opens, shared by the editors.
#include "Qh4Values/EmbThread.h"

#include <cstddef>
#include <memory>

namespace QorPlatform::AppKit {
class Document;
}

namespace QorSoftware::ObjC {

// A thread whose maker starts "Embellishment Attachment -" or "Ribbon Attachment".
bool IsEmbellishmentAttachmentThread(const Qh4::CEmbThread& thread);
// The caution, a sheet on the document's window shown later on the main loop (nothing
// when the document has gone by then).
void ShowEmbellishmentEditWarningAsync(std::weak_ptr<QorPlatform::AppKit::Document> document);
// Cautions shown so far (tests), and a fresh start for them.
std::size_t EmbellishmentWarningsShown();
void ResetEmbellishmentWarningsForTesting();

} // namespace QorSoftware::ObjC
