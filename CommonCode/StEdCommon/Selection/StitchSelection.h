#pragma once
// Picking stitches of a stitch-editor design (singly, stepping, by range, rectangle,
// lasso or colour block), deleting the picked stitches and copying them out. The
// selection is the selected flag of each stitch.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace QorSoftware::StitchEditing {

// Lassos of this many points or more are tested through a span region.
inline constexpr int kLassoRegionPoints = 10;

bool HasSelection(const CZudizoRuzodeDesign& design);
// Inclusive bounds of the selected stitches; the inverted rectangle when none is.
CommonTypes::RectI GetSelectionRectangle(const CZudizoRuzodeDesign& design);
// True when exactly one stitch is selected; the output gets the first selected one.
bool GetSelectedStitch(const CZudizoRuzodeDesign& design, std::pair<uint32_t, uint32_t>& position);
void SelectVisibleStitch(CZudizoRuzodeDesign& design, uint32_t stitchIndex, bool toggle);
void SelectPreviousVisibleStitch(CZudizoRuzodeDesign& design);
void SelectNextVisibleStitch(CZudizoRuzodeDesign& design);
void RangeSelectVisibleStitches(CZudizoRuzodeDesign& design, uint32_t stitchIndex);
// Right and bottom edges excluded; the rectangle may be given either way round.
void RectSelectVisibleStitches(CZudizoRuzodeDesign& design, CommonTypes::RectI rect, bool select);
void PolygonSelectVisibleStitches(CZudizoRuzodeDesign& design, const CommonTypes::PointI* points, int count,
                                  bool select);
void ColourBlockSelectStitches(CZudizoRuzodeDesign& design, uint32_t colourIndex, bool select);
void SelectAllVisibleStitches(CZudizoRuzodeDesign& design);
// True when a hidden stitch was deselected.
bool ContainSelectedToVisibleStitches(CZudizoRuzodeDesign& design);
void ClearSelection(CZudizoRuzodeDesign& design);

// Colour changes stay (deselected); blocks left empty go.
void DeleteSelectedStitches(CZudizoRuzodeDesign& design);
unsigned DeleteUnusedColours(CZudizoRuzodeDesign& design);
// Empty when nothing is selected.
std::unique_ptr<Qh4::IEmbSubDesign> MakeDesignFromSelection(const CZudizoRuzodeDesign& design);

} // namespace QorSoftware::StitchEditing
