/*
 * Checks the merged view of the system and user background trees, the search for an item by id and
 * kind, and the saving of pictures, on real folders below a scratch directory. The fixture points
 * the two root settings at that directory, and the tests then create whatever folders and
 * descriptors they need. Saved files are decoded again or compared with files from the plain
 * picture savers, so both the file contents and the descriptor that names them are covered.
 * Refused or failed saves are checked by counting what is left in the target folder.
 */
#include "Graphics/QorResources/QorBackgroundEnumerator.h"
#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/TextConversions.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"

#include "Fundamentals/tests/ResourceTestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

using QorSoftware::CQorBackgroundEnumerator;
using Bg = QorSoftware::CQorBackgroundEnumerator;
namespace fs = std::filesystem;

namespace {

// Gives each test its own directory and root settings. The settings and the find cache live
// outside the fixture, so they are reset around every test.
class BackgroundEnumerator : public ::testing::Test {
protected:
    void SetUp() override
    {
        QorSoftware::QorResources::ClearCacheForFindItem();
        // Only names the roots. Neither folder exists until a test creates it, which is how
        // UserFoldersAndSearch can start without a user root.
        UseRoots("sys", "usr");
    }
    void TearDown() override
    {
        // Runs before m_dir is destroyed, so no setting or cached result leads into this test's
        // directory once the next test starts.
        QorTest::InstallSettings({});
        QorSoftware::QorResources::ClearCacheForFindItem();
    }
    void UseRoots(const std::string& sys, const std::string& usr)
    {
        QorTest::InstallSettings(
            {{"SysBackgroundRootFolder", m_dir.wpath(sys)}, {"UsrBackgroundRootFolder", m_dir.wpath(usr)}});
    }
    // Flattens the sub-folders to name, inSystem and inUser, so that one comparison covers order,
    // merging and both flags.
    std::vector<std::tuple<std::wstring, bool, bool>> Names(const Bg::FolderPtr& folder)
    {
        std::vector<std::tuple<std::wstring, bool, bool>> out;
        for (const auto& f : Bg::GetSubFolders(folder))
            out.emplace_back(f->name, f->inSystem, f->inUser);
        return out;
    }
    size_t FileCount(const std::string& relative)
    {
        // Counts the direct entries of the folder, sub-folders included. A folder that does not
        // exist raises an exception instead of giving 0.
        return static_cast<size_t>(std::distance(fs::directory_iterator(m_dir.path(relative)), fs::directory_iterator()));
    }
    QorSoftware::Graphics::DIB_ARGB Decode(const std::string& path)
    {
        QorSoftware::Graphics::DIB_ARGB dib;
        // A failed decode is recorded without ending the test, and the caller goes on with
        // whatever the dib holds.
        EXPECT_TRUE(QorSoftware::Graphics::MakeImageIO()->CreateDIBFromFilePath(QorSoftware::ExpandUtf8(path), dib));
        return dib;
    }

    QorTest::ScratchFolder m_dir;
};

} // namespace

TEST_F(BackgroundEnumerator, RootNamesAboveTheBasicPlaneKeepRelativePaths)
{
    // The settings provider gives one element per code point, the listing UTF-16 units.
    m_dir.mkdir("sys\xF0\x9F\x98\x80/Fabrics/Cotton");
    // The emoji is one element in the root setting but two UTF-16 units in a listed path. Cutting
    // the listed path at the setting's length would leave half of the emoji in front of
    // "/Fabrics".
    QorTest::InstallSettings({{"SysBackgroundRootFolder", QorSoftware::ExpandUtf8(m_dir.path("sys\xF0\x9F\x98\x80"))},
                              {"UsrBackgroundRootFolder", m_dir.wpath("usr")}});
    const auto fabrics = Bg::GetRootFolder(Bg::Fabrics);
    ASSERT_TRUE(fabrics);
    EXPECT_EQ(fabrics->relativePath, L"/Fabrics");
    const auto cotton = Bg::GetSubFolders(fabrics);
    ASSERT_EQ(cotton.size(), 1u);
    EXPECT_EQ(QorSoftware::Utf16ToUtf8(cotton[0]->GetFullPath(true)), m_dir.path("sys\xF0\x9F\x98\x80/Fabrics/Cotton"));
}

TEST_F(BackgroundEnumerator, MergesSystemAndUserTrees)
{
    m_dir.mkdir("sys/Fabrics/Cotton");
    m_dir.mkdir("usr/Fabrics/Cotton");
    m_dir.mkdir("usr/Fabrics/My Fabrics");
    // A plain file beside the folders, which must not show up as a sub-folder.
    m_dir.write("sys/Fabrics/file.txt", "x");
    const auto fabrics = Bg::GetRootFolder(Bg::Fabrics);
    ASSERT_TRUE(fabrics);
    EXPECT_EQ(fabrics->relativePath, L"/Fabrics");
    EXPECT_TRUE(fabrics->inSystem && fabrics->inUser);
    using T = std::tuple<std::wstring, bool, bool>;
    // Cotton exists in both trees and appears once with both flags set; My Fabrics exists only
    // under the user root.
    EXPECT_EQ(Names(fabrics), (std::vector<T>{{L"Cotton", true, true}, {L"My Fabrics", false, true}}));
    const auto myFabrics = Bg::GetSubFolders(fabrics)[1];
    EXPECT_EQ(myFabrics->GetFullPath(false), m_dir.wpath("usr/Fabrics/My Fabrics"));
    EXPECT_EQ(myFabrics->GetFullPath(true), L"");

    const auto root = Bg::GetRootFolder(Bg::Backgrounds);
    EXPECT_EQ(root->name, L"Backgrounds");
    EXPECT_TRUE(root->inSystem && root->inUser);
    // No Garments folder was made under either root, so there is nothing to return. A value
    // outside the enumeration gives null in the same way.
    EXPECT_FALSE(Bg::GetRootFolder(Bg::Garments));
    EXPECT_FALSE(Bg::GetRootFolder(static_cast<Bg::KnownFolders>(7)));
    // A null folder gives an empty list, so the result of GetRootFolder can be passed on without a
    // check.
    EXPECT_TRUE(Bg::GetSubFolders(nullptr).empty());
}

TEST_F(BackgroundEnumerator, NaturalOrderAndSingleRoot)
{
    for (const char* name : {"fabric 3", "Fabric 10", "Fabric 2"})
        m_dir.mkdir(std::string("sys/Fabrics/") + name);
    std::vector<std::wstring> names;
    for (const auto& f : Bg::GetSubFolders(Bg::GetRootFolder(Bg::Fabrics)))
        names.push_back(f->name);
    // Digits compare as numbers, which puts 2 before 10, but the capital F still sorts ahead of
    // the small f, so "fabric 3" comes last despite its number.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Fabric 2", L"Fabric 10", L"fabric 3"}));

    // With one directory as both roots, its folders count as system folders only and are not
    // reported as the user's.
    UseRoots("sys", "sys");
    for (const auto& f : Bg::GetSubFolders(Bg::GetRootFolder(Bg::Fabrics))) {
        EXPECT_TRUE(f->inSystem);
        EXPECT_FALSE(f->inUser);
    }
}

TEST_F(BackgroundEnumerator, UserFoldersAndSearch)
{
    EXPECT_TRUE(Bg::MakeEssentialFolders());
    for (const char* p : {"usr/Fabrics/My Fabrics", "usr/Garments/My Garments", "usr/QuiltBlocks/My Quilt Blocks"})
        EXPECT_TRUE(fs::is_directory(m_dir.path(p))) << p;
    EXPECT_EQ(Bg::GetMyFolderForType(Bg::Garments), m_dir.wpath("usr/Garments/My Garments"));
    // Backgrounds is the root of all kinds and has no folder of the user's own.
    EXPECT_EQ(Bg::GetMyFolderForType(Bg::Backgrounds), L"");

    // The same id in both trees, in differently named folders, with the display name telling which
    // copy was found. The user's copy must win.
    m_dir.write("sys/Fabrics/Cotton/a.qorres", QorTest::Descriptor("fabricBackground", "U", "System"));
    m_dir.write("usr/Fabrics/Mine/a.qorres", QorTest::Descriptor("fabricBackground", "U", "User"));
    // A garment descriptor placed under Fabrics: the search there must refuse it for its type,
    // although its id and location match.
    m_dir.write("sys/Fabrics/Cotton/g.qorres", QorTest::Descriptor("garmentBackground", "G", "Garment"));
    m_dir.mkdir("sys/Garments");
    auto found = Bg::FindItemByUUIDAndType(L"U", Bg::Fabrics);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetDisplayName("en"), "User");
    EXPECT_FALSE(Bg::FindItemByUUIDAndType(L"G", Bg::Fabrics)); // wrong kind
    EXPECT_FALSE(Bg::FindItemByUUIDAndType(L"", Bg::Fabrics));
    EXPECT_FALSE(Bg::FindItemByUUIDAndType(L"U", Bg::QuiltBlocks));
    // Searching from the root accepts the garment even though it lies in the Fabrics folder.
    ASSERT_TRUE(Bg::FindItemByUUIDAndType(L"G", Bg::Backgrounds)); // any kind below the root
}

TEST_F(BackgroundEnumerator, SavesPictureMaskAndDescriptor)
{
    m_dir.mkdir("out");
    QorSoftware::Graphics::CColourMap32bit picture(32, 32);
    picture.ResizeAndFill(32 * 32, 0xFF2050A0u);
    std::string id = "fixed-id";
    std::string descriptor;
    // The quotation marks in the name must survive being written to the descriptor and read back.
    ASSERT_TRUE(Bg::SaveBackground(picture, 299.5f, m_dir.wpath("out"), L"Blue \"Denim\"", Bg::Fabrics, id, descriptor));
    EXPECT_EQ(FileCount("out"), 2u); // opaque: picture and descriptor
    EXPECT_EQ(descriptor, m_dir.path("out/fixed-id.qorres"));
    // Fabrics are saved with the extension .ebkf, garments and quilt blocks with .ebkg, and masks
    // with .ebkm.
    const auto dib = Decode(m_dir.path("out/fixed-id.ebkf"));
    EXPECT_EQ(dib.width, 32u);
    EXPECT_NEAR(dib.dpiX, 300.0f, 0.5f);
    auto item = QorSoftware::QorResources::MakeItemFromPath(QorSoftware::ExpandUtf8(descriptor));
    EXPECT_EQ(item->GetKnownType(), QorSoftware::QorResources::FabricBackground);
    EXPECT_EQ(item->GetDisplayName("en"), "Blue \"Denim\"");
    EXPECT_EQ(item->GetString("associatedFiles", "image"), "fixed-id.ebkf");
    EXPECT_TRUE(item->AssociatedFilesPresent());

    // Half-transparent pixels (one whole JPEG block): grey in the picture, alpha in the mask.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture.GetData()[y * 32 + x] = 0x80FFFFFFu;
    // An empty id asks for a new one, which comes back as 32 characters and names all the files of
    // this save.
    std::string newId;
    ASSERT_TRUE(Bg::SaveBackground(picture, 299.4f, m_dir.wpath("out"), L"Quilt", Bg::QuiltBlocks, newId, descriptor));
    EXPECT_EQ(newId.size(), 32u);
    // Two files from the first save, plus picture, mask and descriptor from this one.
    EXPECT_EQ(FileCount("out"), 5u);
    const auto quilt = Decode(m_dir.path("out/" + newId + ".ebkg"));
    EXPECT_NEAR(quilt.dpiX, 299.0f, 0.5f);
    // Pixel (4, 4) lies well inside the 16 x 16 square. JPEG is lossy, so the grey 0x60 is checked
    // with a tolerance of 4.
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(static_cast<int>((quilt.pixels[4 * 32 + 4] >> shift) & 0xFF), 0x60, 4);
    const auto mask = Decode(m_dir.path("out/" + newId + ".ebkm"));
    // PNG keeps exact values. Pixel 0 has alpha 0x80, repeated in each colour channel; pixel 16 is
    // the first one to the right of the square and is opaque, hence white.
    EXPECT_EQ(mask.pixels[0], 0xFF808080u);
    EXPECT_EQ(mask.pixels[16], 0xFFFFFFFFu);
    item = QorSoftware::QorResources::MakeItemFromPath(QorSoftware::ExpandUtf8(descriptor));
    EXPECT_EQ(item->GetString("associatedFiles", "mask"), newId + ".ebkm");
}

TEST_F(BackgroundEnumerator, RefusedSavesWriteNothing)
{
    m_dir.mkdir("out");
    QorSoftware::Graphics::CColourMap32bit picture(2, 2);
    // Half-transparent, so a save that got as far as the files would have a mask to write as well
    // as a picture.
    picture.ResizeAndFill(4, 0x80FFFFFFu);
    std::string id, descriptor;
    // Backgrounds is not a kind a picture can be saved as, and 4 is one past the last kind.
    EXPECT_FALSE(Bg::SaveBackground(picture, 72, m_dir.wpath("out"), L"x", Bg::Backgrounds, id, descriptor));
    EXPECT_FALSE(Bg::SaveBackground(picture, 72, m_dir.wpath("out"), L"x", static_cast<Bg::KnownFolders>(4), id,
                                    descriptor));
    EXPECT_FALSE(Bg::SaveBackground(picture, 72, m_dir.wpath("missing"), L"x", Bg::Fabrics, id, descriptor));
    EXPECT_EQ(FileCount("out"), 0u);
    // A refused save must not hand out a new id.
    EXPECT_TRUE(id.empty());
    // The descriptor cannot be written: the pictures are removed again.
    m_dir.mkdir("out/blocked.qorres");
    // The folder made above already has the descriptor's name, so the save fails only at its last
    // file.
    id = "blocked";
    EXPECT_FALSE(Bg::SaveBackground(picture, 72, m_dir.wpath("out"), L"x", Bg::Garments, id, descriptor));
    // The one entry left is that folder itself.
    EXPECT_EQ(FileCount("out"), 1u);
}

namespace {

std::vector<uint8_t> FileBytes(const std::string& path)
{
    // Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty result
    // and no error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture with smooth and noisy colour, a transparent border of the given width and
// a few half-transparent pixels inside.
void FillBordered(QorSoftware::Graphics::CColourMap32bit& picture, uint32_t width, uint32_t height, uint32_t border)
{
    picture.ResizeAndFill(size_t(width) * height, 0);
    uint32_t* words = picture.GetData();
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // The fixed seed and wrapping unsigned arithmetic give the same noise on every run, so
            // a failing case can be repeated.
            seed = seed * 1103515245u + 12345u;
            // Adding the border to x and y, instead of subtracting it from the size, avoids
            // unsigned wrap-around when the border is larger than the picture. A border of 0 makes
            // no pixel an edge.
            const bool edge = x < border || y < border || x + border >= width || y + border >= height;
            // The top colour byte rises along x, the lowest along y, and the middle one is noise.
            // Both ramps stay below 255: in a width of 200 the last column gives 199 * 255 / 200 =
            // 253.
            const uint32_t rgb = ((x * 255 / width) << 16) | (((seed >> 16) & 0xFF) << 8) | (y * 255 / height);
            // Edge pixels cycle through alpha 0, 60 and 120, so the border is not uniformly clear.
            // Inside, x = 7 and y = 1 gives 7 * 7 + 1 = 50 and so alpha 0x80.
            const uint32_t alpha = edge ? (x + y) % 3 * 60 : (x * 7 + y) % 97 == 50 ? 0x80u : 0xFFu;
            words[size_t(y) * width + x] = (alpha << 24) | rgb;
        }
}

} // namespace

// What the save writes, against the picture savers fed the pictures it stands for: the
// JPEG the very bytes of the opaque picture (transparent pixels grey), the mask the
// picture's alpha in every channel, the description naming both.
TEST_F(BackgroundEnumerator, SavedFilesReadBackAsThePlainSavers)
{
    namespace G = QorSoftware::Graphics;
    // The 1 x 1 picture without a border is the only fully opaque case. The 200 x 150 one has no
    // border either, but its scattered half-transparent pixels still call for a mask.
    struct Case {
        uint32_t width, height, border;
        float resolution;
    } cases[] = {
        {1, 1, 0, 72.0f},     {1, 1, 1, 72.0f},      {17, 9, 2, 299.5f}, {64, 48, 5, 101.6f},
        {333, 211, 30, 1.0f}, {200, 150, 0, 9999.4f}, {8, 300, 3, 150.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " border " << c.border);
        // All cases save under the same id, so each needs its own folder. The border is part of
        // the name because two cases are 1 x 1.
        const std::string folder = "out" + std::to_string(c.width) + "x" + std::to_string(c.height) +
                                   "b" + std::to_string(c.border);
        m_dir.mkdir(folder);
        G::CColourMap32bit picture(static_cast<int32_t>(c.width), static_cast<int32_t>(c.height));
        FillBordered(picture, c.width, c.height, c.border);
        std::string id = "0123456789abcdef0123456789abcdef", descriptor;
        ASSERT_TRUE(Bg::SaveBackground(picture, c.resolution, m_dir.wpath(folder), L"Case", Bg::Garments, id,
                                       descriptor));

        const size_t count = size_t(c.width) * c.height;
        G::CColourMap32bit opaque(static_cast<int32_t>(c.width), static_cast<int32_t>(c.height));
        G::CColourMap32bit mask(static_cast<int32_t>(c.width), static_cast<int32_t>(c.height));
        opaque.ResizeAndFill(count, 0);
        mask.ResizeAndFill(count, 0);
        bool transparent = false;
        for (size_t i = 0; i < count; ++i) {
            const uint32_t p = picture.GetData()[i], a = p >> 24;
            transparent = transparent || a < 255;
            // Any alpha below 255 replaces the whole pixel with grey; the colour is not blended in
            // proportion to its alpha.
            opaque.GetData()[i] = a < 255 ? 0xFF606060u : p;
            // Multiplying by 0x010101 copies the alpha into the three colour bytes: 0x80 becomes
            // 0x808080. Even 255 gives only 0xFFFFFF, so the top byte is untouched.
            mask.GetData()[i] = 0xFF000000u | a * 0x010101u;
        }
        G::ImageIOParameters parameters;
        // The save rounds the resolution to a whole number, so the plain savers must be given the
        // same: 299.5 becomes 300 and 101.6 becomes 102.
        parameters.resolution = std::round(c.resolution);
        const std::string plainJpeg = m_dir.path(folder + "/plain.jpg"), plainMask = m_dir.path(folder + "/plain.png");
        ASSERT_TRUE(G::SaveAsJpg(opaque, plainJpeg, parameters));
        // Equal bytes also require equal saver settings, so a change to the parameters used by
        // SaveBackground must be repeated here.
        EXPECT_EQ(FileBytes(m_dir.path(folder + "/" + id + ".ebkg")), FileBytes(plainJpeg));

        auto item = QorSoftware::QorResources::MakeItemFromPath(QorSoftware::ExpandUtf8(descriptor));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->GetKnownType(), QorSoftware::QorResources::GarmentBackground);
        EXPECT_EQ(item->GetDisplayName("en"), "Case");
        EXPECT_EQ(item->GetString("associatedFiles", "image"), id + ".ebkg");
        // Without transparency there must be neither a mask file nor a mask entry in the
        // descriptor, and the mask comparison below is skipped.
        if (!transparent) {
            EXPECT_FALSE(fs::exists(m_dir.path(folder + "/" + id + ".ebkm")));
            EXPECT_EQ(item->GetAssociatedFiles().size(), 1u);
            continue;
        }
        EXPECT_EQ(item->GetString("associatedFiles", "mask"), id + ".ebkm");
        ASSERT_TRUE(G::SaveAsPng(mask, plainMask, parameters));
        // Unlike the JPEG, the mask is compared after decoding, by size, resolution and pixels, so
        // its file may be encoded differently from the plain PNG.
        const auto saved = Decode(m_dir.path(folder + "/" + id + ".ebkm"));
        const auto expected = Decode(plainMask);
        EXPECT_EQ(saved.width, c.width);
        EXPECT_EQ(saved.height, c.height);
        EXPECT_EQ(saved.dpiX, expected.dpiX);
        EXPECT_EQ(saved.dpiY, expected.dpiY);
        EXPECT_TRUE(saved.pixels == expected.pixels);
    }
}
