// Pinned digests of every machine format: the bytes written for a seeded design with
// jumps, trims, stops, long moves and marks, and every stitch, colour and note read back
// (into an empty design, a design list and a design that already holds stitches), and
// the files a path save of design records writes with what the record reads back.
#include "StitchFormats/HusVipCompressor/HusVipCodec.h"
#include "StitchFormats/PesFile.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormats/DesignRecordLoadSave.h"
#include "StitchFormatsTestSupport.h"

#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "Qh4/Emb/Qh4DesignData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

using namespace StitchFormatsTest;

namespace {

struct Fnv {
    unsigned long long h = 1469598103934665603ull;
    void Add(const void* p, size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void Value(T x)
    {
        Add(&x, sizeof x);
    }
};

class OneStreamRetriever : public IArchiverRetriever {
public:
    IArchiverStream* GetArchiver() override { return &stream; }
    void CreateAnotherArchiver(bool) override {}
    bool IsArchiverValid() override { return true; }
    Archivers::MemoryStreamRW stream;
};

void Make(IDesign& d, int n, unsigned seed, bool messy)
{
    std::mt19937 rng(seed);
    int x = -300, y = -200;
    for (int c = 0; c < 6; ++c) {
        ColourData col;
        col.colours[0] = rng() & 0xFFFFFF;
        std::snprintf(col.code, sizeof col.code, "%u", static_cast<unsigned>(rng() % 900));
        std::snprintf(col.manufacturer, sizeof col.manufacturer, "%s", c % 2 ? "Madeira" : "Sulky");
        d.AddColourStitch(col, {x, y}, messy && c == 2);
        for (int i = 0; i < n / 6; ++i) {
            CAbsStitch s;
            const int r = static_cast<int>(rng() % 100);
            const int step = r < 3 ? 300 : 40;
            x += static_cast<int>(rng() % (2 * step + 1)) - step;
            y += static_cast<int>(rng() % (2 * step + 1)) - step;
            x = std::clamp(x, -380, 380);
            y = std::clamp(y, -330, 330);
            s.position = {x, y};
            s.command = 0;
            if (messy) {
                if (r == 5)
                    s.command = 1;
                else if (r == 6)
                    s.command = 4;
                else if (r == 7 && c < 4)
                    s.command = 3;
                if (r == 8)
                    s.markFlag = 1;
                if (r == 9)
                    s.visible = 0;
            }
            d.AddStitch(s);
        }
    }
    d.SetDesignNotes(L"notes here");
}

void HashDesign(Fnv& h, const IDesign& d)
{
    h.Value(d.GetStitchCount());
    h.Value(d.GetColourCount());
    for (auto it = d.GetStitchReader(); !it->IsDone(); it->Next()) {
        const CAbsStitch s = it->GetCurrentItem();
        h.Value(s.position.x);
        h.Value(s.position.y);
        h.Value(s.colourIndex);
        h.Value(s.command);
        h.Value(s.markFlag);
        h.Value(s.visible);
    }
    for (unsigned long i = 0; i < d.GetColourCount(); ++i) {
        const ColourData c = d.GetColour(i);
        h.Value(c.colourCount);
        h.Add(c.colours, sizeof c.colours);
        h.Value(c.materialType);
        h.Value(c.weightIndex);
        h.Value(c.blended);
        h.Add(c.lengths, sizeof c.lengths);
        h.Add(c.code, sizeof c.code);
        h.Add(c.name, sizeof c.name);
        h.Add(c.manufacturer, sizeof c.manufacturer);
    }
    const std::wstring notes = d.GetDesignNotes();
    h.Add(notes.data(), notes.size() * sizeof(wchar_t));
}

struct Pin {
    Format format;
    unsigned long long bytes, read, list, into, merged;
};

void CheckPins(const std::shared_ptr<IDesign>& src, const std::vector<Pin>& pins)
{
    auto codec = MakeHusVipCodec();
    auto options = MakeSaveInformation(false);
    options->SetS("Filename", "digest.shv");
    options->SetS(SaveKeys::kJefTime, "20260101120000"); // a fixed stamp
    DesignDecodingSupport support{nullptr, codec.get(), nullptr};
    for (const Pin& pin : pins) {
        SCOPED_TRACE(static_cast<int>(pin.format));
        OneStreamRetriever r;
        ASSERT_EQ(Save(*src, r, pin.format, options.get(), codec.get()), SaveOk);
        const auto bytes = r.stream.GetBytes();
        Fnv hb, hr, hl, hi, hm;
        hb.Add(bytes.data(), bytes.size());
        EXPECT_EQ(hb.h, pin.bytes);
        {
            Archivers::MemoryStreamRW in(bytes);
            CSimpleDesign d;
            DesignInfo info;
            ASSERT_EQ(Load(d, in, 0, pin.format, support, info), LoadOk);
            HashDesign(hr, d);
            EXPECT_EQ(hr.h, pin.read);
        }
        {
            Archivers::MemoryStreamRW in(bytes);
            DesignList list;
            DesignInfo info;
            ASSERT_EQ(Load(list, in, 3, pin.format, support, info), LoadOk);
            for (const auto& d : list)
                HashDesign(hl, *d);
            EXPECT_EQ(hl.h, pin.list);
        }
        {
            Archivers::MemoryStreamRW in(bytes);
            ForwardingDesign d;
            Make(d, 50, 1, false);
            DesignInfo info;
            ASSERT_EQ(Load(d, in, 0, pin.format, support, info), LoadOk);
            HashDesign(hi, d);
            EXPECT_EQ(hi.h, pin.into);
        }
        DesignList both{src, src};
        OneStreamRetriever r2;
        const int status = Save(both, r2, pin.format, options.get(), codec.get());
        const auto merged = r2.stream.GetBytes();
        hm.Add(merged.data(), merged.size());
        hm.Value(status);
        EXPECT_EQ(hm.h, pin.merged);
    }
}

void CheckPesPins(const std::shared_ptr<IDesign>& src, unsigned long long bytesPin, unsigned long long designsPin)
{
    CPESReadWrite writer{src};
    OneStreamRetriever r;
    ASSERT_EQ(writer.Save(r, nullptr, nullptr), SaveOk);
    const auto bytes = r.stream.GetBytes();
    Fnv hb, hd;
    hb.Add(bytes.data(), bytes.size());
    EXPECT_EQ(hb.h, bytesPin);
    Archivers::MemoryStreamRW in(bytes);
    CPESReadWrite reader;
    DesignDecodingSupport support;
    DesignInfo info;
    ASSERT_EQ(reader.Load(in, support, info), LoadOk);
    std::vector<std::shared_ptr<IDesign>> designs;
    reader.GetDesigns(designs);
    for (const auto& d : designs)
        HashDesign(hd, *d);
    CSimpleDesign one;
    reader.GetDesign(one);
    HashDesign(hd, one);
    EXPECT_EQ(hd.h, designsPin);
}

} // namespace

TEST(MachineFilePins, EveryFormatFromASimpleDesign)
{
    auto src = std::make_shared<CSimpleDesign>();
    Make(*src, 3500, 8, true);
    CheckPins(src, {
        {Format(0), 0xaf13bd69426e581cull, 0xd21b7d39ac8005c7ull, 0xd21b7d39ac8005c7ull, 0xc2c0c2cd235be748ull, 0xa1559d1722e0a6e7ull},
        {Format(1), 0x6a4f5bbe81d18755ull, 0x65b83d8b87a0a205ull, 0x6a156ee78cbcf65dull, 0x3a18e5961e3f5112ull, 0xaa6f40058555a80cull},
        {Format(2), 0xb33ee63f7abd6af3ull, 0xa418369927b5f4a4ull, 0x67cb2fb9ed372741ull, 0x41fd62245d3ac125ull, 0xa46e6b5874e13b27ull},
        {Format(3), 0xc99b811ebc96e7f9ull, 0x946f2cc2baecc14full, 0xa39ff75710ebcd46ull, 0x3262b6b23fe9e11cull, 0xa5c697f151c0d9a7ull},
        {Format(4), 0xac959733e86cd5d3ull, 0xfafa515c8d63353aull, 0x2ae01abef610f505ull, 0x46abdb85ce774d47ull, 0x75dfe6145031af43ull},
        {Format(5), 0x1d84b2c00d94bec0ull, 0x7577831999c94614ull, 0x14cd7061bc57adbfull, 0xd87eb26b64fe9547ull, 0x8d49cd532a109f72ull},
        {Format(6), 0xb78c3798876b498dull, 0x1e1822f6ad986bcdull, 0xa6dce76670f324b9ull, 0x9dd197c6ef1e03ebull, 0xfff490ec1b2234d5ull},
        {Format(7), 0xaf246907db2f0ae2ull, 0xbabd04ed3ff7a9c7ull, 0xba812f1b869f3329ull, 0xe126ef66a0a4f662ull, 0x2d4a977a714bf4ccull},
        {Format(8), 0xd4f86312a31f8e06ull, 0x57bfe883a8a274dfull, 0xed30e66364cf1d8eull, 0x9d7989b1892334acull, 0xae84eab4e7892bd6ull},
        {Format(9), 0x498afeb101fcdf57ull, 0x4e222b610998eb4dull, 0x1049193cc439764cull, 0xa12ac8d93866e354ull, 0x8689d8f17ba50f54ull},
        {Format(10), 0xbc849b5ba5d940d2ull, 0x3ea805ba2a814f80ull, 0xa4577bcc17e101e9ull, 0x41c1b9db4b1f02ddull, 0x8a48efe110d4812aull},
        {Format(11), 0xab0c259835f937ddull, 0xeb80f346b6916543ull, 0xc45d2b1bdd3aac48ull, 0x6b15904512479eaeull, 0x2d827ebc11224d74ull},
    });
    CheckPesPins(src, 0x1c05f5571d215e29ull, 0xd2b95c4bcbbadd5full);
}

TEST(MachineFilePins, EveryFormatFromAnotherDesignType)
{
    auto src = std::make_shared<ForwardingDesign>();
    Make(*src, 4500, 10, true);
    CheckPins(src, {
        {Format(0), 0xfa8208537e9f2bb2ull, 0xc708c881365f2fe7ull, 0xc708c881365f2fe7ull, 0x2a8fe92123572252ull, 0xb1ea2fce0c934c94ull},
        {Format(1), 0x1082d655540b1f2aull, 0xd0564ccebb01d8a3ull, 0x53f8b9fe9d7232b5ull, 0x21afb94110640222ull, 0x28fd9dd886cc6f0aull},
        {Format(2), 0x46499055f245eee3ull, 0x1a907df0a8e9231full, 0x018b8537dfb913eaull, 0x58844f7dd84bc30eull, 0x3cf74ebe8f0cb6eeull},
        {Format(3), 0x0f3ff73284c07cb1ull, 0xc25a6ff255cde974ull, 0x244bb2d388258f21ull, 0x517a883e18e5e209ull, 0xa5c545373f2d971dull},
        {Format(4), 0x74d4967591227ac8ull, 0xa3180ed368c43368ull, 0x6818ab412a253a91ull, 0x968fdc49f20bb64dull, 0x1473849157ccbb9aull},
        {Format(5), 0xdc7fd9a3092549e2ull, 0x1a907df0a8e9231full, 0x018b8537dfb913eaull, 0x58844f7dd84bc30eull, 0x0af27c8c8b857f54ull},
        {Format(6), 0xf1c640b5237dc549ull, 0xc3a86b8444565e3bull, 0x1f91b918caafc768ull, 0x0f24bfa4bd7987d1ull, 0xf155c61bd486d88cull},
        {Format(7), 0x0db7b9d399f19682ull, 0x46244eeafa073489ull, 0x6d24e2229fa72c52ull, 0x80f72f7335e049d8ull, 0xb7a50d8a31e42649ull},
        {Format(8), 0x36839f3ec0a08e77ull, 0xcef3461d0be36ce2ull, 0x4ca98d11843998d6ull, 0x43716a290488874aull, 0x471be8446b3b149full},
        {Format(9), 0xdd99b5696bd5f7d5ull, 0x88bce9ea494af6dbull, 0x4cb4035c881ec71dull, 0x12bda3aa89ccfac0ull, 0x76c89672d0d61f42ull},
        {Format(10), 0x401116a59079d5daull, 0xcda39a4367bcae3eull, 0xb55b8ca146c88a3bull, 0x12e0571076b417cbull, 0xf77b207b97b38b0cull},
        {Format(11), 0xed0bc980c5173a50ull, 0x1d0ddbb3191e56f7ull, 0x253dc3291785f9ebull, 0x8c8c8637fd306984ull, 0x8227308ff722d1c9ull},
    });
    CheckPesPins(src, 0x5c6b39f7dbf5a5a3ull, 0x84dd7d264101f3e7ull);
}

namespace {

// Every file a path save wrote (sorted by name), then what the design record reads
// back from the first of them: sub-designs converted back to the legacy list, and the
// hoop the byte form takes from the file.
struct RecordPin {
    const char* extension;
    unsigned long long files, record;
    size_t fileCount; // a SEW file holds at most twelve colour blocks, the rest go to d_1, d_2...
};

void CheckRecordPins(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& subs, const std::vector<RecordPin>& pins)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("record-pins-" + std::to_string(getpid()));
    auto options = MakeSaveInformation(false);
    options->SetS("Filename", "digest");
    options->SetS(SaveKeys::kJefTime, "20260101120000");
    for (const RecordPin& pin : pins) {
        SCOPED_TRACE(pin.extension);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path file = dir / (std::string("d") + pin.extension);
        const std::wstring path = file.wstring();
        ASSERT_TRUE(Save(path, subs, options.get()).Succeeded());
        std::vector<fs::path> written;
        for (const auto& e : fs::directory_iterator(dir))
            written.push_back(e.path());
        std::sort(written.begin(), written.end());
        Fnv hf, hr;
        for (const auto& p : written) {
            const std::string name = p.filename().string();
            hf.Add(name.data(), name.size());
            std::ifstream in(p, std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            hf.Add(bytes.data(), bytes.size());
        }
        EXPECT_EQ(hf.h, pin.files);
        EXPECT_EQ(written.size(), pin.fileCount);
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (bool merge : {false, true}) {
            Qh4::Qh4DesignData record;
            std::wstring name;
            const LoadReturn loaded = Load(bytes, path, record, 0, merge, &name);
            // A PES file of several designs without a multi-hoop type is refused on reading.
            hr.Value(loaded.error.value_or(-1));
            hr.Value(record.subDesigns.size());
            for (const auto& sub : record.subDesigns) {
                CSimpleDesign back;
                Qh4::Convert_EmbSubDesignToIDesign(*sub, back);
                HashDesign(hr, back);
            }
            if (record.hoop) {
                hr.Add(record.hoop->ID.data(), record.hoop->ID.size());
                hr.Value(record.hoop->Width);
                hr.Value(record.hoop->Height);
                hr.Value(record.hoop->Orientation);
            }
            hr.Add(name.data(), name.size() * sizeof(wchar_t));
        }
        EXPECT_EQ(hr.h, pin.record);
    }
    fs::remove_all(dir);
}

} // namespace

TEST(MachineFilePins, EveryFormatThroughTheDesignRecord)
{
    // Three sub-designs of six colours each, with stops: more than twelve colour blocks,
    // so a SEW save splits.
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> subs;
    for (unsigned seed : {21u, 22u, 23u}) {
        CSimpleDesign d;
        Make(d, 1200, seed, seed != 22u);
        auto sub = std::make_shared<Qh4::CEmbSubDesign>();
        Qh4::Convert_IDesignToEmbSubDesign(d, *sub);
        subs.push_back(sub);
    }
    CheckRecordPins(subs, {
        {".vip", 0xca69545824a5d79full, 0x0e6190ac561b3ca3ull, 1},
        {".hus", 0xcd8894079f259498ull, 0x77609209c22755a3ull, 1},
        {".dst", 0x921fd53434bd04baull, 0x0064c8796e53e743ull, 1},
        {".10o", 0x134e65c211eb684bull, 0x253f49cce60aa7dbull, 1},
        {".pcs", 0x11f1b2baf7bb8cb1ull, 0x8bea622ef7bdcf33ull, 1},
        {".exp", 0xa581a350c58e1714ull, 0xa91c507fc372a7dfull, 1},
        {".pes", 0x5f112fc1e7066a7dull, 0xa6eeb71d18d360f3ull, 1},
        {".pec", 0xaaad7aa86b4bc27aull, 0x780b2422a164e783ull, 1},
        {".sew", 0x5839fbf69f781fceull, 0x9de3732605ddd963ull, 4},
        {".jef", 0x58d19f197d0be496ull, 0x3d136c7c3b3c7467ull, 1},
        {".xxx", 0xe22d5e2b396fd34aull, 0x6388a6f7ae39f123ull, 1},
        {".shv", 0xf73f1aa56edc2c09ull, 0xa119c1e073377dc5ull, 1},
    });
}
