/*
 * Drives a PageContainer through adding, looking up, stepping through, removing and resetting
 * pages, then checks the notices a page sends when waiting starts and stops. The fixture keeps its
 * own list of the pages it adds, in the container's order, so a test can compare pages by pointer
 * and read how often each was reset. Adding pages moves the active index along with them, so a
 * test that depends on the position sets it after filling. The index may also equal the page
 * count, which means that no page is active.
 */
#include "SkeinhubUI1/Assistants/PageContainer/PageContainer.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;

// A page that counts its resets.
class CountingPage : public AssistantPageController {
    QOR_OBJECT(CountingPage, AssistantPageController)
public:
    void reset() override { ++resets; }
    int resets = 0;
};

class PageContainerTest : public Headless::HeadlessTest {
protected:
    // The page is only made and keyed here, not added, so a test can offer the container one that
    // it refuses.
    std::shared_ptr<CountingPage> Page(const std::string& key)
    {
        auto page = Make<CountingPage>();
        page->setKeyString(key);
        return page;
    }
    // Pages with the keys, added in order.
    void Fill(const std::vector<std::string>& keys)
    {
        for (const auto& key : keys) {
            // The page goes into the test's list whether or not the container accepts it, so the
            // keys must be unique for the two lists to share indices.
            pages.push_back(Page(key));
            container->addPage(pages.back());
        }
    }
    std::vector<int> Resets() const
    {
        std::vector<int> r;
        for (const auto& p : pages)
            r.push_back(p->resets);
        return r;
    }
    std::shared_ptr<PageContainer> container = Make<PageContainer>();
    std::vector<std::shared_ptr<CountingPage>> pages;
};

TEST_F(PageContainerTest, ADuplicateKeyIsRefusedWithTheCriticalAlert)
{
    std::vector<std::string> alerts;
    // The answer must be in place before the duplicate is added, because the alert asks for it
    // during addPage.
    harness.AnswerModal([&](ModalRequest& r) -> long {
        alerts.push_back(r.alert ? r.alert->MessageText() : "not an alert");
        EXPECT_TRUE(r.alert && r.alert->Style() == AlertStyle::Critical);
        return 1000;
    });
    Fill({"A", "B"});
    EXPECT_EQ(container->activeIndex(), 1u);
    // This is a new object with a used key, so the refusal depends on the key and not on the
    // pointer.
    container->addPage(Page("A"));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Internal error - The key string 'A' is being used.");
    EXPECT_EQ(container->countOfItems(), 2u);
    EXPECT_EQ(container->activeIndex(), 1u);
    EXPECT_EQ(container->pageAtIndex(0), pages[0]);
    // A null page is ignored and leaves the count at 2.
    container->addPage(nullptr);
    EXPECT_EQ(container->countOfItems(), 2u);
}

TEST_F(PageContainerTest, LookupsByKeyAndByIndex)
{
    Fill({"choose", "size", "name"});
    EXPECT_TRUE(container->keyIsExist("size"));
    // Keys are compared with case, so "Size" does not find "size".
    EXPECT_FALSE(container->keyIsExist("Size"));
    const struct {
        std::string key;
        // A missing key also gives index 0, the same as the first page; only the page lookup or
        // keyIsExist tells them apart.
        size_t index;
        bool found;
    } cases[] = {{"choose", 0, true}, {"size", 1, true}, {"name", 2, true}, {"missing", 0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(container->indextByKeyString(c.key), c.index) << c.key;
        EXPECT_EQ(container->pageByKeyString(c.key), c.found ? pages[c.index] : nullptr) << c.key;
    }
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(container->keyStringAtIndex(i), pages[i]->keyString());
        EXPECT_EQ(container->pageAtIndex(i), pages[i]);
    }
    // Outside the list: nothing, and nothing is read past it.
    EXPECT_EQ(container->keyStringAtIndex(3), "");
    EXPECT_EQ(container->pageAtIndex(3), nullptr);
    container->resetPageAtIndex(7);
    EXPECT_EQ(Resets(), (std::vector<int>{0, 0, 0}));
    container->resetPageAtIndex(1);
    EXPECT_EQ(Resets(), (std::vector<int>{0, 1, 0}));
}

TEST_F(PageContainerTest, StepsForwardAndBack)
{
    Fill({"A", "B", "C"});
    // Filling leaves the last page active, so the walk has to be put back to the start.
    container->setActiveIndex(0);
    EXPECT_EQ(container->previousPage(), nullptr);
    EXPECT_EQ(container->activeIndex(), 0u);
    EXPECT_EQ(container->nextPage(), pages[1]);
    EXPECT_EQ(container->nextPage(), pages[2]);
    // Past the last page: none, and the index stays at the end.
    EXPECT_EQ(container->nextPage(), nullptr);
    // Index 3 is one past the last of three pages, and stepping back from there gives page 2
    // again.
    EXPECT_EQ(container->activeIndex(), 3u);
    EXPECT_EQ(container->activePage(), nullptr);
    EXPECT_EQ(container->previousPage(), pages[2]);
    EXPECT_EQ(container->activePage(), pages[2]);
}

TEST_F(PageContainerTest, RemovalsKeepTheActiveIndexInsideTheList)
{
    const struct {
        size_t active, removed;
        size_t count, activeAfter;
    } cases[] = {
        {1, 1, 2, 0}, // the active page: back to the first
        {0, 2, 2, 0}, // a later page: unchanged
        {2, 0, 2, 1}, // an earlier page would leave it past the end: the last page
        {1, 0, 2, 1}, // an earlier page, still inside: unchanged
        {1, 5, 3, 1}, // outside the list: nothing happens
    };
    for (const auto& c : cases) {
        // The container and the test's list are both emptied, since the previous case may have
        // removed a page from the container alone.
        container->removeAll();
        pages.clear();
        Fill({"A", "B", "C"});
        container->setActiveIndex(c.active);
        // With B active at index 1, removing A leaves B and C; the index stays 1 and now means C.
        container->removePageAtIndex(c.removed);
        EXPECT_EQ(container->countOfItems(), c.count) << c.active << " " << c.removed;
        EXPECT_EQ(container->activeIndex(), c.activeAfter) << c.active << " " << c.removed;
        EXPECT_NE(container->activePage(), nullptr);
    }
    // The last case removed nothing, so three pages are left and three removals at index 0 empty
    // the list.
    container->removePageAtIndex(0);
    container->removePageAtIndex(0);
    container->removePageAtIndex(0);
    EXPECT_EQ(container->countOfItems(), 0u);
    EXPECT_EQ(container->activeIndex(), 0u);
    EXPECT_EQ(container->activePage(), nullptr);
    Fill({"A"});
    container->removeAll();
    EXPECT_EQ(container->activeIndex(), 0u);
    EXPECT_EQ(container->activePage(), nullptr);
}

TEST_F(PageContainerTest, ResetsReachThePagesAfterTheChangedOne)
{
    Fill({"A", "B", "C", "D"});
    // The named page itself is not reset: for "B" only C and D count one. A missing key gives the
    // counts of a reset after index 0, the index its lookup returns.
    const struct {
        std::string key;
        std::vector<int> resets;
    } cases[] = {{"B", {0, 0, 1, 1}}, {"D", {0, 0, 0, 0}}, {"missing", {0, 1, 1, 1}}};
    for (const auto& c : cases) {
        // The same pages serve every case and their counts add up, so they are cleared first.
        for (auto& p : pages)
            p->resets = 0;
        container->resetAllPagesByKeyString(c.key);
        EXPECT_EQ(Resets(), c.resets) << c.key;
    }
    for (auto& p : pages)
        p->resets = 0;
    container->resetAll();
    EXPECT_EQ(Resets(), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(PageContainerTest, PagesAnnounceWaitingWithoutAnObject)
{
    auto page = Page("A");
    std::vector<std::string> heard;
    auto& centre = QorPlatform::Foundation::NotificationCenter::Default();
    const auto listen = [&](const QorPlatform::Foundation::Notification& n) {
        heard.push_back(n.name);
        EXPECT_EQ(n.object, nullptr);
    };
    auto start = centre.AddObserver("StartWaiting", nullptr, listen);
    auto stop = centre.AddObserver("StopWaiting", nullptr, listen);
    page->noticeStartWaiting();
    page->noticeStopWaiting();
    // The comparison follows with no run of the event loop, so both notices must arrive during the
    // calls, once each and in this order.
    EXPECT_EQ(heard, (std::vector<std::string>{"StartWaiting", "StopWaiting"}));
}

} // namespace
