// Writing PES files: tag and PEC offset, the version header, the colour list, the
// "CEmbOne" and "CSewSeg" object sections, one PEC block per design and, from
// version 6 on, the trailer of per-design colour lists and images.
#include "Fundamentals/ArchiverStream.h"
#include "Maths/Rounding.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/PesFile.h"
#include "StitchFormats/PesSections.h"
#include "StitchFormats/SaveInformation.h"
#include "Fundamentals/ByteReader.h"

#include <cmath>
#include <cstring>

namespace QorSoftware::StitchFormats {

namespace {

// The float's bit pattern is copied, not its value converted, so it goes out through Put32 like
// other 32-bit fields.
void PutFloat(ByteWriter& w, float f)
{
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    w.Put32(v);
}

// Six floats, 24 bytes. The last two equal the 1000 that BrotherPESSave adds to the bounds it
// writes.
void PutTransform(ByteWriter& w)
{
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 1000.0f, 1000.0f})
        PutFloat(w, f);
}

// Negative values arrive cast to unsigned and keep their low 16 bits, so -5 is written as 0xFFFB.
void PutU16s(ByteWriter& w, std::initializer_list<unsigned> values)
{
    for (unsigned v : values)
        w.Put16(v & 0xFFFF);
}

// For these hoops BrotherPESSave drops a requested rotation: the hoop sizes are not swapped and
// the flip stays FlipNone.
bool RotationIgnored(int hoopId)
{
    switch (hoopId) {
    case 0: case 5: case 8: case 9: case 10: case 15: case 17: case 19: case 20: case 22: case 23: case 24:
    case 26: case 34: case 37:
        return true;
    default:
        return false;
    }
}

// A version without a tag, such as 3 or 5, gives null, and the save then fails before anything is
// written. A tag must have eight characters, because the caller writes eight bytes and later
// patches the offset right behind them.
const char* VersionTag(int version, int hoopId)
{
    switch (version) {
    case 1: return "#PES0001";
    case 2: return "#PES0020";
    case 4: return "#PES0040";
    case 6: return "#PES0060";
    case 9: return (hoopId == 25 || hoopId == 26) ? "#PES0091" : hoopId == 27 ? "#PES0093" : "#PES0090";
    case 10: return (hoopId >= 29 && hoopId <= 33) ? "#PES0101" : (hoopId == 34 || hoopId == 35) ? "#PES0102" : "#PES0100";
    case 11: return hoopId == 37 ? "#PES0111" : "#PES0110";
    default: return nullptr;
    }
}

// Ids not listed give 0 by 0. The size for 254 and 255 has to agree with the user size set in
// WritePes0060Header.
void Version6HoopSize(int hoopId, int& w, int& h)
{
    switch (hoopId) {
    case 0: w = 100, h = 100; break;
    case 1: w = 130, h = 180; break;
    case 2:
    case 3: w = 160, h = 260; break;
    case 4: w = 180, h = 300; break;
    case 6: w = 200, h = 300; break;
    case 7: w = 300, h = 200; break;
    case 8: w = 130, h = 50; break;
    case 16: w = 180, h = 130; break;
    case 254:
    case 255: w = 300, h = 200; break;
    default: w = 0, h = 0; break;
    }
}

void PutText(ByteWriter& w, const std::string& text, bool wide)
{
    if (wide) {
        w.Put8(0xFF);
        w.Put8(0xFE);
        w.Put8(0xFF);
    }
    // The length counts characters, not bytes, and has one byte, so a text must stay below 256
    // characters. "EMBROIDERY" takes 11 bytes plain and 24 wide: 3 for the mark, 1 for the length
    // and 20 for the characters.
    w.Put8(static_cast<unsigned>(text.size()));
    for (char c : text) {
        w.Put8(static_cast<unsigned char>(c));
        if (wide)
            w.Put8(0);
    }
}

} // namespace

// Digits are split off from the right and inserted at the front: 205 gives 5, then 0 5, then 2 0
// 5. Zero and negative numbers give an empty list.
std::vector<int> breakNumberIntoSingleDigits(int n)
{
    std::vector<int> digits;
    for (; n > 0; n /= 10)
        digits.insert(digits.begin(), n % 10);
    return digits;
}

bool WritePes0001Header(ByteWriter& w, int hoopId)
{
    PutU16s(w, {hoopId == 0 ? 0u : 1u, 1});
    return true;
}

// Hoop 0 is square and ignores rotated; the other ids share one size, written as 180 by 130 with a
// 1 behind it when rotated.
bool WritePes0020Header(ByteWriter& w, int hoopId, bool rotated)
{
    if (hoopId == 0)
        PutU16s(w, {100, 100, 0});
    else if (rotated)
        PutU16s(w, {180, 130, 1});
    else
        PutU16s(w, {130, 180, 0});
    PutU16s(w, {7, 19, 0, 1, 0, 25, 0});
    w.Put8(0);
    return true;
}

// Hoop 0 ignores rotated here too, hoop 1 has its own size, and the remaining ids are written as
// 160 by 260.
bool WritePes0040Header(ByteWriter& w, int hoopId, bool rotated)
{
    PutU16s(w, {1});
    w.Put("01");
    w.Fill(0, 7);
    if (hoopId == 0)
        PutU16s(w, {100, 100, 0});
    else if (hoopId == 1)
        PutU16s(w, rotated ? std::initializer_list<unsigned>{180, 130, 1} : std::initializer_list<unsigned>{130, 180, 0});
    else
        PutU16s(w, rotated ? std::initializer_list<unsigned>{260, 160, 1} : std::initializer_list<unsigned>{160, 260, 0});
    PutU16s(w, {7, 19, 0, 1, 0, 25, 0, 0});
    w.Fill(0, 3);
    return true;
}

bool WritePes0060Header(ByteWriter& w, int hoopId, bool rotated, int userW, int userH, int pageW, int pageH)
{
    PutU16s(w, {1});
    w.Put(hoopId == 8 ? "10" : "01");
    w.Fill(0, 5);
    const bool user = hoopId == 254 || hoopId == 255;
    PutU16s(w, {1, user ? 1u : 0u});
    int hw = 0, hh = 0;
    Version6HoopSize(hoopId, hw, hh);
    // The hoop size is swapped here and the page and user sizes below, so the three pairs are
    // written in the same orientation.
    if (rotated)
        std::swap(hw, hh);
    PutU16s(w, {static_cast<unsigned>(hw), static_cast<unsigned>(hh), 0});
    // The user size passed in is replaced so that it matches the hoop size written just before.
    if (user) {
        userW = 300;
        userH = 200;
    }
    if (rotated)
        PutU16s(w, {static_cast<unsigned>(pageH), static_cast<unsigned>(pageW), static_cast<unsigned>(userH),
                    static_cast<unsigned>(userW)});
    else
        PutU16s(w, {static_cast<unsigned>(pageW), static_cast<unsigned>(pageH), static_cast<unsigned>(userW),
                    static_cast<unsigned>(userH)});
    PutU16s(w, {100, 7, 19, 0, 1, 0, 25, 0, 0});
    w.Fill(0, 3);
    PutU16s(w, {0x3F80, 0, 0, 0, 0, 0x3F80, 0, 0, 0, 0, 0, 0});
    return true;
}

// The caller uses this for versions 9, 10 and 11. The order of the writes is the layout, so the
// fields added for one version shift what follows them.
bool WritePesHeader(ByteWriter& w, int version, int machine, int hoopId, bool rotated, int userW, int userH,
                    int designs, int pageW, int pageH)
{
    PutU16s(w, {static_cast<unsigned>(designs)});
    if (machine == 1)
        w.Put(hoopId == 19 ? "20" : "10");
    else if (machine == 0)
        w.Put((hoopId == 4 || hoopId == 5 || hoopId == 6 || hoopId == 25 || hoopId == 26) ? "02" : "01");
    else
        w.Put("01");
    w.Fill(0, 5);
    // A page size counts when both sides are given; with one of them zero, 200 by 200 is written
    // instead.
    const bool customPage = pageW != 0 && pageH != 0;
    PutU16s(w, {1, customPage ? 1u : 0u, static_cast<unsigned>(hoopId)});
    if (hoopId == 254 || hoopId == 255) {
        const float f47 = 47.0f, f120 = 120.0f;
        const auto small = [&](int v) {
            // Scales by 47/120, and the added half makes the truncation round to nearest: 100
            // gives 39.17 and so 39, the pair that version 11 writes as fixed numbers below.
            const float q = static_cast<float>(v) * f47 / f120;
            return static_cast<unsigned>(static_cast<int>(q + 0.5f));
        };
        PutU16s(w, {static_cast<unsigned>(userW), static_cast<unsigned>(userH), small(userW), small(userH)});
    } else if (version == 11) {
        PutU16s(w, {100, 100, 39, 39});
    } else {
        PutU16s(w, {200, 200, 190, 190});
    }
    w.Put8(0);
    if (version == 11)
        PutU16s(w, {0, 0, 0, 0});
    PutU16s(w, {rotated ? 1u : 0u});
    PutU16s(w, customPage ? std::initializer_list<unsigned>{static_cast<unsigned>(pageW), static_cast<unsigned>(pageH)}
                          : std::initializer_list<unsigned>{200, 200});
    // A custom page is identified by the hoop id, with 18 for both 254 and 255. Without one, the
    // machine type chooses between 7 and 0.
    const unsigned index = customPage ? ((hoopId == 254 || hoopId == 255) ? 18u : static_cast<unsigned>(hoopId))
                                      : (machine != 0 ? 7u : 0u);
    PutU16s(w, {index, 100, 7, 19, 0, 1, 0, 25});
    if (version >= 10)
        PutU16s(w, {1, 1, 0, 0});
    PutU16s(w, {0, 10, 0});
    w.Fill(0, 3);
    PutTransform(w);
    w.Fill(0, 16);
    return true;
}

// Colours are listed design after design and repeats are kept: the segment section numbers colours
// by counting them, so merging equal ones would shift the later numbers.
std::vector<unsigned> CollectAllColours(const std::vector<std::shared_ptr<CRelativeStitches>>& forms)
{
    std::vector<unsigned> colours;
    for (const auto& f : forms)
        for (int i = 0; i < f->GetColorCount(); ++i)
            colours.push_back(f->GetColorRGB(i));
    return colours;
}

int CPESReadWrite::Save(IArchiverRetriever& out, const ISaveInformation* options, const IHusVipCodec*)
{
    return BrotherPESSave(out, options);
}

// Reads the options, checks the limits, then builds the file in memory. The stream is written by
// the last statement alone, so a failure before it leaves the stream without a partial file. The
// designs themselves may be moved or rotated on the way.
int CPESReadWrite::BrotherPESSave(IArchiverRetriever& out, const ISaveInformation* options)
{
    IArchiverStream* stream = out.GetArchiver();
    if (stream == nullptr || !out.IsArchiverValid())
        return SaveCannotWrite;

    int grid = 0, pageW = 0, pageH = 0;
    int version = 10, hoopW = 100, hoopH = 100, machine = 0, hoopId = 0, userW = 120, userH = 120;
    bool rotate = false;
    std::string filename;
    bool haveName = false;
    if (options != nullptr) {
        options->GetIntParameter("PESGridColumnCount", grid);
        int pw = 0, ph = 0;
        // The page size is taken as a pair; one side alone leaves both at zero.
        if (options->GetIntParameter("PESCustomPageWidth", pw) && options->GetIntParameter("PESCustomPageHeight", ph)) {
            pageW = pw;
            pageH = ph;
        }
        int v, w, h, m, id, uw, uh;
        bool r;
        // These eight options count together. If one is missing, the defaults above stay as a
        // consistent set, and the grid and page size already read are cleared as well.
        if (options->GetIntParameter("PESSaveVersion", v) && options->GetIntParameter("PESSaveHoopWidth", w) &&
            options->GetIntParameter("PESSaveHoopHeight", h) && options->GetIntParameter("PESSaveMachineType", m) &&
            options->GetIntParameter("PESSaveHoopID", id) && options->GetBoolParameter("PESSaveRotate90", r) &&
            options->GetIntParameter("PESUserHoopWidth", uw) && options->GetIntParameter("PESUserHoopHeight", uh)) {
            version = v, hoopW = w, hoopH = h, machine = m, hoopId = id, rotate = r, userW = uw, userH = uh;
        } else {
            grid = pageW = pageH = 0;
        }
        haveName = options->GetStringParameter(SaveKeys::kFilename, filename) && !filename.empty();
    }

    const bool rotated = rotate && !RotationIgnored(hoopId);
    // Hoops 254 and 255 take their size from the user options. From here on, W and H are the hoop
    // as it lies after rotation.
    int W = (hoopId == 254 || hoopId == 255) ? userW : hoopW;
    int H = (hoopId == 254 || hoopId == 255) ? userH : hoopH;
    if (rotated)
        std::swap(W, H);
    // Without rotation there is no flip, and with it there is always one; the choice of tw and th
    // further down relies on this.
    const BrotherCardDataXyFlip flip = !rotated ? FlipNone : (machine == 0 || hoopId == 35) ? FlipSwap : FlipSwapNegate;
    const auto outsideHoop = [&] {
        // Stitch coordinates have ten units to one unit of hoop size and their origin in the
        // hoop's centre, so W = 100 allows -500 to 500.
        return GetMinY() < -5 * H || GetMaxY() > 5 * H || GetMaxX() > 5 * W || GetMinX() < -5 * W;
    };
    if (outsideHoop() && m_designs.size() == 1) {
        // A design that fits the hoop but not where it lies (its coordinates came from a
        // file whose origin is not the hoop's centre) is centred in the hoop.
        const CommonTypes::RectI r = DesignRectangle(0);
        if (r.right - r.left <= 10 * W && r.bottom - r.top <= 10 * H) {
            // With W = 100, a design from 200 to 1000 is 800 wide and fits into 1000; it is moved
            // by -600 and then lies from -400 to 400.
            OffsetDesigns(-static_cast<int>((static_cast<long long>(r.left) + r.right) / 2),
                          -static_cast<int>((static_cast<long long>(r.top) + r.bottom) / 2));
            // The relative stitches and the extents belong to the old place, so they are cleared
            // before being worked out again; the second check needs the new values.
            m_relative.clear();
            m_minX = m_minY = m_maxX = m_maxY = 0;
            CalculateRelativeStitches();
        }
    }
    if (outsideHoop())
        return SaveTooLarge;
    // These hoops have cut corners. The limit is the line through (A, b) and (a, B), applied to
    // the absolute position after each record. For 100 by 100, A = B = 500 and a = b = 210, so the
    // limit is 250000 - 44100 = 205900: (500, 210) just passes, while (400, 400) gives 232000 and
    // is too large.
    if (hoopId >= 22 && hoopId <= 24) {
        const long long A = 5 * W, B = 5 * H;
        const long long a = Maths::RoundHalfAwayFromZero(0.42 * A), b = Maths::RoundHalfAwayFromZero(0.42 * B);
        // X and Y are not reset between designs, because the moves of one continue from the end of
        // the one before.
        long long X = 0, Y = 0;
        for (const auto& form : m_relative)
            for (const CStitch& r : form->Records()) {
                X += r.dx;
                Y += r.dy;
                if (std::llabs(X) * (B - b) + std::llabs(Y) * (A - a) > A * B - a * b)
                    return SaveTooLarge;
            }
    }
    const std::vector<unsigned> colours = CollectAllColours(m_relative);
    if (colours.size() > 250)
        return SaveCannotWrite;
    const char* tag = VersionTag(version, hoopId);
    if (tag == nullptr)
        return SaveCannotWrite;

    // The file is put together in memory and handed to the stream in one write.
    ByteWriter w;
    // Room for the file (4 bytes a record in the segments, at most 4 in the embedded
    // card data, the images): growing copies everything written so far, and room left
    // untouched costs no memory.
    size_t records = 0;
    for (const auto& form : m_relative)
        records += form->Records().size();
    w.Bytes().reserve(8 * records + (1u << 16));
    w.Put(tag, 8);
    // Holds the place of the PEC offset at byte 8; it is filled in once the segment section is
    // complete.
    w.Put32(0);
    const RectI rect = GetDesignRectangle();
    const int rw = rect.right - rect.left, rh = rect.bottom - rect.top;
    const int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
    // The bounds are shifted by 1000, and the centre's y is negated. A rectangle from -100 to 100
    // across and -50 to 50 down gives 900, 950, 1100 and 1050.
    const int b0 = cx - rw / 2 + 1000, b1 = 1000 - cy - rh / 2, b2 = b0 + rw, b3 = b1 + rh;
    switch (version) {
    // The headers of versions 1, 2 and 4 are followed by one zero byte here, where later versions
    // have their colour list.
    case 1: WritePes0001Header(w, hoopId); w.Put8(0); break;
    case 2: WritePes0020Header(w, hoopId, rotated); w.Put8(0); break;
    case 4: WritePes0040Header(w, hoopId, rotated); w.Put8(0); break;
    case 6: WritePes0060Header(w, hoopId, rotated, userW, userH, pageW, pageH); break;
    default:
        WritePesHeader(w, version, machine, hoopId, rotated, userW, userH, static_cast<int>(m_designs.size()), pageW,
                       pageH);
        break;
    }
    if (version >= 6) {
        w.Put16(static_cast<unsigned>(colours.size()));
        const bool wide = version == 11;
        for (unsigned c : colours) {
            std::uint8_t rgb[3], code[3];
            const int i = GetClosestBrotherToRGB(c, rgb, code, nullptr);
            std::string digits;
            // The code holds digit values, not characters, so '0' is added to make text of it.
            for (std::uint8_t d : code)
                digits.push_back(static_cast<char>('0' + d));
            PutText(w, digits, wide);
            w.Put(rgb, 3);
            w.Put8(0x00);
            w.Put8(0x0A);
            w.Fill(0, 3);
            std::string number;
            // The palette index counts from 0 and is written from 1, which also means that index 0
            // does not end up as an empty text.
            for (int d : breakNumberIntoSingleDigits(i + 1))
                number.push_back(static_cast<char>('0' + d));
            PutText(w, number, wide);
            PutText(w, "EMBROIDERY", wide);
            PutText(w, "", wide);
        }
    }
    // "CEmbOne".
    w.Put16(1);
    // The length written is fixed at 7, so a class name must have exactly seven characters.
    const auto classTag = [&](const char* name) {
        w.Put16(0xFFFF);
        w.Put16(0);
        w.Put16(7);
        w.Put(name, 7);
    };
    classTag("CEmbOne");
    for (int k = 0; k < 2; ++k)
        PutU16s(w, {static_cast<unsigned>(b0), static_cast<unsigned>(b1), static_cast<unsigned>(b2),
                    static_cast<unsigned>(b3)});
    PutTransform(w);
    w.Put16(0);
    PutU16s(w, {static_cast<unsigned>(rect.left), static_cast<unsigned>(rect.bottom), static_cast<unsigned>(rw),
                static_cast<unsigned>(rh), 0, 0, 0, 0});
    // The number of segments is known after WriteSewSegSection returns; the zero is replaced then.
    const size_t segmentCountAt = w.Size();
    w.Put16(0);
    classTag("CSewSeg");
    // One design's records are written where they are.
    StitchRecords joined;
    if (m_relative.size() != 1)
        for (const auto& form : m_relative)
            joined.insert(joined.end(), form->Records().begin(), form->Records().end());
    // With a single design this refers to its own records, so nothing is copied; otherwise joined
    // has to live as long as all.
    const StitchRecords& all = m_relative.size() == 1 ? m_relative[0]->Records() : joined;
    const int segments = WriteSewSegSection(all.data(), all.size(), colours, version, w);
    // The first PEC block starts at the current end of the buffer, so this must run before the
    // loop below adds to it.
    w.Poke32(8, static_cast<std::uint32_t>(w.Size()));
    w.Poke16(segmentCountAt, static_cast<unsigned>(segments));

    const bool several = m_designs.size() >= 2;
    for (size_t k = 0; k < m_designs.size(); ++k) {
        CRelativeStitches& form = *m_relative[k];
        std::uint8_t header[512];
        std::memset(header, ' ', sizeof header);
        std::memcpy(header, "LA:", 3);
        header[3] = 0;
        if (haveName)
            PutName(reinterpret_cast<char*>(header + 3), filename);
        // Set after PutName, so this byte holds its value whatever the name field received.
        header[19] = 0x0D;
        header[31] = version >= 6 ? 0xFF : ' ';
        header[32] = 0xFF;
        header[33] = 0x00;
        header[34] = 0x06;
        header[35] = 0x26;
        // A grid of zero leaves these bytes blank and also avoids dividing by it.
        if (grid != 0) {
            header[37] = hoopId == 19 ? 0xFE : 0xFF;
            // The column and row of designs beyond 127 follow from the number as a signed byte.
            const int number = static_cast<std::int8_t>(static_cast<std::uint8_t>(k));
            header[38] = static_cast<std::uint8_t>(number % grid);
            header[39] = static_cast<std::uint8_t>(number / grid);
        }
        if (several) {
            RectI r = DesignRectangle(k);
            int x = r.left, y = r.top;
            // After a half turn the left edge is the old right edge negated, so a span of 10 to 50
            // becomes -50 to -10. The design is rotated in place and its block is written that
            // way; WriteThumbnailTrailer turns it back.
            if (hoopId == 19 && k == 1) {
                form.Rotate180();
                x = -r.right;
                y = -r.bottom;
            }
            header[40] = hoopId == 19 ? 0 : 100;
            // The place is measured from the hoop's corner instead of its centre: with W = 100, a
            // left edge at -400 is stored as 100.
            const unsigned rx = static_cast<unsigned>(5 * W + x) & 0xFFFF, ry = static_cast<unsigned>(5 * H + y) & 0xFFFF;
            ByteOrder::StoreLE(header + 41, static_cast<std::uint16_t>(rx));
            ByteOrder::StoreLE(header + 43, static_cast<std::uint16_t>(ry));
        }
        // The header goes out now to keep its place and is copied again below, once
        // SaveBrotherCardData has filled the list that belongs in it.
        const size_t headerAt = w.Size();
        w.Put(header, 512);
        std::uint8_t list[464];
        std::memset(list, ' ', sizeof list);
        const bool area = hoopId != 19;
        if (!SaveBrotherCardData(form, w, list, flip, area ? &W : nullptr, area ? &H : nullptr))
            return SaveCannotWrite;
        std::memcpy(header + 48, list, 512 - 48);
        // Rotation has already swapped W and H, so in both cases tw is the unrotated hoop's height
        // and th its width: a 130 by 180 hoop gives 180 and 130 either way.
        const int tw = flip != FlipNone ? W : H, th = flip != FlipNone ? H : W;
        if (!WriteDisplayData(form, 38, 6, true, w, &tw, &th))
            return SaveCannotWrite;
        // The address is taken afresh from the offset, because the buffer may have moved while the
        // stitch and image data were added.
        std::memcpy(w.Bytes().data() + headerAt, header, 512);
    }
    if (version >= 6)
        WriteThumbnailTrailer(m_relative, m_designs, colours, W, H, hoopId, GetDesignRectangle(), w);
    return w.MoveTo(*stream) ? SaveOk : SaveCannotWrite;
}

} // namespace QorSoftware::StitchFormats
