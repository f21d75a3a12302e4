// The digitizer's start: the launch-argument scan, the serialized settings provider,
// the preferences with their conversions and debounced signal, and the parameter sets.
#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/SharedData.h"
#include "Apps/Create/Signals.h"
#include "Apps/Create/Utilities.h"
#include "Apps/Create/tests/CreateFixture.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

using namespace QorSoftware;
using namespace QorSoftware::Create;
using QorPlatform::Foundation::Value;

namespace {

// The arguments without the program's name, and whether they should start an edit session.
struct ArgumentCase {
    std::vector<std::string> arguments;
    bool editSession;
};

TEST(CreateLaunchArguments, OnlyTheExactEditingArgumentsStartAnEditSession)
{
    std::vector<std::string> many(2000, "/tmp/some design.vod");
    // "--editing=10" and "--editing=1x" begin like a valid argument, so comparing only the
    // beginning would wrongly accept them. The empty strings show that the scan goes on past them,
    // and the long list that plain design paths start nothing.
    const ArgumentCase cases[] = {
        {{"--editing=1"}, true},
        {{"--editing=2"}, true},
        {{"--editing=10"}, false},
        {{"--editing=1x"}, false},
        {{"--editing"}, false},
        {{"--editing=3"}, false},
        {{"", "", "--editing=2"}, true},
        {{"--editing=2", "--editing=1"}, true},
        {{"-psn_0_1234", "design.vod"}, false},
        {many, false},
    };
    for (const auto& c : cases) {
        // The start state outlives a call. Without the reset, the session begun by "--editing=1"
        // would still be set when "--editing=10" is checked.
        AppDelegate::ResetStartStateForTesting();
        std::vector<const char*> argv{"qor-create"};
        for (const auto& a : c.arguments)
            argv.push_back(a.c_str());
        argv.push_back(nullptr); // an absent argument is skipped too
        // The count takes in the program's name and the trailing null, so one argument gives 3.
        // The pointers refer to strings held by the case, which outlive the call.
        EXPECT_EQ(ScanLaunchArguments(int(argv.size()), argv.data()), c.editSession) << c.arguments.front();
        EXPECT_EQ(AppDelegate::getStartInEditInDigMode().has_value(), c.editSession);
    }
    AppDelegate::ResetStartStateForTesting();
}

TEST(CreateStart, FirstUntitledDocumentIsEatenOnce)
{
    AppDelegate::ResetStartStateForTesting();
    EXPECT_TRUE(AppDelegate::getIsFirstUntitledDocumentAndEat());
    // The first call used up the answer, and it stays used up until the state is reset.
    EXPECT_FALSE(AppDelegate::getIsFirstUntitledDocumentAndEat());
    AppDelegate::ResetStartStateForTesting();
}

// Records how many look-ups run at once; throws for the key "throw".
class RecordingProvider : public SettingsProvider::ISettingsProvider {
public:
    const wchar_t* GetSystemFilePathW(const char* key) override
    {
        // The increment returns the new count, so a look-up that starts while another is running
        // sees 2.
        const int inside = ++m_inside;
        m_most = std::max(m_most.load(), inside);
        // Keeps each look-up inside long enough for two threads to meet if no lock holds them
        // apart.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        // Counted down before the throw, so a failing look-up does not stay counted as running.
        --m_inside;
        if (std::string(key) == "throw")
            throw std::runtime_error("no such key");
        return L"/data/file";
    }
    bool CheckFileExistsB(const char*) override { return true; }
    // The serialized provider cannot get its clones from here; they have to wrap this same object,
    // which is why one counter sees the look-ups of both.
    ISettingsProvider* Clone() const override { return nullptr; }
    // Nothing to free: the test holds this object in a shared_ptr.
    void Release() override {}
    int Most() const { return m_most; }

private:
    std::atomic<int> m_inside{0};
    std::atomic<int> m_most{0};
};

TEST(SerializedSettingsProvider, ClonesShareOneLockAndExistenceChecksTakeNone)
{
    auto real = std::make_shared<RecordingProvider>();
    // Handed over by pointer, so it has to outlive the provider and its clones.
    std::mutex mutex;
    SerializedSettingsProvider provider(real, &mutex);
    SettingsProvider::ISettingsProvider* a = provider.Clone();
    // A clone of a clone, to show that the lock is passed on at each step.
    SettingsProvider::ISettingsProvider* b = a->Clone();
    auto work = [](SettingsProvider::ISettingsProvider* p) {
        for (int i = 0; i < 200; ++i)
            p->GetSystemFilePathW("key");
    };
    std::thread one(work, a), two(work, b);
    one.join();
    two.join();
    // 2 would mean that look-ups overlapped, and 0 that none reached the real provider.
    EXPECT_EQ(real->Most(), 1);

    // A throwing look-up leaves the lock free; an existence check runs while it is held.
    EXPECT_THROW(a->GetSystemFilePathW("throw"), std::runtime_error);
    // Fails if the throw above left the mutex locked. From here the test holds it, so an existence
    // check that wanted the lock would wait on its own thread.
    ASSERT_TRUE(mutex.try_lock());
    EXPECT_TRUE(b->CheckFileExistsB("key"));
    mutex.unlock();
    a->Release();
    b->Release();
}

class CreatePreferencesTest : public Testing::CreateTest {
protected:
    // Launching in the constructor means that the application and the settings exist before a test
    // body calls the two accessors, which dereference without a check.
    CreatePreferencesTest() { Launch({}); }
    QorPlatform::Foundation::UserDefaults& Defaults() { return *QorPlatform::AppKit::Application::Shared()->Defaults(); }
    ConfigureSettings& Settings() { return *SharedData::configureSettings(); }
};

TEST_F(CreatePreferencesTest, DefaultsAndConversions)
{
    // An empty value removes what an earlier test or run may have stored, so the registered
    // defaults show through.
    for (const char* key : {PreferenceKeys::kGridSize, PreferenceKeys::kBreakupLength, PreferenceKeys::kStitchCreateMinGap,
                            PreferenceKeys::kFeltingMinimumLength, PreferenceKeys::kBreakupStitches,
                            PreferenceKeys::kBreakupForFelting, PreferenceKeys::kInsertMode, PreferenceKeys::kDefaultHoop})
        Defaults().SetObject(key, Value());
    auto& s = Settings();
    EXPECT_FLOAT_EQ(s.stitchCreateMinGap(), 1.0f);
    EXPECT_FLOAT_EQ(s.spxLength(), 2.0f);
    EXPECT_FLOAT_EQ(s.feltingMinimumLength(), 0.4f);
    EXPECT_TRUE(s.stitchCreateAutoTies());
    EXPECT_FLOAT_EQ(s.gridSize(), 10.0f);
    EXPECT_FLOAT_EQ(s.breakupLength(), 6.0f);
    EXPECT_TRUE(s.qsColorTolerance());
    EXPECT_FALSE(s.breakupStitches());
    EXPECT_TRUE(s.breakupForFelting());
    EXPECT_EQ(s.singleMotifId(), -1);
    EXPECT_FLOAT_EQ(s.singleMotifWidth(), 0.0f);
    EXPECT_FALSE(s.singleMotifMirror());
    EXPECT_TRUE(s.showFilmstripPanelAtStartup());
    EXPECT_TRUE(s.showMainPanelAtStartup());
    // Zero although the length itself is 6, because breaking up stitches is off.
    EXPECT_EQ(s.breakupLengthOrZero(), 0);

    // The fraction is cut off, not rounded: 7.9 gives 7, where rounding would give 8.
    s.setGridSize(7.9f);
    EXPECT_FLOAT_EQ(s.gridSize(), 7.0f);
    s.setBreakupLength(2.5f);
    s.setBreakupStitches(true);
    // With breaking up on, the length comes in tenths of a millimetre, taken from whole
    // millimetres: 2.5 counts as 2 and gives 20, not 25.
    EXPECT_EQ(s.breakupLengthOrZero(), 20);
    // Turning insert mode off has no effect; both the getter and the stored value stay true.
    s.setInsertMode(false);
    EXPECT_TRUE(s.insertMode());
    EXPECT_TRUE(Defaults().ObjectForKey(PreferenceKeys::kInsertMode).AsBool());

    // Values of the wrong kind read as the registered defaults.
    Defaults().SetObject(PreferenceKeys::kGridSize, Value("seven"));
    EXPECT_FLOAT_EQ(s.gridSize(), 10.0f);
    Defaults().SetObject(PreferenceKeys::kDefaultHoop, Value(std::vector<uint8_t>{0x13, 0x37, 0xfe, 0x00, 0x42}));
    const auto hoop = s.defaultHoop();
    ASSERT_TRUE(hoop);
    EXPECT_TRUE(hoop->IsUsable());
    harness.Advance(1); // the setters' pending signals
}

TEST_F(CreatePreferencesTest, FeltingLengthInTheParameterSets)
{
    auto& s = Settings();
    s.setFeltingMinimumLength(0.44f);
    s.setBreakupForFelting(true);
    // Checked before the dereference, since the length is absent when breaking up for felting is
    // off. 0.44 mm is 4.4 tenths and rounds to 4.
    ASSERT_TRUE(MakeCreateStitchesParams_Final().feltingNeedleLength);
    EXPECT_EQ(*MakeCreateStitchesParams_Final().feltingNeedleLength, 4);
    EXPECT_EQ(*MakeCreateStitchesParams_Normal().feltingNeedleLength, 4);
    s.setBreakupForFelting(false);
    EXPECT_FALSE(MakeCreateStitchesParams_Final().feltingNeedleLength);
    EXPECT_FALSE(MakeCreateStitchesParams_Normal().feltingNeedleLength);
    EXPECT_FALSE(MakeCreateStitchesParams_NoFelting().feltingNeedleLength);

    // The normal set ignores the tie preferences; the final set rounds and clamps.
    s.setStitchCreateAutoTies(false);
    // Stored directly, past the setter. 1.25 mm is 12.5 tenths, and the half rounds up to 13;
    // -1e30 stops at the smallest 32-bit integer. The normal set keeps 10, the default of 1 mm, in
    // both rounds.
    for (const auto& [stored, expected] : {std::pair{1.25, 13}, std::pair{-1e30, std::numeric_limits<int32_t>::min()}}) {
        Defaults().SetObject(PreferenceKeys::kStitchCreateMinGap, Value(stored));
        EXPECT_EQ(MakeCreateStitchesParams_Final().minGap.distance, expected) << stored;
        EXPECT_FALSE(MakeCreateStitchesParams_Final().autoTies);
        EXPECT_EQ(MakeCreateStitchesParams_Normal().minGap.distance, 10);
        EXPECT_TRUE(MakeCreateStitchesParams_Normal().autoTies);
    }
    s.setStitchCreateAutoTies(true);
    s.setBreakupForFelting(true);
    // Lets the signal the setters left pending go out within this test.
    harness.Advance(1);
}

TEST_F(CreatePreferencesTest, StitchingChangesWithinHalfASecondSignalOnce)
{
    int signals = 0;
    const auto token = g_ntfPreferencesForStitchingChanged.AddObserver([&] { ++signals; });
    // The pending signal fires here and is counted, so the counter is set back to zero afterwards.
    harness.Advance(1); // what earlier setters left pending
    signals = 0;
    auto& s = Settings();
    // Each change restarts the wait. The changes come at 0, 0.2 and 0.4 s; at 0.8 s only 0.4 s
    // have passed since the last one, and at 1.0 s the single signal has come. A wait counted from
    // the first change would have ended at 0.5 s.
    s.setFeltingMinimumLength(0.5f);
    harness.Advance(0.2);
    s.setFeltingMinimumLength(0.6f);
    harness.Advance(0.2);
    s.setFeltingMinimumLength(0.7f);
    harness.Advance(0.4);
    EXPECT_EQ(signals, 0);
    harness.Advance(0.2);
    EXPECT_EQ(signals, 1);
    // These three settings do not raise the signal: a full second later the count is still 1.
    s.setStitchCreateMinGap(2);
    s.setBreakupLength(3);
    s.setStitchCreateAutoTies(false);
    harness.Advance(1);
    EXPECT_EQ(signals, 1);
    s.setStitchCreateAutoTies(true);
    // The observer refers to the local counter, so it has to be gone before the test returns.
    g_ntfPreferencesForStitchingChanged.RemoveObserver(token);
}

TEST(CreateLengths, TenthsOfMillimetresRoundHalfAwayFromZero)
{
    // 0.45 mm is 4.5 tenths and becomes 5, while -0.04 mm is -0.4 and becomes 0. Values too large
    // stop at the integer limit, and NaN gives 0. Every first member has to be a double, as the
    // braced list needs pairs of one type.
    for (const auto& [mm, tenths] : {std::pair{0.44, 4}, std::pair{0.45, 5}, std::pair{-0.45, -5}, std::pair{2.0, 20},
                                     std::pair{-0.04, 0}, std::pair{1e30, std::numeric_limits<int32_t>::max()},
                                     std::pair{std::nan(""), 0}})
        EXPECT_EQ(RoundToTenthMillimetres(mm), tenths) << mm;
}

TEST(CreateSignals, HoverSignalIsMadeOnceFromAnyThread)
{
    HoverCentre* seen[2] = {};
    // Both threads ask at about the same time, so a signal made twice would show as two addresses.
    // Each writes its own slot, and the slots are read only after the joins.
    std::thread a([&] { seen[0] = &TheNtfHover(); }), b([&] { seen[1] = &TheNtfHover(); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], &TheNtfHover());
}

} // namespace

namespace {

TEST(CreateUtilities, LinesMatchingTheList)
{
    struct Case {
        std::string text;
        std::vector<std::string> list;
        std::string expected;
    };
    // A line is kept when it occurs inside an entry of the list, not the other way round: "beta"
    // is found in "the beta line". An empty line occurs in every entry, so the third case keeps
    // just that line and yields an empty text. The fallback to the whole text therefore depends on
    // whether a line was kept, not on whether the result is empty.
    const Case cases[] = {
        {"alpha\nbeta\ngamma", {"the beta line", "gamma ray"}, "beta\ngamma"},
        {"alpha\nbeta", {}, "alpha\nbeta"},        // nothing kept: the text itself
        {"alpha\n\nbeta", {"x"}, ""},               // only the empty line occurs
        {"alpha\nbeta", {"zeta"}, "alpha\nbeta"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stringWithLinesMatching(c.text, c.list), c.expected) << c.text;
    std::string many;
    for (int i = 0; i < 100000; ++i)
        many += "line " + std::to_string(i % 10) + "\n";
    // 10,000 "line 3" lines, then the empty line after the last line feed.
    const std::string kept = stringWithLinesMatching(many, {"line 3"});
    // 10,000 lines of six characters and the 10,000 line feeds that join them to each other and to
    // the last empty line make 70,000.
    EXPECT_EQ(kept.size(), std::string("line 3\n").size() * 10000);
}

TEST(CreateUtilities, ColoursAndTransforms)
{
    // The input runs red, green, blue, alpha, and the result puts alpha first. 0.5 times 255 is
    // 127.5, which rounds to 128.
    EXPECT_EQ(getColorAsARGB({1.0, 0.5, 0.0, 1.0}), (ARGBBytes{255, 255, 128, 0}));
    const QorPlatform::Graphics::AffineMatrix t{2, 0, 0, 4, 10, -6};
    const auto copy = duplicate(t);
    EXPECT_EQ(copy.a, 2);
    EXPECT_EQ(copy.ty, -6);
    // The inverse followed by the transform has to give the identity: x becomes (x - 10) / 2, and
    // then twice that plus 10 is x again. The tolerance allows for floating-point error.
    const auto back = transformWithInverse(t).Then(t);
    EXPECT_NEAR(back.a, 1, 1e-12);
    EXPECT_NEAR(back.d, 1, 1e-12);
    EXPECT_NEAR(back.tx, 0, 1e-12);
    EXPECT_NEAR(back.ty, 0, 1e-12);
}

} // namespace
