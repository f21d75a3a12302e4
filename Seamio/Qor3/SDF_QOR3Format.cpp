/*
 * Defines the error texts and the checked reads that turn a short file into a false result. The
 * typed reads share one template, and QOR3Skip relies on QOR3BytesLeft to refuse a step beyond the
 * end before it moves.
 */
#include "Seamio/Qor3/SDF_QOR3Format.h"

#include "Seamio/Services/ifcVFile.h"

const char* const SDF_E_1000 = "QOR3: format code size";
const char* const SDF_E_1001 = "QOR3: format code content";
const char* const SDF_E_1002 = "QOR3: version error";
const char* const SDF_E_1003 = "QOR3: header error";
const char* const SDF_E_1004 = "QOR3: produced by string error";
const char* const SDF_E_1005 = "QOR3: incorrect class ID";
const char* const SDF_E_1006 = "QOR3: incorrect class version";
const char* const SDF_E_1007 = "QOR3: parser == NULL";
const char* const SDF_E_1008 = "QOR3: note error";
const char* const SDF_E_1009 = "QOR3: root info error";
const char* const SDF_E_1010 = "QOR3: incorrect VFIXED bit number";
const char* const SDF_E_1011 = "QOR3: fixer == NULL";

namespace {
// In is the built-in type that selects the Read overload, and width must be its size in the file.
// The value is left alone when the read falls short.
template <class Out, class In>
bool readAs(ifcVFile* file, Out& value, unsigned width)
{
    In v = 0;
    if (!file || file->Read(v) != width) return false;
    value = static_cast<Out>(v);
    return true;
}
} // namespace

bool QOR3Read_u8(ifcVFile* file, std::uint8_t& value, const char*) { return readAs<std::uint8_t, unsigned char>(file, value, 1); }
bool QOR3Read_i8(ifcVFile* file, std::int8_t& value, const char*) { return readAs<std::int8_t, char>(file, value, 1); }
bool QOR3Read_u16(ifcVFile* file, std::uint16_t& value, const char*) { return readAs<std::uint16_t, unsigned short>(file, value, 2); }
bool QOR3Read_i16(ifcVFile* file, std::int16_t& value, const char*) { return readAs<std::int16_t, short>(file, value, 2); }
bool QOR3Read_u32(ifcVFile* file, std::uint32_t& value, const char*) { return readAs<std::uint32_t, unsigned int>(file, value, 4); }
bool QOR3Read_i32(ifcVFile* file, std::int32_t& value, const char*) { return readAs<std::int32_t, int>(file, value, 4); }

std::uint32_t QOR3BytesLeft(ifcVFile* file)
{
    if (!file) return 0;
    unsigned int size = 0;
    file->GetSize(size);
    const unsigned int at = file->Tell();
    // Without the second test a position of 12 in a file of 10 bytes would wrap round to
    // 4294967294 bytes left.
    if (at == 0xFFFFFFFFu || at >= size) return 0;
    return size - at;
}

bool QOR3Skip(ifcVFile* file, std::uint32_t count)
{
    if (!file || count > QOR3BytesLeft(file)) return false;
    // Mode 0 moves relative to the current position.
    return count == 0 || file->Seek(static_cast<int>(count), 0) == 0;
}

// 2.5 becomes 3.0 and gives 3, -2.5 becomes -3.0 and gives -3; 0 takes the second branch, where
// -0.5 truncates to 0.
int SDF_Round(float x) { return static_cast<int>(x > 0.0f ? x + 0.5f : x - 0.5f); }
