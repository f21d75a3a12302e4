// Reading PES files: the header says where the PEC blocks are and how the hoopings
// lie; each PEC block becomes one design placed at its hoop position.
#include "Fundamentals/ArchiverStream.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/PesFile.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/StoplessStitches.h"
#include "Fundamentals/ByteReader.h"

#include <cctype>
#include <cstring>

namespace QorSoftware::StitchFormats {

namespace {

// The layout of a custom multi-hooping design; false when its steps are not positive.
bool CustomLayout(const BasePESHeader& header, int& columns, int& rows, int& stepX, int& stepY)
{
    int pw = 0, ph = 0, hw = 0, hh = 0;
    header.GetCustomHoop(pw, ph, hw, hh);
    columns = rows = 0;
    stepX = hw - 200;
    stepY = hh - 200;
    if (pw < 101 || ph < 101)
        return true;
    // A hoop of 20 mm or less leaves no step between hoopings.
    if (stepX <= 0 || stepY <= 0)
        return false;
    columns = std::max(1, (pw - 100 + stepX - 1) / stepX);
    rows = std::max(1, (ph - 100 + stepY - 1) / stepY);
    return true;
}

int AtoiLike(const char* text, int n)
{
    int i = 0;
    while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int v = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9')
        v = v * 10 + (text[i++] - '0');
    return negative ? -v : v;
}

} // namespace

std::string BrotherHoopName(BrotherHoopId id)
{
    switch (id) {
    case 0: return "BrotherInnov_100x100";
    case 1: return "BrotherInnov_180x130";
    case 2:
    case 3: return "Brother3000_260x160";
    case 4: return "BrotherInnov_300x180";
    case 5: return "Brother_SA446";
    case 6: return "Brother_SA447";
    case 7: return "Brother_PRH300";
    case 8: return "Brother_PRCFH1";
    case 9: return "Brother_PRCF3";
    case 10: return "Brother_PRCL1";
    case 11: return "Brother_SABF6000D";
    case 14: return "Brother_PRH60";
    case 15: return "Brother_PRH100";
    case 16: return "Brother_PRH180";
    case 17: return "Brother_PRPQF200";
    case 18: return "Brother_PRPH360";
    case 19: return "BrotherPR1000_350";
    case 20: return "Brother_PRPCF1";
    case 21: return "Brother_PRPBF1";
    case 22: return "Brother_PRPRFK1_100";
    case 23: return "Brother_PRPRFK1_130";
    case 24: return "Brother_PRPRFK1_160";
    case 25: return "Brother_Border_100x300";
    case 26: return "Brother_150x150_Quilting";
    case 27: return "BrotherPRCLP45B_45x24";
    case 28: return "Brother_XF9309-001_240x360";
    case 29: return "Brother_PRHCK1_Compact_Frame_S_38x44";
    case 30: return "Brother_PRHCK1_Compact_Frame_S_50x50";
    case 31: return "Brother_PRHCK1_Compact_Frame_S_41x70";
    case 32: return "Brother_PRHCK1_Compact_Frame_S_33x75";
    case 33: return "Brother_VRBF180_Border_180x100";
    case 34: return "Brother_240x240";
    case 35: return "Brother_PRHSL200";
    case 36: return "BrotherInnov_408x272";
    case 37: return "BrotherInnov_272x272";
    case 254:
    case 255: return "ENTER_SIZE_HOOP";
    default: return "";
    }
}

int GetHoopRects(const BasePESHeader& header, std::vector<CommonTypes::RectI>* rects)
{
    static const int origins[5][3][2] = {{{0, 0}, {600, 0}, {1200, 0}},
                                         {{0, 1200}, {0, 600}, {0, 0}},
                                         {{0, 0}, {360, 0}, {720, 0}},
                                         {{0, 720}, {0, 360}, {0, 0}},
                                         {{1700, 0}, {0, 0}, {0, 0}}};
    const int type = header.GetMultiPartHoopType();
    int count = 1;
    if (type >= 1 && type <= 5) {
        count = type == 5 ? 2 : 3;
        if (rects != nullptr)
            for (int p = 0; p < count; ++p)
                rects->push_back(CommonTypes::RectI{origins[type - 1][p][0], origins[type - 1][p][1],
                                                    origins[type - 1][p][0], origins[type - 1][p][1]});
    } else if (type == 6) {
        int columns = 0, rows = 0, sx = 0, sy = 0;
        if (!CustomLayout(header, columns, rows, sx, sy))
            return 0;
        count = columns * rows;
        if (rects != nullptr)
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    rects->push_back(CommonTypes::RectI{c * sx, -r * sy, c * sx, -r * sy});
    }
    return count;
}

void CollectBrotherColoursEntryAsCOLORREFs(std::vector<unsigned>& colours, int count, const std::uint8_t* indices)
{
    for (int i = 0; i < count; ++i)
        colours.push_back(GetBrotherRGB(static_cast<int>(indices[i]) - 1));
}

int CPESReadWrite::Load(IArchiverStream& in, const DesignDecodingSupport& support, DesignInfo& info)
{
    return BrotherPESLoad(in, info, support.charEncoding);
}

std::unique_ptr<IDesign> CPESReadWrite::CreateDesignFromStitches(const CStitchBuildingArray& records,
                                                                 const std::vector<unsigned>& colours, bool turn,
                                                                 CAbsStitch& current, StitchBounds* bounds) const
{
    std::vector<CAbsStitch> stitches;
    std::vector<ColourData> colourList;
    AppendRecordsAsStitches(records.Records(), turn, colours, current, false, stitches, colourList, bounds);
    auto design = std::make_unique<CSimpleDesign>();
    design->AppendStitchList(std::move(stitches), std::move(colourList));
    return design;
}

int CPESReadWrite::BrotherPESLoad(IArchiverStream& in, DesignInfo& info, const ICharEncoding* encoding)
{
    if (IsCanFileData(in))
        return LoadCorrupt;
    ByteReader file = ByteReader::WholeStream(in);
    char tag[8];
    if (!file.Get(tag, 8) || std::memcmp(tag, "#PES", 4) != 0)
        return LoadCorrupt;
    std::unique_ptr<BasePESHeader> header = MakePesHeader(AtoiLike(tag + 4, 4));
    if (!header)
        return LoadUnrecognizedFormat;
    // The header reads the bytes in place.
    Archivers::BufferStreamRO headerStream(file.Data(), file.Size());
    header->SetDefaults();
    if (!header->LoadFromFile(headerStream))
        return LoadCorrupt;
    const int blockCount = header->GetCardDataBlockCount();
    const int type = header->GetMultiPartHoopType();
    if (blockCount >= 2 && type == 0)
        return LoadUnrecognizedFormat;
    // A file without a single card-data block holds no design.
    if (blockCount < 1)
        return LoadCorrupt;

    std::uint16_t workW = 0, workH = 0;
    bool rotated = false;
    header->GetWorkArea(workW, workH, rotated);
    info.hoopSizeMm = rotated ? std::pair<std::int32_t, std::int32_t>(workH, workW)
                              : std::pair<std::int32_t, std::int32_t>(workW, workH);
    info.hoopRotated = rotated;
    const bool industrial = header->IsIndustrialMachine();
    info.machineClass = industrial ? BrotherIndustrialMachine : BrotherHomeMachine;
    const BrotherHoopId hoopId = header->GetBrotherHoopId();
    info.brotherHoopId = hoopId;
    info.hoopId = BrotherHoopName(hoopId);
    info.designName = header->GetDesignName();

    std::wstring notes;
    if (encoding != nullptr) {
        std::string raw;
        header->CopyNotes(raw, 1024);
        notes = encoding->ConvertToWChars(raw);
        const size_t nul = notes.find(L'\0');
        if (nul != std::wstring::npos)
            notes.resize(nul);
        // Empty texts give only their separators: the file holds no note.
        if (notes.find_first_not_of(L' ') == std::wstring::npos)
            notes.clear();
    }

    std::vector<CommonTypes::RectI> origins;
    int positions = 1;
    int columns = 0, rows = 0;
    if (blockCount >= 2) {
        positions = GetHoopRects(*header, &origins);
        int sx = 0, sy = 0;
        if (type == 6 && !CustomLayout(*header, columns, rows, sx, sy))
            return LoadCorrupt;
    }

    struct Block {
        int position = 0;
        CStitchBuildingArray records;
        int refX = 0, refY = 0;
    };
    std::vector<Block> blocks(static_cast<size_t>(blockCount));
    std::vector<unsigned> colours;
    std::int64_t k = header->GetCardDataPos();
    int previousLast = -1;
    for (int i = 0; i < blockCount; ++i) {
        Block& block = blocks[static_cast<size_t>(i)];
        // The whole 512-byte PEC header; what the file lacks reads as zero.
        std::uint8_t pec[512] = {};
        if (k >= 0 && static_cast<std::uint64_t>(k) < file.Size())
            std::memcpy(pec, file.Data() + k, std::min<std::size_t>(512, file.Size() - static_cast<size_t>(k)));
        if (blockCount >= 2) {
            if (type == 6) {
                const int c = pec[38], r = pec[39];
                block.position = (r < rows && c < columns) ? r * columns + c : -1;
            } else {
                block.position = pec[36];
            }
            // A hooping the layout does not have is left where it was read.
            if (block.position >= positions)
                block.position = -1;
        }
        // The count byte is unsigned: the writer stores up to 250 colours.
        const int n = pec[48];
        if (k < 0 || static_cast<std::uint64_t>(k) + 512 > file.Size())
            return LoadCorrupt;
        file.SetPos(static_cast<size_t>(k) + 512);
        // Room for a record per byte left (a stitch takes two, a long move rarely more in
        // pieces): growing copies every record, and room left untouched costs no memory.
        block.records.Records().reserve(
            std::min<size_t>(file.Size() - file.Pos(), static_cast<size_t>(kMaxStitchRecords) + 1));
        const auto [status, count] = ReadCardData(file, block.records, rotated, false, &info.endsEarly);
        (void)count;
        if (type == 5 && i == 1)
            block.records.Rotate180Degree();
        if (type == 5) {
            block.refX = ByteOrder::LoadLE<std::int16_t>(pec + 41);
            block.refY = ByteOrder::LoadLE<std::int16_t>(pec + 43);
        }
        if (i < blockCount - 1) {
            block.records.Add(CStitch{kStitchColour, 0, 0});
            int x = 0, y = 0;
            block.records.GetNeedlePosition(x, y);
            block.records.AddLongStitch(x, y, 0, 0, kMaxMoveLength, kStitchJump, false);
        }
        const size_t thumb = static_cast<size_t>(pec[34]) * pec[35];
        file.SetPos(std::min(file.Size(), file.Pos() + thumb * static_cast<size_t>(n + 2)));
        if (i > 0 && pec[49] == previousLast) {
            auto& prev = blocks[static_cast<size_t>(i) - 1].records.Records();
            size_t at = prev.size();
            while (at > 0 && prev[at - 1].type == kStitchJump)
                --at;
            if (at > 0 && prev[at - 1].type == kStitchColour)
                prev[at - 1].type = kStitchJump;
            CollectBrotherColoursEntryAsCOLORREFs(colours, n, pec + 50);
        } else {
            CollectBrotherColoursEntryAsCOLORREFs(colours, n + 1, pec + 49);
        }
        if (status != 0)
            return status;
        previousLast = pec[49 + n];
        k = static_cast<std::int64_t>(file.Pos());
    }

    // A stop was written as a colour change to the thread that is sewing.
    const std::vector<bool> repeats = RepeatedThreads(colours);
    size_t blockAt = 0;
    for (Block& block : blocks)
        RestoreStops(block.records.Records().data(), block.records.Records().size(), repeats, blockAt);
    DropRepeatedBlocks(colours, repeats);

    CAbsStitch current;
    current.position = PointI{0, 0};
    current.colourIndex = 0;
    current.command = uint8_t(EAbsStitchCommand::Stitch);
    current.markFlag = 0;
    current.visible = 1;
    const int w = workW, h = workH;
    for (int i = 0; i < blockCount; ++i) {
        const Block& block = blocks[static_cast<size_t>(i)];
        if (i > 0) {
            if (type == 5 && i == 1) {
                current.position = PointI{0, 0};
            } else {
                const int p = block.position, q = blocks[static_cast<size_t>(i) - 1].position;
                const int known = static_cast<int>(origins.size());
                if (p != q && p >= 0 && q >= 0 && p < known && q < known) {
                    current.position.x += origins[p].left - origins[q].left;
                    current.position.y += origins[q].top - origins[p].top;
                }
            }
        }
        // What the block is moved by: the header's layout, and for a single block that
        // opens with the jump from its mask's corner, half the mask back. A block that
        // opens with a stitch starts at the design's own origin, as a PEC file does,
        // and stays there.
        long long moveX = 0, moveY = 0;
        if (blockCount == 1) {
            if (block.records.HasStartJump()) {
                const int mx = block.records.GetMaskX(), my = block.records.GetMaskY();
                const bool r = industrial && hoopId != 35;
                moveX = ((r && rotated) ? mx : -mx) / 2;
                moveY = ((rotated && !r) ? my : -my) / 2;
            }
            if (type != 5 && header->IsCustomSize()) {
                int pw = 0, ph = 0, hw = 0, hh = 0;
                header->GetCustomHoop(pw, ph, hw, hh);
                moveX += ((hw - 100) - pw) / 2;
                moveY += ((hh - 100) - ph) / 2;
            }
        } else if (type == 5) {
            moveX = i == 0 ? block.refX - 5 * w : 5 * w - block.refX;
            moveY = i == 0 ? block.refY - 5 * h : 5 * h - block.refY;
        } else if (header->IsCustomSize()) {
            moveX = -5 * w;
            moveY = -5 * h;
        }
        // The block is built where it ends up (positions wrap as the moves would);
        // current keeps the position the records lead to.
        const auto wrapAdd = [](int v, long long d) {
            return static_cast<int>(static_cast<unsigned>(v) + static_cast<unsigned>(d));
        };
        current.position = PointI{wrapAdd(current.position.x, moveX), wrapAdd(current.position.y, moveY)};
        StitchBounds bounds;
        std::unique_ptr<IDesign> design =
            CreateDesignFromStitches(block.records, colours, header->Requires180Rotate(), current, &bounds);
        current.position = PointI{wrapAdd(current.position.x, -moveX), wrapAdd(current.position.y, -moveY)};
        // Far from the ends of the int range no position wrapped (a block has too few
        // records to travel that far), and the rectangle follows from the extremes;
        // otherwise it is measured on the stitches.
        constexpr long long kFar = 1ll << 30;
        const bool exact = bounds.Empty() || (bounds.minX > -kFar && bounds.maxX < kFar && bounds.minY > -kFar &&
                                              bounds.maxY < kFar);
        // Needle positions far beyond any machine field are corrupt data.
        const CommonTypes::RectI placed = exact ? bounds.DesignRectangle() : design->GetDesignRectangle();
        if (design->GetStitchCount() != 0 &&
            !(IsPlausibleCoordinate(placed.left) && IsPlausibleCoordinate(placed.right) &&
              IsPlausibleCoordinate(placed.top) && IsPlausibleCoordinate(placed.bottom)))
            return LoadCorrupt;
        if (!notes.empty())
            design->SetDesignNotes(notes);
        AddOutputDesign(std::move(design));
    }
    return LoadOk;
}

} // namespace QorSoftware::StitchFormats
