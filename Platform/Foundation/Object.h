#pragma once
// The object model: objects made by Make<T>() and held by std::shared_ptr, described
// once in a class table (name, parent, selectors, named methods, properties, outlets,
// dependent keys, bindings), reached by key-value coding on key paths and observed by
// key path. Back links, targets, delegates and data sources are weak. Main thread only.
#include "Platform/Foundation/Value.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace QorPlatform::Foundation {

class Object;
class ClassInfo;
class KeyedUnarchiver;

// Unknown keys, selectors, classes and names: raised at the call.
class ObjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An interned name compared by identity ("copy:", "validate_copy:").
class Selector {
public:
    Selector() = default;
    explicit Selector(std::string_view name);
    const std::string& Name() const;
    bool IsNull() const { return m_name == nullptr; }
    explicit operator bool() const { return m_name != nullptr; }
    friend bool operator==(Selector a, Selector b) { return a.m_name == b.m_name; }
    friend bool operator<(Selector a, Selector b) { return std::less<const std::string*>()(a.m_name, b.m_name); }

private:
    const std::string* m_name = nullptr;
};
inline Selector Sel(std::string_view name) { return Selector(name); }

template <class T, class... Args> std::shared_ptr<T> Make(Args&&... args)
{
    return std::make_shared<T>(std::forward<Args>(args)...);
}

// Conversions between C++ values and Values for the class table.
template <class T> struct ValueTraits {
    static Value To(const T& v) { return Value(v); }
    static T From(const Value& v)
    {
        if constexpr (std::is_same_v<T, bool>)
            return v.AsBool();
        else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
            return static_cast<T>(v.AsInteger());
        else if constexpr (std::is_floating_point_v<T>)
            return static_cast<T>(v.AsDouble());
        else if constexpr (std::is_same_v<T, std::string>)
            return v.AsString();
        else if constexpr (std::is_same_v<T, Value>)
            return v;
        else {
            if (const T* p = v.Get<T>())
                return *p;
            if (!v.IsNil())
                throw ObjectError("value of the wrong kind");
            return T{};
        }
    }
};
template <> struct ValueTraits<Value> {
    static Value To(const Value& v) { return v; }
    static Value From(const Value& v) { return v; }
};
template <class U> struct ValueTraits<std::shared_ptr<U>> {
    static Value To(const std::shared_ptr<U>& v) { return Value(std::shared_ptr<Object>(v)); }
    static std::shared_ptr<U> From(const Value& v)
    {
        auto o = v.AsObject();
        auto cast = std::dynamic_pointer_cast<U>(o);
        if (o && !cast)
            throw ObjectError("object of the wrong class");
        return cast;
    }
};
template <class U> struct ValueTraits<std::weak_ptr<U>> {
    static Value To(const std::weak_ptr<U>& v) { return ValueTraits<std::shared_ptr<U>>::To(v.lock()); }
    static std::weak_ptr<U> From(const Value& v) { return ValueTraits<std::shared_ptr<U>>::From(v); }
};

struct MethodInfo {
    std::function<Value(Object&, const Value&)> call;
};
struct PropertyInfo {
    std::function<Value(Object&)> get;
    std::function<void(Object&, const Value&)> set; // empty: read-only
    bool scalar = false;                            // nil goes through SetNilValueForKey
};
struct OutletInfo {
    std::function<void(Object&, const std::shared_ptr<Object>&)> set;
};

class ClassInfo {
public:
    const std::string& Name() const { return m_name; }
    const ClassInfo* Parent() const { return m_parent; }
    bool IsSubclassOf(const ClassInfo& other) const;
    // These walk up to the parents.
    const MethodInfo* FindMethod(Selector selector) const;
    const PropertyInfo* FindProperty(const std::string& key) const;
    const OutletInfo* FindOutlet(const std::string& name) const;
    std::vector<std::string> ExposedBindings() const;
    // Keys whose values are computed from `key`, transitively.
    void KeysAffectedBy(const std::string& key, std::vector<std::string>& out) const;
    bool HasDependentKeys() const;

    // A new instance; ObjectError when the class cannot be made by name.
    std::shared_ptr<Object> MakeInstance() const;
    // Classes with a constructor taking a KeyedUnarchiver& are made from keyed archives.
    bool CanDecode() const { return bool(m_decoder); }
    std::shared_ptr<Object> MakeDecoded(KeyedUnarchiver& coder) const { return m_decoder(coder); }
    // A class whose StaticClass() has been reached (RegisterClass does it); null if none.
    static const ClassInfo* Named(const std::string& name);

    template <class T, class P> static const ClassInfo& Register(const char* name);

private:
    template <class T> friend class ClassBuilder;
    friend class Object;
    ClassInfo(std::string name, const ClassInfo* parent) : m_name(std::move(name)), m_parent(parent) {}
    static ClassInfo& Add(std::string name, const ClassInfo* parent);

    std::string m_name;
    const ClassInfo* m_parent = nullptr;
    std::map<Selector, MethodInfo> m_methods;
    std::map<std::string, PropertyInfo, std::less<>> m_properties;
    std::map<std::string, OutletInfo, std::less<>> m_outlets;
    std::map<std::string, std::vector<std::string>> m_affects; // key -> keys computed from it
    std::vector<std::string> m_bindings;
    std::function<std::shared_ptr<Object>()> m_maker;
    std::function<std::shared_ptr<Object>(KeyedUnarchiver&)> m_decoder;
};

template <class T> class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : m_info(info) {}

    // Getter: a const member function or a callable on const T&; setter: a member
    // function or callable taking the value, or nullptr for read-only.
    template <class G, class S = std::nullptr_t> ClassBuilder& Property(const char* key, G get, S set = nullptr)
    {
        using R = std::decay_t<std::invoke_result_t<G, const T&>>;
        PropertyInfo p;
        p.get = [get](Object& o) { return ValueTraits<R>::To(std::invoke(get, static_cast<const T&>(o))); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            p.set = [set](Object& o, const Value& v) { std::invoke(set, static_cast<T&>(o), ValueTraits<R>::From(v)); };
        p.scalar = std::is_arithmetic_v<R> || std::is_enum_v<R>;
        m_info.m_properties[key] = std::move(p);
        return *this;
    }
    // An action "name:" taking the sender.
    template <class F> ClassBuilder& Action(const char* selector, F method)
    {
        m_info.m_methods[Sel(selector)].call = [method](Object& o, const Value& sender) {
            std::invoke(method, static_cast<T&>(o), sender.AsObject());
            return Value();
        };
        return *this;
    }
    // A named method taking one value and answering one ("validate_copy:").
    template <class F> ClassBuilder& Method(const char* selector, F method)
    {
        m_info.m_methods[Sel(selector)].call = [method](Object& o, const Value& arg) {
            if constexpr (std::is_void_v<std::invoke_result_t<F, T&, const Value&>>) {
                std::invoke(method, static_cast<T&>(o), arg);
                return Value();
            } else {
                return Value(std::invoke(method, static_cast<T&>(o), arg));
            }
        };
        return *this;
    }
    // An outlet filled by layouts: a shared_ptr or weak_ptr member.
    template <class M> ClassBuilder& Outlet(const char* name, M T::*member)
    {
        m_info.m_outlets[name].set = [member](Object& o, const std::shared_ptr<Object>& value) {
            static_cast<T&>(o).*member = ValueTraits<M>::From(Value(value));
        };
        return *this;
    }
    ClassBuilder& DependentKeys(const char* key, std::initializer_list<const char*> from)
    {
        for (const char* f : from)
            m_info.m_affects[f].push_back(key);
        return *this;
    }
    ClassBuilder& Binding(const char* name)
    {
        m_info.m_bindings.push_back(name);
        return *this;
    }

private:
    ClassInfo& m_info;
};

// Options of an observation.
enum ObservingOptions : unsigned { kObserveNew = 1, kObserveOld = 2, kObserveInitial = 4, kObservePrior = 8 };

struct ObservedChange {
    Value newValue; // with kObserveNew
    Value oldValue; // with kObserveOld
    bool isPrior = false;
};
using ObserverCallback = std::function<void(const ObservedChange&)>;

namespace detail {
struct Observation;
struct ObjectExtras;
} // namespace detail

// Ends the observation when destroyed or cancelled.
class ObservationToken {
public:
    ObservationToken() = default;
    explicit ObservationToken(std::shared_ptr<detail::Observation> o) : m_observation(std::move(o)) {}
    ObservationToken(ObservationToken&&) noexcept = default;
    ObservationToken& operator=(ObservationToken&& other) noexcept;
    ~ObservationToken() { Cancel(); }
    void Cancel();
    // False once cancelled or once the observed object has gone.
    bool IsActive() const;

private:
    std::shared_ptr<detail::Observation> m_observation;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static const ClassInfo& StaticClass();
    virtual const ClassInfo& Class() const { return StaticClass(); }
    static void Describe(ClassBuilder<Object>&) {}

    bool IsKindOf(const ClassInfo& c) const { return Class().IsSubclassOf(c); }
    template <class T> bool IsKindOf() const { return IsKindOf(T::StaticClass()); }
    virtual bool RespondsTo(Selector selector) const;
    // Calls the class table's method; ObjectError when the class has none.
    virtual Value Perform(Selector selector, const Value& argument = {});

    // Key-value coding. "self" is the object; undefined keys raise ObjectError.
    Value ValueForKey(const std::string& key);
    void SetValueForKey(const Value& value, const std::string& key);
    // Dotted paths ("self.model.width"); dictionaries answer their keys, a nil link
    // answers nil. Setting a key of a dictionary value sets the whole changed dictionary
    // through the key it came from.
    Value ValueForKeyPath(std::string_view path);
    void SetValueForKeyPath(const Value& value, std::string_view path);
    virtual Value ValueForUndefinedKey(const std::string& key);
    virtual void SetValueForUndefinedKey(const Value& value, const std::string& key);
    // Nil set into a number property.
    virtual void SetNilValueForKey(const std::string& key);

    // Change notices for observers; prefer KeyValueChange.
    void WillChangeValueForKey(const std::string& key);
    void DidChangeValueForKey(const std::string& key);

    // Keeps a token (an observation, a notification) alive as long as this object.
    void Keep(std::shared_ptr<void> token);
    // A slot other layers keep their records in (bindings), destroyed with the object.
    std::shared_ptr<void>& Attachment(const std::string& name);

    // Called by layouts on each object they made, in creation order.
    virtual void AwakeFromLayout() {}

private:
    friend struct detail::Observation;
    detail::ObjectExtras& Extras();
    std::unique_ptr<detail::ObjectExtras> m_extras;
};

// Makes a class known by name (layouts, transformers by class name); call once at set-up.
template <class T> const ClassInfo& RegisterClass() { return T::StaticClass(); }

// Will-change now, did-change when the scope ends (also while unwinding).
class KeyValueChange {
public:
    KeyValueChange(Object& object, std::string key) : m_object(object), m_key(std::move(key))
    {
        m_object.WillChangeValueForKey(m_key);
    }
    ~KeyValueChange() { m_object.DidChangeValueForKey(m_key); }
    KeyValueChange(const KeyValueChange&) = delete;
    KeyValueChange& operator=(const KeyValueChange&) = delete;

private:
    Object& m_object;
    std::string m_key;
};

// Sets a field with change notices; the platform notifies on every set, equal or not.
template <class F, class V> void SetObserved(Object& object, const char* key, F& field, V&& value)
{
    KeyValueChange change(object, key);
    field = std::forward<V>(value);
}

// Observes `keyPath` of `object`; links of the path are followed again when they change.
// Unknown keys raise ObjectError here.
ObservationToken Observe(const std::shared_ptr<Object>& object, std::string_view keyPath, unsigned options,
                         ObserverCallback callback);

// An object answering any key from its own dictionary, with change notices.
class DictionaryObject : public Object {
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    Value ValueForUndefinedKey(const std::string& key) override;
    void SetValueForUndefinedKey(const Value& value, const std::string& key) override;
    const ValueDictionary& Values() const { return m_values; }

private:
    ValueDictionary m_values;
};

#define QOR_OBJECT(Name, Parent)                                                                                 \
public:                                                                                                          \
    using Super = Parent;                                                                                        \
    static const ::QorPlatform::Foundation::ClassInfo& StaticClass()                                             \
    {                                                                                                            \
        static const ::QorPlatform::Foundation::ClassInfo& info =                                                \
            ::QorPlatform::Foundation::ClassInfo::Register<Name, Parent>(#Name);                                 \
        return info;                                                                                             \
    }                                                                                                            \
    const ::QorPlatform::Foundation::ClassInfo& Class() const override { return StaticClass(); }

template <class T, class P> const ClassInfo& ClassInfo::Register(const char* name)
{
    ClassInfo& info = Add(name, &P::StaticClass());
    if constexpr (!std::is_same_v<decltype(&T::Describe), decltype(&P::Describe)>) {
        ClassBuilder<T> builder(info);
        T::Describe(builder);
    }
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.m_maker = [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
    if constexpr (std::is_constructible_v<T, KeyedUnarchiver&> && !std::is_abstract_v<T>)
        info.m_decoder = [](KeyedUnarchiver& coder) { return std::static_pointer_cast<Object>(std::make_shared<T>(coder)); };
    return info;
}

} // namespace QorPlatform::Foundation
