#pragma once
// The fabric a lettering or monogram border is sewn in as appliqué, as the user chose
// it, and its conversion to and from the design model's appliqué record.
#include "Qh4/Emb/AppliqueData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware {

struct AppliqueSelection {
    // 0 quick (plain colour and texture), 1 fabric, 2 picture, 3 cut-out.
    int kindIndex = 0;
    Qh4::AppliqueData::RGB quickColour{250, 250, 240};
    int quickTexture = 7; // only the low byte reaches the record
    int rotation = 0;     // whole degrees
    std::string fabricId;
    // The record's pair of floats (its rendering size), carried unchanged.
    float factors[2] = {0.0f, 0.0f};
    std::shared_ptr<std::vector<uint8_t>> picture;

    // The default record for a kind outside 0 to 3.
    Qh4::AppliqueData ToQh4AppliqueData() const;
    // Unchanged for a record kind outside 0 to 3; a record without a picture keeps the
    // selection's picture.
    void FromQh4AppliqueData(const Qh4::AppliqueData& data);
};

} // namespace QorSoftware
