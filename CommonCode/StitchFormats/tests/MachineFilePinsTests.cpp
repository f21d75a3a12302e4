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

// Running 64-bit hash: each byte is XORed in and the result multiplied, wrapping on overflow, so
// the order of bytes matters. The start value and the multiplier feed every pinned number, so
// changing either invalidates all the pins. Lengths are not mixed in: adding "ab" then "c" gives
// the same result as adding "a" then "bc".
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
    // Hashes the value's bytes as they lie in memory, so its type counts as well as its number: a
    // 5 held in four bytes hashes differently from a 5 held in one. Widening a hashed field
    // therefore moves the pins even if the values stay equal. Pass only types without padding.
    template <class T>
    void Value(T x)
    {
        Add(&x, sizeof x);
    }
};

// Hands out the same memory stream on every call and ignores requests for another one, so
// everything a writer produces collects in one buffer that the checks can hash whole.
class OneStreamRetriever : public IArchiverRetriever {
public:
    IArchiverStream* GetArchiver() override { return &stream; }
    void CreateAnotherArchiver(bool) override {}
    bool IsArchiverValid() override { return true; }
    Archivers::MemoryStreamRW stream;
};

// Builds a repeatable design as a random walk. The number of stitches is n rounded down to a
// multiple of blocks, since each block gets n / blocks: 3500 over 6 blocks gives 583 each, 3498 in
// all. The messy flag changes no random draw, so with the same seed the clean and the messy design
// have the same positions and colours.
void Make(IDesign& d, int n, unsigned seed, bool messy, int blocks = 6)
{
    // The generator's output sequence is fixed by the C++ standard, and the code reduces it with
    // plain remainders instead of library distributions, whose results may differ between standard
    // libraries. Adding, removing or reordering a draw shifts all later ones and so changes the
    // pins.
    std::mt19937 rng(seed);
    int x = -300, y = -200;
    for (int c = 0; c < blocks; ++c) {
        ColourData col;
        col.colours[0] = rng() & 0xFFFFFF;
        std::snprintf(col.code, sizeof col.code, "%u", static_cast<unsigned>(rng() % 900));
        std::snprintf(col.manufacturer, sizeof col.manufacturer, "%s", c % 2 ? "Madeira" : "Sulky");
        // The colour is added at the point where the previous block ended, or at the start point
        // for the first. The last argument is true only for the third block of a messy design.
        d.AddColourStitch(col, {x, y}, messy && c == 2);
        for (int i = 0; i < n / blocks; ++i) {
            CAbsStitch s;
            const int r = static_cast<int>(rng() % 100);
            // About 3 stitches in 100 may move up to 300 units per axis, the rest up to 40. With
            // step 40 the remainder by 81 lies in 0 to 80, and subtracting 40 gives -40 to 40.
            const int step = r < 3 ? 300 : 40;
            x += static_cast<int>(rng() % (2 * step + 1)) - step;
            y += static_cast<int>(rng() % (2 * step + 1)) - step;
            // The walk goes on from the clamped point, so a long move at the edge cannot carry
            // later stitches outside 380 by 330 units either side of zero.
            x = std::clamp(x, -380, 380);
            y = std::clamp(y, -330, 330);
            s.position = {x, y};
            s.command = 0;
            // The same draw r that chose the step picks the special case. The values 5 to 9 are
            // distinct, so a stitch gets at most one of these changes, and since long steps need r
            // below 3, none of them falls on a long-step stitch. Command 3 is also kept out of the
            // last two blocks.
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

// Feeds everything the checks compare into the hash in a fixed order: counts, stitches, colours,
// notes. It adds to the caller's hash without resetting it, so several designs can be chained into
// one digest, where their order matters too.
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
        // The whole array is hashed, not just the first colourCount entries, so a reader that
        // leaves different values in unused slots changes the digest.
        h.Add(c.colours, sizeof c.colours);
        h.Value(c.materialType);
        h.Value(c.weightIndex);
        h.Value(c.blended);
        h.Add(c.lengths, sizeof c.lengths);
        // The text fields are hashed at their full size, including whatever follows the
        // terminator. Two equal strings with different leftover bytes therefore give different
        // digests.
        h.Add(c.code, sizeof c.code);
        h.Add(c.name, sizeof c.name);
        h.Add(c.manufacturer, sizeof c.manufacturer);
    }
    const std::wstring notes = d.GetDesignNotes();
    // The terminator is not included, so empty notes add nothing. The bytes depend on the width of
    // wchar_t, which is two on Windows and commonly four elsewhere.
    h.Add(notes.data(), notes.size() * sizeof(wchar_t));
}

// Expected digests for one format: the saved bytes, the design read into an empty one, the designs
// read into a list, the design read into one already filled, and the save of two designs together.
// The read and list values are equal when the list receives a single design that hashes like the
// plain read, as with formats 0 and 11.
struct Pin {
    Format format;
    unsigned long long bytes, read, list, into, merged;
};

// Saves the source once per format, then loads those same bytes in three ways and finally saves a
// pair. A digest mismatch is reported and the run goes on, but a failed save or load returns from
// this function, so the remaining formats are not checked.
void CheckPins(const std::shared_ptr<IDesign>& src, const std::vector<Pin>& pins)
{
    auto codec = MakeHusVipCodec();
    auto options = MakeSaveInformation(false);
    options->SetS("Filename", "digest.shv");
    options->SetS(SaveKeys::kJefTime, "20260101120000"); // a fixed stamp
    // The support object gets a bare pointer to the codec, so the codec must outlive every load
    // below.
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
            // Each load gets its own stream built from the saved bytes, so none depends on where
            // an earlier read stopped.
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
            // One hash runs over all the designs, so their order counts as well as their content.
            for (const auto& d : list)
                HashDesign(hl, *d);
            EXPECT_EQ(hl.h, pin.list);
        }
        {
            Archivers::MemoryStreamRW in(bytes);
            ForwardingDesign d;
            // Puts 48 stitches in six colours into the target first (50 / 6 is 8 per block). The
            // digest then covers the whole design after loading, including what became of the
            // earlier stitches.
            Make(d, 50, 1, false);
            DesignInfo info;
            ASSERT_EQ(Load(d, in, 0, pin.format, support, info), LoadOk);
            HashDesign(hi, d);
            EXPECT_EQ(hi.h, pin.into);
        }
        // The list holds the same design twice by shared pointer, not two copies.
        DesignList both{src, src};
        OneStreamRetriever r2;
        const int status = Save(both, r2, pin.format, options.get(), codec.get());
        const auto merged = r2.stream.GetBytes();
        hm.Add(merged.data(), merged.size());
        // The status is hashed instead of asserted, so a format that turns down two designs still
        // has a stable pin, made of its status and any bytes it had written.
        hm.Value(status);
        EXPECT_EQ(hm.h, pin.merged);
    }
}

// Exercises the PES class directly, with no save options and no codec. The second digest chains
// two ways of getting the result out, first the list of designs and then the single design, so a
// mismatch there may come from either.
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
    // Formats 2 and 5 share their read, list and into values here although their bytes differ, and
    // formats 6 and 7 share read and list. These repeats are expected results, not copying slips.
    CheckPins(src, {
        {Format(0), 0x3e0eec8901e91cc0ull, 0xe94dc91a8df27009ull, 0xe94dc91a8df27009ull, 0xf4bb9b3867adf86cull, 0xea80f610e99e1436ull},
        {Format(1), 0xb77d35546337fc1cull, 0x2f0451b8c584a5fcull, 0x2335045fc77d0a4cull, 0xc5c8cebab0799e01ull, 0xcb90f5d494a8c109ull},
        {Format(2), 0xa32a2b205d870f5cull, 0x92535634d6bbcc53ull, 0xcddcfe1dd3f4cc0bull, 0x1fc71a0ef7319fecull, 0xa77fbf8b19b7a44cull},
        {Format(3), 0x9862ff00818ec599ull, 0x35c5981158b85e29ull, 0x9407f45dcb221ce0ull, 0x4a985d01637b7ffcull, 0x62de89e8064461bdull},
        {Format(4), 0x1d2d4eb7d605c46cull, 0x350319e18352484bull, 0xdecd723b1fefd4d7ull, 0x415b91421dea66c6ull, 0x34a93a99c01f2e48ull},
        {Format(5), 0x1d94885ea71b92e0ull, 0x92535634d6bbcc53ull, 0xcddcfe1dd3f4cc0bull, 0x1fc71a0ef7319fecull, 0x547d2d1c442f5a16ull},
        {Format(6), 0x87343bf1e017affcull, 0x433d8285f1fb4884ull, 0x6b85339c7405ce3full, 0x9299792855c90da2ull, 0x4dfed80585707964ull},
        {Format(7), 0xd3647a812b8af0f6ull, 0x433d8285f1fb4884ull, 0x6b85339c7405ce3full, 0xedfa07507f14cd01ull, 0xd2b539ef9b7ed52dull},
        {Format(8), 0x8d727032e45a8e6eull, 0x03f8c6b39d7d4f8dull, 0x66e90ac30b8c168aull, 0x10034c6cb5654a7eull, 0x8b202802662cb6bcull},
        {Format(9), 0x2d1a01f118418bacull, 0x4dd9be1852e10237ull, 0x915c51045db0b4b6ull, 0xa17e677b36681086ull, 0x5946cb71f6098292ull},
        {Format(10), 0xd7a0420380ffa083ull, 0x032877e732d16ce4ull, 0x1e596d7d4d00f564ull, 0x584c39e97d18f289ull, 0xd81778a5c0cb14f6ull},
        {Format(11), 0xf86e795b50f38a22ull, 0xaa32235f3b549146ull, 0xaa32235f3b549146ull, 0x2f5318b5f686c423ull, 0xe4bacef5770ab6e6ull},
    });
    CheckPesPins(src, 0x2a3676eee7c91ceeull, 0x5bd045a892caa663ull);
}

TEST(MachineFilePins, EveryFormatFromAnotherDesignType)
{
    // The source is a different implementation of the design interface, so the writers are also
    // run on something other than CSimpleDesign.
    auto src = std::make_shared<ForwardingDesign>();
    Make(*src, 4500, 10, true);
    CheckPins(src, {
        {Format(0), 0x72e07d864e70a9afull, 0xbd326f70932b6321ull, 0xbd326f70932b6321ull, 0x5c4f78f0679e948cull, 0xe96f03cb403e1031ull},
        {Format(1), 0x37983b3097bfcc57ull, 0xe0113a89b031efe9ull, 0x7d9620fcbcdd4eb1ull, 0xea9e22033d2813ccull, 0x39705819d4c49353ull},
        {Format(2), 0xd4b6325b56b44012ull, 0x48a38963e62b731aull, 0xff06d23e1d430506ull, 0x535a2dadfa50a6e3ull, 0xab8cb634be3c217bull},
        {Format(3), 0xecc6517e91a369e9ull, 0xc796edbf17ea3116ull, 0x459cb8777abd08ebull, 0x5451832961bc2d27ull, 0x200418ebcf4d5065ull},
        {Format(4), 0x7df677a99b582cdfull, 0x6860cd30536d87d0ull, 0x996157c0312a8025ull, 0x98bce3561c38ec25ull, 0x8d5cd653b86b857eull},
        {Format(5), 0xad323de1b907636eull, 0x48a38963e62b731aull, 0xff06d23e1d430506ull, 0x535a2dadfa50a6e3ull, 0xaaba17bdb9fb5034ull},
        {Format(6), 0x2c318b83cbf98103ull, 0x0e4206232b4a8b11ull, 0x00705ea046eca774ull, 0x07076d6feb455a0bull, 0x018b8369d8819693ull},
        {Format(7), 0x1fad19a730941b4cull, 0x0e4206232b4a8b11ull, 0x00705ea046eca774ull, 0x760761b51573d68cull, 0x25487902f8e8e1f6ull},
        {Format(8), 0x8d50b2ebb8321d4cull, 0x386b319767f84c2dull, 0xb4cd74ab086c77cdull, 0x24d49ac8dba9b6a1ull, 0x056fb5b590d57bffull},
        {Format(9), 0xff57afa6a8759120ull, 0x273382ebba9cd2efull, 0xff74ab73d3eaea31ull, 0xac1f43edf5a7a41eull, 0xeb2949223dbc742bull},
        {Format(10), 0xfb569c146d61a279ull, 0x1a078c000bb9ce25ull, 0x265d2d6ff96ee3a4ull, 0x242e38cce96a7310ull, 0x8181745406805eddull},
        {Format(11), 0x314f4879673f1291ull, 0x050dfd437dc3ed3cull, 0x050dfd437dc3ed3cull, 0xf601679b22749e6dull, 0xfc68e7358ebbca3dull},
    });
    CheckPesPins(src, 0x691f0ebade26c39full, 0x8b50415bc39fc64dull);
}

// Large enough for the codec's whole window, the thumbnails' every row and the
// converters' bulk paths; eleven colour blocks, so a merged SEW save splits.
TEST(MachineFilePins, EveryFormatFromALargeDesign)
{
    auto src = std::make_shared<CSimpleDesign>();
    // 30000 over 11 blocks is 2727 each, 29997 stitches in all. Command 3 can appear in the first
    // nine blocks.
    Make(*src, 30000, 31, true, 11);
    CheckPins(src, {
        {Format(0), 0xf259719903636481ull, 0xff419f5b6c4726e0ull, 0xff419f5b6c4726e0ull, 0x54f9642c4a6537dbull, 0x09ef87af548481f5ull},
        {Format(1), 0x1814585c8c55b153ull, 0xc2d336ec766cc3bcull, 0x6de2a355092de967ull, 0xa24e36dcb97f079bull, 0x9484ed864d1cb099ull},
        {Format(2), 0x70c4c70c840c19fbull, 0xf979980260248037ull, 0xad104cab8fb14b62ull, 0xbbfc1bff6cae5046ull, 0xcafaef2eadd6e6b7ull},
        {Format(3), 0x8ff792f715a5413dull, 0x2cbec9da5bbe6790ull, 0x907e458a13a93b6full, 0xdb48c13c5420c11full, 0x70629e735259ff7bull},
        {Format(4), 0xfe29c6a1c3199f90ull, 0x569142b5c44387fbull, 0xabe0c552e0e81681ull, 0xad047b7db4812578ull, 0x98ae9da6d116c0e8ull},
        {Format(5), 0xaaa9b996ee4f84e7ull, 0x5bb08896a3f267b4ull, 0xda531d409939e945ull, 0x1e81ada7a9b0270dull, 0x96ecfa1993bb8d34ull},
        {Format(6), 0x8141a393760db98aull, 0x7c0b8a5f826c159eull, 0xbd578e218c0a9104ull, 0xcb872040cde1a53eull, 0x516442878400fb80ull},
        {Format(7), 0xa53cb1d7114fafacull, 0x8820249a76bd1273ull, 0x59441f8a4811b8fdull, 0x08b314bbd81382a0ull, 0x516442878400fb80ull},
        {Format(8), 0xde9872b5e6270280ull, 0xe2ae9b58e327ca65ull, 0x9d1c9f599883266full, 0x95bba78dfe9b5b02ull, 0x3328e36a56ad7ad3ull},
        {Format(9), 0xd45a24c7a63fddb6ull, 0x9cacb561a2eab573ull, 0xed68b01c2891864aull, 0xa8cc0bfef7a5648dull, 0x2e82692f6e72e40dull},
        {Format(10), 0xda1e7ed6ef52e215ull, 0x0a06348e3bbc3643ull, 0xdb35bd04d6ef3c89ull, 0xa74895c2efeb8868ull, 0x50055ee926eda4ebull},
        {Format(11), 0xe6446008d5310039ull, 0x9ee482a8bed92ff4ull, 0x9ee482a8bed92ff4ull, 0x32b0ae82faba5597ull, 0xd87924b98ffb94b7ull},
    });
    CheckPesPins(src, 0x04136d22b0a1b9deull, 0x482cd585a3216ddbull);
}

namespace {

// Every file a path save wrote (sorted by name), then what the design record reads
// back from the first of them: sub-designs converted back to the legacy list, and the
// hoop the byte form takes from the file.
struct RecordPin {
    const char* extension;
    // The first digest covers the names and contents of all files written. The second covers both
    // readings of the requested file, without and with merging.
    unsigned long long files, record;
    size_t fileCount; // a SEW file holds at most twelve colour blocks, the rest go to d_1, d_2...
};

// For each ending, saves the sub-designs into an emptied folder, hashes what appears there, then
// reads the requested file back. A failed save ends the function and leaves later endings
// unchecked, while a failed load is hashed as part of the result.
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
        // Without clearing the folder, files from the previous ending would enter this one's
        // digest and count.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path file = dir / (std::string("d") + pin.extension);
        const std::wstring path = file.wstring();
        ASSERT_TRUE(Save(path, subs, options.get()).Succeeded());
        std::vector<fs::path> written;
        for (const auto& e : fs::directory_iterator(dir))
            written.push_back(e.path());
        // Directory iteration has no guaranteed order, and the hash depends on order, so the names
        // are sorted first.
        std::sort(written.begin(), written.end());
        Fnv hf, hr;
        for (const auto& p : written) {
            const std::string name = p.filename().string();
            // The name goes in before the contents, so a part saved under another name changes the
            // digest even if its bytes are the same.
            hf.Add(name.data(), name.size());
            std::ifstream in(p, std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            hf.Add(bytes.data(), bytes.size());
        }
        EXPECT_EQ(hf.h, pin.files);
        EXPECT_EQ(written.size(), pin.fileCount);
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Both settings feed the same hash, unmerged first, each with a fresh record and name so
        // that nothing carries over from one to the other.
        for (bool merge : {false, true}) {
            Qh4::Qh4DesignData record;
            std::wstring name;
            const LoadReturn loaded = Load(bytes, path, record, 0, merge, &name);
            // A PES file of several designs without a multi-hoop type is refused on reading.
            hr.Value(loaded.error.value_or(-1));
            hr.Value(record.subDesigns.size());
            for (const auto& sub : record.subDesigns) {
                // Converting back to the older design type lets HashDesign serve here too, so the
                // digest also depends on that conversion.
                CSimpleDesign back;
                Qh4::Convert_EmbSubDesignToIDesign(*sub, back);
                HashDesign(hr, back);
            }
            // A record without a hoop adds nothing here, so gaining or losing one changes the
            // digest.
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
        // Only the middle design is clean. The other two carry the special commands and marks, so
        // the save sees both kinds together. Each has 200 stitches per block.
        Make(d, 1200, seed, seed != 22u);
        auto sub = std::make_shared<Qh4::CEmbSubDesign>();
        Qh4::Convert_IDesignToEmbSubDesign(d, *sub);
        subs.push_back(sub);
    }
    CheckRecordPins(subs, {
        {".vip", 0x476a4e85f30aadb1ull, 0x8684cba25425550full, 1},
        {".hus", 0xbb5c7034bc5930d6ull, 0x73a55fb36189fe57ull, 1},
        {".dst", 0x9df9047c5dbe3bb1ull, 0x890d68fa047f5fd7ull, 1},
        {".10o", 0x6954fccf5807314bull, 0x7a0b04f053f558c3ull, 1},
        {".pcs", 0xa19b93e90d0275a7ull, 0x7b44beccfc98d7edull, 1},
        {".exp", 0xe134dc7567f800c0ull, 0x83ab87c8124d19fdull, 1},
        {".pes", 0xafa6b494228e3a35ull, 0xa6eeb71d18d360f3ull, 1},
        {".pec", 0x46732b0275ffa0e5ull, 0x9f7a1936f2f9b4d7ull, 1},
        {".sew", 0x6293ed37ca063e81ull, 0x9de3732605ddd963ull, 4},
        {".jef", 0x6512d660d8cbe2a3ull, 0x1f2e62c4df62e8cbull, 1},
        {".xxx", 0xec93695823e205a6ull, 0xf7b0eb867c4925c3ull, 1},
        {".shv", 0x6904cceb189a0ce6ull, 0x62dc7f22be174cbbull, 1},
    });
}

TEST(MachineFilePins, AnEndingInCapitalsWritesTheFileAskedFor)
{
    namespace fs = std::filesystem;
    const QorTest::TempFolder temp("capital-endings");
    CSimpleDesign d;
    Make(d, 300, 5, false);
    auto sub = std::make_shared<Qh4::CEmbSubDesign>();
    Qh4::Convert_IDesignToEmbSubDesign(d, *sub);
    for (const char* name : {"Rose.DST", "Rose.Pes", "Rose.JEF"}) {
        SCOPED_TRACE(name);
        fs::remove_all(temp.path());
        fs::create_directories(temp.path());
        const fs::path file = temp.path() / name;
        // Passes no options at all, so this also covers a path save that has to manage without
        // them.
        ASSERT_TRUE(Save(file.wstring(), std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>{sub}, nullptr).Succeeded());
        std::vector<std::string> written;
        for (const auto& e : fs::directory_iterator(temp.path()))
            written.push_back(e.path().filename().string());
        // Comparing the full list checks two things at once: that exactly one file was written,
        // and that its name kept the capitals as asked.
        EXPECT_EQ(written, std::vector<std::string>{name});
        // Only checks that the file is not empty. Its contents are not compared with the
        // lower-case form.
        EXPECT_GT(fs::file_size(file), 0u);
    }
}
