/*
 * Finds the library's resource files and loads pictures from them. Each query starts from
 * BundlePath, which prefers the installed folder to the build tree's and is worked out anew every
 * time, so no state is kept. Failures come back as an empty path, an empty list or a null picture.
 */
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"

#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/StandardFolders.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

std::string SkeinhubUI1Locator::BundlePath()
{
    const std::string installed = QorPlatform::Foundation::InstallDataFolder();
    if (!installed.empty()) {
        const std::string folder = installed + "/" + kInstalledFolder;
        // An install folder without this subfolder isn't enough; the search then goes on to the
        // build tree.
        if (QorPlatform::Foundation::IsDirectory(folder))
            return folder;
    }
    // The build tree's copy: the library is linked into the program, so the folder it
    // was built from stands beside it.
    const std::string built = QOR_UI_CORE_RESOURCES;
    return QorPlatform::Foundation::IsDirectory(built) ? built : std::string();
}

namespace {

std::string FileIn(const std::string& folder, const std::string& name, const std::string& extension)
{
    // The dot is added only with an extension: "a" and "png" give "a.png", while "a" and an empty
    // extension give "a".
    const std::string path = folder + "/" + name + (extension.empty() ? "" : "." + extension);
    // A directory can be readable too, so it is ruled out separately.
    return QorPlatform::Foundation::IsReadable(path) && !QorPlatform::Foundation::IsDirectory(path) ? path
                                                                                                  : std::string();
}

} // namespace

std::string SkeinhubUI1Locator::PathForResource(const std::string& name, const std::string& extension)
{
    const std::string folder = BundlePath();
    // A slash would lead out of the top level of the folder, so such names are refused along with
    // empty ones.
    if (folder.empty() || name.empty() || name.find('/') != std::string::npos)
        return {};
    if (std::string path = FileIn(folder, name, extension); !path.empty())
        return path;
    // In the build tree, the files written at build time stand in a folder of the build;
    // installed, they are beside the others.
    if (folder == QOR_UI_CORE_RESOURCES)
        return FileIn(QOR_UI_BUILT_RESOURCES, name, extension);
    return {};
}

std::vector<std::string> SkeinhubUI1Locator::ResourceNamesOfType(const std::string& extension)
{
    std::vector<std::string> names;
    const std::string folder = BundlePath();
    if (folder.empty())
        return names;
    std::error_code ec;
    // The error code overloads make a failure end the loop, keeping the names found so far, where
    // the others would throw.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        // The path's extension includes its dot, so callers pass "png" and not ".png".
        if (p.extension() == "." + extension && it->is_regular_file(ec))
            names.push_back(p.stem().string());
    }
    // Directory iteration has no defined order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::shared_ptr<QorPlatform::Graphics::Image> SkeinhubUI1Locator::ImageForResource(const std::string& name,
                                                                                 const std::string& extension)
{
    const std::string path = PathForResource(name, extension);
    if (path.empty())
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that couldn't be opened yields no bytes, just like an empty one, and both give null.
    return bytes.empty() ? nullptr : QorPlatform::Graphics::Image::WithData(bytes.data(), bytes.size());
}
