// Arbitrary bytes read as a VOD file by a digitizer document on the headless backend;
// a read that fails leaves the document as it was, one that succeeds writes again.
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace QorSoftware::Create;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static auto* harness = new QorPlatform::AppKit::Headless::Harness;
    // The warning of a load with losses is answered; one answer waits at all times.
    if (harness->PendingAnswers() == 0)
        harness->AnswerModal(QorPlatform::AppKit::kAlertFirstButtonReturn);
    auto doc = MakeDezudizovDocument();
    const auto before = doc->getVodList().items.size();
    std::string error;
    if (!doc->ReadFromData(std::vector<uint8_t>(data, data + size), kVodDocumentType, error)) {
        if (doc->getVodList().items.size() != before || error.empty())
            std::abort();
        return 0;
    }
    doc->getVodList().CreateStitches(ShapeListObjects::StandardStitchParams());
    std::string writeError;
    (void)doc->DataOfType(kVodDocumentType, writeError);
    return 0;
}
