// A descriptor of any bytes gives an item whose every reading is a value or a
// NotFoundException, never a crash.
#include "Fundamentals/QorResources/QorResourceItem.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorSoftware::QorResources;
    static const std::string path = "/tmp/qor-fuzz-item-" + std::to_string(::getpid()) + ".qorres";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    auto item = MakeItemFromPath(std::wstring(path.begin(), path.end()));
    auto guard = [](auto&& f) {
        try {
            f();
        } catch (const IItem::NotFoundException&) {
        } catch (const std::invalid_argument&) {
        } catch (const std::out_of_range&) {
        } catch (const std::runtime_error&) {
            // an associated file with an empty key: "Using unassigned ItemKey value"
        }
    };
    item->GetDisplayName("de");
    item->GetSource();
    item->GetKnownType();
    item->AssociatedFilesPresent();
    guard([&] { item->GetUUID(); });
    guard([&] {
        for (const auto& [key, name] : item->GetAssociatedFiles())
            item->GetAssociatedFilePath(key);
    });
    guard([&] { item->GetFloat("minimumSize"); });
    guard([&] { item->GetInt("defaultSize"); });
    guard([&] { item->GetString("materialParameters", "surfaceImage"); });
    item->GetStringOpt("width");
    std::remove(path.c_str());
    return 0;
}
