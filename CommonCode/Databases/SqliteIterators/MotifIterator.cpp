/*
 * Reads motif records from the system and user databases through one joined query.
 * MakeIteratorSqlite opens both files and gives each connection to a MotifIterator inside a
 * MultiIterator. GetSQL builds the query from the filters, and CurrentItemImpl copies the current
 * row into a record, leaving the motif data undecoded until someone asks for it.
 */
#include "Databases/SqliteIterators/MotifIterator.h"

#include "Databases/SettingsPaths.h"
#include "Databases/StoredTextForm.h"

#include <array>
#include <optional>

namespace QorSoftware::Data::Motifs {

namespace {
// Indexed by ColumnOrder, so the order must match that enum.
constexpr std::array<const char*, 13> kColumnNames = {
    "MotifData.RunMotifID",      "MotifData.CategoryID", "MotifCategories.CategoryString", "MotifData.DefaultWidth",
    "MotifData.DefaultHeight",   "MotifData.MinWidth",   "MotifData.MaxWidth",             "MotifData.MinHeight",
    "MotifData.MaxHeight",       "MotifData.DefaultRunLength", "MotifData.DataType",       "MotifData.DataArray",
    "MotifData.DisplayOrder"};

// CurrentItemImpl reads these columns by position, so a change of order here must be made there
// too. The inner join drops motifs whose category has no row in MotifCategories.
constexpr const char* kSelect =
    "SELECT MotifData.RunMotifID, MotifData.CategoryID, MotifCategories.CategoryString, MotifData.DefaultWidth, "
    "MotifData.DefaultHeight, MotifData.MinWidth, MotifData.MaxWidth, MotifData.MinHeight, MotifData.MaxHeight, "
    "MotifData.DefaultRunLength, MotifData.DataType, MotifData.DataArray, MotifData.DisplayOrder \n"
    "FROM MotifCategories \n"
    "  INNER JOIN MotifData ON MotifCategories.CategoryID = MotifData.CategoryID \n";
constexpr const char* kOrder = "ORDER BY MotifData.DisplayOrder, MotifData.RunMotifID";

// The stored text, decoded once on first use.
struct LazyBytes {
    std::string text;
    std::shared_ptr<std::vector<std::uint8_t>> bytes;
    const std::vector<std::uint8_t>& Get()
    {
        // Tests the pointer, not the size, so that data which decodes to nothing is not decoded
        // again.
        if (!bytes)
            bytes = std::make_shared<std::vector<std::uint8_t>>(ConvertStoredTextToBinary(text));
        return *bytes;
    }
};
} // namespace

WhereClause MotifIterator::Where() const
{
    return MakeWhereClause(m_filters, [](ColumnOrder c) { return ColumnName(kColumnNames, c); });
}

std::string MotifIterator::GetSQL() { return kSelect + Where().text + kOrder; }

void MotifIterator::CurrentItemImpl(Record& r)
{
    r.RunMotifID = std::int32_t(Int(0));
    r.CategoryID = Int(1);
    r.CategoryString = Text(2);
    r.DefaultWidth = Int(3);
    r.DefaultHeight = Int(4);
    r.MinWidth = Int(5);
    r.MaxWidth = Int(6);
    r.MinHeight = Int(7);
    r.MaxHeight = Int(8);
    r.DefaultRunLength = Int(9);
    r.DataType = Int(10);
    // The text is copied now because the column's value is lost when the statement steps on. The
    // lambda shares ownership, so the returned reference lasts as long as some copy of Data does.
    auto lazy = std::make_shared<LazyBytes>();
    lazy->text = Text(11);
    r.Data = [lazy]() -> const std::vector<std::uint8_t>& { return lazy->Get(); };
    r.DisplayOrder = Int(12);
    r.Source = m_source;
}

std::unique_ptr<IRecordIterator<Record>> MakeIteratorSqlite(const Filters* filters)
{
    auto multi = std::make_unique<MultiIterator<Record>>();
    const auto systemPath = KeyedPath("SystemMotifsDb");
    const auto userPath = KeyedPath("UserMotifsDb");
    std::int64_t source = 0;
    for (const auto& path : {systemPath, userPath}) {
        if (path) {
            Sqlite3Scope scope(path->c_str());
            // Release() passes the connection to the iterator, which closes it; otherwise the
            // scope would close it at the end of this block.
            if (scope.Get() != nullptr)
                multi->Add(std::make_shared<MotifIterator>(scope.Release(), source, filters));
        }
        // Counts even when a database is skipped, so the user database stays source 1 without a
        // system one.
        ++source;
    }
    return multi;
}

} // namespace QorSoftware::Data::Motifs
