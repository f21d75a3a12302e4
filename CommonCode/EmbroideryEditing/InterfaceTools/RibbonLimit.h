#pragma once
// The ribbon limit: on large hoops ribbon, yarn and pearl lines must keep 20 mm clear
// of three sides of the hoop. The view draws the area while it matters; the document
// passes the rectangle on to its in-hoop test.
#include "Databases/HoopCatalogue.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

class CElementsContainer;
class Tool;

struct GetRibbonDrawablesInput {
    Hoops::HoopRef hoop;
    // May be null.
    const CElementsContainer* elements = nullptr;
    // May be empty or return null.
    std::function<Tool*()> currentTool;
};

struct RibbonDrawables {
    struct RGB {
        uint8_t red = 0, green = 0, blue = 0;
        friend bool operator==(const RGB&, const RGB&) = default;
    };
    // The four corners, hoop centre at the origin.
    std::vector<CommonTypes::PointI> outline;
    RGB colour;
    // Screen units: the window divides it by the zoom.
    float lineWidth = 1.0f;
    optional<CommonTypes::RectI> limit;
};

// The limit of the hoop whatever the design holds; none for a hoop shorter than
// 200 mm along its deciding side (the height of a natural or enter-size hoop, else
// the width).
optional<CommonTypes::RectI> RibbonLimitOfHoop(const Hoops::HoopRef& hoop);
// The area to draw, only when the design holds ribbon, yarn or pearl elements or one
// of their point or freehand tools is current; empty otherwise.
optional<RibbonDrawables> MaybeGetRibbonDrawables(const GetRibbonDrawablesInput& input);
// A point or freehand ribbon, yarn or pearl tool; shape tools do not count.
bool IsToolRibbonCreation(const Tool& tool);

} // namespace QorSoftware::EmbroideryEditing
