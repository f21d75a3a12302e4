#pragma once
// An open file of the virtual file system. Typed reads and writes are big-endian
// and report only the number of bytes moved.
#include <cstdint>

#include "Seamio/Framework/OMString.h"

class ifcVFile {
public:
    ifcVFile() = default;
    virtual ~ifcVFile() = default;
    ifcVFile(const ifcVFile&) = delete;
    ifcVFile& operator=(const ifcVFile&) = delete;

    virtual int Flush() = 0;
    virtual void GetSize(unsigned int& size) = 0;
    virtual int IsEOF() = 0;
    virtual unsigned int Read(unsigned char* buffer, unsigned int count) = 0;
    virtual unsigned int Read(char& v) = 0;
    virtual unsigned int Read(short& v) = 0;
    virtual unsigned int Read(int& v) = 0;
    virtual unsigned int Read(unsigned short& v) = 0;
    virtual unsigned int Read(unsigned int& v) = 0;
    virtual unsigned int Read(unsigned char& v) = 0;
    // Origins: 0 from the current position, 1 from the start, 2 from the end.
    // 0 done, 1 failed, 4 unknown origin.
    virtual unsigned short Seek(int offset, unsigned short origin) = 0;
    // 0xFFFFFFFF when the position cannot be read.
    virtual unsigned int Tell() = 0;
    virtual unsigned int Write(unsigned char* buffer, unsigned int count) = 0;
    virtual unsigned int Write(unsigned short v) = 0;
    virtual unsigned int Write(char v) = 0;
    virtual unsigned int Write(int v) = 0;
    virtual unsigned int Write(short v) = 0;
    virtual unsigned int Write(unsigned int v) = 0;
    virtual unsigned int Write(unsigned char v) = 0;

    // The open mode and the full path the file system opened the file with.
    unsigned short getFlags() const { return m_flags; }
    void setFlags(unsigned short flags) { m_flags = flags; }
    OMString getName() const { return m_name; }
    void setName(const OMString& name) { m_name = name; }

private:
    unsigned short m_flags = 0;
    OMString m_name;
};

// Open-mode bits.
enum : unsigned short {
    VFILE_MODE_WRITE = 0x0001,
    VFILE_MODE_APPEND = 0x0002,
    VFILE_MODE_LIBRARY = 0x0004,
    VFILE_MODE_READ_WRITE = 0x0100,
    VFILE_MODE_READ = 0x0200,
    VFILE_MODE_TEXT = 0x1000,
    VFILE_MODE_DELETE_ON_CLOSE = 0x8000,
};

// Attribute bits of folder entries.
enum : unsigned short { VFILE_ATTR_READ_ONLY = 0x0001, VFILE_ATTR_HIDDEN = 0x0002, VFILE_ATTR_FOLDER = 0x0100 };

// Result codes of the file system and its devices.
constexpr unsigned short VFS_OK = 0;
constexpr unsigned short VFS_FAILED = 1;
constexpr unsigned short VFS_NO_DRIVE = 3;
constexpr unsigned short VFS_INVALID = 4;
constexpr unsigned short VFS_NOT_SUPPORTED = 6;
constexpr unsigned short VFS_EXISTS = 7;
constexpr unsigned short VFS_NOT_FOUND = 8;
constexpr unsigned short VFS_ACCESS_DENIED = 10;
constexpr unsigned short VFS_COPY_INCOMPLETE = 14;
constexpr unsigned short VFS_DRIVE_IN_USE = 15;
constexpr unsigned short VFS_COPY_SOURCE = 17;
constexpr unsigned short VFS_COPY_CANCELLED = 18;
