#pragma once
// A file of the virtual file system that lives in memory only: a native file
// whose memory copy is never written back.
#include <string>
#include <vector>

#include "Seamio/Services/VFile_MacOS.h"

class MemoryFile : public VFile_MacOS_File {
public:
    MemoryFile()
    {
        setCached(1);
        setPCache(new StreamedBlockMemory());
    }
    explicit MemoryFile(const std::vector<unsigned char>& bytes) : MemoryFile()
    {
        if (!bytes.empty()) getPCache()->Write(bytes.data(), static_cast<unsigned int>(bytes.size()));
        Seek(0, 1);
    }
    std::vector<unsigned char> bytes()
    {
        const unsigned int keep = Tell();
        unsigned int size = 0;
        GetSize(size);
        std::vector<unsigned char> out(size);
        Seek(0, 1);
        if (size) Read(out.data(), size);
        Seek(static_cast<int>(keep), 1);
        return out;
    }
};
