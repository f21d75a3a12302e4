#pragma once
// The document's action tools in registration order: tag, Bezier mode, the name its
// menu item shows and the class that makes it (none while the tool's issue is open).
#include "Apps/Create/Tools/ButtonDefs.h"

#include <cstdint>
#include <memory>
#include <span>

namespace QorSoftware::Create {

class BaseTool;
class DezudizovDocument;

struct ActionToolRow {
    uint32_t tag;
    EToolType type;
    const char* name;
    // Null until the tool class exists; the row keeps its place in the order.
    std::shared_ptr<BaseTool> (*make)(DezudizovDocument& doc);
};

std::span<const ActionToolRow> ActionToolRows();
// The first row of the tag; null for a tag of no row.
const ActionToolRow* ActionToolRowOfTag(uint32_t tag);

} // namespace QorSoftware::Create
