#include "Seamio/Qor3/SDF_QOR3Save.h"

#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Spx/SDF_AsciiText.h"
#include "Seamio/Spx/SDF_UnicodeText.h"

namespace {
// The build the container's produced-by text names.
constexpr char kBuildStamp[] = "Mar  7 2012";
} // namespace

bool SDF_QOR3Save::writeQORHeader(ifcVFile* file)
{
    if (!file) return false;
    SDF_AsciiText code;
    code = OMString(SDF_QOR3_FILE_HEADER);
    // a short write is a failed save, not a header
    const bool written = code.Serialize(file, 0);
    return file->Write(static_cast<unsigned char>(SDF_QOR3_FORMAT_VERSION)) == 1 && written;
}

bool SDF_QOR3Save::writeProducedByStr(ifcVFile* file)
{
    if (!file) return false;
    SDF_UnicodeText text;
    text = SD_PRODUCED_BY_STR ? SD_PRODUCED_BY_STR : "";
    text += kBuildStamp;
    return text.Serialize(file);
}
