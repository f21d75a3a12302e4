/*
 * Lets an object that may be absent be used like any other: with nothing wrapped, pointers come
 * back null, counts zero, and stitching does nothing. Dirty state and stitches are kept in step
 * with the wrapped object, so a caller may ask either one. Stitching runs the wrapped object first
 * and then feeds its output through the emboss lines, each pass reworking the result of the one
 * before.
 */
#include "CanFileManager/OneObjComposite.h"

#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/LineGenerators.h"
#include "CanFileManager/StitchManager.h"

#include <algorithm>

namespace ShapeListObjects {

void SOneObjComposite::SetDirty(bool dirty) const
{
    // Both flags must change together: IsDirty ors them, so clearing just one could leave the
    // composite reporting dirty.
    MyObject::SetDirty(dirty);
    if (m_wrapped)
        m_wrapped->SetDirty(dirty);
}

bool SOneObjComposite::IsDirty() const { return MyObject::IsDirty() || (m_wrapped && m_wrapped->IsDirty()); }

StitchBufferHandle SOneObjComposite::GetStitchBuffer() const
{
    // The base class's own buffer serves only while nothing is wrapped.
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
    // The cast picks the const overload; a const unique_ptr still gives access to a non-const
    // object.
    return m_wrapped ? static_cast<const MyObject&>(*m_wrapped).GetSelfEmboss() : nullptr;
}

SelfEmboss* SOneObjComposite::GetSelfEmboss() { return m_wrapped ? m_wrapped->GetSelfEmboss() : nullptr; }

ExposePropertiesResult SOneObjComposite::ExposeProperties(const ExposeCallback& callback, KeepAlive& keepAlive)
{
    if (!m_wrapped)
        return ExposePropertiesResult::Unchanged;
    const auto result = m_wrapped->ExposeProperties(callback, keepAlive);
    // Dirties the composite's own flag as well as the wrapped object's.
    if (result == ExposePropertiesResult::Changed)
        SetDirty(true);
    return result;
}

void SOneObjComposite::CreateStitches(ICreateStitchesContext& ctx) const
{
    if (!m_wrapped)
        return;
    SetDirty(false);
    GetStitchBuffer()->Clear();
    // The composite stays current until the function returns or throws, so the emboss passes run
    // under it too.
    ctx.PushCurrentObject(this);
    struct Pop {
        ICreateStitchesContext& c;
        ~Pop() { c.PopCurrentObject(); }
    } pop{ctx};
    m_wrapped->CreateStitches(ctx);
    const SelfEmboss* lines = GetSelfEmboss();
    if (!lines)
        return;
    for (const MyObjPtsWithCorners& line : lines->lines) {
        // The buffer holds exactly what the object (or the last pass) made; the
        // context's recent window is capped and would lose stitches of a large object.
        std::vector<QorSoftware::Qh4::CEmbStitch> stitches;
        std::vector<QorSoftware::Qh4::CEmbThread> colours;
        TakeStitchesAndColours(*GetStitchBuffer(), stitches, colours);
        std::vector<int32_t> types(line.types.size());
        std::transform(line.types.begin(), line.types.end(), types.begin(), [](ECurvePointType t) { return int32_t(t); });
        CStitchManager::Emboss(ctx, line.points.empty() ? nullptr : line.points.data(),
                               types.empty() ? nullptr : types.data(), uint32_t(line.points.size()),
                               std::move(stitches), std::move(colours));
    }
}

uint32_t SOneObjComposite::GetInternalThreadCount() const
{
    // dynamic_cast of a null pointer gives null, so an empty composite and an object without
    // threads of its own both report 0.
    const auto* t = dynamic_cast<const IInternalThreads*>(m_wrapped.get());
    return t ? t->GetInternalThreadCount() : 0;
}

QorSoftware::optional<QorSoftware::Qh4::CEmbThread> SOneObjComposite::GetInternalThreadAt(uint32_t index) const
{
    const auto* t = dynamic_cast<const IInternalThreads*>(m_wrapped.get());
    return t ? t->GetInternalThreadAt(index) : QorSoftware::optional<QorSoftware::Qh4::CEmbThread>();
}

bool SOneObjComposite::SetInternalThreadAt(uint32_t index, const QorSoftware::Qh4::CEmbThread& thread)
{
    auto* t = dynamic_cast<IInternalThreads*>(m_wrapped.get());
    return t && t->SetInternalThreadAt(index, thread);
}

} // namespace ShapeListObjects
