#pragma once
// The user's options of one colour block, four bytes copied as a whole: the
// third marks the block pricked, the fourth visible; both change its drawing.

struct SD_DESIGN_OPTIONS {
    unsigned char Option0 = 0;
    unsigned char Option1 = 0;
    unsigned char Pricked = 0;
    unsigned char Visible = 0;
    bool operator==(SD_DESIGN_OPTIONS const&) const = default;
};
