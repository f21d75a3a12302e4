#pragma once
// The library's own data folder (its pictures and fabric textures): the installed one,
// share/Skeinhub/Dirozarida1/SkeinhubUI1 beside the program's bin folder, or else the
// resource folder of the tree the library was built from, so programs and tests find
// the same files installed and in the build tree (where the files written at build time,
// such as the sample design, come from a folder of the build).
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

class __attribute__((visibility("default"))) SkeinhubUI1Locator {
public:
    // The folder below the installed data folder that holds the library's files.
    static constexpr const char* kInstalledFolder = "Skeinhub/Dirozarida1/SkeinhubUI1";

    // The folder in use; empty when neither exists.
    static std::string BundlePath();
    // The path of the file name.extension at the top of the folder, or empty when it is
    // not there.
    static std::string PathForResource(const std::string& name, const std::string& extension);
    // The names (without the extension) of the files with that extension at the top of
    // the folder, in the order of their names.
    static std::vector<std::string> ResourceNamesOfType(const std::string& extension);
    // The picture name.extension of the folder, read anew each call; null when it is not
    // there or does not decode.
    static std::shared_ptr<QorPlatform::Graphics::Image> ImageForResource(const std::string& name,
                                                                          const std::string& extension);
};
