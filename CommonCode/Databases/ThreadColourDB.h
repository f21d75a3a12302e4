#pragma once
// The thread-colour database: the user's thread database (schema main) with the
// system thread database attached as SysDB on one SQLite connection. Ranges
// ("manufacturers"), threads, the user's thread stock and chosen ranges are read and
// changed here. `whichDb` non-zero names the user database, 0 the system one; ids are
// row ids of their own database. Changing operations refuse while the object is
// closed or read-only. One object is used by one thread at a time.
#include "Databases/ThreadDBTypes.h"
#include "Fundamentals/Optional.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace QorSoftware::Data {

class CThreadColourDB {
public:
    CThreadColourDB();
    ~CThreadColourDB();
    CThreadColourDB(const CThreadColourDB&) = delete;
    CThreadColourDB& operator=(const CThreadColourDB&) = delete;

    // Opens the files of "UserThreadsDb" (created with its tables and default rows when
    // missing) and attaches "SystemThreadsDb" (read-only through its file URL when the
    // flag is set). True when the user database is open, with or without SysDB.
    bool TryOpen(bool readOnly);
    bool IsOpen() const;
    bool IsReadOnly() const;
    bool BeginTransaction();
    bool CommitTransaction();
    bool RollbackTransaction();
    bool UserThreadsAreEmpty();
    // Empties ranges, threads, stock and chosen ranges of the user database.
    bool ClearDB();
    sqlite3* GetSqlite3DB() const;

    // Threads and user threads.
    std::unique_ptr<ThreadDBTypes::Thread> GetThread(std::int32_t id, std::int32_t whichDb);
    std::vector<ThreadDBTypes::Thread> EnumerateThreads(std::int32_t manufacturerId, std::int32_t whichDb);
    std::unique_ptr<ThreadDBTypes::Thread> FindThreadBySerialNumber(const std::string& serialNumber,
                                                                    std::int32_t manufacturerId, std::int32_t whichDb);
    // Makes the number free in a user range: "_1" to "_99" after a shortened base, the
    // result at most 13 bytes; false when every candidate is taken.
    bool MakeSerialNumberUnique(std::string& serialNumber, std::int32_t manufacturerId);
    std::string GenerateAbbreviatedThreadSerialNumber(std::int32_t id, std::int32_t whichDb);
    // Into the user range named by the thread's manufacturer text, created when missing.
    optional<std::int32_t> AddUserThread(const Qh4::CEmbThread& thread, const ThreadDBTypes::ThreadStockInfo& stock,
                                         const std::string& originIdentifier);
    optional<std::int32_t> AddUserThread(const Qh4::CEmbThread& thread, const ThreadDBTypes::ThreadStockInfo& stock);
    optional<std::int32_t> AddUserThread(const Qh4::CEmbThread& thread, const std::string& rangeName,
                                         const ThreadDBTypes::ThreadStockInfo& stock);
    optional<std::int32_t> AddUserThreadFromThread(std::int32_t sourceId, std::int32_t sourceWhichDb,
                                                   const std::string& rangeName,
                                                   const ThreadDBTypes::ThreadStockInfo& stock, bool keepIdentity);
    optional<std::int32_t> AddSystemThread(std::int32_t systemManufacturerId, const Qh4::CEmbThread& thread,
                                           const std::string& identifier);
    bool EditUserThread(std::int32_t id, const Qh4::CEmbThread& thread);
    bool DeleteUserThread(std::int32_t id);
    bool DeleteThreads(const std::vector<std::int32_t>& ids, std::int32_t whichDb);

    // Manufacturers, collections and chosen ranges.
    std::vector<ThreadDBTypes::ManufacturerCollection> EnumerateManufacturerCollections();
    std::vector<ThreadDBTypes::Manufacturer> EnumerateManufacturers();
    optional<ThreadDBTypes::Manufacturer> FindManufacturer(std::int32_t id, std::int32_t whichDb);
    optional<std::int32_t> AddUserManufacturer(const std::string& name);
    optional<std::int32_t> AddManufacturer(const std::string& name, std::int32_t whichDb, std::int32_t collectionId);
    bool DeleteUserManufacturer(std::int32_t id);
    bool RenameUserManufacturer(std::int32_t id, const std::string& name);
    std::vector<ThreadDBTypes::MyThreadRange> EnumerateMyThreadRanges(bool systemFirst);
    optional<std::int32_t> AddMyThreadRange(std::int32_t manufacturerId, std::int32_t whichDb);
    bool DeleteMyThreadRange(std::int32_t manufacturerId, std::int32_t whichDb);
    bool MoveMyThreadRange(std::int32_t manufacturerId, std::int32_t whichDb, int direction);

    // Thread stock and the order of user threads.
    std::vector<ThreadDBTypes::UserThreadInfo> EnumerateUserThreadsInfo(std::int32_t manufacturerId);
    std::vector<float> GetAllAvailableSpoolSizes();
    optional<ThreadDBTypes::ThreadStockInfo> GetStockForUserThread(std::int32_t id);
    bool SetStockForUserThread(std::int32_t id, const ThreadDBTypes::ThreadStockInfo& stock);
    // Moves the threads to stand together just before the target (-1: at the end).
    bool MoveUserThreadsTo(const std::set<std::int32_t>& ids, std::int32_t targetId);
    bool MoveUserThread(std::int32_t id, int direction);

private:
    bool CanChange() const;

    struct Private;
    std::unique_ptr<Private> m;
};

// The three tables of a system thread database (ranges, collections, threads) in the
// connection's main schema, for the tool that builds the shipped file.
bool CreateSystemThreadTables(sqlite3* connection);

} // namespace QorSoftware::Data
