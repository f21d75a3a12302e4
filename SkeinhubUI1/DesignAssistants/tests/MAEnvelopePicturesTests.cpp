// The envelope gallery's pictures: drawn from each envelope's own script with the small
// letters in their colour, written all or none, and shipped for every envelope of the
// built-in catalogue.
#include "SkeinhubUI1/DesignAssistants/Monogram/MAEnvelopePictures.h"

#include "Fundamentals/TextConversions.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

namespace Mono = QorSoftware::Lettering::Monogramming;
using QorPlatform::Graphics::BitmapImageRep;

// Draws monogram envelopes to PNG, decodes the result and checks its size, its ink and the files
// written from it. Catalogue builds small tables from scripts, so a test can have envelopes that
// bend, do nothing or fail to run; InksOf reduces a decoded picture to two pixel counts, and Bytes
// reads files back for exact comparison. The last test holds the pictures in this folder against
// the built-in catalogue and the present drawing.
const std::filesystem::path kShipped = std::filesystem::path(QOR_TEST_DATA_DIR) / "Envelopes";

std::vector<uint8_t> Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Pixels mostly of the full letters' blue ink and of the small letters' red ink.
struct Inks {
    int full = 0, small = 0;
};

// Compares red with blue instead of asking for exact colours, so blended shades of an ink still
// count. A grey pixel, with red equal to blue, counts for neither.
Inks InksOf(const BitmapImageRep& rep)
{
    Inks inks;
    for (int32_t y = 0; y < rep.PixelsHigh(); ++y)
        for (int32_t x = 0; x < rep.PixelsWide(); ++x) {
            uint8_t s[4];
            rep.GetSamples8(x, y, s);
            if (s[3] < 200)
                continue;
            // A pixel with red 20 and blue 120 counts: 120 is above 80 and below 180. With blue
            // 255 it fails the upper limit and is left out.
            if (s[2] > s[0] + 60 && s[2] < 180)
                ++inks.full;
            if (s[0] > s[2] + 60 && s[0] < 200)
                ++inks.small;
        }
    return inks;
}

// The envelopes stand in the table in the order of the sections, so the tests can pick them by
// index. A refused script fails the test with its header while the others are still added; ASSERT
// cannot be used in a function that returns a value.
std::shared_ptr<Mono::EnvelopeData> Catalogue(const std::vector<std::array<std::wstring, 2>>& sections)
{
    auto table = std::make_shared<Mono::EnvelopeData>();
    for (const auto& [header, body] : sections)
        EXPECT_TRUE(Mono::AddScript(header, body, *table, Mono::Envelope::BuiltIn)) << QorSoftware::Utf16ToUtf8(header);
    return table;
}

TEST(EnvelopePictures, ShowTheLayoutsLettersWithTheSmallOnesInTheirColour)
{
    const auto catalogue = Mono::MakeEnvelopeData();
    const struct {
        const wchar_t* name;
        bool small;
    } cases[] = {{L"F_Classic01", false}, {L"SFS_Classic01", true}, {L"FS_Straight02", true},
                 {L"FFF_Classic02", false}, {L"FSF_Shaped01", true}};
    for (const auto& c : cases) {
        const std::string name = QorSoftware::Utf16ToUtf8(c.name);
        const Mono::Envelope* envelope = nullptr;
        for (const auto& e : catalogue->envelopes)
            if (e->name == c.name)
                envelope = e.get();
        ASSERT_NE(envelope, nullptr) << name;
        const auto png = MAEnvelopePictures::DrawEnvelope(*envelope);
        auto rep = BitmapImageRep::ImageRepWithData(png.data(), png.size());
        ASSERT_NE(rep, nullptr) << name;
        EXPECT_EQ(rep->PixelsWide(), MAEnvelopePictures::kWidth);
        EXPECT_EQ(rep->PixelsHigh(), MAEnvelopePictures::kHeight);
        const Inks inks = InksOf(*rep);
        EXPECT_GT(inks.full, 20) << name;
        // Checked both ways: a layout with small letters must show more than 20 red pixels, one
        // without them may show at most 20 stray ones.
        EXPECT_EQ(inks.small > 20, c.small) << name << " " << inks.small;
    }
}

TEST(EnvelopePictures, TheScriptShapesThePictureAndOneThatDoesNotRunGivesNone)
{
    const auto table = Catalogue({{L"Straight,Cat,1", L"ScaleChar(1,0,0)\nXPlacement()\n"},
                                  {L"Bent,Cat,1", L"ScaleChar(1,0,0)\nXPlacement()\n"
                                                  L"YOnly(0,TopBottom,{128 128},Polyline,{0 24 64 0 128 24 },"
                                                  L"Polyline,{0 104 64 128 128 104 })\n"},
                                  {L"Nothing,Cat,4", L""},
                                  {L"Unknown,Cat,4", L"NoSuchTransform(1,2)\n"}});
    // AddScript accepted all four, so the unknown transform comes to light only when the envelope
    // is drawn. The count must be right before the indexes below are used.
    ASSERT_EQ(table->envelopes.size(), 4u);
    const auto straight = MAEnvelopePictures::DrawEnvelope(*table->envelopes[0]);
    const auto bent = MAEnvelopePictures::DrawEnvelope(*table->envelopes[1]);
    ASSERT_FALSE(straight.empty());
    ASSERT_FALSE(bent.empty());
    // The two scripts differ only in the YOnly step, so a difference in the bytes comes from it.
    EXPECT_NE(straight, bent);
    // No transform leaves the three letters where they start, one over the other.
    EXPECT_FALSE(MAEnvelopePictures::DrawEnvelope(*table->envelopes[2]).empty());
    EXPECT_TRUE(MAEnvelopePictures::DrawEnvelope(*table->envelopes[3]).empty());
}

TEST(EnvelopePictures, WrittenAllOrNoneWithPicturesOfGoneEnvelopesRemoved)
{
    QorTest::TempFolder folder("qor-envelope-pictures");
    const std::filesystem::path out = folder.path() / "Envelopes";
    std::filesystem::create_directories(out);
    std::ofstream(out / "Gone.png") << "an envelope the catalogue no longer has";
    // Only pictures may be cleared away, so a file with another extension in the same folder has
    // to survive.
    std::ofstream(out / "Notes.txt") << "not a picture";

    // A name in two categories gets the picture of its first envelope.
    const auto good = Catalogue({{L"One,Cat,1", L"XPlacement()\n"},
                                 {L"One,Other,2", L"XPlacement()\n"},
                                 {L"Two,Cat,2", L"XPlacement()\n"}});
    // Three envelopes give two pictures, because the count is of files and One is there twice.
    ASSERT_EQ(MAEnvelopePictures::WriteAll(*good, out.string()), 2);
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(out))
        files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"One.png", "Notes.txt", "Two.png"}));
    EXPECT_EQ(Bytes(out / "One.png"), MAEnvelopePictures::DrawEnvelope(*good->envelopes[0]));

    // One envelope that cannot be drawn: nothing changes, no temporary file is left.
    const auto before = Bytes(out / "One.png");
    // Broken comes last and One has another number than before, so writing each picture as soon as
    // it is drawn could replace One.png before the failure. Two is missing from this catalogue, so
    // clearing old pictures too early would delete Two.png.
    const auto bad = Catalogue({{L"One,Cat,4", L"XPlacement()\n"}, {L"Broken,Cat,1", L"NoSuchTransform()\n"}});
    EXPECT_EQ(MAEnvelopePictures::WriteAll(*bad, out.string()), -1);
    EXPECT_EQ(Bytes(out / "One.png"), before);
    EXPECT_TRUE(std::filesystem::exists(out / "Two.png"));
    for (const auto& entry : std::filesystem::directory_iterator(out))
        EXPECT_FALSE(QorPlatform::Foundation::SaveTransaction::IsTemporaryName(entry.path().filename().string()))
            << entry.path();
}

TEST(EnvelopePictures, ShippedForEveryEnvelopeOfTheCatalogue)
{
    const auto catalogue = Mono::MakeEnvelopeData();
    std::set<std::string> names, shipped;
    // Sets, because a name used in several categories has a single picture.
    for (const auto& e : catalogue->envelopes)
        names.insert(QorSoftware::Utf16ToUtf8(e->name));
    for (const auto& entry : std::filesystem::directory_iterator(kShipped))
        if (entry.path().extension() == ".png")
            shipped.insert(entry.path().stem().string());
    // Equality works in both directions: an envelope without a picture and a picture without an
    // envelope both fail.
    EXPECT_EQ(shipped, names) << "run tools/make-envelope-pictures";
    for (const auto& name : shipped) {
        const auto bytes = Bytes(kShipped / (name + ".png"));
        auto rep = BitmapImageRep::ImageRepWithData(bytes.data(), bytes.size());
        ASSERT_NE(rep, nullptr) << name;
        EXPECT_EQ(rep->PixelsWide(), MAEnvelopePictures::kWidth) << name;
        EXPECT_EQ(rep->PixelsHigh(), MAEnvelopePictures::kHeight) << name;
    }
    // A trip-wire: the shipped pictures are what the generator draws now.
    for (const wchar_t* name : {L"SFS_Classic01", L"F_Classic01", L"FSF_Shaped01"}) {
        const auto it = std::find_if(catalogue->envelopes.begin(), catalogue->envelopes.end(),
                                     [&](const auto& e) { return e->name == name; });
        ASSERT_NE(it, catalogue->envelopes.end());
        const std::string file = QorSoftware::Utf16ToUtf8(name) + ".png";
        // Compares the encoded bytes, so a change in the PNG encoding shows up as well as one in
        // the drawing.
        EXPECT_EQ(Bytes(kShipped / file), MAEnvelopePictures::DrawEnvelope(**it)) << file << ": run tools/make-envelope-pictures";
    }
}

} // namespace
