#include "StitchFormats/JanomeJef.h"

#include "StitchFormats/FormatTable.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/PecStitchData.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormats/StitchBuildingArray.h"
#include "StitchFormats/StitchRuns.h"

#include "Fundamentals/ArchiverStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

namespace QorSoftware::StitchFormats {

std::vector<JanomeJefData> MakeJanomeJefVersionHoopIdMap()
{
    return {
        {8, "Janome_HH10_100x90", 20, 14},
        {9, "Janome_MC15000_180x140", 20, 37},
        {0, "Janome_FA10", 20, 30},
        {1, "Janome_SQ14", 20, 15},
        {2, "Janome_SQ23", 20, 28},
        {3, "Janome_GR", 20, 29},
        {4, "Janome_Acufil_220x220", 20, 31},
        {10, "JanomeMc11000_110x126", 20, 3},
        {11, "JanomeMC11000_200x140", 20, 2},
        {12, "JanomeMc11000_200x200", 20, 4},
        {13, "JanomeMc11000_50x50", 20, 1},
        {14, "", 20, 5},
        {15, "Janome_Acufil_200x140", 20, 26},
        {16, "Janome_Acufil_180x180", 20, 27},
        {17, "JanomeMC11000_110x126_Hat_Hoop_Insert", 20, 14},
        {18, "JanomeMC10000_110x126_Spring_F", 10, 3},
        {18, "JanomeMc10000_110x126", 10, 3},
        {19, "JanomeMc10000_200x140", 10, 2},
        {20, "JanomeMc10000_50x50", 10, 1},
        {21, "Janome_Giga_Hoop_220", 10, 2},
        {17, "JanomeMC10000_110x126_Hat_Hoop_Insert", 20, 14},
        {22, "JanomeMc10000_110x126_v221", 10, 0},
        {22, "JanomeMC10000_110x126_v221_Spring_F", 10, 0},
        {5, "Janome_FA10a", 20, 30},
        {6, "Janome_MC9900_200x170", 20, 32},
        {7, "Janome_SQ14a", 20, 15},
        {26, "JanomeMC200E_140x140", 20, 15},
        {27, "JanomeMC200E_50x50", 20, 1},
        {26, "DaltroS10_140x140", 20, 15},
        {27, "DaltroS10_50x50", 20, 1},
        {29, "JanomeMB4_240x200_M1", 20, 6},
        {30, "JanomeMB4_110x126_M2", 20, 3},
        {31, "JanomeMB4_50x50_M3", 20, 1},
        {32, "JanomeMB4_100x126_Flat_Hat_Hoop", 20, 14},
        {33, "JanomeMB4_30x30_J1", 20, 18},
        {35, "JanomeMB4_24x54_J2", 20, 19},
        {36, "JanomeMB4_64x28_J3", 20, 20},
        {37, "JanomeMB4_42x67_J4", 20, 21},
        {38, "JanomeMB4_46x46_J5", 20, 22},
        {39, "JanomeMB4_66x66_J6", 20, 23},
        {41, "JanomeMB4_110x95_J7", 20, 24},
        {42, "JanomeMB4_120x121_J8", 20, 25},
        {43, "JanomeS1_37x59", 20, 16},
        {44, "JanomeS2_28x50", 20, 17},
        {45, "JanomeT1_34x34", 20, 8},
        {46, "JanomeT2_54x54", 20, 9},
        {47, "JanomeT3_84x84", 20, 10},
        {48, "JanomeT4_112x112", 20, 11},
        {49, "JanomeT5_142x142", 20, 12},
        {50, "JanomeT6_78x168", 20, 13},
    };
}

namespace {

const std::vector<JanomeJefData>& TheJanomeJefVersionHoopIdMap()
{
    static const std::vector<JanomeJefData> map = MakeJanomeJefVersionHoopIdMap();
    return map;
}

enum class Shape { Rectangle, Circle, Upright, Lying, Arc, Lens, Never, Always };

struct HoopShape {
    int w, h;
    Shape shape;
};

HoopShape ShapeOf(JanomeHoopId id)
{
    switch (id) {
    case 0: case 5: return {100, 40, Shape::Rectangle};
    case 1: case 7: case 26: return {140, 140, Shape::Rectangle};
    case 2: return {230, 230, Shape::Rectangle};
    case 3: return {230, 300, Shape::Rectangle};
    case 4: return {220, 220, Shape::Rectangle};
    case 6: return {170, 200, Shape::Rectangle};
    case 8: case 17: case 32: return {100, 90, Shape::Rectangle};
    case 9: return {140, 180, Shape::Rectangle};
    case 10: case 18: case 30: return {126, 110, Shape::Rectangle};
    case 11: case 15: case 19: case 23: return {140, 200, Shape::Rectangle};
    case 12: return {200, 200, Shape::Rectangle};
    case 13: case 20: case 24: case 27: case 31: return {50, 50, Shape::Rectangle};
    case 14: return {0, 0, Shape::Never};
    case 16: return {180, 180, Shape::Rectangle};
    case 21: case 25: return {220, 190, Shape::Rectangle};
    case 22: return {110, 110, Shape::Rectangle};
    case 29: return {240, 200, Shape::Rectangle};
    case 33: case 34: return {30, 30, Shape::Circle};
    case 35: return {24, 54, Shape::Upright};
    case 36: return {64, 28, Shape::Lying};
    case 37: return {42, 67, Shape::Upright};
    case 38: return {47, 47, Shape::Rectangle};
    case 39: case 40: return {66, 66, Shape::Rectangle};
    case 41: return {110, 95, Shape::Rectangle};
    case 42: return {120, 121, Shape::Arc};
    case 43: return {37, 59, Shape::Upright};
    case 44: return {28, 50, Shape::Upright};
    case 45: return {34, 34, Shape::Circle};
    case 46: return {54, 54, Shape::Circle};
    case 47: return {84, 84, Shape::Circle};
    case 48: return {112, 112, Shape::Circle};
    case 49: return {142, 142, Shape::Circle};
    case 50: return {78, 168, Shape::Lens};
    default: return {0, 0, Shape::Always};
    }
}

bool InsideShape(const HoopShape& s, long long x, long long y)
{
    switch (s.shape) {
    case Shape::Circle:
        return x * x + y * y <= 25LL * s.w * s.w;
    case Shape::Upright: {
        const long long a = 5LL * (s.h - s.w), r = 5LL * s.w;
        return std::llabs(y) <= a || x * x + (y - a) * (y - a) <= r * r || x * x + (y + a) * (y + a) <= r * r;
    }
    case Shape::Lying: {
        const long long a = 5LL * (s.w - s.h), r = 5LL * s.h;
        return std::llabs(x) <= a || (x - a) * (x - a) + y * y <= r * r || (x + a) * (x + a) + y * y <= r * r;
    }
    case Shape::Arc:
        return y <= 0 || x * x + (y + 110) * (y + 110) <= 710LL * 710;
    case Shape::Lens:
        return (x + 1410) * (x + 1410) + (y + 40) * (y + 40) <= 1800LL * 1800 &&
               (x - 1410) * (x - 1410) + (y + 40) * (y + 40) <= 1800LL * 1800;
    default:
        return true;
    }
}

void PutMargins(ByteWriter& out, CStitches& d, int w, int h, int version)
{
    const int hw = w / 2, hh = h / 2;
    if (version == 10) {
        out.Put32(static_cast<std::uint32_t>(hw + d.GetMinX()));
        out.Put32(static_cast<std::uint32_t>(hh - d.GetMaxY()));
        out.Put32(static_cast<std::uint32_t>(hw - d.GetMaxX()));
        out.Put32(static_cast<std::uint32_t>(hh + d.GetMinY()));
    } else if (version == 20) {
        out.Put32(static_cast<std::uint32_t>(hw + d.GetMinX()));
        out.Put32(static_cast<std::uint32_t>(hh - d.GetMaxX()));
        out.Put32(static_cast<std::uint32_t>(hw - d.GetMaxY()));
        out.Put32(static_cast<std::uint32_t>(hh + d.GetMinY()));
    }
}

void PutNoMargins(ByteWriter& out)
{
    for (int i = 0; i < 4; ++i)
        out.Put32(0xFFFFFFFFu);
}

struct JefHoopInfo {
    int code;
    const char* id;
    int w, h;
};

constexpr JefHoopInfo kV20Hoops[] = {
    {1, "JanomeMc11000_50x50", 50, 50},       {2, "JanomeMC11000_200x140", 140, 200},
    {3, "JanomeMc11000_110x126", 126, 110},   {4, "JanomeMc11000_200x200", 200, 200},
    {6, "JanomeMB4_240x200_M1", 240, 200},    {14, "Janome_HH10_100x90", 100, 90},
    {15, "Janome_SQ14a", 140, 140},           {18, "JanomeMB4_30x30_J1", 30, 30},
    {19, "JanomeMB4_24x54_J2", 24, 54},       {20, "JanomeMB4_64x28_J3", 64, 28},
    {21, "JanomeMB4_42x67_J4", 42, 67},       {22, "JanomeMB4_46x46_J5", 46, 46},
    {23, "JanomeMB4_66x66_J6", 66, 66},       {24, "JanomeMB4_110x95_J7", 110, 95},
    {25, "JanomeMB4_120x121_J8", 120, 121},   {26, "Janome_Acufil_200x140", 140, 200},
    {27, "Janome_Acufil_180x180", 180, 180},  {28, "Janome_SQ23", 230, 230},
    {29, "Janome_GR", 230, 300},              {30, "Janome_FA10", 100, 40},
    {31, "Janome_Acufil_220x220", 220, 220},  {32, "Janome_MC9900_200x170", 170, 200},
    {37, "Janome_MC15000_180x140", 140, 180},
};
constexpr JefHoopInfo kV10Hoops[] = {
    {1, "JanomeMc10000_50x50", 50, 50},
    {2, "JanomeMc10000_200x140", 140, 200},
    {3, "JanomeMc10000_110x126", 126, 110},
};

} // namespace

bool DesignFitJanomeHoop(JanomeHoopId id, CStitches& design)
{
    const HoopShape s = ShapeOf(id);
    if (s.shape == Shape::Always)
        return true;
    if (s.shape == Shape::Never)
        return false;
    if (design.GetMaxX() > 5 * s.w || design.GetMinX() < -5 * s.w || design.GetMaxY() > 5 * s.h ||
        design.GetMinY() < -5 * s.h)
        return false;
    if (s.shape == Shape::Rectangle)
        return true;
    long long x = 0, y = 0;
    for (int i = 0; i < design.GetCount(); ++i) {
        const CStitch* r = design.GetStitch(i);
        x += r->dx;
        y += r->dy;
        if (!InsideShape(s, x, y))
            return false;
    }
    return true;
}

namespace {

int JefLoad(CStitches& store, IArchiverStream& in, DesignInfo& info)
{
    if (IsCanFileData(in))
        return LoadCorrupt;
    ByteReader bytes = ByteReader::WholeStream(in);
    std::uint32_t dataOffset = 0, version = 0, colourWord = 0, hoopWord = 0;
    if (!bytes.Get32(dataOffset) || !bytes.Get32(version))
        return LoadCorrupt;
    bytes.SetPos(24);
    if (!bytes.Get32(colourWord))
        return LoadCorrupt;
    const int colourCount = static_cast<std::int16_t>(colourWord & 0xFFFF);
    if (colourCount <= 0)
        return LoadCorrupt;
    bytes.SetPos(32);
    if (!bytes.Get32(hoopWord))
        return LoadCorrupt;
    const int hoopCode = static_cast<std::int16_t>(hoopWord & 0xFFFF);
    auto report = [&](const JefHoopInfo* begin, const JefHoopInfo* end) {
        for (const JefHoopInfo* h = begin; h != end; ++h) {
            if (h->code == hoopCode) {
                info.hoopId = std::string(h->id);
                info.hoopSizeMm = std::make_pair(h->w, h->h);
                info.hoopRotated = false;
            }
        }
    };
    if (version == 20)
        report(std::begin(kV20Hoops), std::end(kV20Hoops));
    else if (version == 10)
        report(std::begin(kV10Hoops), std::end(kV10Hoops));

    const std::uint64_t tableStart = static_cast<std::uint64_t>(dataOffset) - 8ull * static_cast<unsigned>(colourCount);
    if (dataOffset < 8ull * static_cast<unsigned>(colourCount) || tableStart + 4ull * colourCount > bytes.Size())
        return LoadCorrupt;
    bytes.SetPos(static_cast<std::size_t>(tableStart));
    std::vector<int> threads(static_cast<size_t>(colourCount));
    for (int& t : threads) {
        std::uint32_t v = 0;
        bytes.Get32(v);
        t = static_cast<std::int16_t>(v & 0xFFFF);
    }
    if (dataOffset > bytes.Size())
        return LoadCorrupt;
    bytes.SetPos(dataOffset);
    StitchRecords records;
    std::vector<unsigned> colours;
    if (!ReadSewBody(bytes, threads, 0, 0, records, colours))
        return LoadCorrupt;
    store.SetLoadedDesign(std::move(records), colours);
    return LoadOk;
}

int JefSave(CStitches& store, IArchiverRetriever& retriever, const ISaveInformation* options)
{
    int hoopWidth = 126, hoopHeight = 110, machineType = 0, hoopId = 10;
    bool rotate = false;
    if (options != nullptr) {
        int w, h, m, id;
        bool r;
        if (options->GetIntParameter(SaveKeys::kJefHoopWidth, w) && options->GetIntParameter(SaveKeys::kJefHoopHeight, h) &&
            options->GetIntParameter(SaveKeys::kJefMachineType, m) && options->GetIntParameter(SaveKeys::kJefHoopId, id) &&
            options->GetBoolParameter(SaveKeys::kJefRotate90, r)) {
            hoopWidth = w;
            hoopHeight = h;
            machineType = m;
            hoopId = id;
            rotate = r;
        }
    }
    int version = 10, hoopCode = 0xFFFF;
    if (!(hoopId == 17 && machineType == 3)) {
        for (const JanomeJefData& row : TheJanomeJefVersionHoopIdMap()) {
            if (row.janomeHoopId == hoopId) {
                version = row.fileVersion;
                hoopCode = row.hoopCode;
                break;
            }
        }
    }
    const int stops = CountStops(store);
    if (stops > 0) {
        CStitches copy(1);
        MakeStopless(store, copy, stops);
        return JefSave(copy, retriever, options);
    }
    if (rotate) {
        for (long i = 0; i < store.GetCount(); ++i) {
            const CStitch r = store.Record(i);
            store.PutStitch(static_cast<int>(i), CStitch{r.type, r.dy, static_cast<std::int8_t>(-r.dx)});
        }
    }
    store.SizeDesign();
    enum { ClassNone, ClassA, ClassB, ClassC } fit = ClassNone;
    store.SetHoopSize(250, 250);
    if (store.CheckFitHoop() == 0) {
        fit = ClassB;
    } else {
        store.SetHoopSize(550, 550);
        if (store.CheckFitHoop() == 0) {
            fit = ClassA;
        } else {
            store.SetHoopSize(700, 1000);
            if (store.CheckFitHoop() == 0 && (version != 20 || (store.GetMaxX() <= 1000 && store.GetMaxY() <= 700)))
                fit = ClassC;
        }
    }
    if (!DesignFitJanomeHoop(hoopId, store))
        return SaveTooLarge;
    if (hoopCode == 0xFFFF && hoopWidth != 0 && hoopHeight != 0) {
        if (store.GetMaxX() > 5 * hoopWidth || store.GetMinX() < -5 * hoopWidth || store.GetMaxY() > 5 * hoopHeight ||
            store.GetMinY() < -5 * hoopHeight)
            return SaveTooLarge;
    }
    const int n = store.GetNumberColours();
    IArchiverStream* stream = retriever.GetArchiver();
    if (!retriever.IsArchiverValid() || stream == nullptr)
        return SaveCannotWrite;

    ByteWriter out;
    out.Put32(static_cast<std::uint32_t>(116 + 8 * n));
    out.Put32(static_cast<std::uint32_t>(version));
    char stamp[15] = {};
    std::string timeOption;
    if (options != nullptr && options->GetStringParameter(SaveKeys::kJefTime, timeOption)) {
        std::strncpy(stamp, timeOption.c_str(), 14);
    } else {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
    }
    out.Put(stamp, 14);
    out.Put8(0), out.Put8(0);
    out.Put32(static_cast<std::uint32_t>(n));
    const size_t wordCountAt = out.Size();
    out.Put32(0);
    out.Put32(static_cast<std::uint32_t>(hoopCode));
    out.Put32(static_cast<std::uint32_t>(-store.GetMinX()));
    out.Put32(static_cast<std::uint32_t>(store.GetMaxY()));
    out.Put32(static_cast<std::uint32_t>(store.GetMaxX()));
    out.Put32(static_cast<std::uint32_t>(-store.GetMinY()));
    if (fit == ClassA || fit == ClassB)
        PutMargins(out, store, 1100, 1100, version);
    else
        PutNoMargins(out);
    if (fit == ClassB)
        PutMargins(out, store, 500, 500, version);
    else
        PutNoMargins(out);
    if (fit != ClassNone)
        PutMargins(out, store, 1400, 2000, version);
    else
        PutNoMargins(out);
    if (fit != ClassNone && version == 20)
        PutMargins(out, store, 1400, 2000, version);
    else
        PutNoMargins(out);
    for (int k = 0; k < n; ++k)
        out.Put32(static_cast<std::uint32_t>(GetClosestSewToRGB(store.GetColour(k)) + 1));
    for (int k = 0; k < n; ++k)
        out.Put32(13);

    long i = 0;
    int jx = 0, jy = 0;
    const CStitch* const records = store.Records();
    while (i < store.GetCount() && records[i].type == kStitchJump) {
        jx += records[i].dx;
        jy += records[i].dy;
        ++i;
    }
    std::uint32_t words = static_cast<std::uint32_t>(InsertSewLongJump(out, jx, jy));
    // At most four bytes a record, written in place.
    const CStitch* const rest = records + i;
    WriteRecordBlocks(out, store.GetCount() - i, 2, 4, 0, [rest, &words](long k, long stop, ByteCursor& w) {
        std::uint32_t n = 0;
        for (; k < stop; ++k) {
            if (stop - k >= kStitchRun && RunAllOfType(rest + k, kStitchNormal)) {
                w.p = PutRunPairs(w.p, rest + k);
                n += kStitchRun;
                k += kStitchRun - 1;
                continue;
            }
            const CStitch r = rest[k];
            switch (r.type) {
            case kStitchNormal:
                w.Put8(static_cast<unsigned>(r.dx) & 0xFF);
                w.Put8(static_cast<unsigned>(r.dy) & 0xFF);
                n += 1;
                break;
            case kStitchColour:
                w.Put(SewColourStch, 2);
                w.Put(SewZero, 2);
                n += 2;
                break;
            case kStitchJump:
                w.Put(SewJumpStch, 2);
                w.Put8(static_cast<unsigned>(r.dx) & 0xFF);
                w.Put8(static_cast<unsigned>(r.dy) & 0xFF);
                n += 2;
                break;
            default:
                break;
            }
        }
        words += n;
        return k;
    });
    out.Put(SewEndStch, 2);
    words += 1;
    out.Poke32(wordCountAt, words);
    return out.MoveTo(*stream) ? SaveOk : SaveCannotWrite;
}

} // namespace

const CStoreFormat& JefFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport&, DesignInfo& info) {
            return JefLoad(s, in, info);
        },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation* options, const IHusVipCodec*) { return JefSave(s, out, options); });
    return format;
}

} // namespace QorSoftware::StitchFormats
