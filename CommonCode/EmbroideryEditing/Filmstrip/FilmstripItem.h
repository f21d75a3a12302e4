#pragma once
// One row of the filmstrip: a design in sewing order, or a group row in front of a
// run of designs of one group, with what the view needs to draw its thumbnail.
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::EmbroideryEditing {

// 0 is a group row; other values are the design's kind.
using FilmstripItemType = std::uint32_t;
inline constexpr FilmstripItemType kFilmstripGroupItem = 0;

class IFilmstripDesignReader {
public:
    // Copies share the sub-designs and copy the drawing function.
    struct Item {
        FilmstripItemType type = kFilmstripGroupItem;
        optional<std::string> groupId;
        // Design row: 1-based position among the designs; group row: that of its first design.
        std::int32_t index = 0;
        // Group rows only: the position of the run's last design.
        optional<std::int32_t> lastIndex;
        // Design row: its finished design, when it has one; group row: those of its run.
        std::vector<std::shared_ptr<const Qh4::IEmbSubDesign>> subDesigns;
        // Run later on the thumbnail queue; empty when the element gives none.
        BaseElementDrawFunction drawing;
        bool selected = false;

        bool IsGroup() const { return type == kFilmstripGroupItem; }
    };

    virtual ~IFilmstripDesignReader() = default;
    virtual std::vector<Item> ReadSubdesignsAndGroups(IDrawContext& context) = 0;
};

} // namespace QorSoftware::EmbroideryEditing
