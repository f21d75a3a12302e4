// Threads of both databases: reading, adding, copying, editing and deleting, and the
// serial numbers of user threads.
#include "Databases/ManufacturerAbbreviation.h"
#include "Databases/ThreadColourDB.h"
#include "Databases/ThreadColourDBPrivate.h"
#include "Databases/ThreadData.h"
#include "Fundamentals/TextConversions.h"
#include "Qh4Values/ThreadWeight.h"

#include <cmath>
#include <map>
#include <string>

namespace QorSoftware::Data {

using namespace ThreadDb;
using ThreadDBTypes::Thread;
using ThreadDBTypes::ThreadStockInfo;

namespace {

// The range's name is read once per range, not joined into every thread row.
constexpr const char* kSelectUserThreads =
    "SELECT InsertionID, ManufacturerID, SerialNumber, ThreadName, NeedleType,\n    MaterialType, "
    "ThreadWeight, NumberColours, ColourID, VariegationData, UUID, SysUUID\n  FROM %Q.'Cdb_ThreadData' as tT\n  WHERE ";
constexpr const char* kSelectSystemThreads =
    "SELECT InsertionID, ManufacturerID, SerialNumber, ThreadName, NeedleType,\n    MaterialType, "
    "ThreadWeight, NumberColours, ColourID, VariegationData, UUID\n  FROM %Q.'Cdb_ThreadData' as tT\n  WHERE ";
constexpr const char* kSelectRangeName = "SELECT ManufacturerName FROM %Q.'Cdb_Manufacturers' WHERE ManufacturerID=?";
constexpr const char* kByInsertionId = "tT.InsertionID=?\n  ORDER BY tT.DisplayOrder";
constexpr const char* kByManufacturerId = "tT.ManufacturerID=?\n  ORDER BY tT.DisplayOrder";

constexpr const char* kInsertThreadColumns =
    "INSERT into %Q.'Cdb_ThreadData' (ManufacturerID, SerialNumber,\n                  ThreadName, NeedleType, "
    "MaterialType, ThreadWeight,\n                  NumberColours, ColourID, DisplayOrder, VariegationData, UUID";

// A serial number changed to be unique keeps at most this many bytes of its own, and
// the candidate with its counter stays below the length limit.
constexpr std::size_t kUniqueBaseBytes = 11;
constexpr std::size_t kUniqueMaxBytes = 13;
constexpr int kUniqueCounterLast = 99;

std::vector<Thread> ReadThreads(sqlite3* connection, std::int32_t whichDb, const char* condition, std::int32_t id)
{
    std::vector<Thread> threads;
    const bool user = whichDb != 0;
    const std::string sql = WithSchema(user ? kSelectUserThreads : kSelectSystemThreads, whichDb) + condition;
    Statement statement(connection, sql);
    if (!statement.Bind({std::int64_t(id)}))
        return threads;
    // A thread of no range is no thread, as the join had it; a range whose name is too
    // long refuses its threads.
    std::map<std::int64_t, optional<std::string>> names;
    Statement rangeName(connection, WithSchema(kSelectRangeName, whichDb));
    const auto nameOf = [&](std::int64_t range) -> const optional<std::string>& {
        auto it = names.find(range);
        if (it != names.end())
            return it->second;
        optional<std::string> name;
        sqlite3_reset(rangeName.Get());
        if (rangeName.Bind({range}) && rangeName.Step() == SQLITE_ROW && rangeName.TextFits(0, kMaxNameBytes))
            name = rangeName.Text(0);
        return names.emplace(range, std::move(name)).first->second;
    };
    std::size_t refused = 0;
    while (statement.Step() == SQLITE_ROW) {
        const optional<std::string>& name = nameOf(statement.Int(1));
        if (!name || !ThreadRowFits(statement, -1, 2, user)) {
            ++refused;
            continue;
        }
        threads.push_back(DecodeThreadRow(statement, 0, -1, 2, user));
        threads.back().thread.manufacturerName = *name;
    }
    LogRefusedRows("a thread listing", refused);
    return threads;
}

// The columns every add and edit derive from the thread colour; none for a thread
// without colours or with more than ten.
struct ThreadColumns {
    std::string code;
    std::string name;
    std::int64_t needleType = 0;
    std::int64_t material = 0;
    std::int64_t weightIndex = 0;
    std::int64_t count = 0;
    std::int64_t firstColour = 0;
    std::string variegation;
};

optional<ThreadColumns> ColumnsOf(const Qh4::CEmbThread& thread)
{
    if (thread.colours.empty() || thread.colours.size() > kMaxThreadColours)
        return nullopt;
    ThreadColumns c;
    c.code = thread.serialNumber;
    c.name = thread.nickName;
    c.needleType = NeedleTypeOf(thread);
    c.material = static_cast<std::uint8_t>(thread.materialType);
    c.weightIndex = Qh4::ThreadWeightIndex(thread.threadWeight);
    c.count = static_cast<std::int64_t>(thread.colours.size());
    // Stored as a signed 32-bit value.
    c.firstColour = static_cast<std::int32_t>(thread.colours.front().rgb);
    c.variegation = thread.colours.size() >= 2 ? ThreadData::ConvertVariegationToString(thread) : std::string();
    return c;
}

// The next display order after the largest the statement reads; 0 when it fails.
std::int64_t NextDisplayOrder(sqlite3* connection, const std::string& sql, const std::vector<SqlValue>& values)
{
    Statement statement(connection, sql);
    if (!statement.Bind(values))
        return 0;
    const int rc = statement.Step();
    if (rc != SQLITE_ROW)
        return rc == SQLITE_DONE ? 1 : 0;
    return static_cast<std::int64_t>(std::floor(statement.Double(0))) + 1;
}

optional<std::int32_t> InsertThread(sqlite3* connection, std::int32_t whichDb, std::int64_t rangeId,
                                    const ThreadColumns& c, std::int64_t order, const std::string& uuid,
                                    const optional<std::string>& sysUuid)
{
    std::string sql = WithSchema(kInsertThreadColumns, whichDb);
    sql += sysUuid ? ", SysUUID)\n                VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                   : ")\n                VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    std::vector<SqlValue> values = {rangeId,      c.code,       c.name,  c.needleType, c.material, c.weightIndex,
                                    c.count,      c.firstColour, order,  c.variegation, uuid};
    if (sysUuid)
        values.push_back(*sysUuid);
    if (!Execute(connection, sql, values))
        return nullopt;
    return static_cast<std::int32_t>(sqlite3_last_insert_rowid(connection));
}

optional<std::int32_t> AddUserThreadImpl(sqlite3* connection, const Qh4::CEmbThread& thread,
                                         const optional<std::string>& originIdentifier,
                                         const optional<ThreadStockInfo>& stock,
                                         const optional<std::string>& identifier)
{
    optional<std::int64_t> rangeId;
    {
        Statement range(connection,
                        "SELECT ManufacturerName, ManufacturerID FROM 'main'.'Cdb_Manufacturers' WHERE "
                        "ManufacturerName=?");
        if (range.Bind({thread.manufacturerName}) && range.Step() == SQLITE_ROW)
            rangeId = range.Int(1);
    }
    const std::int64_t order = NextDisplayOrder(connection, "SELECT MAX(DisplayOrder) FROM 'main'.'Cdb_ThreadData'", {});
    if (!rangeId) {
        if (!Execute(connection,
                     "INSERT into 'main'.'Cdb_Manufacturers' (ManufacturerName, ManufacturerCollectionID) VALUES "
                     "(?, 0)",
                     {thread.manufacturerName}))
            return nullopt;
        rangeId = sqlite3_last_insert_rowid(connection);
    }
    const auto columns = ColumnsOf(thread);
    if (!columns)
        return nullopt;
    const std::string uuid = identifier ? *identifier : CreateUUIDForThreadTable();
    const auto id = InsertThread(connection, kUserDb, *rangeId, *columns, order, uuid, originIdentifier);
    if (id && stock) {
        const std::string key = originIdentifier && !originIdentifier->empty() ? *originIdentifier : uuid;
        AddThreadStockValueIfMissing(connection, key, *stock);
    }
    return id;
}

// The thread's code with its range's abbreviation in front, unless the code already
// carries an abbreviation (any, or this range's own, which may hold other characters).
std::string AbbreviatedCode(const Qh4::CEmbThread& thread)
{
    if (AlreadyHasAbbreviationPrefix(thread.serialNumber))
        return thread.serialNumber;
    const std::string abbreviation = GenerateAbbreviation(thread.manufacturerName);
    if (thread.serialNumber.rfind(abbreviation + "-", 0) == 0)
        return thread.serialNumber;
    return abbreviation + "-" + thread.serialNumber;
}

// The longest prefix of at most maxBytes bytes that ends on a character boundary.
std::string Utf8Prefix(const std::string& text, std::size_t maxBytes)
{
    std::size_t end = 0;
    while (end < text.size()) {
        char32_t codePoint = 0;
        std::size_t length = DecodeUtf8Sequence(text, end, codePoint);
        if (length == 0)
            length = 1; // a stray byte stands for itself
        if (end + length > maxBytes)
            break;
        end += length;
    }
    return text.substr(0, end);
}

} // namespace

std::unique_ptr<Thread> CThreadColourDB::GetThread(std::int32_t id, std::int32_t whichDb)
{
    if (m->connection == nullptr)
        return nullptr;
    auto threads = ReadThreads(m->connection, whichDb, kByInsertionId, id);
    if (threads.empty())
        return nullptr;
    return std::make_unique<Thread>(std::move(threads.front()));
}

std::vector<Thread> CThreadColourDB::EnumerateThreads(std::int32_t manufacturerId, std::int32_t whichDb)
{
    if (m->connection == nullptr)
        return {};
    return ReadThreads(m->connection, whichDb, kByManufacturerId, manufacturerId);
}

std::unique_ptr<Thread> CThreadColourDB::FindThreadBySerialNumber(const std::string& serialNumber,
                                                                  std::int32_t manufacturerId, std::int32_t whichDb)
{
    if (!CanChange())
        return nullptr;
    Statement statement(m->connection,
                        WithSchema("SELECT InsertionID FROM %Q.'Cdb_ThreadData'\n                WHERE "
                                   "ManufacturerID=? and SerialNumber=?",
                                   whichDb));
    if (!statement.Bind({std::int64_t(manufacturerId), serialNumber}) || statement.Step() != SQLITE_ROW)
        return nullptr;
    return GetThread(static_cast<std::int32_t>(statement.Int(0)), whichDb);
}

bool CThreadColourDB::MakeSerialNumberUnique(std::string& serialNumber, std::int32_t manufacturerId)
{
    if (!FindThreadBySerialNumber(serialNumber, manufacturerId, kUserDb))
        return true;
    std::string base = Utf8Prefix(serialNumber, kUniqueBaseBytes);
    for (int n = 1; n <= kUniqueCounterLast; ++n) {
        const std::string suffix = "_" + std::to_string(n);
        if (base.size() + suffix.size() > kUniqueMaxBytes)
            base = Utf8Prefix(base, kUniqueMaxBytes - suffix.size());
        const std::string candidate = base + suffix;
        if (!FindThreadBySerialNumber(candidate, manufacturerId, kUserDb)) {
            serialNumber = candidate;
            return true;
        }
    }
    return false;
}

std::string CThreadColourDB::GenerateAbbreviatedThreadSerialNumber(std::int32_t id, std::int32_t whichDb)
{
    const auto source = GetThread(id, whichDb);
    if (!source)
        return {};
    return AbbreviatedCode(source->thread);
}

optional<std::int32_t> CThreadColourDB::AddUserThread(const Qh4::CEmbThread& thread, const ThreadStockInfo& stock,
                                                      const std::string& originIdentifier)
{
    if (!CanChange())
        return nullopt;
    return AddUserThreadImpl(m->connection, thread, originIdentifier, stock, nullopt);
}

optional<std::int32_t> CThreadColourDB::AddUserThread(const Qh4::CEmbThread& thread, const ThreadStockInfo& stock)
{
    if (!CanChange())
        return nullopt;
    return AddUserThreadImpl(m->connection, thread, nullopt, stock, nullopt);
}

optional<std::int32_t> CThreadColourDB::AddUserThread(const Qh4::CEmbThread& thread, const std::string& rangeName,
                                                      const ThreadStockInfo& stock)
{
    if (!CanChange())
        return nullopt;
    Qh4::CEmbThread copy = thread;
    copy.manufacturerName = rangeName;
    return AddUserThreadImpl(m->connection, copy, nullopt, stock, nullopt);
}

optional<std::int32_t> CThreadColourDB::AddUserThreadFromThread(std::int32_t sourceId, std::int32_t sourceWhichDb,
                                                                const std::string& rangeName,
                                                                const ThreadStockInfo& stock, bool keepIdentity)
{
    if (!CanChange())
        return nullopt;
    const auto source = GetThread(sourceId, sourceWhichDb);
    if (!source)
        return nullopt;
    Qh4::CEmbThread copy = source->thread;
    if (!keepIdentity)
        copy.serialNumber = AbbreviatedCode(copy);
    copy.manufacturerName = rangeName;
    if (keepIdentity)
        return AddUserThreadImpl(m->connection, copy, source->uuid, nullopt, source->uuid);
    const std::string origin = sourceWhichDb != 0 ? source->sysUuid : source->uuid;
    return AddUserThreadImpl(m->connection, copy, origin, stock, nullopt);
}

optional<std::int32_t> CThreadColourDB::AddSystemThread(std::int32_t systemManufacturerId,
                                                        const Qh4::CEmbThread& thread, const std::string& identifier)
{
    if (!CanChange())
        return nullopt;
    Statement range(m->connection, WithSchema("SELECT ManufacturerName, ManufacturerID FROM %Q.'Cdb_Manufacturers' "
                                              "WHERE ManufacturerID=?",
                                              kSystemDb));
    // A range the system database does not hold takes no thread.
    if (!range.Bind({std::int64_t(systemManufacturerId)}) || range.Step() != SQLITE_ROW)
        return nullopt;
    const std::int64_t rangeId = range.Int(1);
    const std::int64_t order =
        NextDisplayOrder(m->connection,
                         WithSchema("SELECT MAX(DisplayOrder) FROM %Q.'Cdb_ThreadData' WHERE ManufacturerID=?",
                                    kSystemDb),
                         {rangeId});
    const auto columns = ColumnsOf(thread);
    if (!columns || identifier.empty())
        return nullopt;
    return InsertThread(m->connection, kSystemDb, rangeId, *columns, order, identifier, nullopt);
}

bool CThreadColourDB::EditUserThread(std::int32_t id, const Qh4::CEmbThread& thread)
{
    if (!CanChange())
        return false;
    const auto c = ColumnsOf(thread);
    if (!c)
        return false;
    {
        Statement ids(m->connection, "SELECT SysUUID, UUID FROM 'main'.'Cdb_ThreadData' WHERE InsertionID=?");
        if (ids.Bind({std::int64_t(id)}) && ids.Step() == SQLITE_ROW) {
            const std::string sysUuid = ids.Text(0), uuid = ids.Text(1);
            // The thread leaves the stock row it shared with its origin for a copy of its own.
            if (!sysUuid.empty() && !uuid.empty())
                Execute(m->connection,
                        "INSERT INTO 'main'.'Cdb_ThreadStock' (Starred, SpoolCount, SpoolSize, SpoolUnit, Notes, "
                        "UUID)\n      SELECT Starred, SpoolCount, SpoolSize, SpoolUnit, Notes, ?\n      FROM "
                        "'main'.'Cdb_ThreadStock'\n      WHERE UUID=? ",
                        {uuid, sysUuid});
        }
    }
    return Execute(m->connection,
                   "UPDATE 'main'.'Cdb_ThreadData'\n       SET SerialNumber=?,\n         ThreadName=?, NeedleType=?, "
                   "MaterialType=?, ThreadWeight=?,\n         NumberColours=?, ColourID=?, VariegationData=?, "
                   "SysUUID=''\n       WHERE InsertionID=?",
                   {c->code, c->name, c->needleType, c->material, c->weightIndex, c->count, c->firstColour,
                    c->variegation, std::int64_t(id)});
}

bool CThreadColourDB::DeleteUserThread(std::int32_t id) { return DeleteThreads({id}, kUserDb); }

bool CThreadColourDB::DeleteThreads(const std::vector<std::int32_t>& ids, std::int32_t whichDb)
{
    // An empty list deletes nothing and is no success.
    if (!CanChange() || ids.empty())
        return false;
    std::string list;
    for (std::int32_t id : ids) {
        if (!list.empty())
            list += ',';
        list += std::to_string(id);
    }
    return Execute(m->connection,
                   WithSchema("DELETE FROM %Q.'Cdb_ThreadData'\n              WHERE InsertionID in (", whichDb) +
                       list + ")");
}

} // namespace QorSoftware::Data
