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
        {Format(0), 0x56cccf8ef2967563ull, 0x465ac7af82fdd9a9ull, 0x465ac7af82fdd9a9ull, 0xc0f6b3f862d05e0aull, 0x3f439278ba4ae71full},
        {Format(1), 0x1f4105b44e5f726aull, 0xc825850142ab4818ull, 0xfbe02234ada0be71ull, 0x2029979ca7c741d3ull, 0xca275cea25c970ccull},
        {Format(2), 0xb33ee63f7abd6af3ull, 0xa3f52c435d54f283ull, 0x958a922a8edb01b5ull, 0x2ad23ab656deb6d2ull, 0xa46e6b5874e13b27ull},
        {Format(3), 0xc99b811ebc96e7f9ull, 0x535d797eba7d3599ull, 0x83192ac0d5d59439ull, 0x84e55bfcdf408e1aull, 0xa5c697f151c0d9a7ull},
        {Format(4), 0x669faae485acabacull, 0x9bd008b249f5534dull, 0xc04ce8aa67662f48ull, 0xb988806df4eb4190ull, 0x34090086021ad1b2ull},
        {Format(5), 0x1d84b2c00d94bec0ull, 0xfd3cb9396161acebull, 0xca2c2fa0d5dbe23bull, 0xe254f9b380a55f3cull, 0x8d49cd532a109f72ull},
        {Format(6), 0x5192ab33ea705e86ull, 0xe6616af024ecd00aull, 0x143347dad285a3a3ull, 0xb5f4ac00e1aa33b0ull, 0x087054c74edb41f5ull},
        {Format(7), 0x30f0f8b8bf005c25ull, 0x2d3e569456b64a9full, 0x6912d53eef23f1c1ull, 0x71602e88f14a586eull, 0x32756e225f891558ull},
        {Format(8), 0x4cbb454c682fc5a7ull, 0x68abb6b745b8796cull, 0x6a8f38b7dbc33c18ull, 0x67e9bd681db71313ull, 0xd972fa43ece38df6ull},
        {Format(9), 0xcd2070e41274aea6ull, 0x65954c2cd8ce70ecull, 0x4be134da62231af7ull, 0x0877aab25a87e879ull, 0xdbbef238e65b8974ull},
        {Format(10), 0x38e79f54f8484411ull, 0x694860f93374b875ull, 0xa24917941a5c65d9ull, 0xa8ced681d2db66b4ull, 0xc9ffafeee3fa7b26ull},
        {Format(11), 0x394bd75cd24dee46ull, 0x647b62c5132cadf4ull, 0x7f09185ae35ae958ull, 0xb2a0df29b764a32dull, 0x00a416a103a3dde6ull},
    });
    CheckPesPins(src, 0x35a36a84be50e6aaull, 0x6fd2744b4fcd9ca5ull);
}

TEST(MachineFilePins, EveryFormatFromAnotherDesignType)
{
    auto src = std::make_shared<ForwardingDesign>();
    Make(*src, 4500, 10, true);
    CheckPins(src, {
        {Format(0), 0xa713ac0f69faf87bull, 0xcbd12a94064626d7ull, 0xcbd12a94064626d7ull, 0x9ce5435eda7246aaull, 0xae7443d321add57cull},
        {Format(1), 0xbb9eac60705320cbull, 0xf0db98435410701aull, 0x6099705974e1f12full, 0x04e833e6aa5bed4full, 0x29058671a7f9c1daull},
        {Format(2), 0x46499055f245eee3ull, 0xceb4bd83de56f62bull, 0x2d8e55e68c3a6934ull, 0x94dd5500c54245c6ull, 0x3cf74ebe8f0cb6eeull},
        {Format(3), 0x0f3ff73284c07cb1ull, 0xddfddacb6e028ab2ull, 0xced245e84902da92ull, 0xcc8d9525ac318a03ull, 0xa5c545373f2d971dull},
        {Format(4), 0xaed267020e15c0e2ull, 0x5c58c44a5862d22eull, 0xb3c302efaaf616f8ull, 0x31246d6fc1e2997full, 0x7abd731366cd2268ull},
        {Format(5), 0xdc7fd9a3092549e2ull, 0xceb4bd83de56f62bull, 0x2d8e55e68c3a6934ull, 0x94dd5500c54245c6ull, 0x0af27c8c8b857f54ull},
        {Format(6), 0xfa87667aae6b7040ull, 0x9cc04979cd9a0970ull, 0x6637329e823dcadfull, 0xe2517c8e7a2fc92eull, 0x7a750b6c41889554ull},
        {Format(7), 0x23161f37cb6f2b99ull, 0xb05907de78b4c703ull, 0x6e0f5bc6caeaad74ull, 0xeb8ad1b4c10d8d82ull, 0xe2dab8c6dc0ae72dull},
        {Format(8), 0xd01b89909aaca68cull, 0x87dd8466aa3ceed4ull, 0x6e06effa94475fe2ull, 0xedb9a44f1df9b5dcull, 0x85fc89fecf0a67ebull},
        {Format(9), 0x604cf09f3de8bd82ull, 0x85ebe96e8f1998fbull, 0xeee6a8c477d6ab25ull, 0x0c5bd25d168f4628ull, 0x536af4fd5e6c3da2ull},
        {Format(10), 0xcf038f8d85e3903cull, 0xd3bee129c4127104ull, 0xe2cc46c7e290459aull, 0xc4086814d3ae7ac5ull, 0x14c079528813f0caull},
        {Format(11), 0x13898edbb48816d1ull, 0x946b3db49fdaf47aull, 0xdd3c6ec1796cddffull, 0xae4855a9712960b1ull, 0xb0b8f84ca90437cbull},
    });
    CheckPesPins(src, 0xee629a2a9fbc308aull, 0x914913654d4b5413ull);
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
        {".vip", 0xbd5a26a37bcefc62ull, 0x4a9d72ce5c03690full, 1},
        {".hus", 0xbb11914d516cf80cull, 0x3126010c4c40d5cfull, 1},
        {".dst", 0x921fd53434bd04baull, 0x7339859cde6e6a07ull, 1},
        {".10o", 0x134e65c211eb684bull, 0xa86117dbb2b7c9fbull, 1},
        {".pcs", 0x3b43716a19e17323ull, 0x407d9150fc912323ull, 1},
        {".exp", 0xa581a350c58e1714ull, 0x75bbeb22575ae057ull, 1},
        {".pes", 0x0eb6f5357e387ae8ull, 0xa6eeb71d18d360f3ull, 1},
        {".pec", 0x0a64fabc69a6e58cull, 0x97c39846c2bde4c7ull, 1},
        {".sew", 0xf23ff0fab54379b5ull, 0x9de3732605ddd963ull, 4},
        {".jef", 0x5aab36bcb7288275ull, 0x7a778c4f9de1539bull, 1},
        {".xxx", 0x19f27d060a68c6efull, 0x59ba9f097d30b88full, 1},
        {".shv", 0x47c0a6131f2b39feull, 0x0a3d10a96416a639ull, 1},
    });
}
