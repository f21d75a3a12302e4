// Loads bytes into a design list under a file name chosen by the first byte: the
// container, object files in either case, machine stitch files and no name at all. A
// load ends in a status; what loads saves as a container that loads again.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/DesignElementListErrors.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

const wchar_t* const kNames[] = {L"in.qh4", L"in.vod", L"in.dst", L"in.exp", L"in.pes", L"in.jef", L"IN.VOD", L""};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::wstring name = kNames[data[0] % std::size(kNames)];
    const std::vector<unsigned char> bytes(data + 1, data + size);
    CDesignElementList list;
    std::shared_ptr<libQh4::Hoop> hoop;
    std::shared_ptr<libQh4::Background> background;
    const DesignElementListLoadResult result = list.Load(bytes, name, {0, 0}, hoop, background, true, false);
    const auto error = GetDesignElementListErrorValues(result);
    if (!result.Succeeded()) {
        if (!error || error->message.empty() || list.GetCount() != 0)
            __builtin_trap();
        return 0;
    }
    std::vector<unsigned char> saved;
    if (!list.Save(saved, hoop, background)) {
        CDesignElementList again;
        if (!again.Load(saved, L"again.qh4", {0, 0}, hoop, background, true, false).Succeeded())
            __builtin_trap();
    }
    return 0;
}
