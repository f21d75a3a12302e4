#pragma once
// The class records of a VP3 file: framing, the design tree (root, composite designs,
// sequences) and the colour blocks with their stitch bytes. Records are read from the
// file's bytes in memory, each bounded by its own end and its parent's, and written
// into one byte buffer whose length fields are filled in when a record closes.
#include "Fundamentals/ByteReader.h"
#include "StitchList/SimpleDesign.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::Vp3Lib {

// Result codes of every read and write; above 3 is critical.
enum : unsigned {
    Vp3Ok = 0,
    Vp3NoFile = 1,
    Vp3UnknownClass = 2,     // reading: skipped; writing: a design could not be converted
    Vp3UnknownVersion = 3,   // reading: skipped; writing: no design has a stitch
    Vp3StructureError = 4,
    Vp3ExtractionFailed = 5,
    Vp3NotVp3 = 6,
    Vp3CannotWriteRecord = 20,
};

namespace Private {
inline bool IsCriticalError(unsigned code) { return code > 3; }
}

enum class Vp3Version : std::uint8_t { V0 = 0, V1 = 1 };
// The newest stitch-data container version a colour block is read in.
inline constexpr std::uint8_t kNewestStitchContainer = 1;
using HoopSide = std::uint8_t;

struct CHiResVector {
    int x = 0;
    int y = 0;
};

struct CVector2Col {
    double x = 0;
    double y = 0;
    CVector2Col() = default;
    CVector2Col(double x_, double y_) : x(x_), y(y_) {}
    CVector2Col operator+(const CVector2Col& o) const { return {x + o.x, y + o.y}; }
};

struct CMatrix2x2 {
    double m00 = 1, m01 = 0, m10 = 0, m11 = 1;
    CMatrix2x2() = default;
    CMatrix2x2(double a, double b, double c, double d) : m00(a), m01(b), m10(c), m11(d) {}
    CMatrix2x2 operator*(const CMatrix2x2& o) const
    {
        return {m00 * o.m00 + m01 * o.m10, m00 * o.m01 + m01 * o.m11, m10 * o.m00 + m11 * o.m10,
                m10 * o.m01 + m11 * o.m11};
    }
    CVector2Col operator*(const CVector2Col& v) const { return {m00 * v.x + m01 * v.y, m10 * v.x + m11 * v.y}; }
};

// R(angle) * S(mirror) * m.
CMatrix2x2 CalculateTMatrix(bool mirrorY, bool mirrorX, int angle, const CMatrix2x2& m);

// Thrown inside the reader when a value would run past its record or the file; the
// whole file then reads as a structure error.
struct Vp3Corrupt {};

// The file's bytes with the end of the record being read. Every value read is
// checked against that end.
class CVp3Input {
public:
    explicit CVp3Input(ByteReader& reader) : m_r(reader), m_end(reader.Size()) {}
    std::size_t Pos() const { return m_r.Pos(); }
    std::size_t End() const { return m_end; }
    void SetEnd(std::size_t end) { m_end = end; }
    std::size_t Remaining() const { return m_r.Pos() < m_end ? m_end - m_r.Pos() : 0; }
    // Moves to a record's end; never beyond the enclosing end.
    void SeekTo(std::size_t pos) { m_r.SetPos(pos < m_end ? pos : m_end); }
    template <class T>
    T Get()
    {
        T v{};
        if (Remaining() < sizeof(T) || !m_r.GetBE(v))
            throw Vp3Corrupt{};
        return v;
    }
    const std::uint8_t* Take(std::size_t n)
    {
        if (Remaining() < n)
            throw Vp3Corrupt{};
        const std::uint8_t* p = m_r.Data() + m_r.Pos();
        m_r.Skip(n);
        return p;
    }
    void Skip(std::size_t n) { Take(n); }
    std::wstring GetWide();
    std::string GetNarrow();
    // The file's bytes (for the stitch-pattern library, which reads a record itself).
    const std::uint8_t* Data() const { return m_r.Data(); }
    int depth = 0;

private:
    ByteReader& m_r;
    std::size_t m_end;
};

// The writer side: big-endian values and strings appended to one buffer.
void PutWide(ByteWriter& out, const std::wstring& text);
void PutNarrow(ByteWriter& out, const char* text, std::size_t maxLength);

struct CPatternClassHeader {
    std::uint16_t classId = 0;
    std::uint8_t version = 0;
    std::uint32_t length = 0;
    std::uint64_t end = 0; // position just after the length field plus the length
};

// Frames one record while it is written: the length is filled in on destruction.
class CWriteClassInfoBlock {
public:
    CWriteClassInfoBlock(ByteWriter& out, const CPatternClassHeader& header);
    ~CWriteClassInfoBlock();
    CWriteClassInfoBlock(const CWriteClassInfoBlock&) = delete;
    CWriteClassInfoBlock& operator=(const CWriteClassInfoBlock&) = delete;

private:
    ByteWriter& m_out;
    std::size_t m_lengthAt;
};

class CVP3ReadWrite;
// Whether the owner writes the version-1 colour blocks.
bool OwnerWritesVersion1(const CVP3ReadWrite* owner);

class CPatternBase {
public:
    explicit CPatternBase(CVP3ReadWrite* owner) : m_pOwner(owner) {}
    virtual ~CPatternBase() = default;
    CPatternBase(const CPatternBase&) = delete;
    CPatternBase& operator=(const CPatternBase&) = delete;
    virtual unsigned SerializeRead(CVp3Input& in, std::uint8_t version) = 0;
    virtual unsigned SerializeWrite(ByteWriter& out) const = 0;
    virtual int GetClassID() const { return -1; }

    static void ReadClassInfo(CVp3Input& in, CPatternClassHeader& header);
    static void SkipClass(CVp3Input& in, const CPatternClassHeader& header);
    void CleanSubclasses() { m_subclasses.clear(); }
    static void AddNotes(const std::wstring& notes, IDesign& design);

    std::vector<std::unique_ptr<CPatternBase>> m_subclasses;
    std::uint8_t m_nVfixedBits = 12;
    CVP3ReadWrite* m_pOwner;
};

std::wstring GetProducerString();

// The placement fields that open the bodies of composite designs and sequences.
struct CDesignPlacement {
    int offsetX = 0, offsetY = 0;
    std::uint8_t mirrorFlags = 0;
    std::uint16_t angle = 0;
    int staticX1 = 0, staticX2 = 0, staticY1 = 0, staticY2 = 0;
    int dynamicX = 0, dynamicY = 0;
    std::wstring notes;
    std::uint8_t scaleX = 100, scaleY = 100;
    CMatrix2x2 matrix;
    std::uint8_t maxScaleX = 120, maxScaleY = 120, minScaleX = 80, minScaleY = 80;
    std::uint8_t designFlags = 1;

    void Read(CVp3Input& in, std::uint8_t vfixedBits);
    void Write(ByteWriter& out, std::uint8_t vfixedBits) const;
    CMatrix2x2 Transformation() const;
};

// Where a parent places its children: an offset in VP3 units and the transformation
// of the enclosing sequences (the identity at the root).
struct CPlacementContext {
    CHiResVector offset;
    CMatrix2x2 outer;
};

class CPatternColourData {
public:
    ColourData m_colour{};
    // 0 or 5; the colour is left zero-filled past what was read.
    unsigned SerializeRead(CVp3Input& in);
    void SerializeWrite(ByteWriter& out) const;
};

class CPatternStitch final : public CPatternBase {
public:
    struct CStitch {
        int dx = 0;
        int dy = 0;
        std::int8_t type = 0; // 0 stitch, 3 stop, 4 trim, -1 invalid
    };

    explicit CPatternStitch(CVP3ReadWrite* owner) : CPatternBase(owner) {}
    static bool IsValidVersion(const CPatternClassHeader& header, CVP3ReadWrite*) { return header.version <= 1; }
    unsigned SerializeRead(CVp3Input& in, std::uint8_t version) override;
    unsigned SerializeWrite(ByteWriter& out) const override;
    int GetClassID() const override { return 5; }

    const std::uint8_t* GetStitchData_Begin() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    const std::uint8_t* GetStitchData_End() const { return m_bytes.empty() ? nullptr : m_bytes.data() + m_bytes.size(); }
    bool ExtractStitchData(IDesign& design, const CHiResVector& offset) const;
    // Fills the record from the colour block on which the reader stands; the design's
    // rectangle is the caller's, computed once for all blocks.
    bool Load(const IDesign& design, IIterator<CAbsStitch>& reader, const RectI& rect);

    CMatrix2x2 m_transformation;
    std::vector<std::uint8_t> m_bytes;
    int m_offsetX = 0, m_offsetY = 0;
    ColourData m_colour{};
    std::optional<HoopSide> m_hoopSide;
    int m_endX = 0, m_endY = 0;
    std::uint16_t m_containerType = 1;
    std::uint8_t m_containerVersion = 0;
    std::int8_t m_resolutionX = 10, m_resolutionY = -10, m_resolutionZ = 0;
    bool m_extension = false;
    std::uint8_t m_readVersion = 0;
};

// Appends one encoded stitch to the buffer.
void SerializeSHV_Write(const CPatternStitch::CStitch& s, ByteWriter& out);
// A stitch at the point with the last stitch's colour; nothing on an empty design.
void AddStitchCmd(IDesign& design, PointI point, char command);

class CPatternCompositeDesign final : public CPatternBase {
public:
    explicit CPatternCompositeDesign(CVP3ReadWrite* owner) : CPatternBase(owner) {}
    static bool IsValidVersion(const CPatternClassHeader& header, CVP3ReadWrite*) { return header.version == 0; }
    unsigned SerializeRead(CVp3Input& in, std::uint8_t version) override;
    unsigned SerializeWrite(ByteWriter& out) const override;
    int GetClassID() const override { return 3; }
    void SerializeWriteBody(ByteWriter& out) const;
    bool Load(const IDesign& design, const PointI* origin, HoopSide side);
    bool ExtractStitchData(IDesign& design, const CPlacementContext& where) const;
    void SetupNullEmbroidery();

    CDesignPlacement m_placement;
    std::wstring m_producer;
    CMatrix2x2 m_transformation;
};

class CPatternCompositeSeq final : public CPatternBase {
public:
    explicit CPatternCompositeSeq(CVP3ReadWrite* owner) : CPatternBase(owner) {}
    static bool IsValidVersion(const CPatternClassHeader& header, CVP3ReadWrite*) { return header.version == 0; }
    unsigned SerializeRead(CVp3Input& in, std::uint8_t version) override;
    unsigned SerializeWrite(ByteWriter&) const override { return Vp3CannotWriteRecord; }
    int GetClassID() const override { return 4; }
    bool ExtractStitchData(IDesign& design, const CPlacementContext& where) const;
    bool ExtractStitchDataMulti(std::vector<std::shared_ptr<IDesign>>& designs, std::shared_ptr<IDesign>& current,
                                const CPlacementContext& where) const;
    // This sequence's placement applied inside the enclosing one.
    CPlacementContext Inner(const CPlacementContext& where) const;

    CDesignPlacement m_placement;
    CMatrix2x2 m_transformation;
};

class CPatternCompositeRoot final : public CPatternBase {
public:
    explicit CPatternCompositeRoot(CVP3ReadWrite* owner) : CPatternBase(owner) {}
    static bool IsValidVersion(const CPatternClassHeader& header, CVP3ReadWrite*) { return header.version == 0; }
    unsigned SerializeRead(CVp3Input& in, std::uint8_t version) override;
    unsigned SerializeWrite(ByteWriter& out) const override;
    int GetClassID() const override { return 2; }
    bool Load(const IDesign& design, const PointI* offset, bool first, HoopSide side);
    bool ExtractStitchData(IDesign& design) const;
    // One design per design or sequence child; sides, when given, gets the hoop side
    // of each design appended.
    bool ExtractStitchDataMulti(std::vector<std::shared_ptr<IDesign>>& designs,
                                std::vector<HoopSide>* sides = nullptr) const;

    std::wstring m_notes;
    int m_maxX = 0, m_maxY = 0, m_minX = 0, m_minY = 0;
    std::uint32_t m_totalStitches = 0;
    std::uint16_t m_totalColours = 0;
};

// The leading fields of the lettering and pattern records: the placement fields, an
// optional extension block and a trailing text.
struct CDesignBaseFields {
    CDesignPlacement placement;
    std::wstring trailing;
    void Read(CVp3Input& in, std::uint8_t vfixedBits);
};

// One letter of lettering: colour blocks placed by the letter's offset and transformation.
class CFontCharacterEmb final : public CPatternBase {
public:
    explicit CFontCharacterEmb(CVP3ReadWrite* owner) : CPatternBase(owner) {}
    static bool IsValidVersion(const CPatternClassHeader& header, CVP3ReadWrite*) { return header.version == 0; }
    unsigned SerializeRead(CVp3Input& in, std::uint8_t version) override;
    unsigned SerializeWrite(ByteWriter&) const override { return Vp3CannotWriteRecord; }
    int GetClassID() const override { return 17; }
    bool ExtractStitchData(IDesign& design, const CPlacementContext& where) const;

    CDesignBaseFields m_fields;
    CMatrix2x2 m_transformation;
};

// Lettering: its letters placed by the text's offset.
class CEmbText final : public CPatternBase {
public:
    explicit CEmbText(CVP3ReadWrite* owner) : CPatternBase(owner) {}
    static bool IsValidVersion(const CPatternClassHeader& header, CVP3ReadWrite*) { return header.version == 0; }
    unsigned SerializeRead(CVp3Input& in, std::uint8_t version) override;
    unsigned SerializeWrite(ByteWriter&) const override { return Vp3CannotWriteRecord; }
    int GetClassID() const override { return 19; }
    bool ExtractStitchData(IDesign& design, const CPlacementContext& where) const;

    CDesignBaseFields m_fields; // the notes field holds the text
    CMatrix2x2 m_transformation;
};

// A sewing-machine stitch pattern that only the stitch-pattern library can read.
class CEmbeddedSPX final : public CPatternBase {
public:
    explicit CEmbeddedSPX(CVP3ReadWrite* owner) : CPatternBase(owner) {}
    // 2 for another class id (or a pattern the library cannot read), 3 for a version
    // above 1; else the record's result with the record in out.
    static unsigned CheckAndReadClass(CVP3ReadWrite* owner, CVp3Input& in, const CPatternClassHeader& header,
                                      const CPatternBase* parent, std::unique_ptr<CPatternBase>& out);
    unsigned SerializeRead(CVp3Input& in, std::uint8_t version) override;
    unsigned SerializeWrite(ByteWriter&) const override { return Vp3CannotWriteRecord; }
    int GetClassID() const override { return 34; }
    bool ReadEmbeddedSpx(CVp3Input& in);
    bool ExtractStitchData(IDesign& design, const CPlacementContext& where) const;

    CPatternClassHeader m_header;
    std::vector<PointI> m_points;
    std::optional<HoopSide> m_hoopSide;
    ColourData m_colour{};
    CDesignBaseFields m_fields;
    CMatrix2x2 m_transformation;
};

// A kept record has children; read-only records of other kinds decide for themselves.
bool HasRequiredDirectSubclassCount(const CPatternBase* record);

// The hoop side of a design's first colour block (0 when it has none).
HoopSide HoopSideOf(const CPatternBase& record);

// The children of a root or sequence: designs, sequences and the lettering and
// pattern records, in file order. Returns the running result.
unsigned ReadSubclassList(CPatternBase& parent, CVp3Input& in, int count);

} // namespace QorSoftware::Vp3Lib
