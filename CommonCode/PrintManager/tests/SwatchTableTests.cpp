/*
 * Checks where the columns of three swatch tables begin and end, by asking each table for the left
 * and right edge of chosen cells. GetCellX works from column and row alone here: the modules are
 * built without a manager or designs and nothing is drawn.
 */
#include "PrintManager/ColourInfoModule.h"
#include "PrintManager/DecorationInfoModule.h"
#include "PrintManager/MaterialInfoModules.h"

#include <gtest/gtest.h>

#include <memory>

using namespace QorSoftware::PrintManager::PrintModule;

namespace {

// One cell and its expected edges; equal edges mean a cell of no width, which is how merged and
// surplus columns come back.
struct CellCase {
    const char* table;
    unsigned column, row;
    int32_t left, right;
};

} // namespace

// Per mille of the table width: the title row is one cell over the whole table, a
// column beyond the last edge is empty, and each table's own header rules stay.
TEST(SwatchTable, CellSpansOfTheColourDecorationAndMaterialTables)
{
    const CColourInfoModule colour(nullptr, nullptr, nullptr, {}, {}, {}, true, 0, 0);
    const CDecorationInfoModule decoration(nullptr, nullptr, true);
    const CRibbonInfoModule material(nullptr, {}, true);
    // In the decoration table a heading can cover two columns: in row 1 column 2 spans 360 to 470
    // and column 3 is empty at 470, while row 2 splits the same span at 410. The material table
    // ends at 430, not 1000.
    const CellCase cases[] = {
        {"colour", 0, 0, 0, 1000},         {"colour", 3, 0, 1000, 1000},       {"colour", 7, 0, 1000, 1000},
        {"colour", 3, 1, 420, 520},        {"colour", 7, 1, 900, 1000},        {"colour", 8, 1, 1000, 1000},
        {"colour", 9, 0, 1000, 1000},      {"decoration", 0, 0, 0, 1000},      {"decoration", 5, 0, 1000, 1000},
        {"decoration", 0, 1, 0, 90},       {"decoration", 2, 1, 360, 470},     {"decoration", 3, 1, 470, 470},
        {"decoration", 4, 1, 470, 810},    {"decoration", 2, 2, 360, 410},     {"decoration", 3, 2, 410, 470},
        {"decoration", 6, 1, 1000, 1000},  {"decoration", 6, 0, 1000, 1000},   {"material", 0, 0, 0, 430},
        {"material", 2, 0, 430, 430},      {"material", 1, 1, 90, 180},        {"material", 3, 2, 270, 430},
        {"material", 4, 1, 430, 430},      {"material", 4, 0, 430, 430},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " column " + std::to_string(c.column) + " row " + std::to_string(c.row));
        // The casts give the three branches one common type, which the conditional operator needs.
        const CSwatchTable& table = std::string(c.table) == "colour"       ? static_cast<const CSwatchTable&>(colour)
                                    : std::string(c.table) == "decoration" ? static_cast<const CSwatchTable&>(decoration)
                                                                           : static_cast<const CSwatchTable&>(material);
        // Starting values that no case expects, so an edge left unset fails.
        CSwatchTable::SizeElement left{-1, false}, right{-1, false};
        table.GetCellX(c.column, c.row, left, right);
        EXPECT_EQ(left.value, c.left);
        EXPECT_EQ(right.value, c.right);
        EXPECT_TRUE(left.relative);
        EXPECT_TRUE(right.relative);
    }
}
