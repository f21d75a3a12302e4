#pragma once
// One run of beads of one kind, as the life view window hands them to its scene.
#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware::Qh4 {

struct Decorations {
    struct Location {
        int32_t x = 0, y = 0; // 0.1 mm, relative to the chosen centre, y up
        float angle = 0;      // radians about the fabric's normal
    };
    std::string identifier; // UUID text of the bead's resource item
    uint32_t colour = 0;    // 0x00BBGGRR
    int32_t size = 0;       // selects the geometry file
    std::vector<Location> locations;
};

} // namespace QorSoftware::Qh4
