#pragma once
// Running an envelope script on the letters of a monogram: each transform moves the
// letters' points through their enumerators and keeps, per letter, its rectangle, its
// baseline and a coarse outline of the rectangle for the border.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MonoTransforms {

class IPointEnumerator;
class ITransform;

namespace Scripting {

using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;

// What every transform works on; the letters have working units (y downwards).
struct TransformData {
    struct Pts {
        IPointEnumerator* enumerator = nullptr; // not owned
        RectI rect{};
        std::vector<PointI> outline;     // points along the rectangle's four sides
        std::vector<int32_t> sideStarts; // first point of each side, then the count
        int32_t baseline = 0;
    };

    std::vector<Pts> chars;
    double scale = 50.0;         // working units per millimetre
    std::vector<int32_t> params; // the caller's spacing values, at least one entry
    int32_t paramCount = 0;

    // The record's rectangle from its points and the outline along it; nothing for an
    // index beyond the records, no outline for an empty rectangle.
    void CalculateRect(size_t index);
    bool IsValidChar(int32_t index) const { return index >= 0 && size_t(index) < chars.size(); }
};

// Each point of the letter and of its outline mapped by the transform, written back,
// then the rectangle and baseline corrected by the transform.
void ProcessChar(const ITransform* transform, TransformData::Pts& letter);

// Parses every line first: false, with no letter touched, when one is rejected.
// Enumerators without points are left out, so the script's letter indexes count the
// others. The outlines (when asked for) get each letter's outline in order and, with
// joins, two short lines between each pair of neighbouring letters.
bool MakeLetteringFromScript(const std::vector<IPointEnumerator*>& letters, const std::vector<std::wstring>& lines,
                             double scale, const int32_t* params, int paramCount,
                             std::vector<std::vector<PointI>>* outlines, bool joins);

} // namespace Scripting
} // namespace MonoTransforms
