#pragma once
// The built-in outline table: rows of the compact integer encoding (code 1 or 2 and the
// node's in-handle, anchor and out-handle; code 0 ends a contour), as constant data and
// as the rows the library copies them into when it loads.
#include "WordSculpt/Shape.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <map>
#include <string>
#include <vector>

namespace QorSoftware::WordSculpt::Shapes {

inline constexpr size_t kShapeTableRows = 344;

struct ShapeTableSource {
    const int32_t* data;
    size_t count;
    const char* name;
    EShapeCategory category;
    int32_t id;
};
extern const ShapeTableSource kShapeTableSource[kShapeTableRows];

struct ShapeTableRow {
    std::vector<int32_t> data;
    std::string name;
    EShapeCategory category;
    int32_t id;
};

extern const std::map<EShapeCategory, std::shared_ptr<const std::string>> categoryNames;
extern const std::vector<ShapeTableRow> shapes;

// The outline of one row. A record cut short raises std::out_of_range, a code other
// than 0, 1 and 2 std::invalid_argument; empty contours are removed.
QorBezierCurves MakeQorBezierCurves(const std::vector<int32_t>& data);

} // namespace QorSoftware::WordSculpt::Shapes
