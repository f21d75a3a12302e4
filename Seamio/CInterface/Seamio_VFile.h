#pragma once
// A caller's stream record seen by the file manager as an open file; the typed
// reads and writes are the file's big-endian ones over the record's callbacks.
#include "Seamio/CInterface/SeamioCInterface.h"
#include "Seamio/Services/VFile.h"

class Seamio_VFile : public VFile {
public:
    explicit Seamio_VFile(Seamio_Stream const& stream) : m_stream(stream) {}

    using VFile::Read;
    using VFile::Write;
    int Flush() override;
    void GetSize(unsigned int& size) override;
    int IsEOF() override;
    unsigned int Read(unsigned char* buffer, unsigned int count) override;
    // Origin 0 from the current position, 1 from the start, 2 to the end (the
    // offset is not used); any other origin does nothing. Always 0.
    unsigned short Seek(int offset, unsigned short origin) override;
    unsigned int Tell() override;
    unsigned int Write(unsigned char* buffer, unsigned int count) override;

private:
    Seamio_Stream m_stream;
};
