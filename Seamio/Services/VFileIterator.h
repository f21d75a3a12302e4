#pragma once
// A walk over the entries of a folder; the current entry's name, size and attributes.
#include <cstddef>

class ifcVFileIterator {
public:
    virtual ~ifcVFileIterator() = default;
    // 1 when a next entry has become current.
    virtual unsigned int FindNext() = 0;
    virtual unsigned short GetCurrentAttributes() = 0;
    virtual char* GetCurrentName() = 0;
    virtual unsigned int GetCurrentSize() = 0;
    virtual int IsCurrentDir() = 0;
    // 0 when closed.
    virtual unsigned short Close() = 0;
};

class VFileIterator : public ifcVFileIterator {
public:
    static constexpr std::size_t kNameCapacity = 256; // any host entry name and its zero

    unsigned short GetCurrentAttributes() override { return m_attributes; }
    char* GetCurrentName() override { return m_fileName; }
    unsigned int GetCurrentSize() override { return m_fileSize; }
    int IsCurrentDir() override { return (m_attributes & 0x0100) ? 1 : 0; }

    unsigned short getM_attributes() const { return m_attributes; }
    void setM_attributes(unsigned short attributes) { m_attributes = attributes; }
    char getM_fileName(std::size_t i) const { return i < kNameCapacity ? m_fileName[i] : 0; }
    void setM_fileName(std::size_t i, char c)
    {
        if (i < kNameCapacity) m_fileName[i] = c;
    }
    unsigned int getM_fileSize() const { return m_fileSize; }
    void setM_fileSize(unsigned int size) { m_fileSize = size; }

protected:
    // Copies a name, cut to fit the buffer.
    void setCurrentName(const char* name);

private:
    unsigned short m_attributes = 0;
    char m_fileName[kNameCapacity] = {};
    unsigned int m_fileSize = 0;
};
