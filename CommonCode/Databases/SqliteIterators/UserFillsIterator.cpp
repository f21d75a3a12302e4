/*
 * Reads the user fill patterns in ID order over a connection that the iterator owns, and decodes
 * the Data text of the current row into bytes. Without a path, or when the open fails, the factory
 * returns a chain with no parts, which is done at once.
 */
#include "Databases/SqliteIterators/UserFillsIterator.h"

#include "Databases/SettingsPaths.h"
#include "Databases/StoredTextForm.h"

#include <array>
#include <optional>

namespace QorSoftware::Data::UserFills {

namespace {
constexpr std::array<const char*, 3> kColumnNames = {"ID", "Width", "Height"};
constexpr const char* kSelect = "SELECT ID, Width, Height, Data \nFROM 'main'.'UserFillPattern'\n";
constexpr const char* kOrder = "\nORDER BY ID";
} // namespace

// The limit counts filters, so a fourth one is not applied.
WhereClause UserFillsIterator::Where() const
{
    return MakeWhereClause(m_filters, [](ColumnOrder c) { return ColumnName(kColumnNames, c); }, kMaxConditions);
}

std::string UserFillsIterator::GetSQL() { return kSelect + Where().text + kOrder; }

void UserFillsIterator::CurrentItemImpl(Record& r)
{
    std::get<0>(r) = Int(0);
    std::get<1>(r) = Int(1);
    std::get<2>(r) = Int(2);
    std::get<3>(r) = ConvertStoredTextToBinary(Text(3));
}

std::unique_ptr<IRecordIterator<Record>> MakeIteratorSqlite(const Filters* filters)
{
    auto multi = std::make_unique<MultiIterator<Record>>();
    if (const auto path = KeyedPath("UserFillsDb")) {
        Sqlite3Scope scope(path->c_str());
        // Release hands the connection to the iterator, whose base destructor closes it.
        if (scope.Get() != nullptr)
            multi->Add(std::make_shared<UserFillsIterator>(scope.Release(), filters));
    }
    return multi;
}

} // namespace QorSoftware::Data::UserFills
