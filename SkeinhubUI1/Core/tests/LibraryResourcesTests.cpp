/*
 * Checks that the library finds its own textures, pictures and layouts. The resource tests ask the
 * locator for names or paths, then read the files back and compare them with the engine's texture
 * levels, known picture sizes or a temporary install folder. The layout test registers the
 * library's layouts and tries names from inside and outside the library. The install prefix
 * belongs to the whole process, so the folder test sets it back before its expectations run.
 */
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"

#include "Fundamentals/TextConversions.h"
#include "Graphics/Textures/Textures.h"
#include "Platform/Foundation/StandardFolders.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& path)
{
    // Binary mode keeps every byte as stored, which the exact size check below depends on. A file
    // that does not open gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(SkeinhubUI1Locator, TheFabricTexturesAreTheEnginesTilesNamedByTheirDisplayNames)
{
    namespace G = QorSoftware::Graphics;
    std::vector<std::string> displayNames;
    // The vectors are compared element by element, so the locator must list the names in the order
    // of the type numbers.
    for (uint16_t t = 0; t < 8; ++t)
        displayNames.push_back(QorSoftware::Utf16ToUtf8(G::GetTextureName(G::FabricTypes(t))));
    EXPECT_EQ(SkeinhubUI1Locator::ResourceNamesOfType("pgm"), displayNames);
    for (uint16_t t = 0; t < 8; ++t) {
        const std::string path = SkeinhubUI1Locator::PathForResource(displayNames[t], "pgm");
        ASSERT_FALSE(path.empty()) << displayNames[t];
        const std::vector<uint8_t> bytes = Bytes(path);
        const std::string header = "P5\n128 128\n255\n";
        // The header is 15 bytes, so a tile is 15 + 16384 = 16399 bytes. The assertion must come
        // before the loop, which indexes without a bounds check.
        ASSERT_EQ(bytes.size(), header.size() + 128 * 128) << path;
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + std::ptrdiff_t(header.size())), header);
        for (unsigned i = 0; i < 128 * 128; ++i)
            if (bytes[header.size() + i] != G::FabricTextureLevel(G::FabricTypes(t), i)) {
                // One failure for each texture is enough; without the break a wrong tile could
                // report 16384 of them.
                ADD_FAILURE() << displayNames[t] << " differs at " << i;
                break;
            }
    }
}

TEST(SkeinhubUI1Locator, ThePicturesAreFoundAndDecode)
{
    struct Picture {
        const char* name;
        double width, height;
    };
    const Picture pictures[] = {
        {"ShareWatermark", 264, 100},
        {"PlayerButton_PlayTemplate", 32, 32},
        {"PlayerButton_PauseTemplate", 32, 32},
        {"HandleTwoWay", 32, 32},
        {"Decorations/Shadow", 64, 64}, // installed with the bead resources
    };
    for (const Picture& p : pictures) {
        const std::string name = p.name;
        // A name with a folder in it is joined to the bundle path by hand instead of going through
        // the lookup.
        const std::string path = name.find('/') == std::string::npos ? SkeinhubUI1Locator::PathForResource(name, "png")
                                                                     : SkeinhubUI1Locator::BundlePath() + "/" + name + ".png";
        ASSERT_FALSE(path.empty()) << p.name;
        const std::vector<uint8_t> bytes = Bytes(path);
        const auto image = QorPlatform::Graphics::Image::WithData(bytes.data(), bytes.size());
        ASSERT_TRUE(image) << p.name;
        EXPECT_EQ(image->Size().width, p.width) << p.name;
        EXPECT_EQ(image->Size().height, p.height) << p.name;
    }
    EXPECT_TRUE(SkeinhubUI1Locator::PathForResource("NoSuchPicture", "png").empty());
    // Aida is a real pgm resource, but a name that climbs out of the folder must not reach it.
    EXPECT_TRUE(SkeinhubUI1Locator::PathForResource("../Core/Resources/Aida", "pgm").empty());
    EXPECT_TRUE(SkeinhubUI1Locator::PathForResource("", "").empty());
}

TEST(SkeinhubUI1Locator, AnInstalledDataFolderComesBeforeTheBuildTree)
{
    const std::string built = SkeinhubUI1Locator::BundlePath();
    ASSERT_FALSE(built.empty());
    EXPECT_FALSE(SkeinhubUI1Locator::PathForResource("Aida", "pgm").empty());

    const std::filesystem::path prefix = std::filesystem::temp_directory_path() / ("qor-ui-locator-" + std::to_string(::getpid()));
    const std::filesystem::path installed = prefix / "share" / SkeinhubUI1Locator::kInstalledFolder;
    std::filesystem::create_directories(installed);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // locator looks.
    std::ofstream(installed / "Woven.pgm", std::ios::binary) << "P5\n1 1\n255\n\x40";
    QorPlatform::Foundation::SetInstallPrefixForTesting(prefix.string());
    const std::string bundle = SkeinhubUI1Locator::BundlePath();
    const std::vector<std::string> names = SkeinhubUI1Locator::ResourceNamesOfType("pgm");
    const std::string aida = SkeinhubUI1Locator::PathForResource("Aida", "pgm");
    QorPlatform::Foundation::SetInstallPrefixForTesting("");
    std::filesystem::remove_all(prefix);
    EXPECT_EQ(bundle, installed.string());
    // The installed folder replaces the build tree and is not merged with it: only Woven is
    // listed, and Aida is no longer found.
    EXPECT_EQ(names, std::vector<std::string>{"Woven"});
    EXPECT_TRUE(aida.empty());
    EXPECT_EQ(SkeinhubUI1Locator::BundlePath(), built);
}

TEST(LibraryLayouts, TheLibraryLoadsOnlyItsOwnLayoutsByName)
{
    RegisterQorUIFrameworkLayouts();
    // The second call shows that registering again does no harm.
    RegisterQorUIFrameworkLayouts();
    for (const std::string& name : QorUIFrameworkLayoutNames())
        EXPECT_TRUE(QorPlatform::AppKit::HasLayout(name)) << name;
    // This name is known to AppKit but is not one of the library's, so loading it must throw just
    // as an unknown name does.
    QorPlatform::AppKit::RegisterLayout("SomeProgramsWindow", [](QorPlatform::AppKit::LayoutContext&) {});
    EXPECT_THROW(LoadQorUIFrameworkLayout("SomeProgramsWindow", nullptr), QorPlatform::Foundation::ObjectError);
    EXPECT_THROW(LoadQorUIFrameworkLayout("NoSuchLayout", nullptr), QorPlatform::Foundation::ObjectError);
}

} // namespace
