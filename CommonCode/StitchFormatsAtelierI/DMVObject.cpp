#include "StitchFormatsAtelierI/DMVObject.h"

#include "Fundamentals/FileSystem.h"
#include "Platform/Foundation/RegularFile.h"
#include "StitchFormatsAtelierI/DMVHelpers.h"

#include <cstdio>
#include <cstring>

namespace QorSoftware::AtelierI {

namespace {
// No file a medium holds comes near this; a bigger one is not a machine file.
constexpr std::uint64_t kMaxCachedFile = 64u << 20;
} // namespace

CDMVObject::CDMVObject(CDMVObject* parent) : m_pParent(parent) {}

CDMVObject::~CDMVObject() = default;

int CDMVObject::WriteTo(const std::wstring&) { return 0; }
int CDMVObject::ReadFrom(const std::wstring&, int) { return 0; }
int CDMVObject::OpenFile(const std::wstring&, unsigned&, int) { return 0; }
int CDMVObject::SaveFile(const std::wstring&) { return 0; }
int CDMVObject::SerializeObj(CBaseArchiver&) { return 0; }
int CDMVObject::InitFrom(const std::vector<CDMVObject*>&) { return 0; }
bool CDMVObject::CanInitFrom(const std::vector<CDMVObject*>&) const { return false; }

int CDMVObject::InitFrom(const CDMVObject& source)
{
    m_Path = source.m_Path;
    m_ObjectType = source.m_ObjectType;
    m_Name = source.m_Name;
    if (source.m_pMemoryCache && &source != this)
        CopyFromMemory(source.m_pMemoryCache.get(), source.m_MemoryCacheSize);
    return 0;
}

void CDMVObject::DeleteData()
{
    m_Path.clear();
    m_Name.clear();
    DeleteMemoryCache();
}

void CDMVObject::GetObjectFullPath(std::wstring& out) const
{
    if (m_pParent != nullptr) {
        m_pParent->GetObjectFullPath(out);
        out += m_Path;
    } else {
        out = m_Path;
    }
}

int CDMVObject::InitFromEach(const std::vector<CDMVObject*>& sources)
{
    if (!CanInitFrom(sources))
        return 0;
    for (CDMVObject* source : sources)
        if (InitFrom(*source) != 1)
            return 0;
    return 1;
}

const CDMVObject& CDMVObject::Root() const
{
    const CDMVObject* node = this;
    while (node->m_pParent != nullptr)
        node = node->m_pParent;
    return *node;
}

bool CDMVObject::PerformOnRootObject(const std::function<void(CDMVObject&)>& action)
{
    action(const_cast<CDMVObject&>(Root()));
    return true;
}

void CDMVObject::AddErrorFlag(ObjectErrorCodes e)
{
    m_ErrorFlags |= e;
    PerformOnRootObject([e](CDMVObject& root) { root.m_ErrorFlags |= e; });
}

const CDMVObject::ProgressCallback* CDMVObject::GetStepInRootObject() const
{
    return Root().m_pStepProgress;
}

const CDMVObject::ProgressCallback* CDMVObject::GetAddProgressInRootObject() const
{
    return Root().m_pAddProgressRange;
}

void CDMVObject::AddProgressRange(int amount, const char*) const
{
    const ProgressCallback* callback = GetAddProgressInRootObject();
    if (callback != nullptr && *callback)
        (*callback)(amount);
}

void CDMVObject::StepProgress(int amount, const char*) const
{
    const ProgressCallback* callback = GetStepInRootObject();
    if (callback != nullptr && *callback)
        (*callback)(amount);
}

int CDMVObject::ReadFileToMemory(const std::wstring& path)
{
    const QorPlatform::Foundation::FileReadResult read =
        QorPlatform::Foundation::ReadRegularFile(WidePathToUtf8(path.c_str()), kMaxCachedFile);
    if (!read.Succeeded()) {
        AddErrorFlag(FileAccessFailed);
        return 0;
    }
    const std::vector<std::uint8_t>& bytes = read.bytes;
    if (bytes.empty())
        return 0;
    CopyFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()));
    return 1;
}

int CDMVObject::WriteFileFromMemory(const std::wstring& path)
{
    const std::span<const std::uint8_t> bytes(m_pMemoryCache.get(), m_pMemoryCache ? m_MemoryCacheSize : 0);
    if (!CDMVHelpers::SaveMediumFile(path, bytes)) {
        AddErrorFlag(FileAccessFailed);
        return 0;
    }
    return 1;
}

void CDMVObject::CopyFromMemory(const std::uint8_t* bytes, unsigned length)
{
    auto copy = std::make_unique<std::uint8_t[]>(length);
    if (length > 0 && bytes != nullptr)
        std::memcpy(copy.get(), bytes, length);
    m_pMemoryCache = std::move(copy);
    m_MemoryCacheSize = length;
}

void CDMVObject::DeleteMemoryCache()
{
    m_pMemoryCache.reset();
    m_MemoryCacheSize = 0;
}

CDMVFolder::CDMVFolder(CDMVObject* parent) : CDMVObject(parent) {}

void CDMVFolder::ClearChildsStatus(ObjectState state)
{
    for (unsigned i = 0; i < GetNumberOfObjects(); ++i) {
        CDMVObject* child = GetDMVObject(i);
        if (child == nullptr)
            continue;
        child->ClearStatus(state);
        if (auto* folder = dynamic_cast<CDMVFolder*>(child))
            folder->ClearChildsStatus(state);
    }
}

CDMVObject* CDMVFolder::Get1stObjectWithFlag(ObjectState)
{
    return nullptr;
}

unsigned CDMVFolder::GetChildIndex(const CDMVObject* node) const
{
    for (unsigned i = 0; i < GetNumberOfObjects(); ++i)
        if (GetDMVObjectConst(i) == node)
            return i;
    return static_cast<unsigned>(-1);
}

void CDMVFolder::DeleteData()
{
    for (unsigned i = 0; i < GetNumberOfObjects(); ++i)
        if (CDMVObject* child = GetDMVObject(i))
            child->DeleteData();
    CDMVObject::DeleteData();
}

void CDMVFolder::GetObjectFullPath(std::wstring& out) const
{
    CDMVObject::GetObjectFullPath(out);
    CDMVHelpers::AddBackslash(out);
}

} // namespace QorSoftware::AtelierI
