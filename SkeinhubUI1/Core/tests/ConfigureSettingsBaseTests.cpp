// The suite's appearance settings: what a fresh account and stored values read as,
// values of the wrong kinds, change notices and texture pictures, broadcasts read again
// (also one posted by another process on a private session bus), and the thread charts.
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Task.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/ColorArchive.h"
#include "Qh4Values/EmbThread.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::UserDefaults;
using QorPlatform::Foundation::Value;
using QorPlatform::Graphics::Color;

namespace {

// Every settings object of this program talks to a private bus, never the user's.
class PrivateBus : public ::testing::Environment {
public:
    // GoogleTest runs global environments before the first test, so the shared bus is up before a
    // fixture or a settings object exists.
    void SetUp() override { QorPlatform::Foundation::TestSessionBus::Shared(); }
};
// Registration happens while namespace-scope objects are initialised, before main runs the tests.
// GoogleTest owns the environment and deletes it, so the pointer kept here must not be deleted.
const auto* const kPrivateBus = ::testing::AddGlobalTestEnvironment(new PrivateBus);

class ConfigureSettings : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    // The texture picture maker is static and outlives a test. A maker set by a test may capture
    // that test's locals by reference, so it is taken out here even when an assertion ended the
    // test early.
    ~ConfigureSettings() override { QORConfigureSettingsBase::SetTexturePictureMaker(nullptr); }
    // Writes through a UserDefaults object of its own, as another program would. A settings object
    // made earlier takes the value up at its next HandleNotifications. A failed ASSERT leaves only
    // this helper, not the calling test.
    static void Store(const std::string& key, const Value& value, const std::string& domain = QORConfigureSettingsBase::kSuiteName)
    {
        UserDefaults d(domain);
        ASSERT_TRUE(d.SetObject(key, value));
        ASSERT_TRUE(d.Synchronize());
    }
    // Colours are stored as archive data, not as a colour value, so tests must archive a colour
    // before they store it.
    static Value Archived(Color c) { return Value(QorPlatform::Graphics::ArchiveColor(c)); }
};

// The ASSERT guards the dereferences below: with no colour the helper records a failure and
// returns, and the calling test goes on.
void ExpectColour(const QorSoftware::optional<Color>& actual, Color expected)
{
    ASSERT_TRUE(actual.has_value());
    EXPECT_DOUBLE_EQ(actual->red, expected.red);
    EXPECT_DOUBLE_EQ(actual->green, expected.green);
    EXPECT_DOUBLE_EQ(actual->blue, expected.blue);
    EXPECT_DOUBLE_EQ(actual->alpha, expected.alpha);
}

// The first pixel of a picture as red, green, blue.
std::vector<int> FirstPixel(const std::shared_ptr<QorPlatform::Graphics::Image>& image)
{
    // A missing image, one without representations and one whose first representation is no bitmap
    // all give an empty vector, which cannot equal the three entries of a real pixel.
    if (!image || image->Representations().empty())
        return {};
    const auto* rep = dynamic_cast<const QorPlatform::Graphics::BitmapImageRep*>(image->Representations()[0].get());
    if (rep == nullptr)
        return {};
    // There is room for four samples, so a picture with alpha fits. The fourth is dropped from the
    // result.
    uint8_t s[4] = {};
    rep->GetSamples8(0, 0, s);
    return {s[0], s[1], s[2]};
}

} // namespace

TEST_F(ConfigureSettings, AFreshAccountReadsTheDefaults)
{
    auto settings = Make<QORConfigureSettingsBase>();
    // The expected components are floats widened to double. double(0.827f) is not the double
    // 0.827, and the comparison is close enough to tell the two apart.
    ExpectColour(settings->BackgroundColour(), {double(0.827f), double(0.914f), 1, 1});
    ExpectColour(settings->GridColour(), {0.5, 0.5, 0.5, 1});
    EXPECT_EQ(settings->RealSize(), Value(260));
    // The scale is the stored size divided by 100: 260 gives 2.6.
    EXPECT_FLOAT_EQ(settings->RealSizeAsScale(), 2.6f);
    EXPECT_EQ(settings->TextureName(), "Woven");
    ASSERT_TRUE(settings->FabricType().has_value());
    EXPECT_EQ(*settings->FabricType(), QorSoftware::Graphics::Woven);
    EXPECT_EQ(settings->IsMetric(), Value(1));
    EXPECT_TRUE(settings->IsMetricAsBool());
    EXPECT_EQ(settings->ValueForKey("realSizeAsScale"), Value(2.6f));
    // 0.827 and 0.914 of 255, rounded.
    EXPECT_EQ(settings->BackgroundColourAsRgbInSrgbColorspace(false), 0xFFE9D3u);
    // The word just checked has red in its low byte: 0.827 * 255 = 210.9 rounds to 211, 0xD3,
    // green is 0xE9 and blue 0xFF. With the colour cleared a word still comes back, a fixed colour
    // instead of an error.
    settings->SetBackgroundColour(QorSoftware::nullopt);
    EXPECT_EQ(settings->BackgroundColourAsRgbInSrgbColorspace(true), 0xF7E8C8u);
    // A null value may be set, but the typed readers then answer as for a fresh account: 2.6 for
    // the scale here, and true for metric below.
    settings->SetRealSize(Value());
    EXPECT_FLOAT_EQ(settings->RealSizeAsScale(), 2.6f);
    settings->SetIsMetric(Value());
    EXPECT_TRUE(settings->IsMetricAsBool());
}

TEST_F(ConfigureSettings, StoredValuesAreReadAndWrongKindsReadAsTheDefaults)
{
    // One row stores `stored` under the defaults key and reads it back by the property's name,
    // which is a different string.
    struct Case {
        const char* key;
        Value stored;
        const char* property;
        Value expected;
    };
    // Reading by key gives a Foundation Colour, not the Graphics Color that was archived, so the
    // expected values are built from that type.
    const Value lightBlue(QorPlatform::Foundation::Colour{double(0.827f), double(0.914f), 1, 1});
    const Value grey(QorPlatform::Foundation::Colour{0.5, 0.5, 0.5, 1});
    // A value must have the right kind and a usable range. The string "300" is not parsed as a
    // number, -4 and 1e300 are refused as sizes, and one NaN component makes the whole archived
    // colour fall back. A stored 0 or false for millimetres is a real choice and must not be taken
    // for a missing value.
    const std::vector<Case> cases = {
        {"QorBackgroundColor", Archived({1, 0, 0, 1}), "backgroundColour", Value(QorPlatform::Foundation::Colour{1, 0, 0, 1})},
        {"QorBackgroundColor", Value("red"), "backgroundColour", lightBlue},
        {"QorBackgroundColor", Value(std::vector<uint8_t>{1, 2, 3}), "backgroundColour", lightBlue},
        {"QorBackgroundColor", Archived({2, -1, std::nan(""), 1}), "backgroundColour", lightBlue},
        {"QorGridColor", Archived({0, 0, 1, 0.5}), "gridColour", Value(QorPlatform::Foundation::Colour{0, 0, 1, 0.5})},
        {"QorGridColor", Value(12), "gridColour", grey},
        {"QorRealSize", Value(300), "realSize", Value(300)},
        {"QorRealSize", Value(1e300), "realSize", Value(260)},
        {"QorRealSize", Value(-4), "realSize", Value(260)},
        {"QorRealSize", Value("300"), "realSize", Value(260)},
        {"QorTexture", Value("Silk"), "textureName", Value("Silk")},
        {"QorTexture", Value(5), "textureName", Value("Woven")},
        {"QorMillimeters", Value(false), "isMetric", Value(false)},
        {"QorMillimeters", Value(0), "isMetric", Value(0)},
        {"QorMillimeters", Value("no"), "isMetric", Value(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.stored.AsString());
        Store(c.key, c.stored);
        // The object is made after the store and anew for each row, so nothing held from an
        // earlier row can answer.
        auto settings = Make<QORConfigureSettingsBase>();
        EXPECT_EQ(settings->ValueForKey(c.property), c.expected);
        UserDefaults suite(QORConfigureSettingsBase::kSuiteName);
        // Several rows share a key. Removing it leaves each row to start from an empty suite.
        suite.RemoveValue(c.key);
        ASSERT_TRUE(suite.Synchronize());
    }
}

TEST_F(ConfigureSettings, TheProgramsOwnDomainIsSearchedBeforeTheSuite)
{
    // The search goes key by key: the size is in both domains and the program's 300 wins over the
    // suite's 200, while the texture is only in the suite and is still found. The static
    // CurrentRealSize searches in the same order without a settings object.
    QorPlatform::AppKit::Application::Shared()->SetDefaultsDomain("com.skeinhub.dirozarida1.test");
    Store("QorRealSize", Value(200));
    Store("QorRealSize", Value(300), "com.skeinhub.dirozarida1.test");
    Store("QorTexture", Value("Knit"));
    auto settings = Make<QORConfigureSettingsBase>();
    EXPECT_EQ(settings->RealSize(), Value(300));
    EXPECT_EQ(settings->TextureName(), "Knit");
    EXPECT_EQ(QORConfigureSettingsBase::CurrentRealSize(), 300);
}

TEST_F(ConfigureSettings, ABroadcastReadsAgainAndNotifiesOnlyWhatChanged)
{
    auto settings = Make<QORConfigureSettingsBase>();
    std::vector<std::string> heard;
    std::vector<QorPlatform::Foundation::ObservationToken> tokens;
    // With options 0 an observer is called once for a change, after it, so one entry in `heard` is
    // one change.
    for (const char* key : {"backgroundColour", "gridColour", "realSize", "textureName", "isMetric", "isMetricAsBool"})
        tokens.push_back(QorPlatform::Foundation::Observe(settings, key, 0, [&heard, key](const auto&) { heard.push_back(key); }));

    // The fresh value is 1, so 0 is a change. The notice of the derived isMetricAsBool lies inside
    // that of isMetric, which is why the derived key is heard first.
    Store("QorMillimeters", Value(0));
    settings->HandleNotifications();
    EXPECT_EQ(heard, (std::vector<std::string>{"isMetricAsBool", "isMetric"}));
    EXPECT_EQ(settings->IsMetric(), Value(0));
    EXPECT_FALSE(settings->IsMetricAsBool());

    heard.clear();
    // The millimetres value is still in the store and is read again too, but it equals the one
    // held, so only the colour is announced.
    Store("QorBackgroundColor", Archived({0, 1, 0, 1}));
    settings->HandleNotifications();
    EXPECT_EQ(heard, (std::vector<std::string>{"backgroundColour"}));
    ExpectColour(settings->BackgroundColour(), {0, 1, 0, 1});

    // Colour data that cannot be read leaves the colour; other values change.
    heard.clear();
    // This differs from a new object, which reads the same kind of data as the default light blue.
    // A living object keeps its last good colour, here green, and goes on to the other keys.
    Store("QorBackgroundColor", Value(std::vector<uint8_t>{0xFF, 0x00}));
    Store("QorRealSize", Value(520));
    settings->HandleNotifications();
    EXPECT_EQ(heard, (std::vector<std::string>{"realSize"}));
    EXPECT_FLOAT_EQ(settings->RealSizeAsScale(), 5.2f);
    ExpectColour(settings->BackgroundColour(), {0, 1, 0, 1});
    // The unreadable colour is still stored. It must not count as a change on a second reading
    // either.
    settings->HandleNotifications();
    EXPECT_EQ(heard.size(), 1u); // nothing new
}

TEST_F(ConfigureSettings, TexturePicturesAreMadeOnRequestAndRebuiltInsideTheirChangeNotices)
{
    struct Call {
        std::string name;
        double red;
        bool srgb;
    };
    std::vector<Call> calls;
    QORConfigureSettingsBase::SetTexturePictureMaker(
        [&](const std::string& name, const QorSoftware::optional<Color>& colour, bool srgb) {
            // A red of -1 marks a call made without a colour.
            calls.push_back({name, colour ? colour->red : -1, srgb});
            return std::make_shared<QorPlatform::Graphics::Image>(QorPlatform::Graphics::SizeF{1, 1});
        });
    auto settings = Make<QORConfigureSettingsBase>();
    // Making the settings must not make a picture. The first TextureImage call does, and the
    // second hands out the same image without another call.
    EXPECT_TRUE(calls.empty());
    const auto first = settings->TextureImage();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "Woven");
    EXPECT_FALSE(calls[0].srgb);
    EXPECT_EQ(settings->TextureImage(), first);

    std::vector<std::string> heard;
    // The prior option gives two calls for one change, one before and one after, told apart by
    // isPrior. Together the two observers show how the notices nest.
    auto plain = QorPlatform::Foundation::Observe(settings, "textureImage", QorPlatform::Foundation::kObservePrior,
                                                  [&](const auto& c) { heard.push_back(c.isPrior ? "will image" : "did image"); });
    auto colour = QorPlatform::Foundation::Observe(settings, "backgroundColour", QorPlatform::Foundation::kObservePrior,
                                                   [&](const auto& c) { heard.push_back(c.isPrior ? "will colour" : "did colour"); });
    settings->SetBackgroundColour(Color{0.25, 0.5, 0.75, 1});
    // The picture is rebuilt (never the sRGB one, not asked for) inside the colour's notices.
    EXPECT_EQ(heard, (std::vector<std::string>{"will colour", "will image", "did image", "did colour"}));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].red, 0.25);
    // `first` still owns the old image, so its address cannot be reused by the new one and the
    // comparison is sound.
    EXPECT_NE(settings->TextureImage(), first);

    heard.clear();
    // Observing reads the picture, and so makes it.
    auto srgb = QorPlatform::Foundation::Observe(settings, "textureImageSrgb", 0, [&](const auto&) { heard.push_back("srgb"); });
    // From here on both pictures have been asked for, so the name change below rebuilds both: the
    // plain one with its two notices, then the sRGB one.
    EXPECT_TRUE(calls.back().srgb);
    settings->SetTextureName("Aida");
    EXPECT_EQ(heard, (std::vector<std::string>{"will image", "did image", "srgb"}));
    EXPECT_EQ(calls.back().name, "Aida");

    // Without a maker: the library's texture tinted with the colour, and for "None" a plain
    // swatch of the colour.
    QORConfigureSettingsBase::SetTexturePictureMaker(nullptr);
    // TextureImage would hand out the picture already held, which the removed maker built, so a
    // new one is asked for explicitly.
    settings->CreateTextureImage();
    const auto tinted = settings->TextureImage();
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(FirstPixel(tinted), FirstPixel(QorHelpers::ImageWithColoredQorTexture("Aida", Color{0.25, 0.5, 0.75, 1})));
    settings->SetTextureName("None");
    const auto swatch = settings->TextureImage();
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->Size().width, QORConfigureSettingsBase::kPlainSwatchSide);
    // The swatch is the colour itself at 8 bits: 0.25 * 255 = 63.75 gives 64, 127.5 gives 128 and
    // 191.25 gives 191.
    EXPECT_EQ(FirstPixel(swatch), (std::vector<int>{64, 128, 191}));
}

TEST_F(ConfigureSettings, FabricTypesAndImportChartsByName)
{
    auto settings = Make<QORConfigureSettingsBase>();
    struct Case {
        const char* name;
        int type; // -1: none
    };
    // Names must match exactly, including case: "woven" finds nothing although "Woven" is 7.
    // "None" is a valid texture name but has no fabric type.
    for (const Case& c : std::vector<Case>{{"Aida", 0}, {"Canvas", 1}, {"Terrycloth", 6}, {"Woven", 7}, {"None", -1},
                                           {"", -1}, {"woven", -1}, {"Denim", -1}}) {
        SCOPED_TRACE(c.name);
        settings->SetTextureName(c.name);
        const auto type = settings->FabricType();
        EXPECT_EQ(type.has_value() ? int(*type) : -1, c.type);
    }

    // The position in this list is the chart's enumerator value, which is also the number kept in
    // the defaults, so the order must not change.
    const std::vector<std::string> names = {"Madeira Rayon 40",      "Sulky Rayon 40",        "Isafil Rayon 40",
                                            "Robison-Anton Rayon 40", "Robison-Anton Poly 40", "Sulky Poly Stickma 40",
                                            "Madeira Poly Neon 40",  "Icord Poly 40",         "Anchor-Alcazar Rayon 40"};
    for (int64_t i = 0; i < 9; ++i) {
        const auto chart = ToStrings(QORConfigureSettingsBaseImportManufacturer(i));
        ASSERT_TRUE(chart.has_value());
        EXPECT_EQ(*chart, std::vector<std::string>{names[size_t(i)]});
    }
    // Values outside 0 to 8 can reach ToStrings, because a stored number such as 12 is handed on
    // unchecked against the list. They must give no names, not a read past the end.
    EXPECT_FALSE(ToStrings(QORConfigureSettingsBaseImportManufacturer(9)).has_value());
    EXPECT_FALSE(ToStrings(QORConfigureSettingsBaseImportManufacturer(-1)).has_value());
}

TEST_F(ConfigureSettings, ThreadChartChoicesAreReadOnEveryCall)
{
    // These are static calls without a settings object. They go to the defaults each time, so a
    // change shows at the next call without a broadcast.
    EXPECT_EQ(QORConfigureSettingsBase::ThreadManufacturerForNewColours(), "Robison-Anton Rayon 40");
    EXPECT_EQ(QORConfigureSettingsBase::ThreadManufacturerForImport(), QORImportManufacturerRobisonAntonRayon40);
    ASSERT_TRUE(QORConfigureSettingsBase::SetThreadManufacturerForNewColoursFromNSString("Sulky Rayon 40"));
    EXPECT_EQ(QORConfigureSettingsBase::ThreadManufacturerForNewColours(), "Sulky Rayon 40");
    // Reading through a separate UserDefaults object shows that the setter wrote to the suite and
    // did not just remember the name.
    EXPECT_EQ(UserDefaults(QORConfigureSettingsBase::kSuiteName).StringForKey("QorThreadManufacturerForNewColours"),
              "Sulky Rayon 40");
    const auto thread = QorSoftware::Qh4::MakeSoldierBlue();
    // Only the thread's manufacturer name is stored. A null thread is refused with false.
    ASSERT_TRUE(QORConfigureSettingsBase::SetThreadManufacturerForNewColoursFromColourData(&thread));
    EXPECT_EQ(QORConfigureSettingsBase::ThreadManufacturerForNewColours(), thread.manufacturerName);
    EXPECT_FALSE(QORConfigureSettingsBase::SetThreadManufacturerForNewColoursFromColourData(nullptr));

    struct Case {
        Value stored;
        QORConfigureSettingsBaseImportManufacturer expected;
    };
    // A whole number is kept even when no chart has it, as 12 shows. A string, a fraction such as
    // 2.5 and a number too large for an integer give the default chart.
    for (const Case& c : std::vector<Case>{{Value(5), QORImportManufacturerSulkyPolyStickma40},
                                           {Value(12), QORConfigureSettingsBaseImportManufacturer(12)},
                                           {Value("5"), QORImportManufacturerRobisonAntonRayon40},
                                           {Value(2.5), QORImportManufacturerRobisonAntonRayon40},
                                           {Value(1e300), QORImportManufacturerRobisonAntonRayon40}}) {
        SCOPED_TRACE(c.stored.AsString());
        Store("QorThreadManufacturerForImport", c.stored);
        EXPECT_EQ(QORConfigureSettingsBase::ThreadManufacturerForImport(), c.expected);
    }
}

// The preferences program, in another process, stores a new background and broadcasts
// it on the session bus: the settings here read it on the main thread, and a swatch
// bound to the texture picture shows the new colour.
TEST_F(ConfigureSettings, ABroadcastFromAnotherProcessIsReadAndTheBoundSwatchRedraws)
{
    if (!QorPlatform::Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    auto settings = Make<QORConfigureSettingsBase>();
    auto swatch = Make<QorPlatform::AppKit::ImageView>(QorPlatform::Foundation::MakeRect(0, 0, 64, 64));
    // The observer below is told of changes only, so the first picture has to be set by hand.
    swatch->SetImage(settings->TextureImage());
    bool onMainThread = false;
    auto bound = QorPlatform::Foundation::Observe(settings, "textureImage", QorPlatform::Foundation::kObserveNew, [&](const auto& c) {
        onMainThread = QorPlatform::Foundation::IsMainThread();
        if (auto image = c.newValue.template As<QorPlatform::AppKit::ImageValue>())
            swatch->SetImage(image->Image());
    });
    // The expected pixel is worked out from the texture name held at the time of the call, using
    // the same tinting helper as the settings.
    const auto tinted = [&](Color colour) { return FirstPixel(QorHelpers::ImageWithColoredQorTexture(settings->TextureName(), colour)); };
    ASSERT_TRUE(settings->BackgroundColour().has_value());
    EXPECT_EQ(FirstPixel(swatch->Image()), tinted(*settings->BackgroundColour()));

    const auto poster = QorPlatform::Foundation::LaunchProcess(QOR_CONFIG_POSTER, {"0.2", "0.4", "0.6", "any text at all"});
    ASSERT_TRUE(poster.has_value());
    int status = -1;
    // The child is polled with WNOHANG while the main loop runs. A blocking wait would stop the
    // loop that has to deliver the broadcast. Until the child ends waitpid returns 0, so the
    // condition stays false.
    ASSERT_TRUE(QorPlatform::Foundation::RunMainLoopUntil([&] { return ::waitpid(*poster, &status, WNOHANG) == *poster; }, 20s));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The poster's exit does not mean that its message has been handled here, so the colour is
    // waited for separately.
    ASSERT_TRUE(QorPlatform::Foundation::RunMainLoopUntil(
        [&] { return settings->BackgroundColour() && settings->BackgroundColour()->red == 0.2; }, 10s));
    ExpectColour(settings->BackgroundColour(), {0.2, 0.4, 0.6, 1});
    EXPECT_TRUE(onMainThread);
    // The texture tinted with the new colour.
    EXPECT_EQ(FirstPixel(swatch->Image()), tinted(Color{0.2, 0.4, 0.6, 1}));
    // 51, 102, 153 is the plain colour at 8 bits (0.2 * 255 = 51). The pixel must differ from it,
    // which shows that the texture was tinted and not replaced by a flat swatch.
    EXPECT_NE(FirstPixel(swatch->Image()), (std::vector<int>{51, 102, 153}));
}
