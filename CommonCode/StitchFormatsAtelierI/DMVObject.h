#pragma once
// The nodes of a machine medium held in memory (a USB stick of floppies, a floppy of
// menus, a menu of design slots): the shared base with parent link, status and error
// words, progress at the root, stored path and name and a raw file cache, and the base
// of every node with children.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware {
class CBaseArchiver;
}

namespace QorSoftware::AtelierI {

class CDMVObject {
public:
    using ProgressCallback = std::function<void(int)>;

    enum ObjectState : std::uint32_t {
        HasData = 0x1,
        NoFontData = 0x2,
        AcceptsDesigns = 0x8,
        ReadOnly = 0x40,
        AddedDesign = 0x80,
        DxwDesign = 0x100,
    };
    enum ObjectErrorCodes : std::uint64_t {
        DesignRotated = 0x1,
        DesignTooLarge = 0x100,
        FloppyFull = 0x200,
        FileAccessFailed = 0x400,
        StickReadFailed = 0x800,
        DesignDecodeFailed = 0x1000,
        StickWriteFailed = 0x2000,
    };

    static constexpr const wchar_t* m_szDiskFileName = L"MENU_SEL.PHV";
    static constexpr const wchar_t* m_szMenuFileNameFormat = L"MENU_%02d.MHV";
    static constexpr const wchar_t* m_szVirtualDiskNameFormat = L"VFD%02d.bin";
    static constexpr const wchar_t* m_szVirtualDiskNameRoot = L"VFD.bin";
    static constexpr const wchar_t* m_szVirtualSelectionFileName = L"DISK_SEL.uhv";
    static constexpr const wchar_t* m_szDxwFileFormat = L"D_MEM%02d.DXW";
    static constexpr const wchar_t* m_szDxwFileSearch = L"D_MEM*.DXW";

    explicit CDMVObject(CDMVObject* parent = nullptr);
    virtual ~CDMVObject();
    CDMVObject(const CDMVObject&) = delete;
    CDMVObject& operator=(const CDMVObject&) = delete;

    virtual int WriteTo(const std::wstring& path);
    virtual int ReadFrom(const std::wstring& path, int threadManufacturer);
    virtual int OpenFile(const std::wstring& path, unsigned& index, int threadManufacturer);
    virtual int SaveFile(const std::wstring& path);
    // Stores the node into a storing archiver or fills it from a loading one (the
    // design model's archiver, Qh4/IO/BaseArchiver.h).
    virtual int SerializeObj(CBaseArchiver& archiver);
    virtual int InitFrom(const std::vector<CDMVObject*>& sources);
    virtual bool CanInitFrom(const std::vector<CDMVObject*>& sources) const;
    virtual int InitFrom(const CDMVObject& source);
    virtual void DeleteData();
    virtual void GetObjectFullPath(std::wstring& out) const;

    void SetStatus(ObjectState s) { m_Status |= s; }
    void ClearStatus(ObjectState s) { m_Status &= ~static_cast<std::uint32_t>(s); }
    bool CheckStatus(ObjectState s) const { return (m_Status & s) != 0; }
    void AddErrorFlag(ObjectErrorCodes e);
    bool PerformOnRootObject(const std::function<void(CDMVObject&)>& action);
    const ProgressCallback* GetStepInRootObject() const;
    const ProgressCallback* GetAddProgressInRootObject() const;
    void AddProgressRange(int amount, const char* label) const;
    void StepProgress(int amount, const char* label) const;

    // 1 on success, 0 otherwise; a file that cannot be opened raises FileAccessFailed.
    int ReadFileToMemory(const std::wstring& path);
    // Written through a save transaction: 1 only when every byte is on disk; on failure
    // an older file there stays as it was.
    int WriteFileFromMemory(const std::wstring& path);
    void CopyFromMemory(const std::uint8_t* bytes, unsigned length);
    void DeleteMemoryCache();

    const ProgressCallback* m_pStepProgress = nullptr;
    const ProgressCallback* m_pAddProgressRange = nullptr;
    std::uint32_t m_Status = 0;
    CDMVObject* m_pParent = nullptr;
    std::wstring m_Path;
    std::wstring m_Name;
    std::int32_t m_ObjectType = 256;
    std::unique_ptr<std::uint8_t[]> m_pMemoryCache;
    std::uint32_t m_MemoryCacheSize = 0;
    std::uint64_t m_ErrorFlags = 0;

protected:
    const CDMVObject& Root() const;
    // The list copy every node kind shares: refused unless CanInitFrom takes the list,
    // then each element in order, 0 at the first that fails.
    int InitFromEach(const std::vector<CDMVObject*>& sources);
};

class CDMVFolder : public CDMVObject {
public:
    enum RecursionForFlagOpp : unsigned {
        CountChildren = 1,
        CountInChildren = 2,
    };

    explicit CDMVFolder(CDMVObject* parent = nullptr);

    virtual unsigned GetNumberOfObjects() const = 0;
    virtual CDMVObject* GetDMVObject(unsigned index) = 0;
    virtual const CDMVObject* GetDMVObjectConst(unsigned index) const = 0;
    virtual unsigned GetNumberOfObjectsWithFlag(ObjectState state, unsigned recursion) const = 0;
    virtual void ClearChildsStatus(ObjectState state);
    virtual CDMVObject* Get1stObjectWithFlag(ObjectState state);
    virtual unsigned GetChildIndex(const CDMVObject* node) const;

    void DeleteData() override;
    void GetObjectFullPath(std::wstring& out) const override;
};

} // namespace QorSoftware::AtelierI
