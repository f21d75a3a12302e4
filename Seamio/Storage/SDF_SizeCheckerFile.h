#pragma once
// A file that stores nothing: it follows the write position and keeps the
// highest position reached, so a saver run against it tells how many bytes it
// would write.
#include "Seamio/Services/ifcVFile.h"

class SDF_SizeCheckerFile : public ifcVFile {
public:
    SDF_SizeCheckerFile() = default;
    ~SDF_SizeCheckerFile() override = default;

    int Flush() override { return 1; }
    void GetSize(unsigned int& size) override { size = m_size; }
    int IsEOF() override { return 1; }
    unsigned int Read(unsigned char*, unsigned int) override { return 0; }
    unsigned int Read(char&) override { return 0; }
    unsigned int Read(short&) override { return 0; }
    unsigned int Read(int&) override { return 0; }
    unsigned int Read(unsigned short&) override { return 0; }
    unsigned int Read(unsigned int&) override { return 0; }
    unsigned int Read(unsigned char&) override { return 0; }
    unsigned short Seek(int offset, unsigned short origin) override;
    unsigned int Tell() override { return m_position; }
    unsigned int Write(unsigned char*, unsigned int count) override { return advance(count); }
    unsigned int Write(unsigned short) override { return advance(2); }
    unsigned int Write(char) override { return advance(1); }
    unsigned int Write(int) override { return advance(4); }
    unsigned int Write(short) override { return advance(2); }
    unsigned int Write(unsigned int) override { return advance(4); }
    unsigned int Write(unsigned char) override { return advance(1); }

    void Reset()
    {
        m_position = 0;
        m_size = 0;
    }

private:
    unsigned int advance(unsigned int n)
    {
        m_position += n;
        if (m_position > m_size) m_size = m_position;
        return n;
    }

    unsigned int m_position = 0;
    unsigned int m_size = 0;
};
