/*
 * Builds sequences from patterns and commands and checks their item order, the notices they send,
 * their merged properties and the error lines they log. The fixture owns one sequence at a time
 * and installs a recording error log. An accepted pattern belongs to the sequence, while a refused
 * one stays with its caller. Observers append text to one shared log, so the order between
 * different kinds of observer can be compared. Iterators and selections are also tested on a
 * sequence that changes, or disappears, while they are in use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PatternTestSupport.h"
#include "Seamio/Interfaces/ifcSDCommandObserver.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/Sequences/SDS_FontCharacterPattern.h"
#include "Seamio/Sequences/SDS_PatternIterator.h"
#include "Seamio/Sequences/SDS_PatternSelection.h"
#include "Seamio/Sequences/SDS_PatternSequence.h"
#include "SeamioTestLibrary.h"

namespace {
using Log = std::vector<std::string>;

// The log is held by reference and must outlive the recorder. The recorder must be detached or
// outlive the sequence, because destroying a sequence also sends notices.
class ItemRecorder : public SDS_IfcPatternSequenceObserver {
public:
    explicit ItemRecorder(Log& log) : m_log(log) {}
    void NotifyDelete() override { m_log.push_back("end"); }
    void NotifyItemDelete(unsigned int index, unsigned short) override { m_log.push_back("delete " + std::to_string(index)); }
    void NotifyItemInsert(unsigned int index, SDS_PATTERN_SEQUENCE_ITEM item) override
    {
        m_log.push_back("insert " + std::to_string(index) + " type " + std::to_string(item.sdType));
    }

private:
    Log& m_log;
};

// The name tells two recorders on the same log apart. Flags are written in hexadecimal without a
// prefix, so 0x800 seen by the recorder named external reads "external 800".
class FlagRecorder : public ifcSDPatternObserver {
public:
    FlagRecorder(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void NotifyDelete() override { m_log.push_back(m_name + " end"); }
    void NotifyPropertyStatusChanged(unsigned int s) override
    {
        char text[16];
        std::snprintf(text, sizeof text, "%x", s);
        m_log.push_back(m_name + " " + text);
    }

private:
    Log& m_log;
    std::string m_name;
};

class PatternSequence : public ::testing::Test {
protected:
    void SetUp() override { gErrorLog = &errors; }
    // The global pointer refers to a fixture member, so it is cleared before that member is
    // destroyed.
    void TearDown() override { gErrorLog = nullptr; }
    SDS_PatternSequence* sequence()
    {
        // A second call destroys the sequence from the first, so pointers to it and to its items
        // become invalid.
        owned.reset(dynamic_cast<SDS_PatternSequence*>(factory.Create()));
        return owned.get();
    }
    // A zigzag of fixed stitches.
    ifcSDNormalPatternCreate* pattern()
    {
        // The caller owns the result until a sequence accepts it.
        ifcSDNormalPatternCreate* p = library.normal->Create();
        // The stitch data is a list of bytes, so -10 is stored as 246.
        p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, {10, 10, static_cast<unsigned char>(-10), 10}));
        return p;
    }
    // Every item of the sequence in position order: P for patterns, the command number otherwise.
    static std::string shape(SDS_PatternSequence* s)
    {
        std::string out;
        // The command numbers used here are single digits, so an item takes one character: a cut,
        // a pattern and a stop give "2P1".
        for (unsigned int i = 0; i < s->GetNumberOfItems(); ++i)
            out += s->GetItemAt(i)->GetPatternIfc() ? "P" : std::to_string(s->GetItemAt(i)->GetCommandType());
        return out;
    }
    SeamioTestLibrary library {true};
    SDS_PatternSequenceFactory factory;
    RecordingErrorLog errors;
    // Declared last so that it is destroyed first, while the library, the factory and the error
    // log still exist.
    std::unique_ptr<SDS_PatternSequence> owned;
};

// Walks an iterator and writes P or C for each item visited.
std::string walk(ifcSDPatternIterator* it, bool mirrored, SD_DIRECTION direction = SD_DIRECTION_FORWARD)
{
    // GetPosition counts from one and is 0 before the first item, so one is subtracted to print
    // the item's index.
    std::string out;
    if (mirrored) {
        // The mirrored order has its own three calls and takes no direction, so the direction
        // argument matters only in the other branch.
        for (it->FirstLengthMirrored(); !it->IsDoneLengthMirrored(); it->NextLengthMirrored())
            out += (it->IsCurrentCommand() ? "C" : "P") + std::to_string(it->GetPosition() - 1) + " ";
    } else {
        for (it->First(direction); !it->IsDone(direction); it->Next(direction))
            out += (it->IsCurrentCommand() ? "C" : "P") + std::to_string(it->GetPosition() - 1) + " ";
    }
    return out;
}
} // namespace

TEST_F(PatternSequence, NewSequenceAndItsWorkSet)
{
    SDS_PatternSequence* s = sequence();
    EXPECT_TRUE(s->propertiesAreDirty());
    EXPECT_TRUE(s->recommendationsAreDirty());
    // Constructing the fixture's factory is enough to make it the one that Instance() returns.
    EXPECT_EQ(ifcSDPatternSequenceFactory::Instance(), &factory);
    EXPECT_EQ(s->GetStaticParameters().sdType, SD_TYPE_SEQUENCE);
    EXPECT_EQ(s->GetBrand(), SL_PRODUCT_BRAND_MOLNE);
    EXPECT_EQ(s->GetNumberOfItems(), 0u);
    // Without patterns the update resets the settings that follow from the items.
    EXPECT_EQ(s->GetSettings().threadTension, 46);
    EXPECT_EQ(s->GetUserSettings().threadPortion, 78);
    EXPECT_EQ(s->GetPatternSequenceIfc(), static_cast<ifcSDPatternSequence*>(s));
    EXPECT_EQ(s->GetNormalPatternIfc(), nullptr);
    EXPECT_EQ(s->GetStitchData().data, nullptr);
    SD_SCALE_SETTINGS sc = s->GetScaleSettings();
    EXPECT_EQ(sc.lengthStepCount, 3);
    EXPECT_EQ(std::vector<unsigned int>(sc.lengthRangeLimits, sc.lengthRangeLimits + 6),
        (std::vector<unsigned int> {500, 4000, 12000, 36000, 45000, 10000000}));
    EXPECT_EQ(sc.widthStepCount, 3);
    EXPECT_EQ(std::vector<unsigned int>(sc.widthRangeLimits, sc.widthRangeLimits + 4), (std::vector<unsigned int> {0, 3000, 6000, 9000}));
    EXPECT_EQ(sc.lengthMax, 35000u);
    EXPECT_EQ(sc.widthMax, 9000u);
    // Creating and selecting a fabric must leave the scale settings exactly as they were read
    // above.
    ASSERT_EQ(s->CreateFabric(1), 1);
    ASSERT_EQ(s->SelectFabric(1, 0), 1);
    EXPECT_EQ(s->GetScaleSettings(), sc);

    std::unique_ptr<ifcSDNormalPatternCreate> stapling(SDS_StaplingPatternFactory().Create());
    EXPECT_EQ(stapling->GetStaticParameters().sdType, SD_TYPE_STAPLING);
}

TEST_F(PatternSequence, ItemsAreInsertedWithNoticesToAllThreeKindsOfObserver)
{
    SDS_PatternSequence* s = sequence();
    Log log;
    ItemRecorder items(log);
    FlagRecorder internal(log, "internal"), external(log, "external");
    s->AttachSequenceObserver(&items);
    s->AttachInternalObserver(&internal);
    s->Attach(&external);
    ifcSDPattern* first = pattern();
    s->PushBack(first);
    s->PushBack(SD_CMD_STOP);
    s->PushBack(pattern());
    // The index is written 0u because a plain 0 would also convert to a null iterator pointer and
    // make the call ambiguous.
    s->InsertCommand(SD_CMD_CUT, 0u);
    EXPECT_EQ(shape(s), "2P1P");
    // One insert gives three entries: the item notice with its index, then 0x800 to the internal
    // and to the external observer. The cut goes in last but logs index 0, because it is placed in
    // front.
    EXPECT_EQ(log, (Log {"insert 0 type 6", "internal 800", "external 800", "insert 1 type 14", "internal 800", "external 800",
                        "insert 2 type 6", "internal 800", "external 800", "insert 0 type 15", "internal 800", "external 800"}));
    std::vector<SDS_PATTERN_SEQUENCE_ITEM> records;
    s->GetItems(records);
    // GetItems appends to the vector and does not clear it, so two calls on four items leave eight
    // records.
    s->GetItems(records);
    EXPECT_EQ(records.size(), 8u);
    EXPECT_EQ(records[0].sdType, SD_TYPE_CUT);
    EXPECT_EQ(s->GetPositionFor(first->GetNodeId()), 1u);
    EXPECT_EQ(s->GetItemWith(first->GetNodeId())->GetPatternIfc(), first);
    // An unknown id answers the number of items, one past the last valid index. A caller has to
    // compare the result with GetNumberOfItems() before using it as a position.
    EXPECT_EQ(s->GetPositionFor(0xFFFF), 4u);
    EXPECT_EQ(s->GetItemAt(4), nullptr);

    // An item reporting a change dirties the sequence and is passed on with 0x400.
    log.clear();
    ASSERT_EQ(first->LengthMirror(), 1);
    EXPECT_TRUE(s->propertiesAreDirty());
    // The value 40a is 0x400 combined with the 0xa of the mirrored pattern.
    EXPECT_EQ(log, (Log {"internal 40a", "external 40a"}));

    // Deleting: the item notice first, then the flag.
    log.clear();
    std::unique_ptr<ifcSDPatternIterator> it(s->CreatePatternIterator(0));
    it->First(SD_DIRECTION_FORWARD);
    // First stands on the cut at index 0, and two steps reach the stop at index 2. Removing it
    // turns "2P1P" into "2PP".
    it->Next(SD_DIRECTION_FORWARD);
    it->Next(SD_DIRECTION_FORWARD);
    ASSERT_EQ(s->Delete(it.get()), 0);
    EXPECT_EQ(log, (Log {"delete 2", "internal 1000", "external 1000"}));
    EXPECT_EQ(shape(s), "2PP");

    // Inside a bracket the flags are collected and sent once; item notices go out at once.
    log.clear();
    // Brackets nest: after two begins, the first end sends no flags and only the second one does.
    // The insert's 0x800 and the delete's 0x1000 are then combined into a single 0x1800.
    s->NotifyNotificationBegin();
    s->NotifyNotificationBegin();
    s->PushBack(SD_CMD_FIX);
    it->First(SD_DIRECTION_FORWARD);
    s->Delete(it.get());
    s->NotifyNotificationEnd();
    EXPECT_EQ(log, (Log {"insert 3 type 13", "delete 0"}));
    s->NotifyNotificationEnd();
    EXPECT_EQ(log, (Log {"insert 3 type 13", "delete 0", "internal 1800", "external 1800"}));
    it.reset();

    log.clear();
    owned.reset();
    // The destructor removes the three remaining items from the front, which is why index 0
    // repeats. The end notices follow once the sequence is empty.
    EXPECT_EQ(log, (Log {"delete 0", "internal 1000", "external 1000", "delete 0", "internal 1000", "external 1000", "delete 0",
                        "internal 1000", "external 1000", "end", "internal end", "external end"}));
}

TEST_F(PatternSequence, RefusesWhatItCannotOwn)
{
    SDS_PatternSequence* s = sequence();
    EXPECT_EQ(s->InsertPattern(nullptr, 0u), 1);
    // The expected text holds the class, a number and the message and is compared as a whole, so a
    // change to any of the three fails here.
    EXPECT_EQ(errors.lines, (std::vector<std::string> {"SDS_PatternSequence:1392:pattern == NULL"}));
    errors.lines.clear();
    // Programmable patterns, the sequence itself and a pattern another sequence holds.
    std::unique_ptr<ifcSDPartPatternCreate> button(library.sewButton->Create());
    // Inserting answers 1 for a refusal and 0 for success. The button is still owned by its
    // unique_ptr after the refusal.
    EXPECT_EQ(s->InsertPattern(button.get(), 0u), 1);
    EXPECT_EQ(s->InsertPattern(static_cast<ifcSDPatternCreate*>(s), 0u), 1);
    ifcSDPattern* held = pattern();
    s->PushBack(held);
    std::unique_ptr<ifcSDPatternCreate> other(factory.Create());
    EXPECT_EQ(other->GetPatternSequenceIfc()->InsertPattern(held, 0u), 1);
    // A pattern can be in a sequence only once, so even its own sequence refuses to insert it
    // again.
    EXPECT_EQ(s->InsertPattern(held, 0u), 1);
    EXPECT_EQ(s->GetNumberOfItems(), 1u);
    EXPECT_TRUE(errors.lines.empty());
    std::unique_ptr<ifcSDNormalPatternCreate> kept(pattern());
    EXPECT_EQ(s->InsertPattern(kept.get(), static_cast<ifcSDPatternIterator*>(nullptr)), 1);
    EXPECT_EQ(s->InsertCommand(SD_CMD_FIX, static_cast<ifcSDPatternIterator*>(nullptr)), 1);
    EXPECT_EQ(errors.lines, (std::vector<std::string> {"SDS_PatternSequence:1370:position == NULL",
                                "SDS_PatternSequence:1304:position == NULL"}));

    // An iterator on no item inserts at the front; an index beyond the end appends.
    std::unique_ptr<ifcSDPatternIterator> before(s->CreatePatternIterator(0));
    EXPECT_EQ(s->InsertCommand(SD_CMD_CUT, before.get()), 0);
    EXPECT_EQ(s->InsertCommand(SD_CMD_STOP, 99u), 0);
    // The cut went in front of the held pattern, and index 99 was treated as the end.
    EXPECT_EQ(shape(s), "2P1");

    std::unique_ptr<ifcSDPatternIterator> it(s->CreatePatternIterator(0));
    // A new iterator stands before the first item, so there is nothing to delete.
    EXPECT_EQ(s->Delete(it.get()), 1);
    // Starting on the last item, the forward steps leave the iterator past the end, where Delete
    // refuses as well.
    it->First(SD_DIRECTION_BACKWARD);
    it->Next(SD_DIRECTION_FORWARD);
    it->Next(SD_DIRECTION_FORWARD);
    EXPECT_EQ(s->Delete(it.get()), 1);
    EXPECT_EQ(s->Delete(nullptr), 1);

    s->NotifyDelete();
    EXPECT_EQ(errors.lines.back(), "SDS_PatternSequence:1756:Pattern in sequence illegaly deleted");
}

TEST_F(PatternSequence, InsertedSequencesAreFlattened)
{
    SDS_PatternSequence* s = sequence();
    s->PushBack(pattern());
    s->PushBack(pattern());
    auto* inner = dynamic_cast<SDS_PatternSequence*>(factory.Create());
    inner->PushBack(pattern());
    inner->PushBack(SD_CMD_STOP);
    inner->PushBack(pattern());
    // The ids are collected now because a successful insert takes over the inner sequence, and the
    // pointer must not be used after that.
    std::vector<unsigned short> innerIds;
    for (unsigned int i = 0; i < 3; ++i) innerIds.push_back(inner->GetItemAt(i)->GetNodeId());
    Log log;
    ItemRecorder items(log);
    s->AttachSequenceObserver(&items);
    ASSERT_EQ(s->InsertPattern(static_cast<ifcSDPatternCreate*>(inner), 1u), 0);
    EXPECT_EQ(shape(s), "PP1PP");
    // Observers see one notice for each inner item, at rising indexes from 1, and none for the
    // inner sequence itself. The items arrive under new ids, so ids noted before the insert no
    // longer find them.
    EXPECT_EQ(log, (Log {"insert 1 type 6", "insert 2 type 14", "insert 3 type 6"}));
    for (unsigned int i = 1; i <= 3; ++i)
        EXPECT_EQ(std::count(innerIds.begin(), innerIds.end(), s->GetItemAt(i)->GetNodeId()), 0);
    // An empty sequence inserts nothing and is gone too.
    EXPECT_EQ(s->InsertPattern(factory.Create(), 0u), 0);
    EXPECT_EQ(s->GetNumberOfItems(), 5u);
    // The recorder is a local that goes before the fixture's sequence. Left attached, it would be
    // called after its end when the sequence is destroyed.
    s->DetachSequenceObserver(&items);
}

TEST_F(PatternSequence, DuplicatesGoBeforeTheItemInOneBracket)
{
    SDS_PatternSequence* s = sequence();
    s->PushBack(SD_CMD_FIX);
    ifcSDPattern* p = pattern();
    s->PushBack(p);
    Log log;
    FlagRecorder external(log, "external");
    s->Attach(&external);
    std::unique_ptr<ifcSDPatternIterator> it(s->CreatePatternIterator(0));
    it->GoToNodeId(p->GetNodeId());
    // The three copies take indexes 1 to 3 and push the original from 1 to 4. The iterator follows
    // the original, so its position, counted from one, goes from 2 to 5.
    ASSERT_EQ(s->Duplicate(it.get(), 3), 0);
    EXPECT_EQ(shape(s), "0PPPP");
    EXPECT_EQ(s->GetPositionFor(p->GetNodeId()), 4u);
    EXPECT_EQ(it->GetPosition(), 5u);
    EXPECT_EQ(log, (Log {"external 800"}));
    log.clear();
    // A count of zero succeeds and sends no notice.
    EXPECT_EQ(s->Duplicate(it.get(), 0), 0);
    EXPECT_TRUE(log.empty());
    it->First(SD_DIRECTION_FORWARD);
    ASSERT_EQ(s->Duplicate(it.get(), 1), 0);
    EXPECT_EQ(shape(s), "00PPPP");
    EXPECT_EQ(s->Duplicate(nullptr, 1), 1);
    std::unique_ptr<ifcSDPatternIterator> nowhere(s->CreatePatternIterator(0));
    EXPECT_EQ(s->Duplicate(nowhere.get(), 1), 1);
    // A null iterator and an iterator standing on no item are both refused with 1, but each logs
    // its own message.
    EXPECT_EQ(errors.lines, (std::vector<std::string> {"SDS_PatternSequence:508:no valid pattern iterator",
                                "SDS_PatternSequence:513:no valid item to create iterator from"}));
    s->Detach(&external);
}

TEST_F(PatternSequence, ClonesHaveNewIdsTheSameItemsAndNoObservers)
{
    SDS_PatternSequence* s = sequence();
    ifcSDNormalPatternCreate* withFabric = pattern();
    withFabric->CreateFabric(2);
    s->PushBack(withFabric);
    s->PushBack(SD_CMD_CUT);
    ASSERT_EQ(s->CreateFabric(2), 1);
    ASSERT_EQ(s->SelectFabric(2, 0), 1);
    Log log;
    FlagRecorder external(log, "external");
    s->Attach(&external);
    std::unique_ptr<ifcSDPattern> clone(static_cast<ifcSDPatternCreate*>(s)->Clone());
    auto* c = dynamic_cast<SDS_PatternSequence*>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->GetNodeId(), s->GetNodeId());
    EXPECT_EQ(shape(c), "P2");
    // Items are copied under new ids, so an id taken from the original cannot be used to find an
    // item in the clone.
    EXPECT_NE(c->GetItemAt(0)->GetNodeId(), s->GetItemAt(0)->GetNodeId());
    EXPECT_NE(c->GetItemAt(1)->GetNodeId(), s->GetItemAt(1)->GetNodeId());
    EXPECT_EQ(c->GetCurrentFabric(), 2);
    EXPECT_EQ(c->observerCount(), 0u);
    // The recorder is attached to the original, so a push into the clone must not reach it.
    c->PushBack(SD_CMD_FIX);
    EXPECT_TRUE(log.empty());
    s->Detach(&external);
}

TEST_F(PatternSequence, ItemsOfBothKinds)
{
    SDS_SequenceItem cut(SD_CMD_CUT);
    EXPECT_EQ(cut.GetSdType(), SD_TYPE_CUT);
    EXPECT_EQ(cut.GetCommandType(), SD_CMD_CUT);
    EXPECT_EQ(cut.GetCommandIfc(), static_cast<ifcSDCommand*>(&cut));
    // A command number outside the known ones is not kept: the item reports type 0 and SD_CMD_NONE
    // instead of 7.
    SDS_SequenceItem odd(static_cast<SD_CMD_PATTERN>(7));
    EXPECT_EQ(odd.GetSdType(), 0);
    EXPECT_EQ(odd.GetCommandType(), SD_CMD_NONE);
    // Copying an item takes a pointer and gives the copy an id of its own.
    SDS_SequenceItem copy(&cut);
    EXPECT_NE(copy.GetNodeId(), cut.GetNodeId());
    EXPECT_EQ(copy.GetDefaultLengthFactor().GetFloat(), SDS_SCALE_FACTOR_UNDEFINED.GetFloat());

    struct Watcher : ifcSDCommandObserver {
        int told = 0;
        void NotifyDelete(ifcSDCommand*) override { ++told; }
    } watcher;
    {
        SDS_SequenceItem stop(SD_CMD_STOP);
        // Attaching the same observer twice is not filtered out, so the item's end is told to it
        // twice. The inner block exists to destroy the item before the count is checked.
        stop.Attach(&watcher);
        stop.Attach(&watcher);
    }
    EXPECT_EQ(watcher.told, 2);

    // A pattern already beyond the upper needle limit has no room to widen there.
    SDS_FontCharacterPatternFactory characters;
    std::unique_ptr<ifcSDFontCharacterPatternCreate> created(characters.Create());
    auto* p = dynamic_cast<SDS_FontCharacterPattern*>(created.get());
    SD_SCALE_SETTINGS sc;
    sc.widthMin = 0;
    sc.widthDefault = 1000;
    sc.widthMax = 9000;
    sc.lengthMax = 1000;
    p->SetScaleSettings(sc);
    p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, {0x80, 0x2D, 0x03, 0xE8, 0x00, 0x00, 0x80, 0x0D}, 1, 1, 1));
    SD_PATTERN_STATIC_PARAMETERS sp = p->GetStaticParameters();
    sp.widthBaseline = 1;
    p->SetStaticParameters(sp);
    SD_SETTING u = p->GetUserSettings();
    u.needleStartPos = 6000;
    p->SetUserSettings(u);
    // Called again after each change of needleStartPos, so that the item judges the pattern by its
    // current position.
    p->updateProperties();
    SDS_SequenceItem item(static_cast<ifcSDFontCharacterPatternCreate*>(p));
    // With the needle start at 6000 the room above is used up and the answer is 0, not the
    // pattern's present width.
    EXPECT_EQ(item.GetMaxWidth(), 0u);
    u.needleStartPos = 0;
    p->SetUserSettings(u);
    p->updateProperties();
    // 1000 wide and 3500 of room above its largest x.
    EXPECT_EQ(item.GetMaxWidth(), 4500u);
}

TEST_F(PatternSequence, IteratorsWalkEveryOrderAndKeepTheirPlace)
{
    SDS_PatternSequence* s = sequence();
    // Mirroring visits the patterns from last to first, but a run of commands between two patterns
    // keeps its forward order, as C4 C5 shows. Commands before the first pattern still come first
    // and those after the last pattern still come last, as C0 and C3 show in "CPPC". With commands
    // only, nothing is reversed.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"PCPPCCPC", "P6 C4 C5 P3 P2 C1 P0 C7 "},
        {"CPPC", "C0 P2 P1 C3 "},
        {"CCPCC", "C0 C1 P2 C3 C4 "},
        {"PP", "P1 P0 "},
        {"CC", "C0 C1 "},
    };
    for (const auto& [items, mirrored] : table) {
        // The same sequence serves all rows, so the items of the row before are removed first.
        s->Clear();
        for (char k : items) {
            if (k == 'P') s->PushBack(pattern());
            else s->PushBack(SD_CMD_FIX);
        }
        std::unique_ptr<ifcSDPatternIterator> it(s->CreatePatternIterator(0));
        EXPECT_EQ(walk(it.get(), true), mirrored) << items;
        std::string forward;
        for (std::size_t i = 0; i < items.size(); ++i) forward += std::string(1, items[i]) + std::to_string(i) + " ";
        EXPECT_EQ(walk(it.get(), false), forward) << items;
    }
    s->Clear();
    s->PushBack(pattern());
    s->PushBack(pattern());
    s->PushBack(SD_CMD_STOP);
    s->PushBack(SD_CMD_CUT);
    std::unique_ptr<ifcSDPatternIterator> it(s->CreatePatternIterator(0));
    EXPECT_EQ(walk(it.get(), false, SD_DIRECTION_BACKWARD), "C3 C2 P1 P0 ");
    it->First(SD_DIRECTION_FORWARD);
    it->Next(SD_DIRECTION_FORWARD);
    // The iterator is on the second pattern, with a stop and a cut behind it. It still counts as
    // first from the back, so trailing commands are not considered.
    EXPECT_EQ(it->IsFirst(SD_DIRECTION_BACKWARD), 1);
    EXPECT_EQ(it->IsFirst(SD_DIRECTION_FORWARD), 0);
    unsigned short onItem = it->GetCurrentNodeId();
    // Inserts at and before the current item move it on; after it, nothing changes.
    s->InsertCommand(SD_CMD_FIX, 1u);
    EXPECT_EQ(it->GetCurrentNodeId(), onItem);
    // The insert at index 1 pushes the item from index 1 to 2, which is position 3. The later
    // insert at index 4 lies behind it and leaves the position alone.
    EXPECT_EQ(it->GetPosition(), 3u);
    s->InsertCommand(SD_CMD_FIX, 4u);
    EXPECT_EQ(it->GetPosition(), 3u);
    // The iterator is its item: the proxy faces act on the item's pattern.
    ASSERT_NE(it->GetPatternIfc(), nullptr);
    EXPECT_EQ(it->GetPatternIfc()->GetNodeId(), onItem);
    EXPECT_EQ(it->GetCommandIfc(), nullptr);
    std::unique_ptr<ifcSDPatternIterator> fixed(s->CreatePatternIteratorSetAt(0, onItem));
    EXPECT_EQ(fixed->IsCurrentPattern(), 1);
    // Deleting the current item leaves the iterator on the one that followed.
    ASSERT_EQ(s->Delete(it.get()), 0);
    EXPECT_EQ(it->GetPosition(), 3u);
    EXPECT_EQ(it->IsCurrentCommand(), 1);
    // Only the iterator handed to Delete moves on to the follower. The other one on the same item
    // is left without a current item, and its node id reads 0.
    EXPECT_EQ(fixed->IsCurrentPattern(), 0);
    EXPECT_EQ(fixed->GetCurrentNodeId(), 0);

    unsigned short nodes[8] = {};
    it->GetNodes(nodes, 8, 0);
    EXPECT_EQ(nodes[0], s->GetItemAt(0)->GetNodeId());
    EXPECT_EQ(nodes[4], s->GetItemAt(4)->GetNodeId());
    // GetNodes moves the iterator itself: it stood at position 3 before the call and is done
    // afterwards. Set the position again before using the iterator further.
    EXPECT_EQ(it->IsDone(SD_DIRECTION_FORWARD), 1);
    EXPECT_EQ(it->GoToNodeId(0xFFFF), 0);

    // An iterator that outlives its sequence acts on nothing.
    std::unique_ptr<ifcSDPatternIterator> survivor(s->CreatePatternIterator(0));
    survivor->First(SD_DIRECTION_FORWARD);
    it.reset();
    fixed.reset();
    owned.reset();
    // With the sequence gone the iterator reports that it is done, so a loop over it ends, and its
    // faces answer null.
    EXPECT_EQ(survivor->IsDone(SD_DIRECTION_FORWARD), 1);
    EXPECT_EQ(survivor->GetPatternIfc(), nullptr);
    EXPECT_EQ(dynamic_cast<SDS_PatternIterator*>(survivor.get())->CreateSDS_IfcStitchIterator(0), nullptr);
}

TEST_F(PatternSequence, NonVolatileIteratorsKeepTheirCache)
{
    SDS_PatternSequence* s = sequence();
    s->PushBack(pattern());
    s->PushBack(SD_CMD_STOP);
    std::unique_ptr<ifcSDPatternIterator> it(s->CreatePatternIterator(SD_PATTERN_ITERATOR_SEQUENCE_NOT_VOLATILE));
    it->First(SD_DIRECTION_FORWARD);
    s->InsertCommand(SD_CMD_CUT, 0u);
    // The cut pushes the pattern to position 2, which a volatile iterator would follow. This one
    // keeps position 1 and the cached kind, so after a change to the sequence it can call a
    // command a pattern.
    EXPECT_EQ(it->GetPosition(), 1u);
    EXPECT_EQ(it->IsCurrentPattern(), 1);
    // The faces act on what the sequence now holds there.
    EXPECT_EQ(it->GetPatternIfc()->GetNodeId(), s->GetItemAt(0)->GetNodeId());
    // Calling sequence() again destroys the first sequence while its iterator is still alive. On
    // an empty sequence First gives position 1 although no item is there, so test IsDone and not
    // the position.
    std::unique_ptr<ifcSDPatternIterator> empty(sequence()->CreatePatternIterator(0));
    empty->First(SD_DIRECTION_FORWARD);
    EXPECT_EQ(empty->GetPosition(), 1u);
    EXPECT_EQ(empty->IsDone(SD_DIRECTION_FORWARD), 1);
    EXPECT_EQ(empty->IsDoneLengthMirrored(), 1);
    EXPECT_EQ(dynamic_cast<SDS_PatternIterator*>(empty.get())->GetCurrentType(), 0);
}

namespace {
// Makes a character with a default length of 90 and a default width of 10, and with the given
// kerning on either side. The caller has to pass it to a sequence, which then owns it.
ifcSDPattern* Character(SDS_FontCharacterPatternFactory& factory, int before, int after)
{
    ifcSDFontCharacterPatternCreate* c = factory.Create();
    SD_SCALE_SETTINGS sc;
    sc.lengthMax = sc.widthMax = 100000;
    sc.lengthDefault = 90;
    sc.widthDefault = 10;
    c->SetScaleSettings(sc);
    SD_FONT_CHARACTER_PARAMETERS fc;
    fc.kerningBefore = before;
    fc.kerningAfter = after;
    c->SetFontCharParameters(fc);
    // Two stitches and a closing stitch of command 7.
    c->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, {10, 20, 0, 30, 0x80, 0x31, 0x02, 0x00, 0x28, 0x80, 0x11}, 1, 1, 1));
    return c;
}
} // namespace

TEST_F(PatternSequence, NeighbouringCharactersAreKerned)
{
    SDS_FontCharacterPatternFactory characters;
    SDS_PatternSequence* s = sequence();
    s->PushBack(Character(characters, -5, 10));
    s->PushBack(Character(characters, -20, 30));
    s->PushBack(Character(characters, -40, 50));
    s->updatePropertiesCalculateKerning();
    // An item's kerning is its own kerningAfter plus the kerningBefore of the next character: 10 -
    // 20 = -10, then 30 - 40 = -10. The last character has no follower and gets 0.
    EXPECT_EQ(s->GetItemAt(0)->GetKerning(), 10 - 20);
    EXPECT_EQ(s->GetItemAt(1)->GetKerning(), 30 - 40);
    EXPECT_EQ(s->GetItemAt(2)->GetKerning(), 0);
    // A command between two characters breaks the pair, so the second one drops from -10 to 0.
    s->InsertCommand(SD_CMD_STOP, 2u);
    s->updatePropertiesCalculateKerning();
    EXPECT_EQ(s->GetItemAt(1)->GetKerning(), 0);
    // The kerned end of the first character is where the second starts.
    SD_GEOMETRIC_PROPERTIES g = s->GetGeometricProperties();
    // Only the first character is still kerned, by -10, so it adds 90 - 40 - 10 = 40. The other
    // two add 90 each, which makes 220.
    EXPECT_EQ(g.endY, (90 - 40 - 10) + 90 + 90);
}

TEST_F(PatternSequence, PropertiesMergeItemsAndPlaceThem)
{
    SDS_PatternSequence* s = sequence();
    // Commands only: all-zero properties, settings reset.
    s->PushBack(SD_CMD_STOP);
    EXPECT_EQ(s->GetGeometricProperties(), SD_GEOMETRIC_PROPERTIES());
    EXPECT_EQ(s->GetSettings().threadTension, 46);
    // Reading the properties brought them up to date and cleared the dirty flag.
    EXPECT_FALSE(s->propertiesAreDirty());

    ifcSDNormalPatternCreate* a = pattern();
    ifcSDNormalPatternCreate* b = pattern();
    SD_SETTING ua = a->GetUserSettings(), ub = b->GetUserSettings();
    ua.threadTension = 40;
    ua.threadPortion = 70;
    ub.threadTension = 30;
    ub.threadPortion = 90;
    a->SetUserSettings(ua);
    b->SetUserSettings(ub);
    // Read before the pattern joins the sequence, to have its own end point for comparison.
    SD_GEOMETRIC_PROPERTIES ga = a->GetGeometricProperties();
    s->PushBack(a);
    s->PushBack(b);
    s->PushBack(SD_CMD_CUT);
    SD_GEOMETRIC_PROPERTIES g = s->GetGeometricProperties();
    SD_DYNAMIC_PROPERTIES d = s->GetDynamicProperties();
    // Each pattern starts where the one before it ended, so two equal patterns end at twice the
    // distance. The commands add nothing.
    EXPECT_EQ(g.endY, 2 * ga.endY);
    EXPECT_EQ(d.hasCommand2, 1);
    EXPECT_EQ(d.hasCommand4, 1);
    EXPECT_EQ(d.hasCommand8, 0);
    // Both merged values come from b here: the lower tension of 40 and 30, and the higher portion
    // of 70 and 90.
    EXPECT_EQ(s->GetSettings().threadTension, 30);
    EXPECT_EQ(s->GetSettings().threadPortion, 90);
    EXPECT_EQ(s->GetUserSettings().threadTension, 30);
    EXPECT_EQ(s->GetUserSettings().length, static_cast<unsigned int>(g.maxY - g.minY));
    EXPECT_FLOAT_EQ(s->getLengthScale(), 1.0f);

    // Each item where the sewing reaches it; past the end, the sequence's end point.
    std::unique_ptr<ifcSDPatternIterator> it(s->CreatePatternIterator(0));
    it->First(SD_DIRECTION_FORWARD);
    it->Next(SD_DIRECTION_FORWARD);
    EXPECT_EQ(s->GetRelativeProperties(it.get()).x, 0);
    it->Next(SD_DIRECTION_FORWARD);
    SD_RELATIVE_PROPERTIES second = s->GetRelativeProperties(it.get());
    // For an item the y value has the opposite sign of endY, so b lies at -ga.endY. The end point
    // read below has the sign of endY itself.
    EXPECT_EQ(second.y, -ga.endY);
    while (!it->IsDone(SD_DIRECTION_FORWARD)) it->Next(SD_DIRECTION_FORWARD);
    SD_RELATIVE_PROPERTIES end = s->GetRelativeProperties(it.get());
    EXPECT_EQ(end.x, g.endX + g.endZ);
    EXPECT_EQ(end.y, g.endY);
    EXPECT_EQ(s->GetRelativeProperties(nullptr).x, 0);
    EXPECT_EQ(errors.lines, (std::vector<std::string> {"SDS_PatternSequence:1082:no valid pattern iterator"}));

    Rect_T<int> area;
    s->GetCoveredArea(AffineTransform(), area);
    EXPECT_EQ(area.getY2() - area.getY1(), g.maxY - g.minY);
    EXPECT_EQ(s->GetControllableProperties() & 0x2000, 0x2000u);

    // Mirrored in length: commands before the first pattern take the last pattern's place.
    s->InsertCommand(SD_CMD_FIX, 0u);
    ASSERT_EQ(s->LengthMirror(), 1);
    // Called for its effect, not its result: it recomputes the item positions after the mirroring,
    // before they are read below.
    s->GetGeometricProperties();
    SD_RELATIVE_PROPERTIES lead = s->GetItemAt(0)->GetRelativeProperties();
    // The new fix moves b, the last pattern, from index 2 to index 3.
    SD_RELATIVE_PROPERTIES lastPattern = s->GetItemAt(3)->GetRelativeProperties();
    EXPECT_EQ(lead.x, lastPattern.x);
    EXPECT_EQ(lead.y, lastPattern.y);
}

TEST_F(PatternSequence, ItemWideSettingsAreTakenByAllItemsOrByNone)
{
    SDS_PatternSequence* s = sequence();
    ifcSDNormalPatternCreate* a = pattern();
    ifcSDNormalPatternCreate* b = pattern();
    SD_SCALE_SETTINGS sc = a->GetScaleSettings();
    // The wide range leaves both patterns room to grow, so neither limit is reported as reached.
    sc.lengthMin = 1000;
    sc.lengthMax = 40000;
    a->SetScaleSettings(sc);
    b->SetScaleSettings(sc);
    s->PushBack(a);
    s->PushBack(b);
    unsigned int lengthA = a->GetUserSettings().length, lengthB = b->GetUserSettings().length;
    int low = 0, high = 0;
    s->LengthLimit(low, high);
    EXPECT_EQ(low + high, 0);
    Log log;
    FlagRecorder external(log, "external");
    s->Attach(&external);
    ASSERT_EQ(s->LengthInc(), 1);
    EXPECT_GT(a->GetUserSettings().length, lengthA);
    EXPECT_GT(s->getLengthScale(), 1.0f);
    // The items' changes reach the observers once, combined.
    EXPECT_EQ(log.size(), 1u);
    lengthA = a->GetUserSettings().length;
    lengthB = b->GetUserSettings().length;

    // The second item can no longer grow: the first takes its change back.
    sc.lengthMax = lengthB;
    b->SetScaleSettings(sc);
    float before = s->getLengthScale();
    EXPECT_EQ(s->LengthInc(), 0);
    EXPECT_EQ(a->GetUserSettings().length, lengthA);
    EXPECT_EQ(b->GetUserSettings().length, lengthB);
    EXPECT_FLOAT_EQ(s->getLengthScale(), before);

    // Mirrors go to every item and the sequence's own flag follows them.
    ASSERT_EQ(s->WidthMirror(), 1);
    EXPECT_EQ(s->GetMirrorWidth(), 1);
    EXPECT_EQ(a->GetUserSettings().widthMirrored, 1);
    EXPECT_EQ(b->GetUserSettings().widthMirrored, 1);
    EXPECT_EQ(s->LengthScale(2.0f), 0);
    s->Detach(&external);

    // Settings of the sequence alone.
    ASSERT_EQ(s->CreateFabric(4), 1);
    // The fabric already exists after the first call, so creating it again answers 0.
    EXPECT_EQ(s->CreateFabric(4), 0);
    ASSERT_EQ(s->ThreadTensionSet(96), 1);
    // One step raises the tension from 96 to 98, and the next step is refused.
    EXPECT_EQ(s->ThreadTensionInc(), 1);
    EXPECT_EQ(s->GetUserSettings().threadTension, 98);
    EXPECT_EQ(s->ThreadTensionInc(), 0);
    EXPECT_EQ(s->ThreadPortionSet(27), 0);
    EXPECT_EQ(s->ThreadPortionSet(128), 1);
    EXPECT_EQ(s->DensityInc(), 0);
    s->NeedleStartPosLimit(low, high);
    int itemLow = 0, itemHigh = 0;
    a->NeedleStartPosLimit(itemLow, itemHigh);
    EXPECT_EQ(low, itemLow);
}

TEST_F(PatternSequence, RecommendationsAreMergedFromTheItems)
{
    SDS_PatternSequence* s = sequence();
    s->PushBack(SD_CMD_FIX);
    SD_SEW_RECOMMENDATIONS stored;
    stored.flags = 0x8;
    s->SetRecommendations(stored);
    // Commands only: nothing merged, the stored ones stand.
    EXPECT_EQ(s->GetRecommendations().flags, 0x8);
    // With commands only there was nothing to merge, so reading does not clear the flag.
    EXPECT_TRUE(s->recommendationsAreDirty());
    ifcSDNormalPatternCreate* a = pattern();
    ifcSDNormalPatternCreate* b = pattern();
    SD_SEW_RECOMMENDATIONS ra, rb;
    ra.flags = SD_RECOMMEND_STABILIZER | SD_RECOMMEND_INLAY_THREAD;
    rb.flags = SD_RECOMMEND_GLIDE_PLATE | SD_RECOMMEND_NO_TOP_FEEDER;
    a->SetRecommendations(ra);
    b->SetRecommendations(rb);
    s->PushBack(a);
    s->PushBack(b);
    // The stabilizer flag of a is joined with both flags of b, but the inlay thread flag of a is
    // not carried over to the sequence.
    EXPECT_EQ(s->GetRecommendations().flags, SD_RECOMMEND_STABILIZER | SD_RECOMMEND_GLIDE_PLATE | SD_RECOMMEND_NO_TOP_FEEDER);
    EXPECT_FALSE(s->recommendationsAreDirty());
}

TEST_F(PatternSequence, SelectionsFollowTheirItemsAndChangeThemTogether)
{
    SDS_PatternSequence* s = sequence();
    ifcSDNormalPatternCreate* a = pattern();
    ifcSDNormalPatternCreate* b = pattern();
    s->PushBack(a);
    s->PushBack(SD_CMD_STOP);
    s->PushBack(b);
    s->PushBack(pattern());
    std::unique_ptr<ifcSDPatternSelection> selection(s->CreatePatternSelection());
    ASSERT_NE(selection, nullptr);
    // Empty: scales pass, mirrors and steps refuse, limits are both reached.
    EXPECT_EQ(selection->LengthScale(1.0f), 1);
    EXPECT_EQ(selection->LengthMirror(), 0);
    EXPECT_EQ(selection->LengthInc(), 0);
    int low = 0, high = 0;
    selection->LengthLimit(low, high);
    EXPECT_EQ(low + high, 2);
    EXPECT_EQ(selection->DeleteSelected(), 0);
    // With nothing selected, duplicating counts as success while deleting does not.
    EXPECT_EQ(selection->DuplicateSelected(2), 1);

    EXPECT_EQ(selection->SelectNodeId(0xFFFF), 0);
    EXPECT_EQ(selection->SelectNodeId(a->GetNodeId()), 1);
    EXPECT_EQ(selection->SelectNodeId(a->GetNodeId()), 0);
    selection->SelectAll();
    // Selecting all includes the stop. It does not block the mirroring below, which still reaches
    // the patterns.
    EXPECT_EQ(selection->GetNumSelected(), 4u);
    ASSERT_EQ(selection->WidthMirror(), 1);
    EXPECT_EQ(a->GetUserSettings().widthMirrored, 1);
    EXPECT_EQ(b->GetUserSettings().widthMirrored, 1);
    EXPECT_EQ(selection->WidthBalanceInc(), 0);
    selection->WidthBalanceLimit(low, high);
    // Both limits count as reached, which matches the refused step above.
    EXPECT_EQ(low + high, 2);

    // An item deleted through the sequence leaves the selection; the others stay.
    std::unique_ptr<ifcSDPatternIterator> it(s->CreatePatternIterator(0));
    it->GoToNodeId(b->GetNodeId());
    ASSERT_EQ(s->Delete(it.get()), 0);
    EXPECT_EQ(selection->GetNumSelected(), 3u);
    EXPECT_EQ(selection->IsSelected(a->GetNodeId()), 1);
    it.reset();

    // Duplicated copies are not selected; deleting the selected leaves the copies.
    EXPECT_EQ(selection->DeselectNodeId(s->GetItemAt(1)->GetNodeId()), 1);
    EXPECT_EQ(selection->DeselectNodeId(s->GetItemAt(1)->GetNodeId()), 0);
    ASSERT_EQ(selection->DuplicateSelected(1), 1);
    // Each selected pattern gets one copy and the stop gets none, so "P1P" becomes "PP1PP".
    // Deleting the selected originals then leaves "P1P" again, made of copies.
    EXPECT_EQ(shape(s), "PP1PP");
    ASSERT_EQ(selection->DeleteSelected(), 1);
    EXPECT_EQ(shape(s), "P1P");
    EXPECT_EQ(selection->GetNumSelected(), 0u);

    // After the sequence goes the selection reports it.
    selection->SelectAll();
    // The selection outlives its sequence: it counts no items, and a further select answers 0 and
    // logs an error.
    owned.reset();
    EXPECT_EQ(selection->GetNumSelected(), 0u);
    EXPECT_EQ(selection->SelectNodeId(1), 0);
    EXPECT_EQ(errors.lines.back(), "SDS_PatternSelection:509:Sequence deleted");
}

namespace {
// Keeps what the last maker call received, as a global because the maker is a plain function
// without a context argument. The position starts at 99 so that a recorded 0 proves the maker was
// called.
struct SewingCall {
    SDS_IfcPattern* sequence = nullptr;
    unsigned int mode = 0;
    OMOSMutex* mutex = nullptr;
    unsigned int itemPosition = 99;
    int calls = 0;
} gSewingCall;

// Returning null plays a maker that refuses. It does not release the item iterator it was given,
// so the sequence has to do that.
SDS_IfcSewingIterator* RecordingSewingMaker(SDS_IfcPattern* sequence, SDS_IfcPatternIterator* items,
    RCPtr<SharedMutex> mutex, unsigned int mode)
{
    gSewingCall.sequence = sequence;
    gSewingCall.mode = mode;
    gSewingCall.mutex = mutex->GetTheMutex();
    gSewingCall.itemPosition = items->GetPosition();
    ++gSewingCall.calls;
    return nullptr;
}
} // namespace

TEST_F(PatternSequence, SewingIteratorsAreMadeByTheInstalledMaker)
{
    SDS_PatternSequence* s = sequence();
    s->PushBack(pattern());
    // Without an installed maker the call answers null.
    EXPECT_EQ(s->CreateSewingIterator(), nullptr);
    SDS_InstallSequenceIteratorMakers(RecordingSewingMaker, nullptr);
    gSewingCall = SewingCall();
    EXPECT_EQ(s->CreateSewingIterator(), nullptr);
    EXPECT_EQ(gSewingCall.calls, 1);
    EXPECT_EQ(gSewingCall.sequence, static_cast<SDS_IfcPattern*>(s));
    // Without an argument the sequence passes the full mode mask; below, an explicit 0x8 arrives
    // unchanged.
    EXPECT_EQ(gSewingCall.mode, SDS_SewingIteratorModeMask);
    EXPECT_EQ(gSewingCall.mutex, s->getM_mutex()->GetTheMutex());
    // A fresh pattern iterator, before the first item.
    EXPECT_EQ(gSewingCall.itemPosition, 0u);
    s->CreateSewingIterator(0x8);
    EXPECT_EQ(gSewingCall.mode, 0x8u);
    EXPECT_EQ(s->CreateStitchIterator(), nullptr);
    // The makers are global, so they are removed again to keep later tests independent of this
    // one.
    SDS_InstallSequenceIteratorMakers(nullptr, nullptr);
    // The pattern iterators the refused walkers got are gone again.
    EXPECT_EQ(s->sequenceObserverCount(), 0u);
}
