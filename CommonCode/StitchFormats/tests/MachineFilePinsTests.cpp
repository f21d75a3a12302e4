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
        {Format(0), 0xec12514acc5a753aull, 0x963d4eda789efedfull, 0x963d4eda789efedfull, 0xfd2292b2058be81aull, 0x5c5cfb8a21d8d81aull},
        {Format(1), 0xda030235641e9aafull, 0x407fb6b35f92846bull, 0x7b1d07d2f2185458ull, 0x5bd38de46a45096aull, 0xab174799a7347c89ull},
        {Format(2), 0x7579082de9612748ull, 0x5660976b1cc62738ull, 0xf197c9c1ab655a33ull, 0xc9c61f0ed09902bbull, 0xaafbf7a682deb698ull},
        {Format(3), 0x9862ff00818ec599ull, 0x35c5981158b85e29ull, 0x9407f45dcb221ce0ull, 0x4a985d01637b7ffcull, 0x62de89e8064461bdull},
        {Format(4), 0xdf98b5e7fb4c572aull, 0x342db5a463862995ull, 0xf26afdaa561184e1ull, 0x1f4091adf213ddceull, 0x1e907d10a987d252ull},
        {Format(5), 0x9fbc5747de558dc8ull, 0x4a9a07b018a57255ull, 0xc554418e894514b8ull, 0x6e27d234acca4880ull, 0x80483565cb60e05eull},
        {Format(6), 0x9239962833ce4fc4ull, 0xd60fd89a4b513e65ull, 0xc65284a4024a7fe3ull, 0x44b5a9db90902f87ull, 0x7ce28114f2e647fdull},
        {Format(7), 0x2553c491d4f426dbull, 0xa8d597f233e4ac54ull, 0xb62bed4575f916cfull, 0xb801c7789f853f63ull, 0x6d5f5186f85a22a5ull},
        {Format(8), 0xf0a3043492eac396ull, 0xfa03265eb9a22891ull, 0x66613c768972749eull, 0x063ad0875d332244ull, 0x57ca04a16d9eba1cull},
        {Format(9), 0xdb7be95ae3dd86a4ull, 0xa5725a97f3de7297ull, 0x43035d5aa0c55d9full, 0x4061edfd98ab7b94ull, 0x3ddfda70b57910d2ull},
        {Format(10), 0x76b0ff6e9a61d74eull, 0x0461b7e217326e71ull, 0xfa1dfb221f7b0293ull, 0x674d3352b8f563ceull, 0xf37788ef62036e9cull},
        {Format(11), 0xf86e795b50f38a22ull, 0xaa32235f3b549146ull, 0xaa32235f3b549146ull, 0x2f5318b5f686c423ull, 0xe4bacef5770ab6e6ull},
    });
    CheckPesPins(src, 0xe8c55f86b9435116ull, 0x8789e215f4bd755bull);
}

TEST(MachineFilePins, EveryFormatFromAnotherDesignType)
{
    auto src = std::make_shared<ForwardingDesign>();
    Make(*src, 4500, 10, true);
    CheckPins(src, {
        {Format(0), 0x106c066f329fe7d2ull, 0x2998c3235dcd5f25ull, 0x2998c3235dcd5f25ull, 0xeca18ab057227014ull, 0x9d1b373a59c00fd1ull},
        {Format(1), 0x7b97b55a92592996ull, 0x6d2e5f95646af098ull, 0x44a80a0e1d4fd9a6ull, 0xdc70f16f20d65d01ull, 0x562d52c7701b22d3ull},
        {Format(2), 0xa874967bd8691513ull, 0xd646b0b26b0a992dull, 0xa349d39ec6e0ee59ull, 0x50aa77453a823cf0ull, 0x47cba56e3e36d83dull},
        {Format(3), 0xecc6517e91a369e9ull, 0xc796edbf17ea3116ull, 0x459cb8777abd08ebull, 0x5451832961bc2d27ull, 0x200418ebcf4d5065ull},
        {Format(4), 0xbb8f3d80c2df357dull, 0x23ea22e33cf7b4e3ull, 0x084b5b9fe50a7474ull, 0x0c1ab0a4c081433eull, 0xa6db85af0dceb338ull},
        {Format(5), 0x391a51380a0ce342ull, 0xd646b0b26b0a992dull, 0xa349d39ec6e0ee59ull, 0x50aa77453a823cf0ull, 0xc5dcc7863021f58cull},
        {Format(6), 0xcc7c09fb70aceaf0ull, 0xa270ba09b25badb2ull, 0x285a41ff735f2021ull, 0x2a237429524c67b4ull, 0xc9645d6faac77ee5ull},
        {Format(7), 0xa2ca5ac1f5b6b809ull, 0xb334791ed8d260dcull, 0xd3544817bcbcc464ull, 0xb80a8b5b9370ee3dull, 0x7427f9106a3364ceull},
        {Format(8), 0x9c430ac71de6766aull, 0xbd7eb95767d82708ull, 0xfad9459f5420a484ull, 0x8c46ec4e981f851cull, 0xe9d2f62ca34dd6c3ull},
        {Format(9), 0x8ea2598e592f94d2ull, 0x624f0359d8ec9b04ull, 0x89abb4d10896a968ull, 0xab4304b09bcebc69ull, 0x8694e44d7aa11fabull},
        {Format(10), 0x3ee63a9d38a73d04ull, 0xc390d0096530bcdbull, 0x2a397f0ed551d8ecull, 0x3c24eec2b664b406ull, 0xd883d12b1ecccc1dull},
        {Format(11), 0x314f4879673f1291ull, 0x050dfd437dc3ed3cull, 0x050dfd437dc3ed3cull, 0xf601679b22749e6dull, 0xfc68e7358ebbca3dull},
    });
    CheckPesPins(src, 0xcdc130f9cf417068ull, 0x282fc727fbc3f4d7ull);
}

// Large enough for the codec's whole window, the thumbnails' every row and the
// converters' bulk paths; eleven colour blocks, so a merged SEW save splits.
TEST(MachineFilePins, EveryFormatFromALargeDesign)
{
    auto src = std::make_shared<CSimpleDesign>();
    Make(*src, 30000, 31, true, 11);
    CheckPins(src, {
        {Format(0), 0x837503526f8ca7c9ull, 0xfb1d15258b2eb16dull, 0xfb1d15258b2eb16dull, 0x07a44674b2d5e36eull, 0xc1ae9289415d20b1ull},
        {Format(1), 0x54ca1b202d519f49ull, 0x70291dcf80200652ull, 0x8517599adcb5e326ull, 0x6706f21ae32a910dull, 0x9e129a948dfec629ull},
        {Format(2), 0x7d7b9bd0db033f68ull, 0x42bcbe9d09410b25ull, 0x68c7d2a45cf02e97ull, 0x38b5dc599147e114ull, 0xa56a4c638c1db1bdull},
        {Format(3), 0x8ff792f715a5413dull, 0x2cbec9da5bbe6790ull, 0x907e458a13a93b6full, 0xdb48c13c5420c11full, 0x70629e735259ff7bull},
        {Format(4), 0xb9597425355dce2full, 0xb05fee9f85104b62ull, 0x1b2c99c8003d4373ull, 0xc58cc0409c191e4full, 0x3fd04a9ee24c31d3ull},
        {Format(5), 0x9c1690401083cbc1ull, 0x0e5ad112823c7c62ull, 0x6043cfe312c35ca7ull, 0xcb87cee993a3d207ull, 0xf16c1ec99f4f7ee0ull},
        {Format(6), 0x895d2cbc815269f8ull, 0x5daeae8eaaeab7b7ull, 0x85e7e7b34bb5a462ull, 0xae90f785cae5ecc1ull, 0x516442878400fb80ull},
        {Format(7), 0x610641e93d5c8923ull, 0x00041e194fc21241ull, 0x30247efda6be0c01ull, 0x1673cea23eddc3caull, 0x516442878400fb80ull},
        {Format(8), 0x07bb3558a9d16047ull, 0x8549152f406e16faull, 0x6915554c4c1b5616ull, 0xe740f8694c0ffdc3ull, 0x021b43b70940783full},
        {Format(9), 0x9166524ef26a5461ull, 0x00ccf50578ec5b79ull, 0xdf67f2bcda45e39bull, 0x4165ae0f390a254bull, 0xcd04a2dd095a658dull},
        {Format(10), 0x256ff326dd684be4ull, 0x04c1707f37fe946eull, 0x5048a391d6b62a5cull, 0x5fdde3a8cb50fd67ull, 0xec5cc94f6236073bull},
        {Format(11), 0xe6446008d5310039ull, 0x9ee482a8bed92ff4ull, 0x9ee482a8bed92ff4ull, 0x32b0ae82faba5597ull, 0xd87924b98ffb94b7ull},
    });
    CheckPesPins(src, 0x13551a48803c7ed0ull, 0x0a9649fcf4a3b543ull);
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
        {".vip", 0x7b077e9fa727e1a9ull, 0xc2d67bec0fe9b7abull, 1},
        {".hus", 0x3cd083c465565477ull, 0x67c029a6f328305bull, 1},
        {".dst", 0x8033bf1da4a0a79full, 0x1692e4acad76b5d1ull, 1},
        {".10o", 0x6954fccf5807314bull, 0x7a0b04f053f558c3ull, 1},
        {".pcs", 0x4c5a5cffee11700eull, 0x458091980e0539efull, 1},
        {".exp", 0x3f3dff19cc5e80c2ull, 0x94a82fec1e5f1783ull, 1},
        {".pes", 0x6aa3eef077e82945ull, 0xa6eeb71d18d360f3ull, 1},
        {".pec", 0x563017838610b0d8ull, 0x8156f799cc163593ull, 1},
        {".sew", 0xcc43f7267a58a28full, 0x9de3732605ddd963ull, 4},
        {".jef", 0x1262245be7dd1c1bull, 0x534b51dedfc85f9full, 1},
        {".xxx", 0x4a8627ae3eca06a1ull, 0xb3d40d288db551d7ull, 1},
        {".shv", 0x6904cceb189a0ce6ull, 0x62dc7f22be174cbbull, 1},
    });
}
