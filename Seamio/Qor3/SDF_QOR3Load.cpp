/*
 * Takes a loader past the file header and the produced-by text, in that order, to the root record.
 */
#include "Seamio/Qor3/SDF_QOR3Load.h"

#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Spx/SDF_AsciiText.h"
#include "Seamio/Spx/SDF_UnicodeText.h"

// The position moves as the fields are read, so a wrong code or version leaves it past the bytes
// already taken.
bool SDF_QOR3Load::readQORHeader(ifcVFile* file)
{
    if (!file || QOR3BytesLeft(file) < SDF_QOR3_FILE_HEADER_SIZE + 1) return false;
    SDF_AsciiText code;
    if (!code.Deserialize(file, SDF_QOR3_FILE_HEADER_SIZE)) return false;
    OMString text;
    code.GetString(text);
    if (!(text == SDF_QOR3_FILE_HEADER)) return false;
    std::uint8_t version = 0xFF;
    return QOR3Read_u8(file, version, "Header: format version") && version == SDF_QOR3_FORMAT_VERSION;
}

bool SDF_QOR3Load::readProducedByStr(ifcVFile* file)
{
    SDF_UnicodeText text;
    return file && text.DeSerialize(file);
}
