#pragma once
// The key/value description of objects as indented text or JSON, the object dump to
// the system log, and the comparer that orders objects by their settings alone.
#include "CanFileManager/MyObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Json {
class Writer;
}

namespace ShapeListObjects {

class IKeyValueTreeWriter {
public:
    virtual ~IKeyValueTreeWriter() = default;
    virtual void OpenScope(std::string name) = 0;
    virtual void CloseScope(std::string name) = 0;
    virtual void WriteKeyValue(std::string key, std::string value) = 0;
};

// "key: value" lines, two more spaces of indent inside each scope.
class StringKeyValueTreeWriter : public IKeyValueTreeWriter {
public:
    void OpenScope(std::string name) override;
    void CloseScope(std::string name) override;
    void WriteKeyValue(std::string key, std::string value) override;

    std::string text;
    int32_t indent = 0;
};

class JSONKeyValueTreeWriter : public IKeyValueTreeWriter {
public:
    JSONKeyValueTreeWriter();
    ~JSONKeyValueTreeWriter() override;
    // The indent width and line end of the JSON writer; the other calls need it first.
    void InitWriter(uint32_t indentWidth, std::string lineEnd);
    void OpenScope(std::string name) override;
    void CloseScope(std::string name) override;
    void WriteKeyValue(std::string key, std::string value) override;
    std::string buffer() const;

private:
    std::unique_ptr<QorSoftware::Json::Writer> m_writer;
};

// Sends the object's description to the system log, one message per accepted line.
void Dump(const MyObject& object, bool silent, std::function<bool(const std::string& line)> filter = {});

class IPropertyComparer {
public:
    virtual ~IPropertyComparer() = default;
    virtual bool LessThan(const MyObject* a, const MyObject* b) = 0;
};

// Throws std::runtime_error when the factory cannot be had.
std::unique_ptr<IPropertyComparer> MakePropertyComparer();

namespace Private {
// The record of a default object of the sub-type carrying this object's settings;
// empty when the factory makes no object of that sub-type.
std::vector<uint8_t> PropertyBytes(const MyObject& object);
} // namespace Private

} // namespace ShapeListObjects
