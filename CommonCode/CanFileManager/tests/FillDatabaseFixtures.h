#pragma once
// Files of the two fill-pattern databases made by the tests: raw bytes, user databases
// with the table UserFillPattern, and modification times of their own.
#include "Databases/Sqlite3Scope.h"
#include "Databases/StoredTextForm.h"
#include "Graphics/BWMap.h"
#include "Graphics/BWMapStorage.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <utime.h>

namespace FillDatabaseFixtures {

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline int64_t ModificationTime(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? int64_t(info.st_mtime) : 0;
}

inline void SetModificationTime(const std::string& path, int64_t seconds)
{
    struct utimbuf times {};
    times.actime = time_t(seconds);
    times.modtime = time_t(seconds);
    ::utime(path.c_str(), &times);
}

// A time no earlier call gave, so that a bump always sees a change.
inline int64_t NextModificationTime()
{
    static std::atomic<int64_t> next{1000000000};
    return next += 17;
}

// Rows of ID, Width, Height and the stored text of the Data column.
inline void WriteUserFillRows(const std::string& path, const std::vector<std::tuple<int, int, int, std::string>>& rows)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
    QorSoftware::Data::Sqlite3Scope scope(path.c_str());
    QorSoftware::Data::Execute(scope.Get(), "CREATE TABLE UserFillPattern (ID INTEGER PRIMARY KEY NOT NULL, Width "
                                            "INTEGER NOT NULL, Height INTEGER NOT NULL, CompressedDataSize INTEGER "
                                            "NOT NULL, Data TEXT NOT NULL)");
    for (const auto& [id, width, height, text] : rows)
        QorSoftware::Data::Execute(scope.Get(), "INSERT INTO UserFillPattern VALUES (?, ?, ?, 0, ?)",
                                   {int64_t(id), int64_t(width), int64_t(height), text});
}

inline void WriteUserFills(const std::string& path, const std::vector<std::pair<int, QorSoftware::Graphics::BWMap>>& fills)
{
    std::vector<std::tuple<int, int, int, std::string>> rows;
    for (const auto& [id, map] : fills) {
        std::vector<uint8_t> bytes;
        QorSoftware::Graphics::CompressRLE(map, bytes);
        rows.emplace_back(id, map.GetSize().width, map.GetSize().height,
                          QorSoftware::Data::ConvertBinaryToStoredText(bytes.data(), bytes.size()));
    }
    WriteUserFillRows(path, rows);
}

} // namespace FillDatabaseFixtures
