// The PES reader fed arbitrary bytes; a design it accepts must write back as PES.
#include "Fundamentals/ArchiverStream.h"
#include "StitchFormats/PesFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {
// Loads the input as a PES design and, when exactly one design comes out, saves it through a
// second reader-writer. Retriever is the save target and keeps the output in memory.
class Retriever : public QorSoftware::StitchFormats::IArchiverRetriever {
public:
    // The stream stays owned by this object, so the pointer is valid only while the Retriever
    // lives.
    QorSoftware::IArchiverStream* GetArchiver() override { return &stream; }
    void CreateAnotherArchiver(bool) override {}
    bool IsArchiverValid() override { return true; }
    QorSoftware::Archivers::MemoryStreamRW stream;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorSoftware::StitchFormats;
    QorSoftware::Archivers::MemoryStreamRW in(data, size);
    auto encoding = MakeWin1252Encoding();
    DesignDecodingSupport support;
    // A raw pointer: encoding must outlive the load.
    support.charEncoding = encoding.get();
    DesignInfo info;
    CPESReadWrite reader;
    if (reader.Load(in, support, info) != LoadOk)
        return 0;
    std::vector<std::shared_ptr<QorSoftware::IDesign>> designs;
    reader.GetDesigns(designs);
    // Files giving no design or several are read but not written back.
    if (designs.size() == 1) {
        CPESReadWrite writer(designs);
        Retriever out;
        writer.Save(out, nullptr, nullptr);
    }
    return 0;
}
