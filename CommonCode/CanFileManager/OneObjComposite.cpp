#include "CanFileManager/OneObjComposite.h"

namespace ShapeListObjects {

void SOneObjComposite::SetDirty(bool dirty) const
{
    MyObject::SetDirty(dirty);
    if (m_wrapped)
        m_wrapped->SetDirty(dirty);
}

bool SOneObjComposite::IsDirty() const { return MyObject::IsDirty() || (m_wrapped && m_wrapped->IsDirty()); }

StitchBufferHandle SOneObjComposite::GetStitchBuffer() const
{
    return m_wrapped ? m_wrapped->GetStitchBuffer() : MyObject::GetStitchBuffer();
}

std::unique_ptr<MyObject> SOneObjComposite::ConvertObject(unsigned target, unsigned option) const
{
    return m_wrapped ? m_wrapped->ConvertObject(target, option) : nullptr;
}

const PointI* SOneObjComposite::GetFirstPoint(std::string* path) const
{
    return m_wrapped ? m_wrapped->GetFirstPoint(path) : nullptr;
}

const PointI* SOneObjComposite::GetLastPoint(std::string* path) const
{
    return m_wrapped ? m_wrapped->GetLastPoint(path) : nullptr;
}

const SelfEmboss* SOneObjComposite::GetSelfEmboss() const
{
    return m_wrapped ? static_cast<const MyObject&>(*m_wrapped).GetSelfEmboss() : nullptr;
}

SelfEmboss* SOneObjComposite::GetSelfEmboss() { return m_wrapped ? m_wrapped->GetSelfEmboss() : nullptr; }

ExposePropertiesResult SOneObjComposite::ExposeProperties(const ExposeCallback& callback, KeepAlive& keepAlive)
{
    if (!m_wrapped)
        return ExposePropertiesResult::Unchanged;
    const auto result = m_wrapped->ExposeProperties(callback, keepAlive);
    if (result == ExposePropertiesResult::Changed)
        SetDirty(true);
    return result;
}

} // namespace ShapeListObjects
