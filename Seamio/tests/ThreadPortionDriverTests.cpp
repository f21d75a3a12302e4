/*
 * Drives SDS_ThreadPortionCalculator from a fake stitch source and checks which look-ahead offsets
 * it reads, what totals it reports and how its link to that source is kept. The driver gets its
 * calculator through the factory that Instance() returns, so one test runs with no factory and
 * another with one installed. The link has two ends, and the tests look at both after linking,
 * relinking, copying and destruction. The last test sends LogError to the global log pointer,
 * first null and then set.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Seamio/Containers/SDS_ThreadPortionCalculator.h"
#include "Seamio/Framework/LogError.h"

namespace {
// Records which look-ahead offsets the driver asks for.
class FakeDecorator : public SDS_IfcThreadPortionDecorator {
public:
    int GetStitchAt(unsigned int offset, ifcSDStitchXyz& stitch) const override
    {
        // The interface makes this method const, which is why the list of offsets is mutable.
        asked.push_back(offset);
        stitch.setM_x(1000.0f);
        stitch.setM_y(-500.0f);
        stitch.setM_z(0.4f);
        return 1;
    }
    int GetStitchAt(unsigned int, SD_STITCH_UM&) const override { return 0; }
    int GetCurrentStitchInSewingIndex() const override { return 17; }
    SDS_ThreadPortionCalculator* getItsSDS_ThreadPortionCalculator() const override { return driver; }
    // Stores the pointer and calls nothing back. The next setter, with one underscore, first
    // clears the former driver's own pointer, so a replaced driver does not go on pointing at this
    // decorator.
    void __setItsSDS_ThreadPortionCalculator(SDS_ThreadPortionCalculator* d) override { driver = d; }
    void _setItsSDS_ThreadPortionCalculator(SDS_ThreadPortionCalculator* d) override
    {
        if (driver && driver != d) driver->__setItsSDS_SewingIteratorPrefetchDecorator(nullptr);
        driver = d;
    }
    mutable std::vector<unsigned int> asked;
    SDS_ThreadPortionCalculator* driver = nullptr;
};

class SewFactory : public SDS_IfcThreadPortionCalculatorFactory {
public:
    ThreadPortionCalculatorSew* CreateCalculator() override { return new ThreadPortionCalculatorSew(); }
};

class RecordingLog : public ifcErrorLog {
public:
    int Log(const char* file, int line, const char* message) override
    {
        files.push_back(file);
        lines.push_back(line);
        messages.push_back(message);
        // LogError is expected to answer 1 when a log is installed, so a 7 here shows that this
        // return value is not passed through.
        return 7;
    }
    std::vector<std::string> files, messages;
    std::vector<int> lines;
};
} // namespace

TEST(ThreadPortionDriver, WithoutAFactoryReadsTheWindowAndChangesNothing)
{
    // Must hold first: with a factory installed the driver would own a calculator, and the stitch
    // info checked below would no longer stay at its defaults.
    ASSERT_EQ(SDS_IfcThreadPortionCalculatorFactory::Instance(), nullptr);
    FakeDecorator decorator;
    SDS_ThreadPortionCalculator driver;
    driver.setItsSDS_SewingIteratorPrefetchDecorator(&decorator);
    EXPECT_EQ(decorator.driver, &driver);
    SD_STITCH_INFO info;
    driver.GetCurrentStitchInfo(info);
    EXPECT_EQ(info, SD_STITCH_INFO {});
    driver.Calculate();
    driver.Calculate();
    // The first Calculate fills a window of three stitches from offsets 0, 1 and 2. The second
    // moves the window by one and reads only the new stitch at offset 2.
    EXPECT_EQ(decorator.asked, (std::vector<unsigned int> {0, 1, 2, 2}));
    driver.GetCurrentStitchInfo(info);
    EXPECT_EQ(info, SD_STITCH_INFO {});
    // x + z rounded, y negated.
    EXPECT_EQ(driver.getItsThreadPortionCalculatorInputParams()->nnx, 1000);
    EXPECT_EQ(driver.getItsThreadPortionCalculatorInputParams()->nny, 500);
}

TEST(ThreadPortionDriver, SumsThreadLengthUntilReset)
{
    SewFactory factory;
    // The factory built first stays installed; building a second one does not replace it.
    SewFactory later;
    EXPECT_EQ(SDS_IfcThreadPortionCalculatorFactory::Instance(), &factory);
    // Lives outside the inner block, so it outlasts the driver and its pointer can be checked
    // after the driver is destroyed.
    FakeDecorator decorator;
    {
        SDS_ThreadPortionCalculator driver;
        ASSERT_NE(driver.getItsThreadPortionCalculatorSew(), nullptr);
        driver.setItsSDS_SewingIteratorPrefetchDecorator(&decorator);
        driver.Calculate();
        SD_STITCH_INFO first;
        driver.GetCurrentStitchInfo(first);
        EXPECT_EQ(first.stitch_length, 1118); // the root of 1000² + 500²
        EXPECT_EQ(first.thread_length, first.thread_portion);
        EXPECT_EQ(driver.getItsThreadPortionCalculatorInputParams()->stitch_index, 17);
        driver.Calculate();
        SD_STITCH_INFO second;
        driver.GetCurrentStitchInfo(second);
        EXPECT_EQ(second.thread_length, first.thread_portion + second.thread_portion);
        driver.Reset();
        EXPECT_EQ(driver.getPrefetchIndex(), 0);
        // Reset clears the running total only. The length of the last stitch, 1118, is still
        // reported.
        driver.GetCurrentStitchInfo(second);
        EXPECT_EQ(second.thread_length, 0);
        EXPECT_EQ(second.stitch_length, 1118);
        // Emptied so that the list shows only the reads after Reset: the window is filled anew
        // from offset 0 instead of going on with a single read at offset 2.
        decorator.asked.clear();
        driver.Calculate();
        EXPECT_EQ(decorator.asked, (std::vector<unsigned int> {0, 1, 2}));

        // Assignment takes over the results but not the link. The decorator holds one driver
        // pointer, so the copy is left without a decorator.
        SDS_ThreadPortionCalculator copy;
        copy = driver;
        SD_STITCH_INFO copied;
        copy.GetCurrentStitchInfo(copied);
        driver.GetCurrentStitchInfo(second);
        EXPECT_EQ(copied, second);
        EXPECT_EQ(copy.getItsSDS_SewingIteratorPrefetchDecorator(), nullptr);
    }
    // The driver unlinks itself from its decorator as it goes.
    EXPECT_EQ(decorator.driver, nullptr);
}

TEST(ThreadPortionDriver, ANewDriverTakesTheDecoratorFromTheOldOne)
{
    FakeDecorator decorator;
    SDS_ThreadPortionCalculator a, b;
    a.setItsSDS_SewingIteratorPrefetchDecorator(&decorator);
    b.setItsSDS_SewingIteratorPrefetchDecorator(&decorator);
    EXPECT_EQ(decorator.driver, &b);
    EXPECT_EQ(a.getItsSDS_SewingIteratorPrefetchDecorator(), nullptr);
}

TEST(ErrorReport, GoesToTheInstalledLogOnly)
{
    ASSERT_EQ(gErrorLog, nullptr);
    EXPECT_EQ(LogError("SDS_OutlinePattern", 143, "Illegal format for creating outline pattern"), 0);
    RecordingLog log;
    gErrorLog = &log;
    EXPECT_EQ(LogError("SDS_OutlinePattern", 143, "Illegal format for creating outline pattern"), 1);
    // Cleared before the assertions that can leave the test early, since the log is a local object
    // and the global pointer would outlive it.
    gErrorLog = nullptr;
    ASSERT_EQ(log.files.size(), 1u);
    EXPECT_EQ(log.files[0], "SDS_OutlinePattern");
    EXPECT_EQ(log.lines[0], 143);
    EXPECT_EQ(log.messages[0], "Illegal format for creating outline pattern");
}
