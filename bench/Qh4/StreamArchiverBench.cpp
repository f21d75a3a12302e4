// Stream archiving of a design of 100,000 stitches: every stitch's position, type and
// flags through the binary archiver, framed as one chunk per colour block, to memory
// and back. Figures are stitches per second.
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/IO/Qh4Chunk.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace QorSoftware::libQh4;

namespace {

constexpr int kStitches = 100000;
constexpr int kBlock = 1000;

// The two vectors run in parallel: entry i of both describes the same stitch, so they must have
// equal lengths.
struct Block {
    std::vector<Qh4PointL> points;
    std::vector<uint8_t> types;
};

class BlockChunk : public Qh4ChunkOf<BlockChunk, Block> {
public:
    static const char* _GetName() { return "bblk"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool IsMandatory() const override { return false; }
    bool Serialize(IStreamArchiver& ar, int) override
    {
        if (ar.IsStoring()) {
            // The count goes first because the reader sizes its vectors from it. The order of
            // fields per stitch (point, type, two flags) must match the reading branch below.
            ar.Wui32(uint32_t(m_record.points.size()));
            for (size_t i = 0; i < m_record.points.size(); ++i)
                ar.WPointL(m_record.points[i]).Wui8(m_record.types[i]).Wbool(1).Wbool(1);
            return true;
        }
        uint32_t n = 0;
        ar.Rui32Ex("StitchCount", n);
        // A count above 67,108,864 is refused before the vectors are resized, so a damaged count
        // can't ask for a huge allocation.
        if (n > (64u << 20))
            return false;
        m_record.points.resize(n);
        m_record.types.resize(n);
        for (uint32_t i = 0; i < n; ++i) {
            // Both flags are read only to move the stream on to the next stitch; Block has no
            // place for them.
            uint8_t selected, visible;
            ar.RPointLEx("Point", m_record.points[i]).Rui8Ex("Type", m_record.types[i]);
            ar.RboolEx("Selected", selected).RboolEx("Visible", visible);
        }
        return true;
    }
};

// The comma expression runs the registration while the file's globals are initialised, ahead of
// the benchmarks that create and read chunks by the type Block.
const bool s_registered = (RegisterChunkClass<BlockChunk, Block>(), true);

Qh4::CEmbSubDesign MakeDesign()
{
    Qh4::CEmbSubDesign d;
    for (int i = 0; i < kStitches; ++i) {
        // Spreads points over x from -1000 to 999 and y from -900 to 899 without a random
        // generator. Index 100 gives 3700 % 2000 - 1000 = 700 and 9100 % 1800 - 900 = -800.
        const CommonTypes::PointI p{(i * 37) % 2000 - 1000, (i * 91) % 1800 - 900};
        if (i % kBlock == 0)
            d.AddColourStitch(Qh4::MakeSoldierBlue(), p);
        else
            d.AddStitch(Qh4::CEmbStitch(p, Qh4::EmbStitchType::Stitch, true, true));
    }
    return d;
}

std::vector<uint8_t> Archive(const Qh4::CEmbSubDesign& d)
{
    MemoryStream out;
    StreamArchiver ar(out, true);
    auto chunk = Qh4Chunk::CreateChunk(typeid(Block));
    Block block;
    // The loop goes one step past the last stitch so that the final block is written too. With
    // 100,000 stitches, chunks are written at 1,000, 2,000 and so on to 99,000, and once more at
    // the end: 100 in all. The test for i != 0 avoids an empty chunk at the start.
    for (size_t i = 0; i <= d.stitches.size(); ++i) {
        if (i == d.stitches.size() || (i % kBlock == 0 && i != 0)) {
            chunk->Set(block);
            Qh4Chunk::WriteChunk(ar, chunk.get());
            // Starts the next block empty; otherwise each chunk would repeat the stitches of those
            // before it.
            block = Block();
        }
        if (i == d.stitches.size())
            break;
        const auto& s = d.stitches[i];
        block.points.push_back(Qh4PointL{s.pt.x, s.pt.y});
        block.types.push_back(uint8_t(s.stitchType));
    }
    return std::move(out.Bytes());
}

void BM_WriteDesign(benchmark::State& state)
{
    (void)s_registered;
    const auto design = MakeDesign();
    size_t bytes = 0;
    for (auto _ : state) {
        auto archived = Archive(design);
        bytes = archived.size();
        benchmark::DoNotOptimize(archived.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kStitches);
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}
BENCHMARK(BM_WriteDesign)->Unit(benchmark::kMillisecond);

void BM_ReadDesign(benchmark::State& state)
{
    const auto archived = Archive(MakeDesign());
    for (auto _ : state) {
        BufferStreamRO in(archived.data(), archived.size());
        StreamArchiver ar(in, false);
        size_t stitches = 0;
        // The number of chunks isn't stored up front, so reading goes on until the stream ends.
        while (!ar.IsEOF()) {
            auto chunk = Qh4Chunk::ReadChunk(ar, typeid(Block));
            Block b;
            chunk->Get(b);
            stitches += b.points.size();
        }
        benchmark::DoNotOptimize(stitches);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kStitches);
    state.SetBytesProcessed(int64_t(state.iterations() * archived.size()));
}
BENCHMARK(BM_ReadDesign)->Unit(benchmark::kMillisecond);

} // namespace
