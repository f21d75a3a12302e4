// Writes the system thread database the suite installs, from the built-in thread charts
// and the two needle ranges:
//   qor_make_system_thread_db <output file>
// Row identifiers are derived from the range name and the code, so every build writes
// the same ones and user threads copied from a system thread keep finding it.
#include "Databases/Sqlite3Scope.h"
#include "Databases/ThreadColourDB.h"
#include "Qh4ThreadCharts/GetNearestOldColour.h"
#include "Qh4Values/ColourEffect.h"
#include "Qh4Values/ThreadWeight.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Data;

namespace {

// Values for the NeedleType column; ordinary chart rows write 0 there.
constexpr std::int64_t kNeedleCutwork = 2;
constexpr std::int64_t kNeedleFelting = 1;
constexpr std::uint8_t kCutworkNeedles = 4;
constexpr std::uint32_t kFeltingColour = 0x999999;

struct Row {
    std::string code;
    std::string name;
    std::uint32_t colour = 0;
    std::int64_t needleType = 0;
};

struct Range {
    std::string name;
    Qh4::MaterialType material = Qh4::MaterialType::Rayon;
    std::uint8_t weight = 40;
    std::vector<Row> rows;
};

// FNV-1a over the bytes of the text: xor first, then multiply, with the product wrapping at 64
// bits. The caller passes the start value, so one text can give two different hashes.
std::uint64_t Fnv1a(const std::string& text, std::uint64_t hash)
{
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// Joins two hashes of the same key, taken from different start values, into 32 hex digits; the
// 33rd character is the terminator. The result depends on the key alone, so changing how keys are
// built changes the identifiers.
std::string StableUuid(const std::string& key)
{
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx",
                  static_cast<unsigned long long>(Fnv1a(key, 0xCBF29CE484222325ull)),
                  static_cast<unsigned long long>(Fnv1a(key, 0x84222325CBF29CE4ull)));
    return text;
}

std::vector<Range> Ranges()
{
    std::vector<Range> ranges;
    for (const auto& [chart, name, material, weight] : ThreadTables) {
        Range range{name, material, weight, {}};
        // Colours are packed with red in the low byte, so (0, 67, 177) becomes 0x00B14300.
        for (const SThreadDbRGB& row : chart)
            range.rows.push_back({row.code, row.name, std::uint32_t(row.r) | std::uint32_t(row.g) << 8 |
                                                          std::uint32_t(row.b) << 16, 0});
        ranges.push_back(std::move(range));
    }
    Range cutwork;
    // Each pass sets the range's name, material and weight again, so the last needle's values
    // stand for all four rows.
    for (std::uint8_t n = 1; n <= kCutworkNeedles; ++n) {
        Qh4::CE_CutworkNeedle needle;
        needle.needleType = n;
        const Qh4::CEmbThread t = needle.AsEmbThread();
        cutwork.name = t.manufacturerName;
        cutwork.material = t.materialType;
        cutwork.weight = t.threadWeight;
        cutwork.rows.push_back({t.serialNumber, t.nickName, t.colours.front().rgb, kNeedleCutwork});
    }
    ranges.push_back(std::move(cutwork));
    Qh4::CE_FeltingNeedle felting;
    felting.colour = kFeltingColour;
    const Qh4::CEmbThread t = felting.AsEmbThread();
    ranges.push_back({t.manufacturerName, t.materialType, t.threadWeight,
                      {{"1", t.nickName, t.colours.front().rgb, kNeedleFelting}}});
    return ranges;
}

// The maker: the range name's first word.
std::string Collection(const std::string& rangeName) { return rangeName.substr(0, rangeName.find(' ')); }

// Writes all ranges in one transaction and stops at the first failing statement. It does not roll
// back itself: main deletes the temporary file when this returns false.
bool Write(sqlite3* db)
{
    if (!CreateSystemThreadTables(db) || !Execute(db, "BEGIN TRANSACTION"))
        return false;
    std::map<std::string, std::int64_t> collections;
    std::int64_t rangeId = 0;
    for (const Range& range : Ranges()) {
        const std::string collection = Collection(range.name);
        // Ranges that share a first word share one collection: "Madeira Rayon 40" and "Madeira
        // Poly Neon 40" both land under "Madeira". The id is worked out before the map grows, so
        // ids run from 1 without gaps.
        if (!collections.count(collection)) {
            const std::int64_t id = std::int64_t(collections.size()) + 1;
            collections[collection] = id;
            if (!Execute(db, "INSERT INTO Cdb_ManufacturerCollections VALUES (?, ?)", {id, collection}))
                return false;
        }
        ++rangeId;
        if (!Execute(db, "INSERT INTO Cdb_Manufacturers VALUES (?, ?, ?)",
                     {rangeId, range.name, collections[collection]}))
            return false;
        // Counts codes within this range only. The second "2400" of the RARayon chart gets repeat
        // 1, which adds a further line "1" to its key; without that suffix both rows would carry
        // the same UUID.
        std::map<std::string, int> seen;
        std::int64_t order = 0;
        for (const Row& row : range.rows) {
            const int repeat = seen[row.code]++;
            const std::string key = range.name + "\n" + row.code + (repeat ? "\n" + std::to_string(repeat) : "");
            if (!Execute(db,
                         "INSERT INTO Cdb_ThreadData (ManufacturerID, SerialNumber, ThreadName, MaterialType, "
                         "ThreadWeight, NumberColours, ColourID, VariegationData, DisplayOrder, UUID, NeedleType) "
                         "VALUES (?, ?, ?, ?, ?, 1, ?, '', ?, ?, ?)",
                         {rangeId, row.code, row.name, std::int64_t(range.material),
                          std::int64_t(Qh4::ThreadWeightIndex(range.weight)),
                          std::int64_t(static_cast<std::int32_t>(row.colour)), ++order, StableUuid(key),
                          row.needleType}))
                return false;
        }
    }
    return Execute(db, "COMMIT");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[1];
    // The database is built beside the target and renamed only once complete, so a failed write
    // leaves an existing output file as it was.
    const fs::path temporary = out.string() + ".part";
    std::error_code ignored;
    fs::create_directories(out.parent_path(), ignored);
    fs::remove(temporary, ignored);
    bool ok = false;
    {
        // The inner block destroys the scope before the file is renamed or removed below.
        Sqlite3Scope scope(temporary.string().c_str());
        ok = scope.OpenResult() == SQLITE_OK && Write(scope.Get());
    }
    std::error_code error;
    // A failed rename sets error and takes the same clean-up path as a failed write.
    if (ok)
        fs::rename(temporary, out, error);
    if (!ok || error) {
        fs::remove(temporary, ignored);
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], out.string().c_str());
        return 1;
    }
    return 0;
}
