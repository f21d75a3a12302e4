#pragma once
// The thread tables every reader and writer of the thread databases creates: stored
// with the placeholder "???", which the quoted table name replaces before they run.
#include <string>

namespace QorSoftware::Data::ThreadTables {

inline constexpr const char* kTablePlaceholder = "???";

inline constexpr const char* kCreateManufacturers =
    "CREATE TABLE IF NOT EXISTS ???    ('ManufacturerID' INTEGER PRIMARY KEY,     'ManufacturerName' TEXT,     "
    "'ManufacturerCollectionID' INTEGER NOT NULL) ";
inline constexpr const char* kCreateThreadData =
    "CREATE TABLE IF NOT EXISTS ???     ('ManufacturerID' INTEGER NOT NULL, 'SerialNumber' TEXT,      "
    "'ThreadName' TEXT, 'MaterialType' INTEGER, 'ThreadWeight' INTEGER, 'NumberColours' INTEGER,      "
    "'ColourID' INTEGER, 'InsertionID' INTEGER PRIMARY KEY NOT NULL,      "
    "'VariegationData' TEXT, 'DisplayOrder' INTEGER, 'UUID' TEXT NOT NULL, 'SysUUID' TEXT,      "
    "'NeedleType' INTEGER NOT NULL DEFAULT 0)";

// The statement with every placeholder replaced by 'main'.'<table>'.
inline std::string ForTable(const char* sql, const char* table)
{
    std::string text = sql;
    const std::string name = std::string("'main'.'") + table + "'";
    for (std::size_t at = text.find(kTablePlaceholder); at != std::string::npos;
         at = text.find(kTablePlaceholder, at + name.size()))
        text.replace(at, 3, name);
    return text;
}

} // namespace QorSoftware::Data::ThreadTables
