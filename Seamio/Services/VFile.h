#pragma once
// A file that belongs to a device; supplies the typed big-endian reads and writes
// on top of the concrete file's raw byte transfers.
#include "Seamio/Services/ifcVFile.h"

class VFileDevice;

class VFile : public ifcVFile {
public:
    VFile() = default;
    ~VFile() override;

    using ifcVFile::Read;
    using ifcVFile::Write;
    unsigned int Read(char& v) override;
    unsigned int Read(short& v) override;
    unsigned int Read(int& v) override;
    unsigned int Read(unsigned short& v) override;
    unsigned int Read(unsigned int& v) override;
    unsigned int Read(unsigned char& v) override;
    unsigned int Write(unsigned short v) override;
    unsigned int Write(char v) override;
    unsigned int Write(int v) override;
    unsigned int Write(short v) override;
    unsigned int Write(unsigned int v) override;
    unsigned int Write(unsigned char v) override;

    VFileDevice* getItsVFileDevice() const { return itsVFileDevice; }
    // Links the file to a device, unlinking it from its previous one.
    void setItsVFileDevice(VFileDevice* device);
    void _setItsVFileDevice(VFileDevice* device) { itsVFileDevice = device; }
    void _clearItsVFileDevice() { itsVFileDevice = nullptr; }

private:
    VFileDevice* itsVFileDevice = nullptr;
};
