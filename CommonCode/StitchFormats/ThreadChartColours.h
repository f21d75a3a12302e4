#pragma once
// Colours as named threads of the built-in legacy charts: the records machine readers
// give the colours a file holds only as RGB, and the chart a record's manufacturer
// text belongs to.
#include "StitchList/ColourData.h"

namespace QorSoftware::StitchFormats {

// The chart's thread for the colour (0x00BBGGRR): the first exact row, otherwise the
// nearest; a chart outside 0 to 8 reads as chart 1. With no row nearer than 255 the
// record stays a plain default (one colour entry, no texts).
void GetNearestColourData(ColourData& out, unsigned colour, int manufacturer);
// The chart of the record's manufacturer text, and in colour the chart's colour
// nearest to the record's first colour.
int GetVipFormatColours(unsigned& colour, const ColourData& record);
// The colour of the chart row whose code is the number's text; blue when none.
unsigned GetOldColourRGB(int chart, int number);

} // namespace QorSoftware::StitchFormats
