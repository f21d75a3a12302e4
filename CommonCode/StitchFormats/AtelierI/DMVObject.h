#pragma once
// Names shared by every node of the machine media tree.
namespace QorSoftware::AtelierI {

class CDMVObject {
public:
    static constexpr const wchar_t* m_szVirtualDiskNameRoot = L"VFD.bin";
    static constexpr const wchar_t* m_szVirtualDiskNameFormat = L"VFD%02d.bin";
    static constexpr const wchar_t* m_szVirtualSelectionFileName = L"DISK_SEL.uhv";
};

} // namespace QorSoftware::AtelierI
