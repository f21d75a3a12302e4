// The user's thread stock and the display order of user threads.
#include "Databases/ThreadColourDB.h"
#include "Databases/ThreadColourDBPrivate.h"

#include <algorithm>
#include <limits>

namespace QorSoftware::Data {

using namespace ThreadDb;
using ThreadDBTypes::ThreadStockInfo;
using ThreadDBTypes::UserThreadInfo;

namespace {

// Reads and writes the stock of user threads and changes their display order, all in the user
// database. A stock row belongs to a key and not to a thread row: SysUUID when set, otherwise
// UUID, so user threads with the same SysUUID share one stock row. This query, StockKey and
// SetStockForUserThread each apply that rule and must stay in step. For a move, the thread rows
// are loaded into OrderRow records, the new places are worked out in memory, and only then are
// DisplayOrder values written back.
constexpr const char* kUserThreadsWithStock =
    "SELECT tM.ManufacturerName,\n    tT.InsertionID, tT.SerialNumber, tT.ThreadName, tT.NeedleType,\n    "
    "tT.MaterialType, tT.ThreadWeight, tT.NumberColours, tT.ColourID, tT.VariegationData, tT.UUID, tT.SysUUID,\n    "
    "tS.Starred, tS.SpoolCount, tS.SpoolSize, tS.SpoolUnit, tS.Notes\n    FROM 'main'.'Cdb_Manufacturers' as tM\n    "
    "JOIN 'main'.'Cdb_ThreadData' as tT on tM.ManufacturerID=tT.ManufacturerID\n    JOIN 'main'.'Cdb_ThreadStock' as "
    "tS on (tT.UUID=tS.UUID and (tT.SysUUID is NULL or tT.SysUUID='')) or (tT.SysUUID=tS.UUID and tT.SysUUID is not "
    "NULL)\n    WHERE tT.ManufacturerID=?\n    ORDER BY tT.DisplayOrder";
// Starred is column 12 of the query above, after the range name (0), the thread id (1) and the
// thread columns (2 to 11). A column inserted before it shifts this number.
constexpr int kStockColumn = 12;

// One user thread in the order list: its id, the order it gets and the order it has.
struct OrderRow {
    std::int64_t id = 0;
    // Wider than the 32 bits allowed for an order, so Renumber can notice a value that has left
    // the range.
    std::int64_t order = 0;
    // Stays as read, so that MoveUserThreadsTo can tell which rows need an update.
    std::int64_t stored = 0;
};

// The stock key of a user thread: its SysUUID when set, else its UUID.
optional<std::string> StockKey(sqlite3* connection, std::int32_t id)
{
    Statement statement(connection, "SELECT SysUUID, UUID FROM 'main'.'Cdb_ThreadData' WHERE InsertionID=?");
    if (!statement.Bind({std::int64_t(id)}) || statement.Step() != SQLITE_ROW)
        return nullopt;
    const std::string sysUuid = statement.Text(0);
    return sysUuid.empty() ? statement.Text(1) : sysUuid;
}

// Gathers the selected rows just before position p, each group keeping its order.
void ReorderItems(std::vector<OrderRow>& rows, std::size_t p, const std::set<std::int32_t>& ids)
{
    // With rows A B C D E, A and E selected and p = 2, the first partition gives B A and the
    // second E C D. The list becomes B A E C D, with the selected rows meeting just before C.
    const auto selected = [&ids](const OrderRow& r) { return ids.count(static_cast<std::int32_t>(r.id)) != 0; };
    std::stable_partition(rows.begin(), rows.begin() + std::ptrdiff_t(p), [&](const OrderRow& r) { return !selected(r); });
    std::stable_partition(rows.begin() + std::ptrdiff_t(p), rows.end(), selected);
}

// New orders in list order, keeping stored values where they already increase.
void Renumber(std::vector<OrderRow>& rows, const std::set<std::int32_t>& ids, std::int64_t minimum)
{
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kSmallest = std::numeric_limits<std::int32_t>::min();
    // A selected row at the front goes below all stored orders, so the rows behind it can keep
    // theirs: moving the last of 1 2 3 4 5 to the front gives it 0 and changes nothing else.
    if (!rows.empty() && ids.count(static_cast<std::int32_t>(rows.front().id)))
        rows.front().order = minimum - 1;
    // Raises an order only when it does not exceed the one before it. Stored orders 2 1 5 3 4
    // become 2 3 5 6 7, so the first and third rows keep theirs.
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i - 1].order >= rows[i].order)
            rows[i].order = rows[i - 1].order + 1;
    bool increasing = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].order > kLargest || rows[i].order < kSmallest || (i > 0 && rows[i - 1].order >= rows[i].order))
            increasing = false;
    }
    // Falls back to 0, 1, 2 and so on when a value left the 32-bit range, for instance when the
    // minimum was already the smallest and the front row got one less.
    if (!increasing)
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i].order = static_cast<std::int64_t>(i);
}

} // namespace

std::vector<UserThreadInfo> CThreadColourDB::EnumerateUserThreadsInfo(std::int32_t manufacturerId)
{
    std::vector<UserThreadInfo> threads;
    if (m->connection == nullptr)
        return threads;
    // The joins are inner ones, so a thread is listed only when a stock row exists for its key.
    Statement statement(m->connection, kUserThreadsWithStock);
    if (!statement.Bind({std::int64_t(manufacturerId)}))
        return threads;
    std::size_t refused = 0;
    while (statement.Step() == SQLITE_ROW) {
        if (!ThreadRowFits(statement, 0, 2, true) || !StockRowFits(statement, kStockColumn)) {
            ++refused;
            continue;
        }
        threads.push_back({DecodeThreadRow(statement, 1, 0, 2, true), DecodeStockRow(statement, kStockColumn)});
    }
    LogRefusedRows("a stock listing", refused);
    return threads;
}

std::vector<float> CThreadColourDB::GetAllAvailableSpoolSizes()
{
    std::vector<float> sizes;
    if (m->connection == nullptr)
        return sizes;
    // The sizes come from the stock rows themselves, smallest first, with no fixed list behind
    // them.
    Statement statement(m->connection, "SELECT DISTINCT SpoolSize FROM 'main'.'Cdb_ThreadStock' ORDER by SpoolSize");
    while (statement.Step() == SQLITE_ROW)
        sizes.push_back(static_cast<float>(statement.Double(0)));
    return sizes;
}

// A missing connection, an unknown thread, a key without a stock row and notes over the cap all
// give nullopt alike.
optional<ThreadStockInfo> CThreadColourDB::GetStockForUserThread(std::int32_t id)
{
    if (m->connection == nullptr)
        return nullopt;
    const auto key = StockKey(m->connection, id);
    if (!key)
        return nullopt;
    Statement statement(m->connection, "SELECT Starred, SpoolCount, SpoolSize, SpoolUnit, Notes\n            FROM "
                                       "'main'.'Cdb_ThreadStock' WHERE UUID=? ");
    if (!statement.Bind({*key}) || statement.Step() != SQLITE_ROW || !StockRowFits(statement, 0))
        return nullopt;
    return DecodeStockRow(statement, 0);
}

bool CThreadColourDB::SetStockForUserThread(std::int32_t id, const ThreadStockInfo& stock)
{
    if (!CanChange())
        return false;
    const auto thread = GetThread(id, kUserDb);
    if (!thread)
        return false;
    const std::string key = thread->sysUuid.empty() ? thread->uuid : thread->sysUuid;
    // True means the key had no row and the new one already holds this stock. Otherwise the update
    // below overwrites the values of the existing row.
    if (AddThreadStockValueIfMissing(m->connection, key, stock))
        return true;
    return Execute(m->connection,
                   "UPDATE 'main'.'Cdb_ThreadStock'\n          SET Starred=?, SpoolCount=?, SpoolSize=?, SpoolUnit=?, "
                   "Notes=?\n          WHERE UUID=?",
                   {std::int64_t(stock.starred ? 1 : 0), double(stock.spoolCount), double(stock.spoolSize),
                    std::int64_t(stock.spoolUnit), stock.notes, key});
}

bool CThreadColourDB::MoveUserThreadsTo(const std::set<std::int32_t>& ids, std::int32_t targetId)
{
    if (!CanChange())
        return false;
    std::vector<OrderRow> rows;
    {
        // There is no filter on ManufacturerID: the list spans the threads of all user ranges, and
        // so does the renumbering. The braces end this statement before the updates start.
        Statement statement(m->connection,
                            "SELECT InsertionID, DisplayOrder\n  FROM 'main'.'Cdb_ThreadData'\n  ORDER BY DisplayOrder");
        while (statement.Step() == SQLITE_ROW) {
            const std::int64_t order = statement.Int(1);
            rows.push_back({statement.Int(0), order, order});
        }
    }
    if (rows.size() < 2)
        return false;
    std::int64_t minimum = rows.front().stored;
    for (const OrderRow& r : rows)
        minimum = std::min(minimum, r.stored);
    // Left at the end for -1, which puts the selected rows last. Any other target must be found,
    // or the move is refused.
    std::size_t p = rows.size();
    if (targetId != -1) {
        p = 0;
        while (p < rows.size() && rows[p].id != targetId)
            ++p;
        if (p == rows.size())
            return false;
    }
    ReorderItems(rows, p, ids);
    Renumber(rows, ids, minimum);
    std::vector<BoundStatement> updates;
    // Rows that kept their order need no statement, so a short move in a long list writes few
    // rows.
    for (const OrderRow& r : rows)
        if (r.order != r.stored)
            updates.push_back({"UPDATE 'main'.'Cdb_ThreadData'\n  SET DisplayOrder=?\n  WHERE InsertionID=?;",
                               {r.order, r.id}});
    if (updates.empty())
        return false;
    // Old and new orders do not fit together, so either all the updates take effect or none.
    return RunInTransaction(m->connection, updates);
}

bool CThreadColourDB::MoveUserThread(std::int32_t id, int direction)
{
    if (!CanChange())
        return false;
    std::vector<OrderRow> rows;
    {
        // td2 is the row with the given id, and the join keeps the td1 rows of the same range.
        // Neighbours therefore come from one range, unlike in MoveUserThreadsTo.
        Statement statement(m->connection,
                            "SELECT td1.InsertionID, td1.DisplayOrder\n    FROM 'main'.'Cdb_ThreadData' AS td1\n    "
                            "JOIN 'main'.'Cdb_ThreadData' AS td2 ON td1.ManufacturerID = td2.ManufacturerID AND "
                            "td2.InsertionID = ?\n    ORDER BY td1.DisplayOrder");
        if (!statement.Bind({std::int64_t(id)}))
            return false;
        while (statement.Step() == SQLITE_ROW) {
            const std::int64_t order = statement.Int(1);
            rows.push_back({statement.Int(0), order, order});
        }
    }
    std::size_t at = 0;
    while (at < rows.size() && rows[at].id != id)
        ++at;
    // An unknown id gives an empty list, where at equals the size 0, so it ends here too.
    if (at == rows.size() || (direction > 0 ? at + 1 >= rows.size() : at == 0))
        return false;
    const OrderRow& thread = rows[at];
    const OrderRow& neighbour = rows[direction > 0 ? at + 1 : at - 1];
    constexpr const char* kSetOrder = "UPDATE 'main'.'Cdb_ThreadData' SET DisplayOrder=? WHERE InsertionID=?";
    // The two rows trade their stored orders: 4 and 9 become 9 and 4, and the rest of the range
    // keeps its values.
    return RunAll(m->connection,
                  {{kSetOrder, {neighbour.stored, thread.id}}, {kSetOrder, {thread.stored, neighbour.id}}});
}

} // namespace QorSoftware::Data
