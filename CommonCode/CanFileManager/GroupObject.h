#pragma once
// Groups of objects under a text id, nested groups included, and the shared holder
// through which a group and the shape list can hold the same object.
#include "CanFileManager/MyObject.h"
#include "CanFileManager/MyObjectRW.h"
#include "CanFileManager/MyObjectWrapper.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace ShapeListObjects {

class _SGroup_ : public MyObjectT<ObjectTypes::Group, 0> {
public:
    static constexpr int kMaxGroupDepth = kMaxRecordNesting;

    // A shared wrapper, or an owned object that gets a new wrapper of its own.
    class CShMyObj_Or_MyObjPtr {
    public:
        CShMyObj_Or_MyObjPtr(std::shared_ptr<MyObjectWrapper> wrapper) : m_wrapper(std::move(wrapper)) {}
        template <class T>
            requires std::is_base_of_v<MyObject, T>
        CShMyObj_Or_MyObjPtr(std::unique_ptr<T> object)
            : m_wrapper(std::make_shared<MyObjectWrapper>(std::shared_ptr<MyObject>(std::move(object))))
        {
        }
        std::shared_ptr<MyObjectWrapper> get() && { return std::move(m_wrapper); }

    private:
        std::shared_ptr<MyObjectWrapper> m_wrapper;
    };

    _SGroup_();
    // Shallow shares the wrappers; otherwise every element is cloned.
    _SGroup_(const _SGroup_& other, bool shallow);
    ~_SGroup_() override;

    void Add(CShMyObj_Or_MyObjPtr element);
    // Index may equal the count; a larger one throws std::out_of_range.
    void InsertAt(unsigned index, CShMyObj_Or_MyObjPtr element);
    void DeleteAt(unsigned index);
    std::shared_ptr<MyObjectWrapper>& GetAt(unsigned index);
    const std::shared_ptr<MyObjectWrapper>& GetAt(unsigned index) const;
    unsigned ElementCount() const;
    const std::string& GetID() const;
    void SetID(std::string id);

    std::vector<ExposedPointGroup> ExposedPoints() const override { return {}; }
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<_SGroup_>(); }
    void CopyProperties(const MyObject*) override {}
    std::unique_ptr<MyObject> ConvertObject(unsigned, unsigned) const override { return nullptr; }
    std::unique_ptr<MyObject> Clone() const override { return std::make_unique<_SGroup_>(*this, false); }
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple) const override { return {}; }
    // An element without an object is written as a null-object record, so the
    // record keeps as many records as its count says.
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    const PointI* GetFirstPoint(std::string*) const override { return nullptr; }
    const PointI* GetLastPoint(std::string*) const override { return nullptr; }
    void CreateStitches(ICreateStitchesContext&) const override {}
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

using IterateGroupCallback = std::function<void(const std::shared_ptr<MyObjectWrapper>& wrapper, _SGroup_* parent)>;

// Depth first: a group before its elements, elements in list order; includeGroups
// also reports the groups (the starting one with an empty wrapper and no parent).
void IterateGroup(_SGroup_& group, bool includeGroups, const IterateGroupCallback& callback);

} // namespace ShapeListObjects
