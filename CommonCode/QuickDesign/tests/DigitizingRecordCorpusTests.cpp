// Good and damaged digitizing records through their readers: each reads or is refused
// as listed. QOR_DIGITIZING_SEED_DIR=<folder> writes every case there as a fuzz seed
// (a selector byte for the reader, then the bytes).
#include "CanFileManager/ColourDataArchive.h"
#include "QuickDesign/ImageToStitches/ITCParameters.h"
#include "QuickDesign/ImageToStitches/ImageArea.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace QorSoftware;
using Bytes = std::vector<uint8_t>;

namespace {

// Checks that serialized digitizing records read back, or are refused, as a table of cases says.
// Good records are written in memory by the code under test, and most damaged ones are made by
// cutting or overwriting those bytes. ReadWith picks the reader for each case and reduces its
// outcome to one bool, which the test compares with the table. The enumerator values also go out
// as the first byte of each seed file, so renumbering them changes what existing seeds select.
enum Reader : uint8_t { Parameters = 0, OneArea = 1, AreaList = 2, ColoursAndAreas = 3, Colour = 4 };

// Runs body against a fresh in-memory archiver and returns what it wrote. The same Serialize
// functions later read these bytes, the archiver passed in deciding the direction.
template <class Body>
Bytes Written(Body body)
{
    MemoryWriteArchiverT<CBaseArchiver> out;
    body(out);
    return out.GetBytes();
}

// Each call reads into new, local objects, so no case sees what an earlier one left behind. Only
// success is reported; the values read are not compared.
bool ReadWith(Reader reader, const Bytes& bytes)
{
    MemoryReadArchiverT<CBaseArchiver> in(bytes);
    switch (reader) {
    case Parameters: {
        CITCParameters p;
        return p.Serialize(in);
    }
    case OneArea: {
        CImageArea a;
        return a.Serialize(in);
    }
    case AreaList: {
        ImageAreaList areas;
        return Serialize(areas, in);
    }
    case ColoursAndAreas: {
        ImageAreaList areas;
        std::vector<ColourData> colours;
        return Serialize(areas, colours, in);
    }
    case Colour:
        // This reader signals failure by throwing instead of returning a bool, so the exception
        // becomes false here. The other readers are called outside the try block.
        try {
            ColourData c;
            Read(in, c);
            return true;
        } catch (...) {
            return false;
        }
    }
    return false;
}

// The pixel count is set by hand: columns 1 to 7 by rows 0 to 2 make 7 x 3 = 21, so it must change
// along with the rectangle.
ImageAreaList TwoAreas()
{
    ImageAreaList list;
    for (int i = 0; i < 2; ++i) {
        auto a = std::make_shared<CImageArea>();
        a->bitmap = std::make_unique<Graphics::BWMap>(9, 3);
        a->bitmap->DrawFilledRectangle(1, 0, 7, 2);
        a->offset = {i * 10, 4};
        a->colourIndex = uint32_t(i);
        a->pixelCount = 21;
        a->flags = CImageArea::kUnderlayLayer;
        list.push_back(a);
    }
    return list;
}

// Shapes the stitch-type decision tells apart (a ring, a one-pixel line, a block, a
// background and an underlay area), one with a thread the list does not hold.
ImageAreaList DrawnAreas()
{
    ImageAreaList list;
    const auto add = [&](int w, int h, auto set, uint32_t colour, uint64_t flags) {
        auto a = std::make_shared<CImageArea>();
        a->bitmap = std::make_unique<Graphics::BWMap>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (set(x, y)) {
                    a->bitmap->SetPixel(x, y);
                    ++a->pixelCount;
                }
        // The size is taken before the push, so the five areas get x offsets 0, 5, 10, 15 and 20.
        a->offset = {int32_t(list.size()) * 5, 3};
        a->colourIndex = colour;
        a->flags = flags;
        list.push_back(a);
    };
    add(24, 24, [](int x, int y) { return x < 5 || y < 5 || x > 18 || y > 18; }, 0, 0);
    add(30, 16, [](int x, int y) { return y == x / 2; }, 1, 0);
    // Index 7 lies outside the two colours the test supplies, yet the case using these areas is
    // expected to read.
    add(20, 20, [](int, int) { return true; }, 7, 0);
    add(12, 12, [](int x, int y) { return x + y < 16; }, 1, CImageArea::kBackground);
    add(16, 10, [](int, int) { return true; }, 0, CImageArea::kUnderlayLayer);
    return list;
}

// Dropping as much as there is or more gives an empty record; without the check the unsigned
// subtraction would wrap to a huge size.
Bytes Cut(Bytes b, size_t drop)
{
    b.resize(b.size() > drop ? b.size() - drop : 0);
    return b;
}

} // namespace

TEST(DigitizingRecordCorpus, EachCaseReadsOrIsRefused)
{
    const Bytes params = Written([](CBaseArchiver& ar) { CITCParameters().Serialize(ar); });
    Bytes foreignParams = params;
    foreignParams[0] = 'X';
    ImageAreaList two = TwoAreas();
    const Bytes area = Written([&](CBaseArchiver& ar) { two[0]->Serialize(ar); });
    const Bytes list = Written([&](CBaseArchiver& ar) { Serialize(two, ar); });
    ColourData thread;
    std::strcpy(thread.code, "1800");
    std::strcpy(thread.manufacturer, "Sulky Rayon 40");
    std::vector<ColourData> colours{thread, ColourData{}};
    const Bytes withColours = Written([&](CBaseArchiver& ar) { Serialize(two, colours, ar); });
    const Bytes colour = Written([&](CBaseArchiver& ar) { Write(ar, thread); });
    ImageAreaList drawn = DrawnAreas();
    const Bytes drawnWithColours = Written([&](CBaseArchiver& ar) { Serialize(drawn, colours, ar); });
    Bytes hugeBitmap = area;
    hugeBitmap[0] = hugeBitmap[1] = hugeBitmap[2] = 0xFF; // width beyond its bits
    // Five continuation bytes put the sixth byte's bits at 5 x 7 = 35, beyond a 32-bit value.
    Bytes longVarint{0x80, 0x80, 0x80, 0x80, 0x80, 0x01};

    struct Case {
        const char* name;
        Reader reader;
        Bytes bytes;
        bool reads;
    };
    // Most truncated cases lose a few bytes at the end, but colours_truncated drops size - 10 and
    // so keeps just the first 10.
    const Case cases[] = {
        {"params_default", Parameters, params, true},
        {"params_foreign", Parameters, foreignParams, true}, // the mark is not checked
        {"params_truncated", Parameters, Cut(params, 9), false},
        {"area_v3", OneArea, area, true},
        {"area_truncated", OneArea, Cut(area, 4), false},
        {"area_huge_bitmap", OneArea, hugeBitmap, false},
        {"list_two", AreaList, list, true},
        {"list_huge_count", AreaList, {0xFF, 0xFF, 0xFF, 0x0F, 0x00, 0x00}, false},
        {"list_truncated", AreaList, Cut(list, 30), false},
        {"colours_and_areas", ColoursAndAreas, withColours, true},
        {"colours_and_drawn_areas", ColoursAndAreas, drawnWithColours, true},
        {"colours_huge_count", ColoursAndAreas, {0xFF, 0xFF, 0xFF, 0xFF, 0x00}, false},
        {"colours_truncated", ColoursAndAreas, Cut(withColours, withColours.size() - 10), false},
        {"colour_one", Colour, colour, true},
        {"colour_long_varint", Colour, longVarint, false},
        {"colour_empty", Colour, {}, false},
    };
    // Null when the variable is unset, and then nothing is written. The folder must already exist,
    // as ofstream creates no directories.
    const char* seedDir = std::getenv("QOR_DIGITIZING_SEED_DIR");
    for (const Case& c : cases) {
        // EXPECT lets the loop go on after a mismatch, so the remaining cases still run and their
        // seeds are still written.
        EXPECT_EQ(ReadWith(c.reader, c.bytes), c.reads) << c.name;
        if (seedDir) {
            std::ofstream f(std::string(seedDir) + "/" + c.name, std::ios::binary);
            f.put(char(c.reader));
            f.write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        }
    }
}
