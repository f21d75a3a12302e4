// The node registry's text commands over a small tree: fuzzed node ids and
// word lists of any length and content, run one after another on the same
// tree, so that moves, deletions and generated designs meet later commands.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzBytes.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/DesignElements/SDE_NormalDesign.h"
#include "Seamio/Shapes/SDE_NodeDB.h"
#include "Seamio/tests/ColourBlockTestSupport.h"
#include "Seamio/tests/DesignTestSupport.h"

namespace {

// Words the commands know, so that the fuzzer reaches them quickly.
const char* const kWords[] = {"nib", "nid", "nit", "gsd", "gbd", "cbf", "Recentre", "Delete", "Position", "cnt",
                              "p", "v", "sar", "sah", "sas", "safa", "true", "false", "inc", "dec", "abs", "tb",
                              "tf", "tt", "top", "centre", "bottom", "90", "270", "135", "-7", "2147483648"};

std::string word(QorFuzz::Reader& in)
{
    const std::uint8_t kind = in.byte();
    if (kind < 200) return kWords[kind % (sizeof kWords / sizeof kWords[0])];
    std::string text;
    for (int i = 0, n = in.byte() % 24; i < n; ++i) text += static_cast<char>(in.byte());
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = InitializeSDLibrary() == 0;
    if (!started) return 0;
    QorFuzz::Reader in{data, size};
    auto root = std::make_unique<designtest::TestComposite>();
    std::vector<unsigned short> ids = {root->GetNodeId()};
    for (int i = 0, n = 1 + in.byte() % 3; i < n; ++i) {
        auto* d = new SDE_NormalDesign(root->GetSharedMutex());
        ifcSDColourBlock* block = d->CreateColourBlock();
        block->AddStitchData(colourblocktest::Chunk(colourblocktest::Steps(1 + in.byte() % 20, 10, 0)),
                             SD_STITCH_DATA_DESIGN);
        d->AddColourBlock(block);
        if (root->AddChildDesign(d) == 0) {
            delete d;
            continue;
        }
        ids.push_back(d->GetNodeId());
        ids.push_back(block->GetNodeId());
    }
    for (int c = 0, calls = in.byte() % 12; c < calls; ++c) {
        const std::uint8_t pick = in.byte();
        const unsigned short id = pick < 240 ? ids[pick % ids.size()] : static_cast<unsigned short>(in.word());
        std::list<OMString> words;
        for (int w = 0, n = in.byte() % 8; w < n; ++w) words.emplace_back(word(in));
        OMString out;
        SDE_NodeDB::Instance()->CallNodeFunction(id, words, out);
    }
    return 0;
}
