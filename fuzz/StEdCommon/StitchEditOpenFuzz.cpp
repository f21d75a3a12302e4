// Opens arbitrary bytes for stitch editing. The first byte picks the extension (so both
// the container reader and the machine-file loader are reached) and whether trims are
// added; any input ends in a result, never a crash, hang or huge allocation.
#include "StEdCommon/Application/OpenDesign.h"
#include "StEdCommon/Application/SaveDesign.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace QorSoftware;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const kExtensions[] = {"qh4", "QH4", "dst", "pes", "exp", "jef", "vp3", ""};
    const std::string extension = kExtensions[data[0] % 8];
    StitchEditing::OpenParams params;
    params.addTrimsAutomatically = (data[0] & 0x80) != 0;
    params.askToOpenDesignsNeedingFixing = [] { return true; };
    const auto result = StitchEditing::OpenZudizoRuzodeDesignFromBytes(data + 1, size - 1, extension, params);
    if (result.failed && result.errorCode != 2 && result.errorCode != 4)
        __builtin_trap();
    // What opens must save.
    std::vector<StitchEditing::CZudizoRuzodeDesign> designs;
    for (const auto& entry : result.designs)
        designs.emplace_back(entry.design->Clone());
    std::vector<StitchEditing::SaveDesign> list;
    for (const auto& d : designs)
        list.push_back({&d});
    (void)StitchEditing::SaveToQh4FileBytes(list, {});
    return 0;
}
