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
        {Format(1), 0xda030235641e9aafull, 0x21a773a1500e83d6ull, 0x4fe4a400993ae07bull, 0x9551510d1e9bb7c3ull, 0xab174799a7347c89ull},
        {Format(2), 0x7579082de9612748ull, 0x7c198a721ca28187ull, 0x0f6f130e3e29d659ull, 0x8bf460ff9b4fe6f0ull, 0xaafbf7a682deb698ull},
        {Format(3), 0x9862ff00818ec599ull, 0xa05c204b8470b22bull, 0xb953b4da99004247ull, 0xbd526270249998aaull, 0x62de89e8064461bdull},
        {Format(4), 0xdf98b5e7fb4c572aull, 0x3e31164128f766f2ull, 0x98779e3033ca9bd7ull, 0xb65739b9c88381c5ull, 0x1e907d10a987d252ull},
        {Format(5), 0x9fbc5747de558dc8ull, 0xee8a6beec0438d18ull, 0xe41842be8d297a2cull, 0x417011a139ef3885ull, 0x80483565cb60e05eull},
        {Format(6), 0x9239962833ce4fc4ull, 0x21582507f783de73ull, 0xf3df030dce43ba7aull, 0x38f97b33dfc819c5ull, 0x7ce28114f2e647fdull},
        {Format(7), 0x2553c491d4f426dbull, 0x9e06de37283be666ull, 0xbf326897a797bdd8ull, 0x395b29df9d24c45dull, 0x6d5f5186f85a22a5ull},
        {Format(8), 0xf0a3043492eac396ull, 0x2ed6352d842b3420ull, 0x1d75c75cff4e013cull, 0xe61c8722b5abe5b5ull, 0x57ca04a16d9eba1cull},
        {Format(9), 0xdb7be95ae3dd86a4ull, 0xa63c398c6f48114aull, 0xac7765425c34aa0dull, 0x92f7cccc110df069ull, 0x3ddfda70b57910d2ull},
        {Format(10), 0x76b0ff6e9a61d74eull, 0xee2697e68a349e2aull, 0xea05947bd68568aeull, 0xc9306fa0e4d6576dull, 0xf37788ef62036e9cull},
        {Format(11), 0xf86e795b50f38a22ull, 0x83c5a6190df6ddbaull, 0xd3d8080a94f7adb2ull, 0x15af9d359ea186e7ull, 0xe4bacef5770ab6e6ull},
    });
    CheckPesPins(src, 0xe8c55f86b9435116ull, 0xc5bf1482bce07207ull);
}

TEST(MachineFilePins, EveryFormatFromAnotherDesignType)
{
    auto src = std::make_shared<ForwardingDesign>();
    Make(*src, 4500, 10, true);
    CheckPins(src, {
        {Format(0), 0x106c066f329fe7d2ull, 0x2998c3235dcd5f25ull, 0x2998c3235dcd5f25ull, 0xeca18ab057227014ull, 0x9d1b373a59c00fd1ull},
        {Format(1), 0x7b97b55a92592996ull, 0xfce94904ba78b308ull, 0xeb0d823f45b17b51ull, 0x5002e67f2d074829ull, 0x562d52c7701b22d3ull},
        {Format(2), 0xa874967bd8691513ull, 0x5a0e0a976f98cf26ull, 0xbd804a74dc58754dull, 0xb93cdb809a870e63ull, 0x47cba56e3e36d83dull},
        {Format(3), 0xecc6517e91a369e9ull, 0xe0e71c9331560484ull, 0xbe4adf840bb85e70ull, 0x9495ef989b4d22b9ull, 0x200418ebcf4d5065ull},
        {Format(4), 0xbb8f3d80c2df357dull, 0x2d797c2290cfa863ull, 0x0d8514a65eebf381ull, 0xfae3eb5083aecd52ull, 0xa6db85af0dceb338ull},
        {Format(5), 0x391a51380a0ce342ull, 0x5a0e0a976f98cf26ull, 0xbd804a74dc58754dull, 0xb93cdb809a870e63ull, 0xc5dcc7863021f58cull},
        {Format(6), 0xcc7c09fb70aceaf0ull, 0xd05b31633be64251ull, 0x63c038b245135c8eull, 0xcc7c3262b5b8bcbbull, 0xc9645d6faac77ee5ull},
        {Format(7), 0xa2ca5ac1f5b6b809ull, 0xe3e5b8b44c47b17eull, 0x74bb980ba5af82ddull, 0x032c8ab3f8e3fa4bull, 0x7427f9106a3364ceull},
        {Format(8), 0x9c430ac71de6766aull, 0x33adde90ce2f0b1cull, 0x9b6de43f0c9cfeaaull, 0x05bca6d0b806fbf0ull, 0xe9d2f62ca34dd6c3ull},
        {Format(9), 0x8ea2598e592f94d2ull, 0x603ea4c78f11a914ull, 0x9db925dfa82af816ull, 0x300caa91f63f221dull, 0x8694e44d7aa11fabull},
        {Format(10), 0x3ee63a9d38a73d04ull, 0xe936b7ca7e28269bull, 0x27db2a041685c619ull, 0xb7edf50ebccb76faull, 0xd883d12b1ecccc1dull},
        {Format(11), 0x314f4879673f1291ull, 0x660ef60a450945c8ull, 0x9b124a91422497f5ull, 0x01a4e0ac04db2aadull, 0xfc68e7358ebbca3dull},
    });
    CheckPesPins(src, 0xcdc130f9cf417068ull, 0x1c402e29a7520065ull);
}

// Large enough for the codec's whole window, the thumbnails' every row and the
// converters' bulk paths; eleven colour blocks, so a merged SEW save splits.
TEST(MachineFilePins, EveryFormatFromALargeDesign)
{
    auto src = std::make_shared<CSimpleDesign>();
    Make(*src, 30000, 31, true, 11);
    CheckPins(src, {
        {Format(0), 0x9fe77ebe5bc1db4dull, 0xffa55456b9ff717bull, 0xffa55456b9ff717bull, 0xf4566a8dc854a912ull, 0x52edcfdcfbc086e3ull},
        {Format(1), 0xffd01f925659ba3dull, 0x572e9a654a6318b5ull, 0xe13633b0508666d5ull, 0x85afc9f2f2633bf0ull, 0xebb9e8e23638af4full},
        {Format(2), 0xc556501f4ee85678ull, 0xb52af5a954f19738ull, 0x16b580db214a870bull, 0x7142c024ce5b4557ull, 0xf220c74fef097cfdull},
        {Format(3), 0x25715bd4f479ede1ull, 0xc7cbc46cbdcc261eull, 0x7a34caed46fddc79ull, 0x1f4bbbd2786890cfull, 0x97f31348f3ef530full},
        {Format(4), 0xe426f117fdb3774dull, 0x9eb3505b7583a6e7ull, 0x2d55bf1f547ae269ull, 0x9952db4efa8465a0ull, 0xcc32f7322eff137bull},
        {Format(5), 0xfe782de92f030c19ull, 0x0f47916fde1fcac0ull, 0xcb07b4957f52aee4ull, 0x2d442505290bfd5bull, 0x6e6c61cc6f592958ull},
        {Format(6), 0x9b4defa0b890ce45ull, 0x1b1cec070535a4f8ull, 0xce2b44fa14aa6ba5ull, 0x2853dc596ae2788aull, 0x516442878400fb80ull},
        {Format(7), 0x295a1ce79bbafcf5ull, 0x0fca8fe49686f53bull, 0x0663398c9193bd83ull, 0x98d4109c9a64f92eull, 0x516442878400fb80ull},
        {Format(8), 0xe80048568035b8c2ull, 0x3b638aca16408702ull, 0x8f15d8c1de39f7aaull, 0xb7eca760819c05fbull, 0x8b11861df986721bull},
        {Format(9), 0x715b8a1612d0392eull, 0x77421e6f098001fbull, 0x9317688dd3c83dc7ull, 0xe7aeb34c3ec1a2a0ull, 0x0e9105ed41f0e19bull},
        {Format(10), 0xf3227ace88e7dd60ull, 0xf89b313a03612104ull, 0x69894f757bef7094ull, 0x2cff4f101365fd0full, 0x030be8188c777447ull},
        {Format(11), 0xb8950ad71f974bd7ull, 0xf642a1dc4c2c5237ull, 0xdf16f89614c63bc4ull, 0xa37f999f06f12c0aull, 0x9495f5c9d6ee7515ull},
    });
    CheckPesPins(src, 0x13551a48803c7ed0ull, 0x20d9a546e1e68f53ull);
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
        {".hus", 0x3cd083c465565477ull, 0x96bec0555c2cb4d7ull, 1},
        {".dst", 0x8033bf1da4a0a79full, 0xad3f1ef94c65e85dull, 1},
        {".10o", 0x6954fccf5807314bull, 0x70ebce0c3ef8f667ull, 1},
        {".pcs", 0x4c5a5cffee11700eull, 0xdb081fb5a17a3e5full, 1},
        {".exp", 0x3f3dff19cc5e80c2ull, 0xf1539194e54c7e8bull, 1},
        {".pes", 0x6aa3eef077e82945ull, 0xa6eeb71d18d360f3ull, 1},
        {".pec", 0x563017838610b0d8ull, 0xd00d0af6388e8607ull, 1},
        {".sew", 0xcc43f7267a58a28full, 0x9de3732605ddd963ull, 4},
        {".jef", 0x1262245be7dd1c1bull, 0x0b99fb1cf48f1623ull, 1},
        {".xxx", 0x4a8627ae3eca06a1ull, 0x1525fdcdc2880007ull, 1},
        {".shv", 0x6904cceb189a0ce6ull, 0x9dfc140e8fbc4033ull, 1},
    });
}
