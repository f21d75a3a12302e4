#pragma once
// What a panel fills to have the document generate a border, a motif line, a frame, a
// flourish or a super design, and the direve settings its preview is built from. Plain
// values: raw pointers name templates that the calling panel owns and keeps alive for
// the length of the command. Lengths are 0.1 mm unless a field says otherwise.
#include "CanFileManager/ShapeList.h"
#include "Monogramming/MonogramData.h" // AppliqueOptions, shared with the monogram border

#include <cstdint>
#include <memory>
#include <string>

namespace QorSoftware::Qh4 {
class AppliqueData;
}
namespace ShapeListObjects {
class MyObject;
class SMotifLine;
} // namespace ShapeListObjects

namespace QorSoftware::EmbroideryEditing {

// Values of BorderProperties::stitchType; any other makes the border command fail.
enum BorderStitchType : int32_t {
    BorderSatinLine = 0,
    BorderRunningStitch = 1,
    BorderMotifLine = 2,
    BorderTripleStitch = 3,
};

struct BorderProperties {
    // From the selected designs' stitches, or inset from the hoop edge without a selection.
    int32_t margin = 60;
    // 18-point outline with rounded corners, else a 6-point rectangle.
    bool roundedCorners = false;
    // Keep the selection and group the border with it; false leaves the border alone selected.
    bool group = true;
    int32_t stitchType = BorderSatinLine;
    // An SSatinLine, SRunningStitch, SMotifLine or STripleStitch matching stitchType;
    // nothing is made while it is null.
    const ShapeListObjects::MyObject* stitchObject = nullptr;
    // When set, an appliqué is laid under the border.
    std::shared_ptr<Qh4::AppliqueData> applique;
    AppliqueOptions appliqueOptions;
};

struct MotifProperties {
    bool group = true;
    // True: the line is length long; false: as long as repeats whole motifs need.
    bool fixedLength = true;
    int32_t length = 1000;
    int32_t repeats = 6;
    // Motif id, size and minimum gap of the line; nothing is made while it is null.
    const ShapeListObjects::SMotifLine* motifLine = nullptr;
};

struct FrameProperties {
    bool group = true;
    // 0 to 8: the set's design "A" + shapeIndex.
    int32_t shapeIndex = 0;
    int32_t letterSize = 80;
    // Percent.
    int32_t width = 100;
    int32_t height = 100;
    // With designs selected: fit around them with frameMargin, else along a cut line.
    bool fitWithMargin = true;
    // mm, unlike the flourish margin.
    float frameMargin = 2.5f;
    std::wstring resourceUUID;
    // Nothing is made while it is null.
    const ShapeListObjects::CShapeList* stitchProperties = nullptr;
};

// Values of FlourishProperties::placement.
enum FlourishPlacement : int32_t {
    FlourishAbove = 0,
    FlourishBelow = 1,
    FlourishAboveAndBelow = 2,
};

struct FlourishProperties {
    int32_t placement = FlourishBelow;
    // Group the flourishes with the selected designs; with nothing selected, false
    // deselects every other element.
    bool group = true;
    int32_t shapeIndex = 0;
    // Taken as is only when nothing is selected.
    int32_t letterSize = 80;
    // Width of the flourish against the width of the selected designs.
    int32_t sizePercent = 75;
    int32_t width = 100;
    int32_t height = 100;
    // 0.1 mm: the panel gives millimetres × 10.
    float flourishMargin = 2.5f;
    std::wstring resourceUUID;
    const ShapeListObjects::CShapeList* stitchProperties = nullptr;
};

struct SuperDesignProperties {
    std::wstring resourceUUID;
    int32_t letterSize = 0;
    // Percent.
    int32_t height = 0;
    int32_t width = 0;
    // The design is "A" + 9 × styleIndex + shapeIndex.
    int32_t shapeIndex = 0;
    int32_t styleIndex = 0;
    // Shared by copies of the record; the panel refills it before each command.
    std::shared_ptr<ShapeListObjects::CShapeList> stitchProperties = std::make_shared<ShapeListObjects::CShapeList>();
};

struct DireveProperties {
    // 0 to 3. Layout 0 repeats around a circle, 1 to 3 along a line; layout 2 takes gap
    // and corners from the shape settings, the others from the hoop settings.
    int32_t layout = 0;
    bool position = false;
    // 0 to 7.
    int32_t lineType = 0;
    // Into the direve shape catalogue.
    int32_t shapeIndex = 0;
    bool removeCorners = false;
    int32_t hoopMargin = 20;
    int32_t repeats = 6;
    int32_t gap = 20;
    bool groupSimilar = false;
    bool group = true;

    // Every field counts: the preview is rebuilt only when the settings differ, so a
    // field left out would leave a stale preview after its change.
    bool operator==(const DireveProperties& other) const = default;
};

} // namespace QorSoftware::EmbroideryEditing
