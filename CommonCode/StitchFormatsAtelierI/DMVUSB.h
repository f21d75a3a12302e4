#pragma once
// The root node of an embroidery stick: twelve design disks and the Dxw designs of the
// root disk, read from and written to the folders the stick device unpacks.
#include "StitchFormatsAtelierI/DMVFDD.h"
#include "StitchFormatsAtelierI/EmbroideryStickDevice.h"

#include <array>
#include <memory>

namespace QorSoftware::AtelierI {

class CDMVUSB : public CDMVFolder {
public:
    static constexpr unsigned kDisks = 12;

    explicit CDMVUSB(CDMVObject* parent = nullptr);

    int ReadFrom(const std::wstring& stickPath, int threadManufacturer) override;
    int ReadFromDxwFiles(const std::wstring& folder, int threadManufacturer);
    // True only when every disk was written and the stick received the images.
    bool WriteToStick(const std::wstring& stickPath);
    int WriteTo(const std::wstring& stickPath) override { return WriteToStick(stickPath) ? 1 : 0; }
    int WriteSelectionFile(const std::wstring& path) const;
    void DeleteData() override;

    unsigned GetNumberOfObjects() const override { return kDisks; }
    CDMVObject* GetDMVObject(unsigned index) override;
    const CDMVObject* GetDMVObjectConst(unsigned index) const override;
    unsigned GetNumberOfObjectsWithFlag(ObjectState state, unsigned recursion) const override;

    static unsigned GetFileCount(const std::wstring& folder);
    static bool Format(const std::wstring& stickPath, bool force);

    CDMVFDD& Disk(unsigned index) { return m_disks.at(index); }
    const CDMVFDD& Disk(unsigned index) const { return m_disks.at(index); }
    CEmbroideryStickDevice* Device() { return m_pDevice.get(); }

    std::unique_ptr<CEmbroideryStickDevice> m_pDevice;
    std::wstring m_DiskNameFormat = L"Disk%02d";
    std::wstring m_StickName = L"USB Embroidery Stick";
    std::wstring m_DxwMenuName = L"Dxw Embroideries";
    CDMVMenu m_DxwMenu;

private:
    void MakeDevice();
    std::array<CDMVFDD, kDisks> m_disks;
};

} // namespace QorSoftware::AtelierI
