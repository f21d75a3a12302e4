/*
 * Exercises intrusive reference counting through RCPtr, recursive mutex guards and the two ways
 * UniqueId hands out numbers. The helper classes add one to an int owned by the test when they are
 * destroyed, so a test sees exactly when the last pointer let go. That int has to outlive the
 * pointers, so each test declares it before them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "Seamio/Services/RCObject.h"
#include "Seamio/Services/UniqueId.h"

namespace {
class Counted : public RCObject {
public:
    explicit Counted(int* deletions) : m_deletions(deletions) {}
    // A copy shares the deletions pointer, so its destruction is counted in the same int as the
    // source's.
    Counted(const Counted& other) = default;
    ~Counted() override { ++*m_deletions; }

private:
    int* m_deletions;
};

// RCObject as a second base, as the stitch-data container has it.
class Interface {
public:
    virtual ~Interface() = default;
    int tag = 7;
};
class SecondBase : public Interface, public RCObject {
public:
    explicit SecondBase(int* deletions) : m_deletions(deletions) {}
    ~SecondBase() override { ++*m_deletions; }

private:
    int* m_deletions;
};
} // namespace

TEST(ReferenceCounting, LastReferenceDeletesOnce)
{
    int deletions = 0;
    {
        RCPtr<Counted> a(new Counted(&deletions));
        EXPECT_FALSE(a->isShared());
        {
            RCPtr<Counted> b(a);
            RCPtr<Counted> c(b);
            EXPECT_TRUE(a->isShared());
            EXPECT_EQ(a->getM_nRC(), 3);
        }
        EXPECT_EQ(deletions, 0);
        // Self-assignment must not let the count touch zero on the way. Assigning between two
        // pointers to one object is neutral too, so the count stays at 2, for a and same.
        a = a;
        RCPtr<Counted> same(a);
        same = a;
        EXPECT_EQ(a->getM_nRC(), 2);
    }
    EXPECT_EQ(deletions, 1);

    int second = 0;
    {
        // Here the RCObject part is not the first base, so a delete through it depends on the
        // virtual destructor to reach the whole object.
        RCPtr<SecondBase> p(new SecondBase(&second));
        RCPtr<SecondBase> q(p);
        EXPECT_EQ(p->tag, 7);
        EXPECT_TRUE(p->isShared());
    }
    EXPECT_EQ(second, 1);
}

TEST(ReferenceCounting, AssignmentReleasesTheOldPointee)
{
    int first = 0;
    int other = 0;
    RCPtr<Counted> a(new Counted(&first));
    RCPtr<Counted> b(new Counted(&other));
    // The first object loses its only reference and dies at once, while the other now has two. It
    // therefore survives a = empty and goes with b = empty.
    a = b;
    EXPECT_EQ(first, 1);
    EXPECT_EQ(other, 0);
    EXPECT_TRUE(a == b.get());
    RCPtr<Counted> empty;
    a = empty;
    b = empty;
    EXPECT_EQ(other, 1);
    EXPECT_TRUE(a == nullptr);
}

TEST(ReferenceCounting, CopiedObjectStartsAFreshCount)
{
    int deletions = 0;
    RCPtr<Counted> a(new Counted(&deletions));
    RCPtr<Counted> b(a);
    // No RCPtr holds this stack object, so its count is 0 although the source stands at 2.
    Counted copy(*a);
    EXPECT_EQ(copy.getM_nRC(), 0);
    EXPECT_NE(copy.getM_guardMutex(), a->getM_guardMutex());
    EXPECT_EQ(copy.getM_priority(), -1);
    RCObject withPriority(101);
    RCObject copied(withPriority);
    EXPECT_EQ(copied.getM_guardMutex()->getPriority(), 101);
    EXPECT_EQ(copied.getM_priority(), -1);
}

TEST(ReferenceCounting, CountsAreSafeAcrossThreads)
{
    int deletions = 0;
    RCPtr<Counted> shared(new Counted(&deletions));
    std::vector<std::thread> threads;
    // That is 4 x 2000 copies and releases on one count. A lost update would leave it off 1 or
    // delete the object early; shared itself is captured by reference and adds nothing.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&shared] {
            for (int i = 0; i < 2000; ++i) {
                RCPtr<Counted> local(shared);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(shared->getM_nRC(), 1);
    EXPECT_EQ(deletions, 0);
}

TEST(SharedMutex, GuardsNestInOneThreadAndNullGuardsDoNothing)
{
    RCPtr<SharedMutex> model = SharedMutex::CreateModelMutex();
    EXPECT_EQ(model->getPriority(), 101);
    EXPECT_EQ(model->GetTheMutex()->getPriority(), 101);
    // Optionals let each guard be released at a chosen point with reset instead of at the end of
    // the scope.
    std::optional<QORGuard> outer;
    std::optional<QORGuard> inner;
    outer.emplace(model->GetTheMutex());
    inner.emplace(model->GetTheMutex()); // recursive: does not block
    std::atomic<bool> entered {false};
    std::thread other([&] {
        QORGuard blocked(model->GetTheMutex());
        entered = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entered);
    inner.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entered); // each lock needs its own unlock
    // Must come before join: the other thread waits for this unlock, and joining first would hang
    // the test.
    outer.reset();
    other.join();
    EXPECT_TRUE(entered);
    QORGuard none(nullptr);
    EXPECT_EQ(none.getTheMutex(), nullptr);
}

TEST(UniqueId, RecycleModeHandsOutOneToMaxAndReusesOldestFirst)
{
    UniqueId ids(0, 65535);
    EXPECT_EQ(ids.GetMin(), 1);
    EXPECT_EQ(ids.GetMax(), 65535);
    EXPECT_EQ(ids.GetUnique(), 1);
    // Takes 2 to 65534, which leaves 65535 as the last free id. After that 0 means none left, so
    // it is not an id in this mode.
    for (int i = 2; i < 65535; ++i) ids.GetUnique();
    EXPECT_EQ(ids.GetUnique(), 65535);
    EXPECT_EQ(ids.GetUnique(), 0);
    ids.DeleteUnique(7);
    ids.DeleteUnique(3);
    EXPECT_EQ(ids.GetUnique(), 7);
    EXPECT_EQ(ids.GetUnique(), 3);
    EXPECT_EQ(ids.GetUnique(), 0);
}

TEST(UniqueId, WrapModeCountsRoundAndIgnoresReturnedIds)
{
    // With 1 as first argument the range includes 0, so 0 is an ordinary id here and not a sign of
    // exhaustion.
    UniqueId small(1, 5);
    EXPECT_EQ(small.GetMin(), 0);
    const unsigned short expected[] = {0, 1, 2, 3, 4, 5, 0, 1};
    small.DeleteUnique(4);
    for (unsigned short id : expected) EXPECT_EQ(small.GetUnique(), id);
    UniqueId full(1, 65535, 5);
    for (int i = 0; i <= 65535; ++i) ASSERT_EQ(full.GetUnique(), i);
    EXPECT_EQ(full.GetUnique(), 0);
}
