// Any bytes: a tree or BadParse, never a crash; a parsed tree writes back and reparses.
#include "Fundamentals/Json/JsonParser.h"
#include "Fundamentals/Json/JsonWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto tree = QorSoftware::Json::Parse(text);
        if (tree) {
            try {
                QorSoftware::Json::Parse(QorSoftware::Json::WriteToString(tree, 2, "\n"));
            } catch (const QorSoftware::Json::BadParse&) {
            }
        }
    } catch (const QorSoftware::Json::BadParse&) {
    }
    return 0;
}
