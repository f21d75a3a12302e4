#pragma once
// One row of the filmstrip: a design in sewing order, or a group row in front of a
// run of designs of one group. The rows the selection and notification code needs.
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <string>

namespace QorSoftware::EmbroideryEditing {

// 0 is a group row; other values are the design's kind.
using FilmstripItemType = std::uint32_t;
inline constexpr FilmstripItemType kFilmstripGroupItem = 0;

class IFilmstripDesignReader {
public:
    struct Item {
        FilmstripItemType type = kFilmstripGroupItem;
        optional<std::string> groupId;
        // Design row: 1-based position among the designs; group row: that of its first design.
        std::int32_t index = 0;
        // Group rows only: the position of the run's last design.
        optional<std::int32_t> lastIndex;
        bool selected = false;

        bool IsGroup() const { return type == kFilmstripGroupItem; }
    };

    virtual ~IFilmstripDesignReader() = default;
};

} // namespace QorSoftware::EmbroideryEditing
