// Colour tone with a small in-memory thread lookup.
#include "StitchAlgorithms/ColourTone/ColourToneQh4.h"

#include "StitchAlgorithmsTestSupport.h"

#include "Qh4Values/ColourEffect.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace StitchAlgorithmsTest;
using namespace QorSoftware;
namespace Tone = QorSoftware::StitchAlgorithmsQh4;

namespace {

// The manufacturer name is what MemoryLookup filters by. The material is the same for every record
// made here, so it cannot account for a difference between matches.
CEmbThread Chart(const std::string& maker, const std::string& code, uint32_t rgb)
{
    CEmbThread t = Thread(code, rgb);
    t.manufacturerName = maker;
    t.materialType = Qh4::MaterialType::Poly;
    return t;
}

uint32_t Rgb(int r, int g, int b)
{
    // Red is in the lowest byte: Rgb(1, 2, 3) is 0x030201. The lookup below takes the channels
    // apart in the same order.
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

// Nearest by squared distance within one manufacturer; remembers what it was asked.
class MemoryLookup : public Data::IThreadLookup {
public:
    using Data::IThreadLookup::GetNearestThread;
    bool GetNearestThread(uint8_t r, uint8_t g, uint8_t b, std::string maker, CEmbThread& out) override
    {
        // Recorded before the search, so questions that find no thread are listed too.
        asked.push_back(Rgb(r, g, b));
        const CEmbThread* best = nullptr;
        long bestDistance = 0;
        for (const auto& t : threads) {
            if (t.manufacturerName != maker)
                continue;
            const uint32_t c = t.colours.front().rgb;
            // Converted to long before subtracting, since the difference can be negative and
            // unsigned arithmetic would wrap.
            const long dr = long(c & 0xFF) - r, dg = long((c >> 8) & 0xFF) - g, db = long((c >> 16) & 0xFF) - b;
            const long d = dr * dr + dg * dg + db * db;
            // The strict comparison lets the earlier thread win a tie. For (190, 20, 20) among the
            // Poly threads, red (200, 0, 0) is at 100 + 400 + 400 = 900 and grey at 27172, so
            // P-red is chosen.
            if (best == nullptr || d < bestDistance) {
                best = &t;
                bestDistance = d;
            }
        }
        // With no thread of that manufacturer, out is left untouched and the caller must go by the
        // return value.
        if (best == nullptr)
            return false;
        out = *best;
        return true;
    }
    std::vector<CEmbThread> threads{Chart("Poly", "P-black", Rgb(0, 0, 0)), Chart("Poly", "P-white", Rgb(255, 255, 255)),
                                    Chart("Poly", "P-grey", Rgb(128, 128, 128)), Chart("Poly", "P-red", Rgb(200, 0, 0)),
                                    Chart("Rayon", "R-white", Rgb(250, 250, 250)),
                                    Chart("Rayon", "R-red", Rgb(180, 10, 10))};
    std::vector<uint32_t> asked;
};

// The tone functions take the owning pointer to the interface, while the tests need the concrete
// object to read what was asked. Both members refer to one object; owner must be declared first,
// because members are initialised in that order.
struct Fixture {
    std::unique_ptr<Data::IThreadLookup> owner = std::make_unique<MemoryLookup>();
    MemoryLookup& lookup = static_cast<MemoryLookup&>(*owner);
};

// Gives each thread one block of two stitches, a colour change at (10 * i, 0) and a sewn stitch 5
// units on in both directions.
CEmbSubDesign WithThreads(const std::vector<CEmbThread>& threads)
{
    CEmbSubDesign d;
    for (size_t i = 0; i < threads.size(); ++i) {
        d.AddColourStitch(threads[i], {int(i) * 10, 0}, true, true);
        d.AddStitch(CEmbStitch({int(i) * 10 + 5, 5}, EmbStitchType::Stitch, true, true));
    }
    return d;
}

class FailingSetColour : public CEmbSubDesign {
public:
    void SetColour(size_t index, CEmbThread thread) override
    {
        // Throws once only. The flag lets a later call for the same index succeed, so that putting
        // the old colours back is not itself made to fail.
        if (index == failAt && !failed) {
            failed = true;
            throw std::runtime_error("store failed");
        }
        CEmbSubDesign::SetColour(index, std::move(thread));
    }
    // The largest size_t matches no real index, so nothing fails until a test sets this.
    size_t failAt = size_t(-1);
    bool failed = false;
};

} // namespace

TEST(ColourTone, NeutralAmountsMatchWithoutChangingTheColour)
{
    Fixture f;
    CEmbSubDesign d = WithThreads({Chart("Rayon", "own", Rgb(190, 20, 20)), Chart("Nobody", "n", Rgb(1, 2, 3)),
                                   Chart("", "blank", Rgb(4, 5, 6))});
    // The amounts 0, 0 and 10 are neutral: brightness and contrast rest at 0, gamma at 10. With a
    // manufacturer given, all three threads are matched there, whatever their own maker.
    Tone::ColorToneDesign(d, "Poly", 0, 0, 10, f.owner);
    EXPECT_EQ(f.lookup.asked, (std::vector<uint32_t>{Rgb(190, 20, 20), Rgb(1, 2, 3), Rgb(4, 5, 6)}));
    EXPECT_EQ(d.threads[0].serialNumber, "P-red");
    EXPECT_EQ(d.threads[0].manufacturerName, "Poly");
    EXPECT_EQ(d.threads[1].serialNumber, "P-black");

    // Empty name: each thread within its own manufacturer; one whose manufacturer has no
    // threads (or no name) keeps its record rather than becoming a blank black thread.
    CEmbSubDesign own = WithThreads({Chart("Rayon", "own", Rgb(190, 20, 20)), Chart("Nobody", "n", Rgb(1, 2, 3)),
                                     Chart("", "blank", Rgb(4, 5, 6))});
    Tone::ColorToneDesign(own, "", 0, 0, 10, f.owner);
    // Within Rayon, (190, 20, 20) is nearest to (180, 10, 10), at a distance of 300.
    EXPECT_EQ(own.threads[0].serialNumber, "R-red");
    EXPECT_EQ(own.threads[1].serialNumber, "n");
    EXPECT_EQ(own.threads[1].colours.front().rgb, Rgb(1, 2, 3));
    EXPECT_EQ(own.threads[2].serialNumber, "blank");
    EXPECT_EQ(own.stitches.size(), 6u);
}

TEST(ColourTone, AmountsAdjustEveryChannel)
{
    struct Case {
        const char* what;
        double brightness, contrast, gamma;
        uint32_t in;
        uint32_t out;
    };
    const Case cases[] = {
        {"contrast 10 pushes 111 down and 144 up", 0, 10, 10, Rgb(111, 144, 111), Rgb(0, 255, 0)},
        {"contrast beyond 10 acts as 10", 0, 25, 10, Rgb(111, 144, 111), Rgb(0, 255, 0)},
        {"brightness 10 adds 255 levels", 10, 0, 10, Rgb(3, 100, 200), Rgb(255, 255, 255)},
        {"gamma 0 makes every channel 255", 0, 0, 0, Rgb(3, 100, 200), Rgb(255, 255, 255)},
        {"neutral", 0, 0, 10, Rgb(3, 100, 200), Rgb(3, 100, 200)},
    };
    // The colour asked for is compared rather than the thread found, because a nearest match could
    // hide a small error in the arithmetic. Results are held to 0 to 255: 3 + 255 gives 255, not
    // 258.
    for (const Case& c : cases) {
        Fixture f;
        CEmbSubDesign d = WithThreads({Chart("Poly", "x", c.in)});
        Tone::ColorToneDesign(d, "Poly", c.brightness, c.contrast, c.gamma, f.owner);
        ASSERT_EQ(f.lookup.asked.size(), 1u) << c.what;
        EXPECT_EQ(f.lookup.asked[0], c.out) << c.what;
    }
    // Contrast -10: every colour collapses to one grey, matched to the same thread.
    Fixture f;
    CEmbSubDesign d = WithThreads({Chart("Poly", "a", Rgb(0, 0, 0)), Chart("Poly", "b", Rgb(250, 10, 90))});
    Tone::ColorToneDesign(d, "Poly", 0, -10, 10, f.owner);
    ASSERT_EQ(f.lookup.asked.size(), 2u);
    EXPECT_EQ(f.lookup.asked[0], f.lookup.asked[1]);
    const uint32_t grey = f.lookup.asked[0] & 0xFF;
    // The middle of 0 to 255 is 127.5, so either neighbour is accepted.
    EXPECT_TRUE(grey == 127 || grey == 128) << grey;
    EXPECT_EQ(f.lookup.asked[0], Rgb(int(grey), int(grey), int(grey)));
    EXPECT_EQ(d.threads[0].serialNumber, "P-grey");
    EXPECT_EQ(d.threads[1].serialNumber, "P-grey");
}

TEST(ColourTone, NeedlesAndVariegatedThreads)
{
    Fixture f;
    CEmbThread cutwork = Chart("Cutwork Needles", "2", Rgb(9, 9, 9));
    CEmbThread cutEffect = Chart("Rayon", "c", Rgb(9, 9, 9));
    // This needle is marked by its effect and has an ordinary manufacturer. Matched like other
    // threads, (9, 9, 9) would become R-red, so keeping "c" shows that it was passed over.
    cutEffect.colourEffect = std::make_shared<Qh4::CE_CutworkNeedle>();
    CEmbThread twin = Chart("Rayon", "t", Rgb(240, 240, 240));
    auto twinEffect = std::make_shared<Qh4::CE_TwinNeedle>();
    twinEffect->width = 25;
    // The second thread needs a match of its own: (170, 0, 0) is nearest to R-red, while the main
    // thread goes to R-white.
    twinEffect->SetSecondThread(Chart("Rayon", "second", Rgb(170, 0, 0)));
    twin.colourEffect = twinEffect;
    CEmbThread variegated = Chart("Rayon", "v", Rgb(240, 240, 240));
    variegated.colours.push_back({Rgb(0, 0, 0), 3});
    CEmbThread empty = Chart("Rayon", "e", 0);
    // Leaves no first colour to adjust or look up.
    empty.colours.clear();
    CEmbSubDesign d = WithThreads({cutwork, cutEffect, twin, variegated, empty});
    Tone::ColorToneDesign(d, "", 0, 0, 10, f.owner);
    EXPECT_EQ(d.threads[0].serialNumber, "2");
    EXPECT_EQ(d.threads[0].manufacturerName, "Cutwork Needles");
    EXPECT_EQ(d.threads[1].serialNumber, "c");
    // Twin needle: both threads matched, the width kept.
    EXPECT_EQ(d.threads[2].serialNumber, "R-white");
    // Gives null if the effect was lost or replaced by another kind, so the pointer is checked
    // before the width is read.
    const auto* effect = dynamic_cast<const Qh4::CE_TwinNeedle*>(d.threads[2].colourEffect.get());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->width, 25);
    EXPECT_EQ(effect->secondThread.serialNumber, "R-red");
    // Variegated: the first colour decides; the chart thread's colour list replaces it.
    EXPECT_EQ(d.threads[3].serialNumber, "R-white");
    EXPECT_EQ(d.threads[3].colours.size(), 1u);
    // A thread without colours is left as it is.
    EXPECT_EQ(d.threads[4].serialNumber, "e");
    EXPECT_TRUE(d.threads[4].colours.empty());
    // A sub-design without colours: nothing asked.
    Fixture none;
    CEmbSubDesign bare;
    Tone::ColorToneDesign(bare, "Poly", 3, 3, 3, none.owner);
    EXPECT_TRUE(none.lookup.asked.empty());
}

TEST(ColourTone, AFailedWriteLeavesEveryColourAsItWas)
{
    Fixture f;
    FailingSetColour d;
    for (const auto& t : {Chart("Rayon", "a", Rgb(190, 20, 20)), Chart("Rayon", "b", Rgb(250, 250, 250))}) {
        d.AddColourStitch(t, {0, 0}, true, true);
        d.AddStitch(CEmbStitch({5, 5}, EmbStitchType::Stitch, true, true));
    }
    // Set only after the threads are added, so the failure falls in the toning and not in the
    // setup.
    d.failAt = 1;
    EXPECT_THROW(Tone::ColorToneDesign(d, "Poly", 0, 0, 10, f.owner), std::runtime_error);
    // Without the failure this thread would have become P-red. Keeping "a" shows that a partly
    // written set of colours is undone before the exception reaches the caller.
    EXPECT_EQ(d.threads[0].serialNumber, "a");
    EXPECT_EQ(d.threads[1].serialNumber, "b");
}

TEST(ColourTone, InstalledLookupServesTheWindowEntryPoint)
{
    CEmbSubDesign d = WithThreads({Chart("Rayon", "own", Rgb(190, 20, 20))});
    // An empty factory means that the call without a lookup argument has none to use.
    Data::SetThreadLookupFactory({});
    Tone::ColorToneDesign(d, "Poly", 0, 0, 10);
    EXPECT_EQ(d.threads[0].serialNumber, "own"); // no lookup: nothing changes
    Data::SetThreadLookupFactory([](const optional<Data::ThreadDatabasePaths>&) {
        return std::unique_ptr<Data::IThreadLookup>(std::make_unique<MemoryLookup>());
    });
    // The design still holds its first thread, since the call above changed nothing, so this
    // change comes from the installed factory.
    Tone::ColorToneDesign(d, "Poly", 0, 0, 10);
    EXPECT_EQ(d.threads[0].serialNumber, "P-red");
    // The factory outlives the test, so it is cleared to keep later tests from finding this one.
    Data::SetThreadLookupFactory({});
}
