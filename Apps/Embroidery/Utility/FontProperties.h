#pragma once
// A small list of font property records (an index and an object name), kept in the
// order they were added.
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace QorSoftware::Studio {

class FontProperty {
public:
    FontProperty(int index, std::string objName) : m_index(index), m_objName(std::move(objName)) {}
    FontProperty(const FontProperty& other) : m_index(other.index()), m_objName(other.objName()) {}
    FontProperty& operator=(const FontProperty& other)
    {
        if (this != &other) {
            setIndex(other.index());
            setObjName(other.objName());
        }
        return *this;
    }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    // The name is read and set whole under a lock.
    std::string objName() const
    {
        std::lock_guard lock(m_mutex);
        return m_objName;
    }
    void setObjName(std::string name)
    {
        std::lock_guard lock(m_mutex);
        m_objName = std::move(name);
    }

private:
    int m_index;
    mutable std::mutex m_mutex;
    std::string m_objName;
};

class FontProperties {
public:
    static constexpr std::size_t kInitialRoom = 20;
    FontProperties() { m_properties.reserve(kInitialRoom); }
    std::size_t getCount() const { return m_properties.size(); }
    // Null past the end.
    const FontProperty* getFontPropertyAtIndex(std::size_t i) const { return i < m_properties.size() ? &m_properties[i] : nullptr; }
    void addPropertyNumber(std::string name, int index) { m_properties.emplace_back(index, std::move(name)); }
    // The list stays in the order the entries were added.
    void sortFontProperties() {}

private:
    std::vector<FontProperty> m_properties;
};

} // namespace QorSoftware::Studio
