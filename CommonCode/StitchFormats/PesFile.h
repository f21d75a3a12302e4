#pragma once
// PES files: a version header, the PES object sections and one PEC block per hooping.
// The reader takes stitches, colours and sizes from the PEC blocks and the hoop, name
// and notes from the header; the writer writes every supported version.
#include "StitchFormats/PesHeaders.h"
#include "StitchFormats/ReadWriteBase.h"

#include <string>
#include <vector>

namespace QorSoftware::StitchFormats {

class CPESReadWrite : public CBaseReadWrite {
public:
    using CBaseReadWrite::CBaseReadWrite;

    int Save(IArchiverRetriever& out, const ISaveInformation* options, const IHusVipCodec* codec) override;
    int Load(IArchiverStream& in, const DesignDecodingSupport& support, DesignInfo& info) override;

    int BrotherPESLoad(IArchiverStream& in, DesignInfo& info, const ICharEncoding* encoding);
    int BrotherPESSave(IArchiverRetriever& out, const ISaveInformation* options);

    // With bounds, the extremes of the design's stitches come back too.
    std::unique_ptr<IDesign> CreateDesignFromStitches(const CStitchBuildingArray& records,
                                                      const std::vector<unsigned>& colours, bool turn,
                                                      CAbsStitch& current, StitchBounds* bounds = nullptr) const;
};

// The hoop name of a Brother hoop id ("" for ids without one).
std::string BrotherHoopName(BrotherHoopId id);

// Number of hoop positions of the header's multi-position type; with an array, the
// origins (left and top, 0.1 mm, y up) of each position. 0 for an unusable layout.
int GetHoopRects(const BasePESHeader& header, std::vector<CommonTypes::RectI>* rects);

void CollectBrotherColoursEntryAsCOLORREFs(std::vector<unsigned>& colours, int count, const std::uint8_t* indices);

} // namespace QorSoftware::StitchFormats

namespace QorSoftware::StitchFormats {

// The load and save entry points' PES road: designs come back under the new colour
// rules, and are written from clones under the old ones.
int LoadPesDesigns(std::vector<std::shared_ptr<IDesign>>& designs, IArchiverStream& stream, int threadChart,
                   const DesignDecodingSupport& support, DesignInfo& info);
int LoadPesDesign(IDesign& design, IArchiverStream& stream, int threadChart, const DesignDecodingSupport& support,
                  DesignInfo& info);
int SavePesDesigns(const std::vector<std::shared_ptr<IDesign>>& designs, IArchiverRetriever& retriever,
                   const ISaveInformation* options);

} // namespace QorSoftware::StitchFormats
