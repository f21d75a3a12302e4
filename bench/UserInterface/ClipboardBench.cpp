// A 50 MB payload through the offscreen platform's clipboard, both ways (MB/s): a model
// copy read by "another program" through the desktop, and another program's copy read
// by the model.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/Qt/QtApplication.h"

#include <benchmark/benchmark.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

// Both benchmarks make sure the offscreen session exists, build the payload once and then time one
// write and one read in each iteration. One writes through the pasteboard and reads through the
// desktop side; the other goes the opposite way. The two sides name the data differently, so the
// pasteboard type is translated to its MIME type first.
constexpr std::size_t kPayload = 50u << 20;

QtBackend::OffscreenSession& ClipboardSession()
{
    // Made on the first call and never deleted, so its destructor does not run at exit, after Qt's
    // own statics may have gone.
    static auto* session = new QtBackend::OffscreenSession;
    return *session;
}

std::vector<uint8_t> Payload()
{
    std::vector<uint8_t> bytes(kPayload);
    // Keeps bits 24 to 31 of the product, so neighbouring bytes differ: bytes 0, 1 and 2 are 0,
    // 158 and 60.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 2654435761u >> 24);
    return bytes;
}

void BM_ModelCopyReadByTheDesktop(benchmark::State& state)
{
    ClipboardSession();
    const auto payload = Payload();
    const std::string mime = MimeTypeForPasteboardType(kEmbroideryClipboardType);
    for (auto _ : state) {
        Pasteboard& general = Pasteboard::General();
        general.ClearContents();
        general.SetData(payload, kEmbroideryClipboardType);
        const auto read = QtBackend::DesktopClipboardData(mime);
        // Compares the size only, which keeps a byte-by-byte check out of the timing.
        if (!read || read->size() != kPayload)
            state.SkipWithError("the desktop did not get the payload");
    }
    // Each byte counts once, although it is both written and read.
    state.SetBytesProcessed(state.iterations() * int64_t(kPayload));
}
BENCHMARK(BM_ModelCopyReadByTheDesktop)->Unit(benchmark::kMillisecond);

void BM_DesktopCopyReadByTheModel(benchmark::State& state)
{
    ClipboardSession();
    const auto payload = Payload();
    const std::string mime = MimeTypeForPasteboardType(kEmbroideryClipboardType);
    for (auto _ : state) {
        QtBackend::SetDesktopClipboard({{mime, payload}});
        const auto read = Pasteboard::General().DataForType(kEmbroideryClipboardType);
        if (!read || read->size() != kPayload)
            state.SkipWithError("the model did not get the payload");
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kPayload));
}
BENCHMARK(BM_DesktopCopyReadByTheModel)->Unit(benchmark::kMillisecond);

} // namespace
