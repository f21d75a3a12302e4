// Bytes as the columns of one thread row (each column NULL, an integer, a text or a
// blob) read back as a thread, and as a variegation text: never more than ten colour
// entries, never fewer than one.
#include "Databases/Sqlite3Scope.h"
#include "Databases/ThreadColourDB.h"
#include "Databases/ThreadColourDBPrivate.h"
#include "Databases/ThreadData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
using namespace QorSoftware::Data;

// Two separators in a row enclose an empty field, which Column turns into NULL.
constexpr char kFieldSeparator = '\x1f';
// One value for the manufacturer's name and ten for the placeholders of the thread insert.
constexpr std::size_t kColumns = 11;

SqlValue Column(const std::string& field)
{
    if (field.empty())
        return nullptr;
    const std::string rest = field.substr(1);
    // The first byte picks the type and the rest is the value: "142" starts with byte 49, and 49 %
    // 4 is 1, so it becomes the integer 42.
    switch (field[0] % 4) {
    case 0: return nullptr;
    // Text without digits gives 0 and a number out of range is clamped, so any field converts.
    case 1: return std::int64_t(std::strtoll(rest.c_str(), nullptr, 10));
    case 2: return std::strtod(rest.c_str(), nullptr);
    default: return rest;
    }
}

void Check(const QorSoftware::Qh4::CEmbThread& thread)
{
    if (thread.colours.empty() || thread.colours.size() > kMaxThreadColours)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    QorSoftware::Qh4::CEmbThread plain;
    ThreadData::FillVariegationFromString(plain, input);
    Check(plain);

    std::vector<SqlValue> values;
    std::size_t start = 0;
    // Stops at eleven fields; input after the eleventh separator is ignored.
    while (values.size() < kColumns) {
        const std::size_t end = input.find(kFieldSeparator, start);
        values.push_back(Column(input.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Short input leaves the last columns NULL, so values[0] and the ten bindings exist.
    values.resize(kColumns, nullptr);

    Sqlite3Scope scope(":memory:");
    sqlite3* db = scope.Get();
    if (!CreateSystemThreadTables(db) || !Execute(db, "INSERT INTO Cdb_Manufacturers VALUES (1, ?, 0)", {values[0]}))
        std::abort();
    std::vector<SqlValue> row(values.begin() + 1, values.end());
    // The values are arbitrary, so a refused row just ends the run, while a failure in the setup
    // above aborts.
    if (!Execute(db,
                 "INSERT INTO Cdb_ThreadData (ManufacturerID, SerialNumber, ThreadName, NeedleType, MaterialType, "
                 "ThreadWeight, NumberColours, ColourID, VariegationData, UUID, SysUUID, InsertionID) VALUES (1, ?, ?, "
                 "coalesce(?, 0), ?, ?, ?, ?, ?, coalesce(?, ''), ?, 1)",
                 row))
        return 0;
    // Both rows were inserted with ManufacturerID 1, so the join finds the thread.
    Statement statement(db, "SELECT InsertionID, tM.ManufacturerName, SerialNumber, ThreadName, NeedleType, "
                            "MaterialType, ThreadWeight, NumberColours, ColourID, VariegationData, UUID, SysUUID FROM "
                            "Cdb_Manufacturers as tM, Cdb_ThreadData as tT WHERE tM.ManufacturerID=tT.ManufacturerID");
    while (statement.Step() == SQLITE_ROW)
        Check(ThreadDb::DecodeThreadRow(statement, 0, 1, 2, true).thread);
    return 0;
}
