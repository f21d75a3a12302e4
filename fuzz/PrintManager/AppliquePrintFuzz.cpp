// A design file read by the design model, its appliqué pieces placed on pages and printed
// as templates and as mirrored pieces through the recording context. Any input must end
// in a refused load or a bounded placement; never a crash, a hang or a huge allocation.
#include "PrintManager/AppliqueModule.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/RecordingDC.h"
#include "Qh4/Emb/EmbIO.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::PrintManager;

namespace {

// Pages printed of each module: enough to reach the parts of an oversized piece.
constexpr int kPagesPrinted = 8;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Qh4::EmbIO::RegisterExtraChunks();
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> designs;
    const std::vector<uint8_t> bytes(data, data + size);
    if (!Qh4::EmbIO::Load(bytes, designs))
        return 0;
    for (const bool templates : {true, false}) {
        std::unique_ptr<PrintModule::CAppliqueModule> module(PrintModule::MakeAppliqueModule(designs, templates, true));
        CRecordingDC dc;
        dc.SetLogging(false);
        int y = 2950;
        unsigned page = 1;
        module->OnPrintEstimate(dc, y, page, RectI{150, 2950, 1900, 65}, true);
        OSX::PrintInfo info;
        for (int p = 1; p <= std::min(module->GetLastPageIndex(), kPagesPrinted); ++p) {
            info.SetCurrentPage(p);
            module->OnPrint(dc, info);
        }
    }
    return 0;
}
