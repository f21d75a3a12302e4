#pragma once
// The load and save entry points of the machine stitch files for the design record:
// the machine files are read into and written from the legacy stitch list, and
// converted to and from the record's sub-designs here, above both models.
#include "Qh4/Emb/LongStitchPass.h"
#include "StitchFormats/LoadSave.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
class Qh4DesignData;
}
namespace QorSoftware::libQh4 {
struct Hoop;
}

namespace QorSoftware::StitchFormats {

namespace Private {
// The hoop the file names, or one the design itself sizes; needs hoopSizeMm.
std::shared_ptr<libQh4::Hoop> HoopFromDesignInfo(const DesignInfo& info);
}

// Into the design record: Qh4 files go to the container, every other format to the
// machine readers, each design read becoming a sub-design. With merge, two or more
// sub-designs become one. Only the byte form takes the file's hoop and rebuilds the
// notation. A failed load leaves the record as it was. Each sub-design gets its long
// stitches hidden unless the caller skips that pass.
LoadReturn Load(const std::wstring& path, Qh4::Qh4DesignData& design, int threadChart, bool merge,
                std::wstring* designName,
                Qh4::LongStitchPass pass = Qh4::LongStitchPass::Run);
LoadReturn Load(const std::vector<std::uint8_t>& bytes, const std::wstring& fileName, Qh4::Qh4DesignData& design,
                int threadChart, bool merge, std::wstring* designName,
                Qh4::LongStitchPass pass = Qh4::LongStitchPass::Run);
// The byte form for a format Identify (FormatTable.h) told; the name forms above ask it
// themselves, from the bytes first and the name where they tell nothing.
LoadReturn Load(const std::vector<std::uint8_t>& bytes, Format format, Qh4::Qh4DesignData& design, int threadChart,
                bool merge, std::wstring* designName, Qh4::LongStitchPass pass = Qh4::LongStitchPass::Run);
// Sub-designs become legacy lists and go through the path save of LoadSave.h.
SaveReturn Save(const std::wstring& path, const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                const ISaveInformation* options);
SaveReturn Save(const std::wstring& path, Qh4::IEmbSubDesign& design, const ISaveInformation* options);

} // namespace QorSoftware::StitchFormats
