// Loading a 1,000,000-stitch DST, PES and Qh4 file from its bytes into the design
// record: by the name entry, and by Identify then Load with the format; Identify on its
// own beside them. Figures are stitches per second.
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "StitchFormats/FormatTable.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"

#include <benchmark/benchmark.h>

#include <map>

using namespace QorSoftware;
using namespace QorSoftware::StitchFormats;

namespace {

// Compares two ways of loading a large file held in memory: Load given the file name, and Identify
// followed by Load with the format it found. MakeDesign generates the stitches, FileOf turns them
// into a file of the wanted format and Bytes keeps that file for later benchmarks. The loops then
// work on those bytes alone, so generating and saving are never timed. This count sizes the design
// and also scales the reported rate.
constexpr int kStitches = 1000000;

// Satin-like columns of 3 mm stitches across 100 x 80 mm in eight colours.
CSimpleDesign MakeDesign()
{
    CSimpleDesign d;
    constexpr int kColours = 8;
    for (int c = 0; c < kColours; ++c) {
        ColourData colour;
        // Multiplication binds tighter than the mask. With eight colours the largest value is
        // 0x810180, so the mask changes nothing yet; it matters once more colours overflow 24
        // bits.
        colour.colours[0] = 0x102030u * std::uint32_t(c + 1) & 0xFFFFFF;
        d.AddColourStitch(colour, {-500, -400}, false);
        // The colour stitch is the first of each 125,000, hence the start at 1.
        for (int i = 1; i < kStitches / kColours; ++i) {
            CAbsStitch s;
            // Even stitches lie on the lower edge and odd ones 30 units above; x moves on by 1
            // every two stitches and returns to -500 after 2,000, when both edges rise by 1. So i
            // = 1999 is at (499, -370) and i = 2000 at (-500, -399), a long move across the
            // design. As i / 2000 reaches only 62, y stays between -400 and -308.
            s.position = {-500 + (i / 2) % 1000, i % 2 == 0 ? -400 + (i / 2000) % 800 : -370 + (i / 2000) % 800};
            d.AddStitch(s);
        }
    }
    return d;
}

std::vector<std::uint8_t> FileOf(Format format)
{
    const CSimpleDesign design = MakeDesign();
    // Qh4 takes its own route: the design is converted to a sub-design and written by EmbIO. The
    // other formats go through Save, and a failed save gives an empty vector.
    if (format == Format::Qh4) {
        Qh4::Qh4DesignData record;
        auto sub = std::make_shared<Qh4::CEmbSubDesign>();
        Qh4::Convert_IDesignToEmbSubDesign(design, *sub);
        record.subDesigns.push_back(sub);
        std::vector<std::uint8_t> bytes;
        Qh4::EmbIO::Save(bytes, record, Qh4::EmbIO::OverwriteCountsAndBounds);
        return bytes;
    }
    CMemoryArchiverRetriever out;
    if (Save(design, out, format, nullptr, nullptr) != SaveOk)
        return {};
    return out.Bytes();
}

const std::vector<std::uint8_t>& Bytes(Format format)
{
    // Map entries do not move when others are added, so the returned reference stays valid. An
    // empty entry counts as not made, so a failed save is tried again at the next call.
    static std::map<Format, std::vector<std::uint8_t>> files;
    auto& bytes = files[format];
    if (bytes.empty())
        bytes = FileOf(format);
    return bytes;
}

enum class Route { Name, IdentifyThenLoad };

void LoadRecord(benchmark::State& state, Format format, Route route)
{
    const std::vector<std::uint8_t>& bytes = Bytes(format);
    const std::wstring name = L"large." + FormatEndingOf(format);
    for (auto _ : state) {
        // A new record for each pass; its destruction at the end of the pass is part of the
        // timing.
        Qh4::Qh4DesignData record;
        LoadReturn r;
        if (route == Route::Name) {
            r = Load(bytes, name, record, 0, false, nullptr, Qh4::LongStitchPass::Skip);
        } else {
            const std::optional<Format> identified = Identify(bytes, name);
            if (identified)
                r = Load(bytes, *identified, record, 0, false, nullptr, Qh4::LongStitchPass::Skip);
        }
        // Also catches a failed Identify: no Load runs then, so the record still has no
        // sub-designs.
        if (!r.Succeeded() || record.subDesigns.empty()) {
            state.SkipWithError("load failed");
            return;
        }
        benchmark::DoNotOptimize(record.subDesigns.data());
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
    state.counters["file_bytes"] = double(bytes.size());
}

// Takes the same bytes and name as LoadRecord, so its time can be set against the IdentifyThenLoad
// figures.
void IdentifyOnly(benchmark::State& state, Format format)
{
    const std::vector<std::uint8_t>& bytes = Bytes(format);
    const std::wstring name = L"large." + FormatEndingOf(format);
    for (auto _ : state)
        benchmark::DoNotOptimize(Identify(bytes, name));
}

} // namespace

BENCHMARK_CAPTURE(LoadRecord, DstByName, Tajima, Route::Name)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadRecord, DstIdentified, Tajima, Route::IdentifyThenLoad)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadRecord, PesByName, Pes, Route::Name)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadRecord, PesIdentified, Pes, Route::IdentifyThenLoad)->Unit(benchmark::kMillisecond);
// Format::Qh4 is written in full because plain Qh4 names a namespace in this file.
BENCHMARK_CAPTURE(LoadRecord, Qh4ByName, Format::Qh4, Route::Name)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadRecord, Qh4Identified, Format::Qh4, Route::IdentifyThenLoad)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdentifyOnly, Dst, Tajima);
BENCHMARK_CAPTURE(IdentifyOnly, Pes, Pes);
BENCHMARK_CAPTURE(IdentifyOnly, Qh4, Format::Qh4);
