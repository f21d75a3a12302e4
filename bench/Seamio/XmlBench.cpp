// Pattern documents in their XML form: a 10 MB document read from a file into
// rows (target < 200 ms), the save of a 100,000-stitch pattern through the file
// manager (target < 300 ms), and the plain stitch list of the same pattern
// written as rows into a document and a file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDStitchIterator.h"
#include "Seamio/Storage/ifcSDFileManager.h"
#include "Seamio/Xml/SDF_XMLFile.h"
#include "Seamio/Xml/SDF_XMLParser.h"
#include "Seamio/Xml/XMLHelper.h"
#include "Seamio/tests/MemoryFile.h"
#include "Seamio/tests/StitchDataTestSupport.h"

namespace {
// Times the XML path in both directions. The reading benchmark makes its own document with
// XMLHelper and parses it into rows, without starting the library. The two writing ones share a
// pattern held by library(): one writes its stitches row by row into a document and a file, the
// other goes through the whole SavePattern call. Failures abort the process, so no time is
// reported for work that was not done.
constexpr std::size_t kDocumentBytes = 10u * 1024u * 1024u;
constexpr int kStitches = 100000;

class Library {
public:
    Library()
    {
        if (InitializeSDLibrary() != 0) std::abort();
        std::vector<unsigned char> stitches;
        for (int i = 0; i < kStitches; ++i) {
            stitches.push_back(i % 2 ? 0xF0 : 0x10); // needle left and right by 1.6 mm
            stitches.push_back(0x05);                // feed 0.5 mm
        }
        pattern.reset(ifcSDNormalPatternFactory::Instance()->Create());
        if (!pattern->GetNormalPatternCreateIfc()->AddStitchdata(
                MakeStitchData(SD_STITCH_DATA_SDC001, stitches, 100, 100, 0)))
            std::abort();
    }
    ~Library()
    {
        // Members are destroyed only after the destructor body, so without this reset the pattern
        // would be deleted when the library is already torn down.
        pattern.reset();
        TearDownSDLibrary();
    }
    std::unique_ptr<ifcSDPatternCreate> pattern;
};

Library& library()
{
    // Built by the first benchmark that asks for it and destroyed at process exit, so the pattern
    // is made once for both writers.
    static Library instance;
    return instance;
}

// A document of stitch sections as the writer makes them, at least 10 MB long.
std::vector<unsigned char> tenMegabytes()
{
    XMLHelper xml;
    xml.Header();
    xml.Begin("SeamRoot");
    // The size is checked before a section is added, so the document passes 10,485,760 bytes by at
    // most part of one section, plus the closing tag.
    for (int n = 1; xml.xmlData().size() < kDocumentBytes; ++n) {
        // The number makes each section name different, and the same string opens and closes the
        // section.
        const OMString name("Stitch_" + std::to_string(n));
        xml.Begin(name);
        // Evaluated from left to right, so X climbs in steps of 7 and wraps below 4500: n = 642
        // gives 4494, n = 643 gives 1.
        xml.WriteLong("X", n * 7 % 4500);
        xml.WriteLong("Y", -n);
        xml.WriteLong("Z", 0);
        xml.End(name);
    }
    xml.End("SeamRoot");
    return {xml.xmlData().begin(), xml.xmlData().end()};
}
} // namespace

static void BM_XmlTenMegabytesIntoRows(benchmark::State& state)
{
    MemoryFile file(tenMegabytes());
    unsigned int size = 0;
    file.GetSize(size);
    std::size_t rows = 0;
    for (auto _ : state) {
        // A new helper for each iteration, so the rows of the last read do not add to this one.
        XMLHelper xml;
        file.Seek(0, 1);
        SDF_XMLFile document;
        // Zero counts as a failure just like a negative result.
        if (document.Deserialize(&file, xml.GetXMLRows()) <= 0) std::abort();
        rows = xml.GetXMLRows().size();
        benchmark::DoNotOptimize(xml.GetXMLRows().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * size);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows));
}
BENCHMARK(BM_XmlTenMegabytesIntoRows)->Unit(benchmark::kMillisecond);

static void BM_XmlWriteStitchesOf100kPattern(benchmark::State& state)
{
    Library& lib = library();
    std::unique_ptr<ifcSDStitchIterator> stitches(lib.pattern->CreateStitchIterator());
    if (!stitches) std::abort();
    XMLHelper xml;
    for (auto _ : state) {
        xml.Header();
        xml.Begin("SeamRoot");
        SDF_XMLParser::serializePattern(stitches.get(), &xml);
        xml.End("SeamRoot");
        SDF_XMLFile document;
        document.SetString(OMString(xml.xmlData()));
        MemoryFile file;
        if (!document.Serialize(&file)) std::abort();
        // The position after the write depends on all that was written, which keeps the work from
        // being optimised away.
        benchmark::DoNotOptimize(file.Tell());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kStitches);
}
BENCHMARK(BM_XmlWriteStitchesOf100kPattern)->Unit(benchmark::kMillisecond);

static void BM_XmlSave100kStitchPattern(benchmark::State& state)
{
    // Has to come before the file manager is fetched, because the first call starts the library.
    Library& lib = library();
    ifcSDFileManager* manager = ifcSDFileManager::Instance();
    manager->SetBrandLock(false);
    // The pattern is the shared one, so the brand stays set on it after this benchmark, as the
    // open brand lock does on the manager.
    lib.pattern->SetBrand(SL_PRODUCT_BRAND_MOLNE);
    std::size_t bytes = 0;
    for (auto _ : state) {
        MemoryFile file;
        if (manager->SavePattern(&file, ".xml", lib.pattern.get()) != 0) std::abort();
        // The file starts empty, so the position after the save is the length of the document; it
        // is reported as a counter of its own.
        bytes = file.Tell();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kStitches);
    state.counters["document_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_XmlSave100kStitchPattern)->Unit(benchmark::kMillisecond);
