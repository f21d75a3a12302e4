#pragma once
// The in-between form of a design on its way into or out of a machine stitch file:
// relative 3-byte records (y up), one colour and thread-chart code per colour block,
// the notes, a short design name, hoop half-sizes and the HUS/VIP header fields.
// Every machine format but PES is read into and written from one of these; each
// format's reader and writer live in its own file and use only the public members.
#include "Fundamentals/CommonTypes.h"
#include "StitchFormats/Format.h"
#include "StitchFormats/MoveLimits.h"
#include "StitchFormats/ReadWriteContracts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace QorSoftware {
class IDesign;
struct ColourData;
struct CAbsStitch;
class IArchiverStream;
} // namespace QorSoftware

namespace QorSoftware::StitchFormats {

class ISaveInformation;
struct EncodedColour;
using CommonTypes::PointI;

enum StitchType : std::uint8_t {
    kStitchNormal = 0x80,
    kStitchJump = 0x81,
    kStitchStop = 0x82,
    kStitchColour = 0x84,
    kStitchTrim = 0x88,
    kStitchEnd = 0x90,
};

// Trivial, so that room for records is cleared in bulk; CStitch{} is all zero.
struct CStitch {
    std::uint8_t type;
    std::int8_t dx;
    std::int8_t dy; // positive upward
    friend bool operator==(const CStitch&, const CStitch&) = default;
};

// Growing a vector with it leaves the new elements of a trivial type uncleared: for
// record room that is written before it is read.
template <class T>
struct UninitialisedAllocator {
    using value_type = T;
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return std::allocator<T>{}.allocate(n); }
    void deallocate(T* p, std::size_t n) noexcept { std::allocator<T>{}.deallocate(p, n); }
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const UninitialisedAllocator&, const UninitialisedAllocator&) { return true; }
};

// The store's records, handed between encoder, readers and store without a copy.
using StitchRecords = std::vector<CStitch, UninitialisedAllocator<CStitch>>;

// Grows records to size, keeping the first used of them: one block copy, where resize
// moves them one at a time with this allocator.
inline void GrowRecords(StitchRecords& records, size_t used, size_t size)
{
    StitchRecords bigger(size);
    if (used > 0)
        std::memcpy(bigger.data(), records.data(), std::min(used, records.size()) * sizeof(CStitch));
    records.swap(bigger);
}

// Palette targets of ConvertRGBOut.
enum ConvertType : int {
    ConvertNone = 0,
    ConvertBrennmark = 1,
    ConvertMolne = 4,
    ConvertBrother = 6,
    ConvertBrotherPes = 7,
    ConvertBrotherPec = 8,
    ConvertSewJef = 10,
};

class CStitches {
public:
    struct FileHeader {
        std::uint16_t codeNumber = 0xFC5D;
        std::int16_t version = 400;
        std::uint32_t numberOfStitches = 0;
        std::int16_t numberOfColours = 0;
        std::int16_t hoopNumber = 0;
        std::int16_t maxX = 0, maxY = 0, minX = 0, minY = 0;
        std::uint32_t commandOffset = 0, xOffset = 0, yOffset = 0;
        char name[8] = {};
        std::uint16_t afterName = 0;
    };

    // What one walk over the records finds, kept until they change (readers and writers
    // both ask).
    struct Measures {
        bool valid = false;
        long long minX = 0, maxX = 0, minY = 0, maxY = 0, endX = 0, endY = 0;
        long colourChanges = 0;
    };

    // That walk, a record at a time, for encoders and readers that measure as they go.
    struct RecordWalk {
        long long x = 0, y = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
        long colourChanges = 0;
        [[gnu::always_inline]] void Move(std::int8_t dx, std::int8_t dy)
        {
            x += dx;
            y += dy;
            minX = x < minX ? x : minX;
            maxX = x > maxX ? x : maxX;
            minY = y < minY ? y : minY;
            maxY = y > maxY ? y : maxY;
        }
        [[gnu::always_inline]] void Add(CStitch r)
        {
            colourChanges += r.type == kStitchColour;
            Move(r.dx, r.dy);
        }
        // Add for each of n records (sixteen at a time in vector code).
        void AddAll(const CStitch* records, size_t n);
        Measures Result() const
        {
            Measures m;
            m.valid = true;
            m.minX = minX, m.maxX = maxX, m.minY = minY, m.maxY = maxY, m.endX = x, m.endY = y;
            m.colourChanges = colourChanges;
            return m;
        }
    };

    explicit CStitches(int defaultManufacturer);
    ~CStitches();
    CStitches(const CStitches&) = delete;
    CStitches& operator=(const CStitches&) = delete;

    // Storage; the store is filled once.
    int AllocStorage(int n);
    long GetCount() const { return m_count; }
    void SetCount(int n);
    // Inline: the writers call it once per record.
    CStitch* GetStitch(int i)
    {
        m_current = i < 0 || i >= m_count ? CStitch{0xFF, -1, -1} : m_records[static_cast<size_t>(i)];
        return &m_current;
    }
    // Record i, for 0 <= i < GetCount(); the writers walk the store with it.
    CStitch Record(long i) const { return m_records[static_cast<size_t>(i)]; }
    // The records in place, GetCount() of them.
    const CStitch* Records() const { return m_records.data(); }
    // The three record columns, for formats that keep them apart (made on first use).
    const std::uint8_t* Types() const
    {
        if (!m_columnsValid)
            MakeColumns();
        return m_types.data();
    }
    const std::int8_t* Dx() const
    {
        if (!m_columnsValid)
            MakeColumns();
        return m_dx.data();
    }
    const std::int8_t* Dy() const
    {
        if (!m_columnsValid)
            MakeColumns();
        return m_dy.data();
    }
    void AssignColumns(std::vector<std::uint8_t> types, const std::vector<std::uint8_t>& dx,
                       const std::vector<std::uint8_t>& dy);
    int PutStitch(int i, CStitch s);
    int PutStitchRealloc(int i, CStitch s, unsigned grow);
    void ClearStitches();
    // Replaces the records by the given ones (readers collect theirs in a vector).
    void AssignRecords(const std::vector<CStitch>& records) { AssignRecords(records.data(), records.size()); }
    void AssignRecords(const CStitch* records, size_t count);
    // The same, taking the records over.
    void AssignRecords(StitchRecords&& records);
    // The same with what MeasureRecords gives for them, found on the way.
    void AssignRecords(StitchRecords&& records, const Measures& measures);
    // What a reader ends with: the records, one colour per block with the store's
    // default manufacturer, and the extents.
    void SetLoadedDesign(const std::vector<CStitch>& records, const std::vector<unsigned>& colours)
    {
        SetLoadedDesign(records.data(), records.size(), colours);
    }
    void SetLoadedDesign(const CStitch* records, size_t count, const std::vector<unsigned>& colours);
    void SetLoadedDesign(StitchRecords&& records, const std::vector<unsigned>& colours);
    // The same with what MeasureRecords gives for them, found on the way.
    void SetLoadedDesign(StitchRecords&& records, const std::vector<unsigned>& colours, const Measures& measures);
    void AppendRecord(CStitch s);
    // What an encoder ends with: the records, and a colour table of the given size
    // holding the blocks' colours (blocks beyond it have no slot).
    void SetEncodedDesign(const std::vector<CStitch>& records, const std::vector<EncodedColour>& blocks, int colourSlots)
    {
        SetEncodedDesign(records.data(), records.size(), blocks, colourSlots);
    }
    void SetEncodedDesign(const CStitch* records, size_t count, const std::vector<EncodedColour>& blocks,
                          int colourSlots);
    void SetEncodedDesign(StitchRecords&& records, const std::vector<EncodedColour>& blocks, int colourSlots);
    // The same with what MeasureRecords gives for them, found on the way.
    void SetEncodedDesign(StitchRecords&& records, const std::vector<EncodedColour>& blocks, int colourSlots,
                          const Measures& measures);

    void SetNumberColours(int n);
    int GetNumberColours() const { return static_cast<int>(m_colours.size()); }
    void SetColour(int i, unsigned colour);
    unsigned GetColour(int i) const;
    void SetManufacturer(int i, int code);
    int GetManufacturer(int i) const;
    int GetActualColourCount() const;
    int GetDefaultManufacturer() const { return m_defaultManufacturer; }
    void SetDefaultManufacturer(int code) { m_defaultManufacturer = code; }
    const std::vector<unsigned>& Colours() const { return m_colours; }
    const std::vector<int>& Manufacturers() const { return m_manufacturers; }
    // Grows or cuts the colour table, keeping the colours it had (new ones black,
    // manufacturer 1).
    void ResizeColours(int n);
    // Key integers of the VIP colour-table password.
    int Key(int i) const { return m_keys[i]; }

    void SetNotes(const char* name);
    void GetNotes(char* out) const;
    void ClearNotes();
    const std::wstring& GetNote() const { return m_note; }
    void SetNote(const std::wstring& note) { m_note = note; }

    // A trim before every run of three or more jumps that follows a stitch.
    void InsertTrim();
    // InsertTrim's rule, for readers that put the trims in as they decode: afterBreak
    // says whether the last record was a colour change or trim (or none came yet),
    // jumpRun how many moving jumps follow from here (counting to three is enough).
    static constexpr int kJumpsBeforeTrim = 3;
    static bool TrimGoesBefore(bool afterBreak, int jumpRun) { return !afterBreak && jumpRun >= kJumpsBeforeTrim; }
    // Whether a stitch of (dx, dy) ends the break: not the zero-length stitch that writers
    // put right after a colour change, on the point where it stands.
    static bool StitchEndsBreak(bool afterColour, int dx, int dy) { return !afterColour || dx != 0 || dy != 0; }

    void SetHoopSize(int halfWidth, int halfHeight);
    int CheckFitHoop() const;
    int GetHoopNumber() const { return m_header.hoopNumber; }
    void SetHoopNumber(int n) { m_header.hoopNumber = static_cast<std::int16_t>(n); }
    int GetVersion() const { return m_header.version; }
    unsigned GetCodeNumber() const { return m_header.codeNumber; }
    int GetMaxX() const { return m_header.maxX; }
    int GetMaxY() const { return m_header.maxY; }
    int GetMinX() const { return m_header.minX; }
    int GetMinY() const { return m_header.minY; }
    int GetDesignWidth() const { return m_header.maxX - m_header.minX; }
    int GetDesignHeight() const { return m_header.maxY - m_header.minY; }
    // The extents from the origin into the header; the sum of the final x and y.
    int SizeDesign();
    const Measures& Measure();
    static Measures MeasureRecords(const CStitch* records, size_t count);
    FileHeader& Header() { return m_header; }

    int ConvertToAbsolute(IDesign& out, PointI start, bool manufacturersFromFile, bool addJumps);
    // The same into a stitch list and its colour records (appended).
    int ConvertToAbsolute(std::vector<CAbsStitch>& stitches, std::vector<ColourData>& colours, PointI start,
                          bool manufacturersFromFile, bool addJumps);
    // What ConvertToAbsolute from the origin without jumps and then the new colour rules
    // give, in one pass (the readers' form).
    void ConvertToAbsoluteUnderNewColourRules(std::vector<CAbsStitch>& stitches, std::vector<ColourData>& colours,
                                              bool manufacturersFromFile) const;
    void ConvertFromAbsolute(const IDesign& in, bool noTrailingJump);
    // The same from a stitch list and its colour records.
    void ConvertFromAbsolute(const std::vector<CAbsStitch>& stitches, const std::vector<ColourData>& colours,
                             bool noTrailingJump);
    // The records of one move (LongMoves.h), folding by the store's rule.
    static void StitchOutPut(int x0, int y0, int x1, int y1, std::uint8_t longType, std::uint8_t lastType,
                             double maxLength, std::vector<CStitch>& out);

    int Load(IArchiverStream& in, Format format, const DesignDecodingSupport& support, DesignInfo& info);
    int Save(IArchiverRetriever& out, Format format, const ISaveInformation* options, const IHusVipCodec* codec);

    static void ReduceMolnePalette(CStitches& design, std::vector<unsigned>& colours);
    static void ConvertRGBOut(CStitches& design, std::vector<unsigned>& colours, ConvertType type);
    void ConvertRGBToFormat(ConvertType type);

private:
    template <class Sink>
    int ConvertToAbsoluteInto(Sink& out, std::vector<ColourData>& colours, PointI start, bool manufacturersFromFile,
                              bool addJumps) const;

    void MakeColumns() const;
    // Where every change of the records lands: the extents are measured again when next
    // asked for unless the change brings them, and the columns are made again on next
    // use unless the change kept them in step.
    void RecordsChanged(const Measures* measured = nullptr, bool columnsInStep = false);
    int JumpRun(long i) const;
    void InsertTrimsAt(const std::vector<long>& at);
    void SetColoursFromBlocks(const std::vector<EncodedColour>& blocks, int colourSlots);
    void SetLoadedColours(const std::vector<unsigned>& colours);

    int m_keys[3] = {0x5A3C, 0x1F2E, 0x6B4D};
    int m_hoopHalfWidth = 500;
    int m_hoopHalfHeight = 500;
    long m_count = 0;
    CStitch m_current{};
    FileHeader m_header;
    StitchRecords m_records;
    // Copies of the records for Types/Dx/Dy, kept in step once made.
    mutable std::vector<std::uint8_t> m_types;
    mutable std::vector<std::int8_t> m_dx;
    mutable std::vector<std::int8_t> m_dy;
    mutable bool m_columnsValid = false;
    std::vector<unsigned> m_colours;
    std::vector<int> m_manufacturers;
    int m_defaultManufacturer;
    std::wstring m_note;
    Measures m_extents;
};

} // namespace QorSoftware::StitchFormats
