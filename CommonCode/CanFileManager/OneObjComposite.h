#pragma once
// An object that owns one other object and stands for it: it shares the wrapped
// object's dirty flag and stitch cache and forwards its points and conversions.
// Derived classes supply the record and the description.
#include "CanFileManager/MyObject.h"
#include "CanFileManager/ObjectViews.h"

#include <memory>

namespace ShapeListObjects {

class SOneObjComposite : public MyObjectT<ObjectTypes::OneObjComposite, 0>, public IInternalThreads {
public:
    SOneObjComposite() = default;
    explicit SOneObjComposite(std::unique_ptr<MyObject> wrapped) : m_wrapped(std::move(wrapped)) {}

    MyObject* GetOneObj() { return m_wrapped.get(); }
    const MyObject* GetOneObj() const { return m_wrapped.get(); }

    void SetDirty(bool dirty) const override;
    bool IsDirty() const override;
    StitchBufferHandle GetStitchBuffer() const override;
    std::unique_ptr<MyObject> Clone() const override { return nullptr; }
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    const PointI* GetFirstPoint(std::string* path) const override;
    const PointI* GetLastPoint(std::string* path) const override;
    const SelfEmboss* GetSelfEmboss() const override;
    SelfEmboss* GetSelfEmboss() override;
    ExposePropertiesResult ExposeProperties(const ExposeCallback& callback, KeepAlive& keepAlive) override;
    // Stitches the wrapped object into its own buffer, then embosses what it made
    // along every emboss line in turn.
    void CreateStitches(ICreateStitchesContext& context) const override;
    uint32_t GetInternalThreadCount() const override;
    QorSoftware::optional<QorSoftware::Qh4::CEmbThread> GetInternalThreadAt(uint32_t index) const override;
    bool SetInternalThreadAt(uint32_t index, const QorSoftware::Qh4::CEmbThread& thread) override;
    void Accept(MyObjectVisitorBase& visitor) override { AcceptVisitor(*this, visitor); }
    void AcceptConst(MyObjectVisitorBase& visitor) const override { AcceptVisitor(*this, visitor); }

protected:
    // The new object takes the old one's place, then the old one goes.
    void ReplaceOneObj(std::unique_ptr<MyObject> object) { m_wrapped = std::move(object); }

private:
    std::unique_ptr<MyObject> m_wrapped;
};

} // namespace ShapeListObjects
