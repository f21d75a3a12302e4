#pragma once
// The parts of a PES file besides the PEC blocks: the version headers, the "CSewSeg"
// stitch-segment section and the thumbnail trailer of versions 6 and later.
#include "StitchFormats/ReadWriteBase.h"
#include "Fundamentals/ByteReader.h"

#include <memory>
#include <vector>

namespace QorSoftware::StitchFormats {

bool WritePes0001Header(ByteWriter& w, int hoopId);
bool WritePes0020Header(ByteWriter& w, int hoopId, bool rotated);
bool WritePes0040Header(ByteWriter& w, int hoopId, bool rotated);
bool WritePes0060Header(ByteWriter& w, int hoopId, bool rotated, int userW, int userH, int pageW, int pageH);
bool WritePesHeader(ByteWriter& w, int version, int machine, int hoopId, bool rotated, int userW, int userH,
                    int designs, int pageW, int pageH);
std::vector<int> breakNumberIntoSingleDigits(int n);
std::vector<unsigned> CollectAllColours(const std::vector<std::shared_ptr<CRelativeStitches>>& forms);

// A segment header; position receives the place of its point count.
void WriteSewSegHeader(int colourValue, bool jump, std::size_t& position, ByteWriter& w, bool first);
// The segments of the joined records, the colour-change table and the closing records;
// returns the number of segments.
int WriteSewSegSection(const std::vector<CStitch>& records, const std::vector<unsigned>& colours, int version,
                       ByteWriter& w);
int WriteSewSegSection(const CStitch* records, std::size_t count, const std::vector<unsigned>& colours, int version,
                       ByteWriter& w);

// Draws every design into one image of rows x bytesPerRow bytes and appends it.
bool WriteAllDesignsBitmap(ByteWriter& w, int rows, int bytesPerRow, int areaWidth, int areaHeight,
                           const std::vector<std::shared_ptr<CRelativeStitches>>& forms);
// Per-design colour lists, label images and colours, and for several designs the block
// images and the composition.
bool WriteThumbnailTrailer(const std::vector<std::shared_ptr<CRelativeStitches>>& forms,
                           const std::vector<std::shared_ptr<IDesign>>& designs, const std::vector<unsigned>& colours,
                           int hoopW, int hoopH, int hoopId, RectI allDesigns, ByteWriter& w);

} // namespace QorSoftware::StitchFormats
