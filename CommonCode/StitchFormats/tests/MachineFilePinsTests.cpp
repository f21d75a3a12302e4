// Pinned digests of every machine format: the bytes written for a seeded design with
// jumps, trims, stops, long moves and marks, and every stitch, colour and note read back
// (into an empty design, a design list and a design that already holds stitches), and
// the files a path save of design records writes with what the record reads back.
#include "StitchFormats/HusVipCompressor/HusVipCodec.h"
#include "StitchFormats/PesFile.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"
#include "StitchFormatsTestSupport.h"

#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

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

void Make(IDesign& d, int n, unsigned seed, bool messy, int blocks = 6)
{
    std::mt19937 rng(seed);
    int x = -300, y = -200;
    for (int c = 0; c < blocks; ++c) {
        ColourData col;
        col.colours[0] = rng() & 0xFFFFFF;
        std::snprintf(col.code, sizeof col.code, "%u", static_cast<unsigned>(rng() % 900));
        std::snprintf(col.manufacturer, sizeof col.manufacturer, "%s", c % 2 ? "Madeira" : "Sulky");
        d.AddColourStitch(col, {x, y}, messy && c == 2);
        for (int i = 0; i < n / blocks; ++i) {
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
                else if (r == 7 && c < blocks - 2)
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
        {Format(0), 0x3e0eec8901e91cc0ull, 0xe94dc91a8df27009ull, 0xe94dc91a8df27009ull, 0xf4bb9b3867adf86cull, 0xea80f610e99e1436ull},
        {Format(1), 0xb77d35546337fc1cull, 0x2f0451b8c584a5fcull, 0x2335045fc77d0a4cull, 0xc5c8cebab0799e01ull, 0xcb90f5d494a8c109ull},
        {Format(2), 0x7579082de9612748ull, 0x5660976b1cc62738ull, 0xf197c9c1ab655a33ull, 0xc9c61f0ed09902bbull, 0xaafbf7a682deb698ull},
        {Format(3), 0x9862ff00818ec599ull, 0x35c5981158b85e29ull, 0x9407f45dcb221ce0ull, 0x4a985d01637b7ffcull, 0x62de89e8064461bdull},
        {Format(4), 0x1d2d4eb7d605c46cull, 0x0c4b1565a56d55d7ull, 0x28fbad8f374ff05full, 0x410fcc52bb7d6954ull, 0x34a93a99c01f2e48ull},
        {Format(5), 0x9fbc5747de558dc8ull, 0x4a9a07b018a57255ull, 0xc554418e894514b8ull, 0x6e27d234acca4880ull, 0x80483565cb60e05eull},
        {Format(6), 0x894ccd58c6b500f2ull, 0x3de74831496bd2e0ull, 0x027dd72681969ae1ull, 0x1a7debf716c0d456ull, 0x4cd40da53065bf6bull},
        {Format(7), 0xd3647a812b8af0f6ull, 0xe3b824bb8ba52820ull, 0x0c9b374937097ffbull, 0xbbdf9606e22f199bull, 0xd2b539ef9b7ed52dull},
        {Format(8), 0x8d727032e45a8e6eull, 0x4bb8c9c2a077a532ull, 0x05eda1b349d500faull, 0x30c27f211df5b54bull, 0x8b202802662cb6bcull},
        {Format(9), 0x2d1a01f118418bacull, 0xbf4aada8d7ac76a4ull, 0x1de125f5ff1b439dull, 0x2142a2eeeadb5343ull, 0x5946cb71f6098292ull},
        {Format(10), 0x94c41b7a3ffd2988ull, 0x8f7cf2502711e861ull, 0xe985ebbe2afba70full, 0x29e116a6aeb9c1c2ull, 0xa5d8454fe566b0c2ull},
        {Format(11), 0x8ea92e813ba3c4a0ull, 0xaa32235f3b549146ull, 0xaa32235f3b549146ull, 0x2f5318b5f686c423ull, 0x2dd85e49ab5edd26ull},
    });
    CheckPesPins(src, 0xc64b2859bf775624ull, 0xc993a247f791ca01ull);
}

TEST(MachineFilePins, EveryFormatFromAnotherDesignType)
{
    auto src = std::make_shared<ForwardingDesign>();
    Make(*src, 4500, 10, true);
    CheckPins(src, {
        {Format(0), 0x72e07d864e70a9afull, 0xbd326f70932b6321ull, 0xbd326f70932b6321ull, 0x5c4f78f0679e948cull, 0xe96f03cb403e1031ull},
        {Format(1), 0x37983b3097bfcc57ull, 0xe0113a89b031efe9ull, 0x7d9620fcbcdd4eb1ull, 0xea9e22033d2813ccull, 0x39705819d4c49353ull},
        {Format(2), 0xa874967bd8691513ull, 0xd646b0b26b0a992dull, 0xa349d39ec6e0ee59ull, 0x50aa77453a823cf0ull, 0x47cba56e3e36d83dull},
        {Format(3), 0xecc6517e91a369e9ull, 0xc796edbf17ea3116ull, 0x459cb8777abd08ebull, 0x5451832961bc2d27ull, 0x200418ebcf4d5065ull},
        {Format(4), 0x7df677a99b582cdfull, 0x898b88c793d81facull, 0x07b20022a4885defull, 0x848ad9c04a751b2dull, 0x8d5cd653b86b857eull},
        {Format(5), 0x391a51380a0ce342ull, 0xd646b0b26b0a992dull, 0xa349d39ec6e0ee59ull, 0x50aa77453a823cf0ull, 0xc5dcc7863021f58cull},
        {Format(6), 0xf7cf90431656ec05ull, 0xb8706fb73d0d58ccull, 0x2659c48b99d31f93ull, 0x26f5310ce030b2e2ull, 0x2243d124d26bf291ull},
        {Format(7), 0x1fad19a730941b4cull, 0xd8fb42f190bdee66ull, 0x24e6e63e07c2b246ull, 0x55723ac639215b0bull, 0x25487902f8e8e1f6ull},
        {Format(8), 0x8d50b2ebb8321d4cull, 0x53ab6f21c0d9173aull, 0x5a47640818d0fb62ull, 0xbba191a4aa7f823eull, 0x056fb5b590d57bffull},
        {Format(9), 0xff57afa6a8759120ull, 0x6c4e5122f76fc2bfull, 0x92cc6c340a648cc9ull, 0xcc82964090cff9beull, 0xeb2949223dbc742bull},
        {Format(10), 0x215b68a1b92d7472ull, 0x3f910e400ed13fc4ull, 0x8cbfcaf9b33bcad7ull, 0x7ad2ededc23c5e35ull, 0x5c16d1b2aef1bca7ull},
        {Format(11), 0x2f814abc7234798bull, 0x050dfd437dc3ed3cull, 0x050dfd437dc3ed3cull, 0xf601679b22749e6dull, 0x2dcd85f5322dbc97ull},
    });
    CheckPesPins(src, 0xe6d227e151799dadull, 0x4433dc66404ed1f3ull);
}

// Large enough for the codec's whole window, the thumbnails' every row and the
// converters' bulk paths; eleven colour blocks, so a merged SEW save splits.
TEST(MachineFilePins, EveryFormatFromALargeDesign)
{
    auto src = std::make_shared<CSimpleDesign>();
    Make(*src, 30000, 31, true, 11);
    CheckPins(src, {
        {Format(0), 0xf259719903636481ull, 0xff419f5b6c4726e0ull, 0xff419f5b6c4726e0ull, 0x54f9642c4a6537dbull, 0x09ef87af548481f5ull},
        {Format(1), 0x1814585c8c55b153ull, 0xc2d336ec766cc3bcull, 0x6de2a355092de967ull, 0xa24e36dcb97f079bull, 0x9484ed864d1cb099ull},
        {Format(2), 0x7d7b9bd0db033f68ull, 0x42bcbe9d09410b25ull, 0x68c7d2a45cf02e97ull, 0x38b5dc599147e114ull, 0xa56a4c638c1db1bdull},
        {Format(3), 0x8ff792f715a5413dull, 0x2cbec9da5bbe6790ull, 0x907e458a13a93b6full, 0xdb48c13c5420c11full, 0x70629e735259ff7bull},
        {Format(4), 0xfe29c6a1c3199f90ull, 0x0bf0b08548be39b9ull, 0x282143bcd0bc8accull, 0xae50d130bb121ef0ull, 0x98ae9da6d116c0e8ull},
        {Format(5), 0x9c1690401083cbc1ull, 0x0e5ad112823c7c62ull, 0x6043cfe312c35ca7ull, 0xcb87cee993a3d207ull, 0xf16c1ec99f4f7ee0ull},
        {Format(6), 0x73f79ab84f570bd6ull, 0x1f7ed9e60e577de6ull, 0x1df4658455213087ull, 0x29584645d81f3e60ull, 0x516442878400fb80ull},
        {Format(7), 0xa53cb1d7114fafacull, 0x3c34652dfd0a58ceull, 0x8a9ac3543c01bf64ull, 0xfa51b2589691493dull, 0x516442878400fb80ull},
        {Format(8), 0xde9872b5e6270280ull, 0xb18809b0d946f082ull, 0x1e69267a07ba3902ull, 0x075896fea70be203ull, 0x3328e36a56ad7ad3ull},
        {Format(9), 0xd45a24c7a63fddb6ull, 0x7f8e2077ed2b947eull, 0x35fb2bf01906d10eull, 0x18d799ea50611fa8ull, 0x2e82692f6e72e40dull},
        {Format(10), 0x016c0adc0dbc1947ull, 0xcadc1d0fb7f4dcf4ull, 0x569ad1a71b88275cull, 0xbace9ba9f2056631ull, 0x6e85f6391c70f4e8ull},
        {Format(11), 0x785130081944ec3bull, 0x9ee482a8bed92ff4ull, 0x9ee482a8bed92ff4ull, 0x32b0ae82faba5597ull, 0xf107e20342fbee2bull},
    });
    CheckPesPins(src, 0x31d03b438192c9eeull, 0x320c4724ab1ac92dull);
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
    const QorTest::TempFolder temp("record-pins");
    const fs::path& dir = temp.path();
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
        {".vip", 0x476a4e85f30aadb1ull, 0x8684cba25425550full, 1},
        {".hus", 0xbb5c7034bc5930d6ull, 0x73a55fb36189fe57ull, 1},
        {".dst", 0x8033bf1da4a0a79full, 0x1692e4acad76b5d1ull, 1},
        {".10o", 0x6954fccf5807314bull, 0x7a0b04f053f558c3ull, 1},
        {".pcs", 0xa19b93e90d0275a7ull, 0x4f63b9601cc1e79dull, 1},
        {".exp", 0x3f3dff19cc5e80c2ull, 0x94a82fec1e5f1783ull, 1},
        {".pes", 0xafa6b494228e3a35ull, 0xa6eeb71d18d360f3ull, 1},
        {".pec", 0x46732b0275ffa0e5ull, 0xdd8eb303bf92ba83ull, 1},
        {".sew", 0x6293ed37ca063e81ull, 0x9de3732605ddd963ull, 4},
        {".jef", 0x6512d660d8cbe2a3ull, 0x1f3e9730f0924b7full, 1},
        {".xxx", 0xd2ab27c7fe8ca648ull, 0x2601d382c845252full, 1},
        {".shv", 0x09cca9c57296bb7aull, 0x62dc7f22be174cbbull, 1},
    });
}
