// A motif record: eight little-endian 32-bit numbers (minimum width and height, maximum
// width and height, default width and height, default run length, data type) and then
// the stored form. The stored form is read on its own too. Whatever reads becomes a
// motif that is written back and read again, resized, flipped, padded, drawn along a
// short line both ways and repeated along it by the run maker and a motif line.
// Any input must end in a motif or none; never a crash, a hang or a large allocation.
#include "MotifManager/MotifInterface.h"
#include "MotifManager/MotifPointRun.h"
#include "MotifManager/MotifRun.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace MotifRun;

namespace {

constexpr std::size_t kHeaderNumbers = 8;
constexpr std::size_t kHeaderBytes = 4 * kHeaderNumbers;
// The motif is exercised at a real motif's size along a line of a real design's length.
constexpr int kLineLength = 400;

int32_t Number(const uint8_t* p)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    int32_t out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

class OneMotif : public IGetMotifByID {
public:
    explicit OneMotif(const CBaseMotif& m) : motif(m) {}
    std::shared_ptr<const IMotif> GetMotifByID(const MotifIdentifier&, bool) override { return motif.Clone(); }
    const CBaseMotif& motif;
};

void Exercise(const CBaseMotif& read)
{
    std::vector<uint8_t> bytes;
    if (read.SerializeWrite(bytes)) {
        CPointRunMotif again;
        if (!again.SerializeRead(bytes))
            std::abort(); // what was written must read
    }
    auto m = read.Clone();
    m->ResizeMotifToSize(40, 20);
    m->FlipXCoords();
    m->FlipYCoords();
    m->SpaceToWidth(60, 7);
    (void)m->GetTruePatternLength();
    std::vector<PointI> line;
    for (int x = 0; x < kLineLength; ++x)
        line.push_back({x, x / 3});
    std::vector<PointI> out;
    std::vector<int> types;
    for (bool fit : {false, true}) {
        m->fitToCurve = fit;
        m->DrawMotifToBuffer(&line[0], &line[40], &line[80], out, &types, nullptr);
        CMotifRunMaker maker;
        maker.motif = m.get();
        maker.spacing = 3.5;
        maker.SetupCurve_Pixels(line.data(), line.size(), false);
        try {
            maker.ProcessGeneral();
        } catch (const CMotifRunMaker::ProcessGeneralException&) {
        }
    }
    OneMotif source(*m);
    CMotifRunHelper helper;
    const PointI ends[] = {{0, 0}, {kLineLength, 50}};
    helper.SetOutline_Polyline(ends, 2);
    helper.SetMotif({true, 1}, {40, 20}, true, false);
    helper.SetRunningLength(15);
    helper.SetSpacing(4);
    std::vector<PointI> stitches;
    helper.GenerateMotifRunningLine(&source, stitches, true, EQorCurveHandling::CornerFlagCurve, 1.0,
                                    MiteredEndParams{1, 45}, MiteredEndParams{2, 60});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> all(data, data + size);
    CPointRunMotif plain;
    if (plain.SerializeRead(all))
        Exercise(plain);
    if (size < kHeaderBytes)
        return 0;
    int32_t n[kHeaderNumbers];
    for (std::size_t i = 0; i < kHeaderNumbers; ++i)
        n[i] = Number(data + 4 * i);
    const std::vector<uint8_t> stored(data + kHeaderBytes, data + size);
    if (auto motif = MakePattern(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], stored))
        Exercise(*motif);
    return 0;
}
