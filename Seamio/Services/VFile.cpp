/*
 * Keeps a file and its device linked to each other and turns typed values into big-endian bytes.
 * The typed overloads all pass through two templates, which call the raw Read() and Write() of the
 * concrete file and return its byte count.
 */
#include "Seamio/Services/VFile.h"

#include "Seamio/Services/VFileDevice.h"

VFile::~VFile()
{
    if (itsVFileDevice) itsVFileDevice->_removeItsVFile(this);
}

void VFile::setItsVFileDevice(VFileDevice* device)
{
    // Returning early keeps _addItsVFile() from being called again for a device already linked.
    if (itsVFileDevice == device) return;
    if (itsVFileDevice) itsVFileDevice->_removeItsVFile(this);
    itsVFileDevice = device;
    if (device) device->_addItsVFile(this);
}

namespace {

// Unread bytes stay 0, so a short read stores a defined value.
template <class T>
unsigned int readBigEndian(VFile& file, T& v)
{
    unsigned char bytes[sizeof(T)] = {};
    unsigned int n = file.Read(bytes, sizeof(T));
    uint32_t value = 0;
    for (unsigned char b : bytes) value = (value << 8) | b;
    // v changes only on a complete read; callers detect a short one by the returned count.
    if (n == sizeof(T)) v = static_cast<T>(value);
    return n;
}

template <class T>
unsigned int writeBigEndian(VFile& file, T v)
{
    unsigned char bytes[sizeof(T)];
    uint32_t value = static_cast<uint32_t>(v);
    // Fills from the last byte back, so 0x1234 is written as 12 34. Only the low sizeof(T) bytes
    // are used, which drops the sign extension of negative values.
    for (std::size_t i = sizeof(T); i-- > 0;) {
        bytes[i] = static_cast<unsigned char>(value);
        value >>= 8;
    }
    return file.Write(bytes, sizeof(T));
}

} // namespace

unsigned int VFile::Read(char& v) { return readBigEndian(*this, v); }
unsigned int VFile::Read(short& v) { return readBigEndian(*this, v); }
unsigned int VFile::Read(int& v) { return readBigEndian(*this, v); }
unsigned int VFile::Read(unsigned short& v) { return readBigEndian(*this, v); }
unsigned int VFile::Read(unsigned int& v) { return readBigEndian(*this, v); }
unsigned int VFile::Read(unsigned char& v) { return readBigEndian(*this, v); }
unsigned int VFile::Write(unsigned short v) { return writeBigEndian(*this, v); }
unsigned int VFile::Write(char v) { return writeBigEndian(*this, static_cast<unsigned char>(v)); }
unsigned int VFile::Write(int v) { return writeBigEndian(*this, v); }
unsigned int VFile::Write(short v) { return writeBigEndian(*this, static_cast<unsigned short>(v)); }
unsigned int VFile::Write(unsigned int v) { return writeBigEndian(*this, v); }
unsigned int VFile::Write(unsigned char v) { return writeBigEndian(*this, v); }
