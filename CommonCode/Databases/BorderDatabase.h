#pragma once
// Catalogues of closed outline shapes ("BorderShapes": the shape fill and the quilt
// blocks; "DireveShapes": the design-repeat view) and their files: a 13-byte mark, a
// u16 record version (0x0200 or 0x0300), a u32 count and the shape records.
// Status results: 0 success, 1 file not opened or wrong archiver direction,
// 2 unsupported version, 3 wrong file mark or failed read.
#include "Fundamentals/BaseArchiver.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Databases {

using CommonTypes::PointI;
using CommonTypes::SizeI;

inline constexpr std::uint16_t kBorderVersion0200 = 0x0200;
inline constexpr std::uint16_t kBorderVersion0300 = 0x0300;

enum BorderStatus : int {
    kBorderOk = 0,
    kBorderNotOpened = 1,
    kBorderBadVersion = 2,
    kBorderBadFile = 3,
};

struct CBorderShapeExtra {
    std::array<std::int32_t, 4> values{};
    std::vector<PointI> points;
    friend bool operator==(const CBorderShapeExtra&, const CBorderShapeExtra&) = default;
};

class CBorderShape {
public:
    std::vector<PointI> m_points;
    std::vector<std::uint8_t> m_corners; // 1 corner, 0 curve point; one per point
    optional<CBorderShapeExtra> m_extra; // kept with the shape, read by nobody else
    optional<PointI> m_centre;           // absent: the centre of the bounding rectangle
    double m_stepFactor = 1.0;           // the shape fill scales its distance by it

    // The points' bounding width and height; (1, 1) below two points.
    SizeI GetBoundingSize() const;
    // One record; the direction follows the archiver. Short or oversized records throw
    // Archivers::ReadRanOutOfBytes.
    void Serialize_0200(CBaseArchiver& archiver);
    void Serialize_0300(CBaseArchiver& archiver);

    friend bool operator==(const CBorderShape&, const CBorderShape&) = default;
};

class CBorderDatabase {
public:
    using ShapePtr = std::shared_ptr<const CBorderShape>;

    class ObArrayAccessor {
    public:
        explicit ObArrayAccessor(const CBorderDatabase& db) : m_db(db) {}
        // No range check: keep the index below GetCount().
        const ShapePtr& operator[](std::uint64_t index) const { return (*m_db.m_shapes)[index]; }

    private:
        const CBorderDatabase& m_db;
    };

    // Holds the lock of the process-wide border-shape catalogue (recursive).
    class Lock {
    public:
        Lock();
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        // Made and loaded from "BorderShapes" on the first call; lives until exit.
        CBorderDatabase& get();
    };

    CBorderDatabase();
    ~CBorderDatabase();
    CBorderDatabase(const CBorderDatabase&) = delete;
    CBorderDatabase& operator=(const CBorderDatabase&) = delete;

    std::size_t GetCount() const { return m_shapes->size(); }
    // Empty for an index not below the count; entries may be empty after a failed load.
    ShapePtr GetItem(std::uint32_t index) const;
    ObArrayAccessor GetObArray() const { return ObArrayAccessor(*this); }
    // Throws std::out_of_range for an index not below the count; an empty entry stays.
    void RemoveAt(std::uint64_t index);
    void AddShape(ShapePtr shape);
    // Drops empty entries and shapes with a curve point.
    void RemoveCurvedShapes();

    int Serialize(CBaseArchiver& archiver) { return Serialize(archiver, nullopt); }
    // The version matters only when writing; none means 0x0300.
    int Serialize(CBaseArchiver& archiver, optional<std::uint16_t> version);
    int Save(CBaseArchiver& archiver, std::uint16_t version);
    int Load(CBaseArchiver& archiver);
    int Load(std::FILE* file); // not closed
    int Load(const std::wstring& path);
    int Load();       // the file of "BorderShapes"
    int LoadDireve(); // the file of "DireveShapes"

private:
    int LoadKeyed(const char* key);
    std::unique_ptr<std::vector<ShapePtr>> m_shapes;
};

// Appends the two built-in test shapes: a rectangle of corners and a round shape.
void LoadWithTestShapes(CBorderDatabase& catalogue);

} // namespace QorSoftware::Databases
