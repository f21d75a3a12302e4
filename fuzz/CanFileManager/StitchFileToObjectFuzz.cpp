// Machine stitch files converted back into objects: the bytes go through every reader of
// the format table in turn, and each design a reader accepts is converted in both result
// forms. The stitch-file readers' own seeds replay through it.
#include "CanFileManager/StitchToObject/StitchToObject.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/LoadSave.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorSoftware;
    const std::vector<std::uint8_t> bytes(data, data + size);
    for (const StitchFormats::FormatRow& row : StitchFormats::FormatRows()) {
        if (!row.machine || !row.UsualEnding())
            continue;
        const std::string ending = row.UsualEnding();
        StitchFormats::DesignList designs;
        StitchFormats::DesignInfo info;
        const auto result =
            StitchFormats::Load(bytes, L"fuzz." + std::wstring(ending.begin(), ending.end()), designs, 0, info);
        if (!result.Succeeded())
            continue;
        for (const auto& design : designs) {
            if (!design)
                continue;
            ShapeListObjects::CShapeList list;
            StitchToCan::ConvertDesignToObjects(*design, list);
            Qh4::CEmbSubDesign sub;
            Qh4::Convert_IDesignToEmbSubDesign(*design, sub);
            StitchToCan::S2CObjects records;
            StitchToCan::ConvertDesignToObjects(sub, records);
            if (records.size() > sub.GetStitchCount())
                std::abort();
        }
    }
    return 0;
}
