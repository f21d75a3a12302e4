#include "Platform/Foundation/Object.h"

#include "Platform/Foundation/ExceptionReport.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <unordered_set>

namespace QorPlatform::Foundation {

// ---- Selectors and the class table ----

Selector::Selector(std::string_view name)
{
    static std::mutex mutex;
    static auto* names = new std::unordered_set<std::string>;
    std::lock_guard<std::mutex> guard(mutex);
    m_name = &*names->emplace(name).first;
}

const std::string& Selector::Name() const
{
    static const std::string empty;
    return m_name ? *m_name : empty;
}

namespace {
struct ClassTable {
    std::deque<std::unique_ptr<ClassInfo>> classes;
    std::map<std::string, const ClassInfo*> byName;
};
ClassTable& Table()
{
    static auto* table = new ClassTable;
    return *table;
}
} // namespace

ClassInfo& ClassInfo::Add(std::string name, const ClassInfo* parent)
{
    auto& table = Table();
    table.classes.push_back(std::unique_ptr<ClassInfo>(new ClassInfo(name, parent)));
    table.byName[name] = table.classes.back().get();
    return *table.classes.back();
}

const ClassInfo* ClassInfo::Named(const std::string& name)
{
    const auto& map = Table().byName;
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

bool ClassInfo::IsSubclassOf(const ClassInfo& other) const
{
    for (const ClassInfo* c = this; c; c = c->m_parent)
        if (c == &other)
            return true;
    return false;
}

const MethodInfo* ClassInfo::FindMethod(Selector selector) const
{
    for (const ClassInfo* c = this; c; c = c->m_parent) {
        const auto it = c->m_methods.find(selector);
        if (it != c->m_methods.end())
            return &it->second;
    }
    return nullptr;
}

const PropertyInfo* ClassInfo::FindProperty(const std::string& key) const
{
    for (const ClassInfo* c = this; c; c = c->m_parent) {
        const auto it = c->m_properties.find(key);
        if (it != c->m_properties.end())
            return &it->second;
    }
    return nullptr;
}

const OutletInfo* ClassInfo::FindOutlet(const std::string& name) const
{
    for (const ClassInfo* c = this; c; c = c->m_parent) {
        const auto it = c->m_outlets.find(name);
        if (it != c->m_outlets.end())
            return &it->second;
    }
    return nullptr;
}

std::vector<std::string> ClassInfo::ExposedBindings() const
{
    std::vector<std::string> out = m_parent ? m_parent->ExposedBindings() : std::vector<std::string>{};
    out.insert(out.end(), m_bindings.begin(), m_bindings.end());
    return out;
}

bool ClassInfo::HasDependentKeys() const
{
    for (const ClassInfo* c = this; c; c = c->m_parent)
        if (!c->m_affects.empty())
            return true;
    return false;
}

void ClassInfo::KeysAffectedBy(const std::string& key, std::vector<std::string>& out) const
{
    for (const ClassInfo* c = this; c; c = c->m_parent) {
        const auto it = c->m_affects.find(key);
        if (it == c->m_affects.end())
            continue;
        for (const std::string& k : it->second) {
            if (std::find(out.begin(), out.end(), k) == out.end()) {
                out.push_back(k);
                KeysAffectedBy(k, out);
            }
        }
    }
}

std::shared_ptr<Object> ClassInfo::MakeInstance() const
{
    if (!m_maker)
        throw ObjectError("class " + m_name + " cannot be made by name");
    return m_maker();
}

// ---- Observation ----

namespace detail {

struct Registration {
    std::string key;
    std::weak_ptr<Observation> observation;
    size_t link = 0;
};

struct ObjectExtras {
    std::vector<Registration> observers;
    std::vector<std::shared_ptr<void>> kept;
    std::map<std::string, std::shared_ptr<void>> attachments;
};

struct Observation : std::enable_shared_from_this<Observation> {
    std::weak_ptr<Object> root;
    std::string path;
    std::vector<std::string> keys;
    unsigned options = 0;
    ObserverCallback callback;
    std::vector<std::weak_ptr<Object>> links;
    std::vector<Value> pendingOld;
    bool active = true;

    void AttachFrom(size_t i, Object* object)
    {
        for (size_t j = i; j < keys.size() && object; ++j) {
            object->Extras().observers.push_back(Registration{keys[j], weak_from_this(), j});
            links[j] = object->weak_from_this();
            if (j + 1 == keys.size())
                break;
            const Value v = object->ValueForKey(keys[j]);
            auto next = v.AsObject();
            object = next.get();
        }
    }

    void DetachFrom(size_t i)
    {
        for (size_t j = i; j < links.size(); ++j) {
            if (auto object = links[j].lock()) {
                auto& list = object->Extras().observers;
                list.erase(std::remove_if(list.begin(), list.end(),
                                          [&](const Registration& r) {
                                              return r.link == j && r.observation.lock().get() == this;
                                          }),
                           list.end());
            }
            links[j].reset();
        }
    }

    Value Current()
    {
        auto object = root.lock();
        if (!object)
            return {};
        if (keys.size() == 1)
            return object->ValueForKey(keys[0]);
        return object->ValueForKeyPath(path);
    }

    void Will(size_t link)
    {
        if (!active || root.expired())
            return;
        Value old;
        if (options & (kObserveOld | kObservePrior))
            RunGuarded("observer", [&] { old = Current(); });
        pendingOld.push_back(old);
        if (options & kObservePrior) {
            ObservedChange change;
            change.oldValue = old;
            change.isPrior = true;
            RunGuarded("observer", [&] { callback(change); });
        }
        (void)link;
    }

    void Did(size_t link)
    {
        if (!active || root.expired())
            return;
        auto self = shared_from_this();
        ObservedChange change;
        if (!pendingOld.empty()) {
            change.oldValue = std::move(pendingOld.back());
            pendingOld.pop_back();
        }
        if (link + 1 < keys.size()) {
            DetachFrom(link + 1);
            if (auto object = links[link].lock())
                RunGuarded("observer", [&] {
                    const Value v = object->ValueForKey(keys[link]);
                    AttachFrom(link + 1, v.AsObject().get());
                });
        }
        if (options & kObserveNew)
            RunGuarded("observer", [&] { change.newValue = Current(); });
        if (active)
            RunGuarded("observer", [&] { callback(change); });
    }
};

} // namespace detail

ObservationToken& ObservationToken::operator=(ObservationToken&& other) noexcept
{
    if (this != &other) {
        Cancel();
        m_observation = std::move(other.m_observation);
    }
    return *this;
}

void ObservationToken::Cancel()
{
    if (!m_observation)
        return;
    m_observation->active = false;
    m_observation->DetachFrom(0);
    m_observation.reset();
}

bool ObservationToken::IsActive() const { return m_observation && m_observation->active && !m_observation->root.expired(); }

namespace {
std::vector<std::string> SplitPath(std::string_view path)
{
    std::vector<std::string> keys;
    size_t start = 0;
    for (;;) {
        const size_t dot = path.find('.', start);
        const std::string_view key = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (key.empty())
            throw ObjectError("empty key in key path '" + std::string(path) + "'");
        keys.emplace_back(key);
        if (dot == std::string_view::npos)
            return keys;
        start = dot + 1;
    }
}
} // namespace

ObservationToken Observe(const std::shared_ptr<Object>& object, std::string_view keyPath, unsigned options,
                         ObserverCallback callback)
{
    if (!object)
        throw ObjectError("observing a null object");
    auto o = std::make_shared<detail::Observation>();
    o->root = object;
    o->path = std::string(keyPath);
    o->keys = SplitPath(keyPath);
    o->options = options;
    o->callback = std::move(callback);
    o->links.resize(o->keys.size());
    try {
        o->AttachFrom(0, object.get());
        // An unknown key anywhere on the path is an error at the call.
        const Value initial = object->ValueForKeyPath(keyPath);
        if (options & kObserveInitial) {
            ObservedChange change;
            if (options & kObserveNew)
                change.newValue = initial;
            o->callback(change);
        }
    } catch (...) {
        o->active = false;
        o->DetachFrom(0);
        throw;
    }
    return ObservationToken(o);
}

// ---- Objects ----

const ClassInfo& Object::StaticClass()
{
    static const ClassInfo& info = [] () -> const ClassInfo& {
        ClassInfo& c = ClassInfo::Add("Object", nullptr);
        c.m_maker = [] { return std::make_shared<Object>(); };
        return c;
    }();
    return info;
}

Object::Object() = default;
Object::~Object() = default;

detail::ObjectExtras& Object::Extras()
{
    if (!m_extras)
        m_extras = std::make_unique<detail::ObjectExtras>();
    return *m_extras;
}

bool Object::RespondsTo(Selector selector) const { return Class().FindMethod(selector) != nullptr; }

Value Object::Perform(Selector selector, const Value& argument)
{
    const MethodInfo* m = Class().FindMethod(selector);
    if (!m)
        throw ObjectError("class " + Class().Name() + " does not respond to '" + selector.Name() + "'");
    return m->call(*this, argument);
}

Value Object::ValueForKey(const std::string& key)
{
    if (key == "self")
        return Value(weak_from_this().lock());
    if (const PropertyInfo* p = Class().FindProperty(key))
        return p->get(*this);
    return ValueForUndefinedKey(key);
}

void Object::SetValueForKey(const Value& value, const std::string& key)
{
    const PropertyInfo* p = Class().FindProperty(key);
    if (!p)
        return SetValueForUndefinedKey(value, key);
    if (!p->set)
        throw ObjectError("key '" + key + "' of class " + Class().Name() + " is read-only");
    if (value.IsNil() && p->scalar)
        return SetNilValueForKey(key);
    p->set(*this, value);
}

Value Object::ValueForKeyPath(std::string_view path)
{
    const auto keys = SplitPath(path);
    Value current(weak_from_this().lock());
    Object* object = this;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i == 0) {
            current = object->ValueForKey(keys[0]);
            continue;
        }
        if (auto o = current.AsObject()) {
            current = o->ValueForKey(keys[i]);
        } else if (const ValueDictionary* d = current.Dictionary()) {
            const auto it = d->find(keys[i]);
            current = it == d->end() ? Value() : it->second;
        } else if (current.IsNil()) {
            return {};
        } else {
            throw ObjectError("key '" + keys[i] + "' of a value that is not an object in '" + std::string(path) + "'");
        }
    }
    return current;
}

void Object::SetValueForKeyPath(const Value& value, std::string_view path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return SetValueForKey(value, std::string(path));
    const Value owner = ValueForKeyPath(path.substr(0, dot));
    const std::string last(path.substr(dot + 1));
    if (auto o = owner.AsObject())
        return o->SetValueForKey(value, last);
    if (owner.IsNil())
        return;
    if (const ValueDictionary* d = owner.Dictionary()) {
        // A dictionary is a value: the changed copy is set back where it was read, so its
        // owner's setter (and its change notices) decide.
        ValueDictionary changed = *d;
        changed[last] = value;
        return SetValueForKeyPath(Value(std::move(changed)), path.substr(0, dot));
    }
    throw ObjectError("setting '" + last + "' of a value that is not an object in '" + std::string(path) + "'");
}

Value Object::ValueForUndefinedKey(const std::string& key)
{
    throw ObjectError("class " + Class().Name() + " has no key '" + key + "'");
}

void Object::SetValueForUndefinedKey(const Value&, const std::string& key)
{
    throw ObjectError("class " + Class().Name() + " has no key '" + key + "'");
}

void Object::SetNilValueForKey(const std::string& key)
{
    throw ObjectError("nil for the number key '" + key + "' of class " + Class().Name());
}

namespace {
// The observations of `key` and of the keys computed from it, taken before any runs.
std::vector<std::pair<std::shared_ptr<detail::Observation>, size_t>>
Affected(const ClassInfo& c, const std::vector<detail::Registration>& list, const std::string& key)
{
    std::vector<std::pair<std::shared_ptr<detail::Observation>, size_t>> out;
    if (!c.HasDependentKeys()) {
        for (const auto& r : list)
            if (r.key == key)
                if (auto o = r.observation.lock())
                    out.emplace_back(std::move(o), r.link);
        return out;
    }
    std::vector<std::string> keys{key};
    c.KeysAffectedBy(key, keys);
    for (const auto& r : list)
        if (std::find(keys.begin(), keys.end(), r.key) != keys.end())
            if (auto o = r.observation.lock())
                out.emplace_back(std::move(o), r.link);
    return out;
}
} // namespace

void Object::WillChangeValueForKey(const std::string& key)
{
    if (!m_extras || m_extras->observers.empty())
        return;
    for (auto& [o, link] : Affected(Class(), m_extras->observers, key))
        o->Will(link);
}

void Object::DidChangeValueForKey(const std::string& key)
{
    if (!m_extras || m_extras->observers.empty())
        return;
    for (auto& [o, link] : Affected(Class(), m_extras->observers, key))
        o->Did(link);
}

void Object::Keep(std::shared_ptr<void> token) { Extras().kept.push_back(std::move(token)); }

std::shared_ptr<void>& Object::Attachment(const std::string& name) { return Extras().attachments[name]; }

// ---- Dictionary objects ----

const ClassInfo& DictionaryObject::StaticClass()
{
    static const ClassInfo& info = ClassInfo::Register<DictionaryObject, Object>("DictionaryObject");
    return info;
}

Value DictionaryObject::ValueForUndefinedKey(const std::string& key)
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? Value() : it->second;
}

void DictionaryObject::SetValueForUndefinedKey(const Value& value, const std::string& key)
{
    KeyValueChange change(*this, key);
    if (value.IsNil())
        m_values.erase(key);
    else
        m_values[key] = value;
}

} // namespace QorPlatform::Foundation
