// Designs moved between machine files: load, save, load and save again must settle on
// the same bytes and keep every needle point, colour change, trim and stop the format
// can hold.
#include "StitchFormats/HusVipCompressor/HusVipCodec.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormatsTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace StitchFormatsTest;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr uint8_t kStitch = uint8_t(EAbsStitchCommand::Stitch);
constexpr uint8_t kChange = uint8_t(EAbsStitchCommand::ColourChange);
constexpr uint8_t kStop = uint8_t(EAbsStitchCommand::Stop);
constexpr uint8_t kTrim = uint8_t(EAbsStitchCommand::Trim);

struct Saved {
    int status = -1;
    Bytes bytes;
};

Saved SaveDesign(const IDesign& design, Format format)
{
    auto codec = MakeHusVipCodec();
    auto options = MakeSaveInformation(false);
    options->SetS("Filename", "/designs/rose.any");
    options->SetS(SaveKeys::kJefTime, "20260101120000");
    MemoryRetriever r;
    Saved s;
    s.status = Save(design, r, format, options.get(), codec.get());
    for (size_t i = 0; i < r.Count(); ++i)
        s.bytes.insert(s.bytes.end(), r.Bytes(i).begin(), r.Bytes(i).end());
    return s;
}

int LoadDesign(const Bytes& bytes, Format format, CSimpleDesign& out)
{
    auto codec = MakeHusVipCodec();
    auto encoding = MakeWin1252Encoding();
    Archivers::MemoryStreamRW in(bytes);
    DesignInfo info;
    return Load(out, in, 0, format, DesignDecodingSupport{encoding.get(), codec.get(), nullptr}, info);
}

// What a machine sews: needle points with the command they carry, and the colour of
// each block.
struct Sewn {
    std::vector<CAbsStitch> points;
    std::vector<unsigned> colours;
};

Sewn Sewing(const IDesign& d)
{
    Sewn s;
    for (const CAbsStitch& st : Stitches(d))
        if (st.command != uint8_t(EAbsStitchCommand::Jump))
            s.points.push_back(st);
    for (unsigned long i = 0; i < d.GetColourCount(); ++i)
        s.colours.push_back(d.GetColour(i).colours[0]);
    return s;
}

std::string Describe(const std::vector<CAbsStitch>& points)
{
    std::ostringstream out;
    for (const CAbsStitch& p : points)
        out << int(p.command) << "@" << p.position.x << "," << p.position.y << " ";
    return out.str();
}

} // namespace

TEST(MachineFileRoundTrip, Probe)
{
    CSimpleDesign d;
    d.AddColourStitch(Colour(0x0000FF), {-150, -100}, false);
    for (PointI p : {PointI{-140, -100}, PointI{-100, -90}, PointI{-100, -90}, PointI{100, -90}})
        d.AddStitch(Stitch(p.x, p.y));
    d.AddStitch(Stitch(100, -90, kTrim));
    for (PointI p : {PointI{120, 200}, PointI{130, 210}, PointI{140, 200}})
        d.AddStitch(Stitch(p.x, p.y));
    d.AddStitch(Stitch(140, 200, kStop));
    d.AddStitch(Stitch(150, 210));
    d.AddColourStitch(Colour(0xFF0000), {150, 210}, false);
    for (PointI p : {PointI{160, 200}, PointI{170, 210}})
        d.AddStitch(Stitch(p.x, p.y));
    d.AddColourStitch(Colour(0x00FF00), {-200, 150}, false);
    for (PointI p : {PointI{-190, 150}, PointI{-180, 160}})
        d.AddStitch(Stitch(p.x, p.y));
    std::cout << "design " << Describe(Stitches(d)) << "\n";
    for (Format f : {Vip, Hus, Tajima, Toyota, Molne, Melco, Pes, Pec, Sew, Jef, Xxx, Shv}) {
        Saved s1 = SaveDesign(d, f);
        CSimpleDesign l1;
        const int st1 = LoadDesign(s1.bytes, f, l1);
        Saved s2 = SaveDesign(l1, f);
        CSimpleDesign l2;
        const int st2 = LoadDesign(s2.bytes, f, l2);
        Saved s3 = SaveDesign(l2, f);
        std::cout << int(f) << " save " << s1.status << " load " << st1 << " save " << s2.status << " load " << st2
                  << " fixed " << (s2.bytes == s3.bytes) << "\n  L1 " << Describe(Stitches(l1)) << "\n  L2 "
                  << Describe(Stitches(l2)) << "\n";
    }
}
