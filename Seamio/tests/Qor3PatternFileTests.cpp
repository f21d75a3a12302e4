/*
 * Checks how pattern files and shape records are written and read back. The helpers in the unnamed
 * namespace have the library's own parsers serialize single records, and sp3() wraps those in a
 * header and a root record to give a complete file in memory. Tests pass such bytes to the file
 * manager through the fixture's load(), either whole, altered in one place or cut short, and look
 * at the pattern that comes back or at its absence. Further tests send a composite's shape through
 * a ".vp3" file, drive the shape record parser directly and exercise the area fill of a shape. The
 * library must be initialised before its factories or the manager are used, which the fixture does
 * around each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "MemoryFile.h"
#include "StitchDataTestSupport.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDButtonHolePatternCreate.h"
#include "Seamio/Interfaces/ifcSDCompositeDesign.h"
#include "Seamio/Interfaces/ifcSDCompositeDesignCreate.h"
#include "Seamio/Interfaces/ifcSDCompositeDesignFactory.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDEmbroideryIterator.h"
#include "Seamio/Interfaces/ifcSDEmbroideryShapeFactory.h"
#include "Seamio/Interfaces/ifcSDNormalDesignFactory.h"
#include "Seamio/Interfaces/ifcSDNormalPattern.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternCreate.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternFactory.h"
#include "Seamio/Interfaces/ifcSDPatternDesign.h"
#include "Seamio/Interfaces/ifcSDPatternDesignFactory.h"
#include "Seamio/Interfaces/ifcSDPatternIterator.h"
#include "Seamio/Interfaces/ifcSDPatternSequence.h"
#include "Seamio/Interfaces/ifcSDPatternSequenceFactory.h"
#include "Seamio/OutlinePatterns/SDOutlineRecords.h"
#include "Seamio/PatternModel/SDS_ButtonHolePattern.h"
#include "Seamio/Qor3/SDF_QOR3ParserButtonHole.h"
#include "Seamio/Qor3/SDF_QOR3ParserC004.h"
#include "Seamio/Qor3/SDF_QOR3ParserC032.h"
#include "Seamio/Qor3/SDF_QOR3ParserC038.h"
#include "Seamio/Qor3/SDF_QOR3ParserPattern.h"
#include "Seamio/Qor3/SDF_QOR3Save.h"
#include "Seamio/Qor3/SDF_QORSP3Load.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeBase.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeFillArea.h"
#include "Seamio/Shapes/SDE_IfcEmbroideryShape.h"
#include "Seamio/Storage/SDF_ExtensionLoad.h"
#include "Seamio/Storage/SDF_ExtensionMatch.h"
#include "Seamio/Storage/SDF_ExtensionSave.h"
#include "Seamio/Storage/SDF_Storage.h"
#include "Seamio/Storage/ifcSDFileManager.h"

namespace {
using Bytes = std::vector<unsigned char>;
// The left side is taken by value, so it can be extended in place and returned while the caller's
// vector stays as it was.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// High byte first: 0x1234 becomes 0x12, 0x34. Bits above the lower sixteen are dropped by the
// casts.
Bytes be16(unsigned v) { return {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)}; }
Bytes be32(unsigned v) { return be16(v >> 16) + be16(v & 0xFFFF); }

// A ".sp3" file: header and produced-by text as the container's savers write
// them, then the root record around the given children.
Bytes sp3(const Bytes& children, unsigned count = 1, unsigned char bits = 12, unsigned char rootVersion = 0,
          unsigned rootClass = 2)
{
    // The root frame is two bytes of class, one of version and four of length. The length counts
    // only what follows it: 2 + 22 + 1 + 2 = 27 fixed bytes plus the children. It is computed from
    // the body, so a shortened child still sits in a root record whose length is right. The count
    // is written as given and need not match the children, which lets a test make the two
    // disagree.
    MemoryFile head;
    SDF_QOR3Save save;
    EXPECT_TRUE(save.writeQORHeader(&head));
    EXPECT_TRUE(save.writeProducedByStr(&head));
    const Bytes body = be16(0) + Bytes(22, 0) + Bytes{bits} + be16(count) + children;
    return head.bytes() + be16(rootClass) + Bytes{rootVersion} + be32(static_cast<unsigned>(body.size())) + body;
}

// Gives one class record as the parser frames it: class number in bytes 0 and 1, version in byte
// 2. The refusal test patches exactly those bytes. The first stitch byte is the caller's, so that
// a loaded pattern can be recognised through firstStitchByte().
Bytes normalPatternRecord(unsigned char firstByte)
{
    std::unique_ptr<ifcSDNormalPatternCreate> p(ifcSDNormalPatternFactory::Instance()->Create());
    p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_COMMON, {firstByte, 0x02, 0x03, 0x04}));
    SDF_QOR3ParserPattern parser(SD_TYPE_PATTERN);
    MemoryFile file;
    EXPECT_TRUE(parser.Serialize(&file, p.get()));
    return file.bytes();
}

// The part and its chunk of stitches carry the same number, 1, which is what ties the stitches to
// the part. There is one part, and the loading test counts on that.
Bytes buttonHoleRecord()
{
    std::unique_ptr<ifcSDButtonHolePatternCreate> p(ifcSDButtonHole4PatternFactory::Instance()->Create());
    SD_PART_DATA part;
    part.stitchDataNumber = 1;
    part.numberOfRepetitions = 2;
    p->AddPartdata(part);
    SD_PART_STITCH_DATA chunk;
    chunk.stitchDataNumber = 1;
    chunk.stitchData = MakeStitchData(SD_STITCH_DATA_COMMON, {0x01, 0x02, 0x03, 0x04});
    p->AddPartStitchdata(chunk);
    SDF_QOR3ParserC008 parser;
    MemoryFile file;
    EXPECT_TRUE(parser.Serialize(&file, p.get()));
    return file.bytes();
}

// A composite record whose pattern design holds a sequence of three patterns.
Bytes sequenceRecord()
{
    std::unique_ptr<ifcSDPatternCreate> sequence(ifcSDPatternSequenceFactory::Instance()->Create());
    for (unsigned char first : {0x11, 0x22, 0x33}) {
        // Each pattern is handed to the sequence as a raw pointer and not deleted here. The three
        // first bytes differ so that the loading test can tell the order of the items.
        ifcSDNormalPatternCreate* p = ifcSDNormalPatternFactory::Instance()->Create();
        p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_COMMON, {first, 0x02}));
        sequence->GetPatternSequenceIfc()->PushBack(p);
    }
    std::unique_ptr<ifcSDDesignCreate> design(ifcSDPatternDesignFactory::Instance()->Create());
    // The sequence is released because the design takes it over; leaving it in the unique_ptr as
    // well would delete it twice.
    design->GetPatternDesignIfc()->SetPattern(sequence.release());
    SDF_QOR3ParserC004 parser;
    MemoryFile file;
    EXPECT_TRUE(parser.Serialize(&file, design.get(), nullptr));
    return file.bytes();
}

// Builds an outline pattern from two kinds of object data, an outline with a left and a right side
// and a chunk of stitches, added in that order through the overloads of AddObjectdata.
Bytes outlineRecord()
{
    std::unique_ptr<ifcSDOutlinePatternCreate> p(ifcSDOutlinePatternFactory::Instance()->Create());
    SD_OUTLINE_OBJECT_DATA o;
    o.position = {100, 200};
    o.start = SD_OUTLINE_LEFT_LINE;
    o.end = SD_OUTLINE_RIGHT_LINE;
    o.left = {{0, 0}, {0, 2000}};
    o.right = {{600, 0}, {600, 2000}};
    p->AddObjectdata(o);
    SD_OUTLINE_STITCH_DATA stitches;
    stitches.position = {0, 2000};
    stitches.stitchData = MakeStitchData(SD_STITCH_DATA_COMMON, {0x01, 0x02, 0x03, 0x04});
    p->AddObjectdata(stitches);
    SDF_QOR3ParserC032 parser;
    MemoryFile file;
    EXPECT_TRUE(parser.Serialize(&file, p.get()));
    return file.bytes();
}

// The fuzzer's seeds, each made by the writers here; the last two are refused.
std::vector<std::pair<std::string, Bytes>> seedFiles()
{
    // The order matters: SeedFilesAreWhatTheWritersMake takes the last two entries as the refused
    // ones, so a new loadable seed belongs before them. The names are those of the files the bytes
    // are compared with.
    return {
        {"normal.sp3", sp3(normalPatternRecord(0x44))},
        {"buttonhole.sp3", sp3(buttonHoleRecord())},
        {"outline.sp3", sp3(outlineRecord())},
        {"sequence.sp3", sp3(sequenceRecord())},
        {"two_children.sp3", sp3(normalPatternRecord(1) + normalPatternRecord(2), 2)},
        {"root_version_1.sp3", sp3(normalPatternRecord(1), 1, 12, 1)},
    };
}

// A composite record whose only part is a composite holding a pattern design.
Bytes nestedCompositeRecord()
{
    // Only the outer composite is held by a unique_ptr. The inner composite, the design and the
    // pattern are passed on from the inside out as raw pointers, so each has its content before it
    // is handed to its parent.
    std::unique_ptr<ifcSDDesignCreate> outer(ifcSDCompositeDesignFactory::Instance()->Create());
    ifcSDDesignCreate* inner = ifcSDCompositeDesignFactory::Instance()->Create();
    ifcSDDesignCreate* design = ifcSDPatternDesignFactory::Instance()->Create();
    ifcSDNormalPatternCreate* p = ifcSDNormalPatternFactory::Instance()->Create();
    p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_COMMON, {0x01, 0x02}));
    design->GetPatternDesignIfc()->SetPattern(p);
    inner->GetCompositeDesignIfc()->AddChildDesign(design);
    outer->GetCompositeDesignIfc()->AddChildDesign(inner);
    SDF_QOR3ParserC004 parser;
    MemoryFile file;
    EXPECT_TRUE(parser.Serialize(&file, outer.get(), nullptr));
    return file.bytes();
}

// Gives 0 for no pattern, for a pattern that is not a normal one and for empty stitch data. Tests
// therefore use first bytes other than 0, as a 0 could not be told from a failure.
unsigned char firstStitchByte(ifcSDPattern* p)
{
    ifcSDNormalPattern* normal = p ? p->GetNormalPatternIfc() : nullptr;
    if (!normal) return 0;
    const SD_STITCH_DATA d = normal->GetStitchdata();
    return d.data && d.size ? d.data[0] : 0;
}

// The shape stream of the file manager's ".ves" form is the host's; this one
// keeps the shape's type and control points.
class TestShapeHandler : public SDF_ExtensionLoad, public SDF_ExtensionSave {
public:
    // The two using lines below keep the other overloads of Load and Save visible, which the
    // overrides in this class would otherwise hide.
    bool Handles(const OMString& extension) override { return SDF_ExtensionIsOneOf(extension, {".ves"}); }
    using SDF_ExtensionLoad::Load;
    using SDF_ExtensionSave::Save;
    // Writes one byte of type, two of point count and eight for each point, so two points take 1 +
    // 2 + 16 = 19 bytes. Each write is checked by the number of bytes it reports, and after the
    // first failure the remaining ones are skipped by the && chain.
    bool Save(ifcVFile* file, ifcSDEmbroideryShape* shape) override
    {
        ifcSDEmbroideryShape::Shape_T type{};
        shape->GetType(type);
        std::list<ifcSDEmbroideryShape::ControlPoint_T> points;
        shape->GetControlPoints(points);
        bool ok = file->Write(static_cast<unsigned char>(type)) == 1 && file->Write(static_cast<unsigned short>(points.size())) == 2;
        for (const auto& p : points) ok = ok && file->Write(p.x) == 4 && file->Write(p.y) == 4;
        return ok;
    }
    // Reads in the order Save writes. The shape is created only after all points were read, so a
    // stream that ends early returns false with nothing allocated and the caller's pointer
    // unchanged. On success the caller gets the new shape.
    bool Load(ifcVFile* file, ifcSDEmbroideryShape*& shape) override
    {
        unsigned char type = 0;
        unsigned short count = 0;
        if (file->Read(type) != 1 || file->Read(count) != 2) return false;
        std::list<ifcSDEmbroideryShape::ControlPoint_T> points;
        for (unsigned i = 0; i < count; ++i) {
            ifcSDEmbroideryShape::ControlPoint_T p;
            if (file->Read(p.x) != 4 || file->Read(p.y) != 4) return false;
            points.push_back(p);
        }
        SDE_IfcEmbroideryShape* made = ifcSDEmbroideryShapeFactory::Instance()->Create();
        made->SetType(static_cast<ifcSDEmbroideryShape::Shape_T>(type));
        made->SetControlPoints(points);
        shape = made;
        return true;
    }
};

// Starts the library for each test and shuts it down afterwards, so that no test builds on the
// state of another.
class Qor3PatternFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here makes gtest skip the test body, so no test runs with manager still
        // null.
        ASSERT_EQ(InitializeSDLibrary(), 0);
        manager = ifcSDFileManager::Instance();
    }
    // The unique_ptrs in a test body are destroyed before this runs, so library objects are
    // deleted while the library is still up.
    void TearDown() override { TearDownSDLibrary(); }

    // Loads the bytes as a ".sp3" file and gives the caller the pattern, or null if the file was
    // refused. Either way the file position may not have moved past the end of the bytes, which is
    // checked for each file that goes through here, damaged ones included.
    std::unique_ptr<ifcSDPattern> load(const Bytes& bytes)
    {
        MemoryFile file(bytes);
        std::unique_ptr<ifcSDPattern> p(manager->LoadPattern(&file, ".sp3"));
        EXPECT_LE(file.Tell(), bytes.size());
        return p;
    }

    ifcSDFileManager* manager = nullptr;
};
} // namespace

TEST_F(Qor3PatternFile, LoadsAsOnePatternOrASequence)
{
    std::unique_ptr<ifcSDPattern> normal = load(sp3(normalPatternRecord(0x44)));
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->GetStaticParameters().sdType, SD_TYPE_PATTERN);
    EXPECT_EQ(firstStitchByte(normal.get()), 0x44);

    std::unique_ptr<ifcSDPattern> buttonHole = load(sp3(buttonHoleRecord()));
    ASSERT_NE(buttonHole, nullptr);
    EXPECT_EQ(buttonHole->GetStaticParameters().sdType, SD_TYPE_BUTTONHOLE4);
    ASSERT_NE(buttonHole->GetPartPatternIfc(), nullptr);
    EXPECT_EQ(buttonHole->GetPartPatternIfc()->GetPartdata().size(), 1u);

    std::unique_ptr<ifcSDPattern> sequence = load(sp3(sequenceRecord()));
    ASSERT_NE(sequence, nullptr);
    ifcSDPatternSequence* items = sequence->GetPatternSequenceIfc();
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->GetNumberOfItems(), 3u);
    std::unique_ptr<ifcSDPatternIterator> it(items->CreatePatternIterator(0x80));
    // An item that is not a normal pattern would appear as 0 in this list, so the comparison
    // checks the kind of the items as well as their order.
    std::vector<unsigned char> order;
    for (it->First(SD_DIRECTION_FORWARD); !it->IsDone(SD_DIRECTION_FORWARD); it->Next(SD_DIRECTION_FORWARD))
        order.push_back(firstStitchByte(it->GetPatternIfc()));
    EXPECT_EQ(order, (std::vector<unsigned char>{0x11, 0x22, 0x33}));
}

// Each case departs from a file that loads in one respect, so a refusal can be put down to that
// one difference.
TEST_F(Qor3PatternFile, RefusedFilesLeaveNoPattern)
{
    const Bytes child = normalPatternRecord(1);
    Bytes badChildVersion = child;
    // Byte 2 of a class record is its version, and bytes 0 and 1 are its class with the high byte
    // first. Setting byte 1 is therefore enough to change the class to 2 or 29.
    badChildVersion[2] = 2;
    Bytes rootChild = child;
    rootChild[1] = 2;
    Bytes unknownChild = child;
    unknownChild[1] = 29;
    Bytes badHeader = sp3(child);
    // Byte 5 ends the format code at the start of the header and has to be 0.
    badHeader[5] = 1;
    const Bytes good = sp3(child);
    // In the "failing child read" case the child lacks its last byte, but sp3() computes the root
    // length from the shortened body. The root is thus consistent and the refusal has to come from
    // reading the child, unlike the cuts further down, where the root length no longer fits.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"root version 1", sp3(child, 1, 12, 1)},
        {"root of class 3", sp3(child, 1, 12, 0, 3)},
        {"two children", sp3(child + child, 2)},
        {"precision 16", sp3(child, 1, 16)},
        {"child of version 2", sp3(badChildVersion)},
        {"child of class 2", sp3(rootChild)},
        {"child of a class without parser", sp3(unknownChild)},
        {"format code end not 0", badHeader},
        {"no bytes", {}},
        {"a failing child read", sp3(Bytes(child.begin(), child.end() - 1))},
        {"composites nested in the child", sp3(nestedCompositeRecord())},
    };
    for (const auto& c : cases) EXPECT_EQ(load(c.bytes), nullptr) << c.what;
    // every cut of a good file fails
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(load(Bytes(good.begin(), good.begin() + static_cast<long>(n))), nullptr) << n;
    // the loader itself leaves the slot at none and no code of its own
    SDF_QORSP3Load loader;
    // The count says two while only one child follows.
    MemoryFile file(sp3(child, 2));
    // The slot starts as a pointer that is not null, so the check below proves that the loader
    // cleared it. The address only serves as a marker and must never be used as a pattern.
    ifcSDPattern* slot = reinterpret_cast<ifcSDPattern*>(&file);
    EXPECT_FALSE(loader.Load(&file, slot));
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(loader.GetErrorCode(), 0);
}

TEST_F(Qor3PatternFile, HandlesTheExtensionInAnyCaseOnly)
{
    SDF_QORSP3Load loader;
    for (const char* yes : {".sp3", ".SP3", ".Sp3"}) EXPECT_TRUE(loader.Handles(yes)) << yes;
    for (const char* no : {".sp3 ", ".spx", "sp3", ".sp"}) EXPECT_FALSE(loader.Handles(no)) << no;
    // designs are not loaded from pattern files
    MemoryFile file(sp3(normalPatternRecord(1)));
    // Asking for a design sets error code 2, whereas a refused pattern file leaves the code at 0,
    // as the test above shows.
    ifcSDDesign* design = nullptr;
    EXPECT_FALSE(loader.Load(&file, design));
    EXPECT_EQ(loader.GetErrorCode(), 2);
}

// Saves a composite that holds another composite with a shape, loads the file again and compares
// the inner shape field by field.
TEST_F(Qor3PatternFile, CompositesCarryTheirShapeThroughVp3)
{
    // Constructing the handler is all that is needed for the library to find it for ".ves", and it
    // has to live through both the save and the load.
    TestShapeHandler handler;
    auto* storage = dynamic_cast<SDF_Storage*>(manager);
    ASSERT_NE(storage, nullptr);
    // The call returns a value that is passed back in after loading, to undo the change.
    const bool allowed = storage->SetEmbeddedShapeAllowed(true);
    // the root writes a composite's children itself: the shape is that of a composite inside
    std::unique_ptr<ifcSDDesignCreate> outer(ifcSDCompositeDesignFactory::Instance()->Create());
    ifcSDDesignCreate* composite = ifcSDCompositeDesignFactory::Instance()->Create();
    composite->GetCompositeDesignIfc()->AddChildDesign(ifcSDNormalDesignFactory::Instance()->Create());
    outer->GetCompositeDesignIfc()->AddChildDesign(composite);
    outer->GetCompositeDesignIfc()->AddChildDesign(ifcSDNormalDesignFactory::Instance()->Create());
    std::unique_ptr<SDE_IfcEmbroideryShape> shape(ifcSDEmbroideryShapeFactory::Instance()->Create());
    shape->SetType(ifcSDEmbroideryShape::SHAPE_TYPE_BEZIER);
    // Only the second point gets values. The negative y shows that the sign survives the trip.
    ifcSDEmbroideryShape::ControlPoint_T a, b;
    b.x = 5000;
    b.y = -300;
    shape->SetControlPoints({a, b});
    // TestShapeHandler stores only the type and the points. The gap and the angle can therefore
    // come back only if the composite's record carries them outside the shape stream.
    shape->SetAlignmentGap(250);
    shape->SetAlignmentFixAngle(true, -45);
    // The test keeps ownership of the shape it passes in.
    ASSERT_EQ(composite->GetCompositeDesignCreateIfc()->SetShape(shape.get()), 0);

    MemoryFile file;
    ASSERT_EQ(manager->SaveDesign(&file, ".vp3", outer.get()), SD_STATUS_NOERR);
    // A second file over the saved bytes starts reading at the beginning.
    MemoryFile in(file.bytes());
    std::unique_ptr<ifcSDDesign> loaded(manager->LoadDesign(&in, ".vp3"));
    // Undone before the assertions on the loaded design, because a failing ASSERT leaves the test
    // at once and would skip this line.
    storage->SetEmbeddedShapeAllowed(allowed);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetCompositeDesignIfc(), nullptr);
    ASSERT_EQ(loaded->GetCompositeDesignIfc()->GetNumChildren(), 2u);
    std::unique_ptr<ifcSDEmbroideryIterator> children(loaded->CreateEmbroideryIterator(SD_ITERATOR_MODE_FLAT));
    // The first design in flat order is the first child added to the outer composite, the one with
    // the shape.
    children->FirstDesign(SD_DIRECTION_FORWARD);
    ifcSDDesign* back = children->GetCurrentDesign();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetCompositeDesignIfc(), nullptr);
    EXPECT_EQ(back->GetCompositeDesignIfc()->GetNumChildren(), 1u);
    // The results are read through got, so GetShape has to fill the object it is given.
    std::unique_ptr<SDE_IfcEmbroideryShape> got(ifcSDEmbroideryShapeFactory::Instance()->Create());
    ifcSDEmbroideryShape* into = got.get();
    ASSERT_EQ(back->GetCompositeDesignIfc()->GetShape(into), 0);
    ifcSDEmbroideryShape::Shape_T type{};
    got->GetType(type);
    EXPECT_EQ(type, ifcSDEmbroideryShape::SHAPE_TYPE_BEZIER);
    std::list<ifcSDEmbroideryShape::ControlPoint_T> points;
    got->GetControlPoints(points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points.back().x, 5000);
    EXPECT_EQ(points.back().y, -300);
    int gap = 0;
    got->GetAlignmentGap(gap);
    EXPECT_EQ(gap, 250);
    bool fixed = false;
    short angle = 0;
    got->GetAlignmentFixAngle(fixed, angle);
    EXPECT_TRUE(fixed);
    EXPECT_EQ(angle, -45);
}

TEST_F(Qor3PatternFile, ShapeRecordsWithoutAShapeStreamFail)
{
    std::unique_ptr<SDE_IfcEmbroideryShape> shape(ifcSDEmbroideryShapeFactory::Instance()->Create());
    shape->SetType(ifcSDEmbroideryShape::SHAPE_TYPE_BEZIER);
    SDF_QOR3ParserC038 parser;
    {
        // no ".ves" handler: nothing of the shape is written
        MemoryFile file;
        EXPECT_FALSE(parser.Serialize(&file, shape.get()));
        // Seven bytes are the record's frame alone: two of class, one of version and four of
        // length.
        EXPECT_EQ(file.bytes().size(), 7u);
    }
    TestShapeHandler handler;
    MemoryFile file;
    ASSERT_TRUE(parser.Serialize(&file, shape.get()));
    const Bytes record = file.bytes();
    // Class 38 and version 0, followed by a length that does not count the seven bytes of the
    // frame.
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 3), (Bytes{0, 38, 0}));
    EXPECT_EQ(be32(static_cast<unsigned>(record.size() - 7)), Bytes(record.begin() + 3, record.begin() + 7));
    const Bytes body(record.begin() + 7, record.end());

    std::unique_ptr<ifcSDDesignCreate> composite(ifcSDCompositeDesignFactory::Instance()->Create());
    ifcSDDesignCreate* slot = composite.get();
    // Deserialize gets the body without its frame and the version as an argument. Each attempt
    // uses a fresh file, since reading moves the position.
    MemoryFile whole(body);
    EXPECT_TRUE(parser.Deserialize(&whole, 0, slot, nullptr));
    MemoryFile versionOne(body);
    EXPECT_FALSE(parser.Deserialize(&versionOne, 1, slot, nullptr));
    // Runs from an empty body up to one that lacks only its last byte.
    for (std::size_t n = 0; n < body.size(); ++n) {
        MemoryFile cut(Bytes(body.begin(), body.begin() + static_cast<long>(n)));
        EXPECT_FALSE(parser.Deserialize(&cut, 0, slot, nullptr)) << n;
    }
    // only a composite takes a shape
    std::unique_ptr<ifcSDDesignCreate> normal(ifcSDNormalDesignFactory::Instance()->Create());
    ifcSDDesignCreate* normalSlot = normal.get();
    MemoryFile again(body);
    EXPECT_FALSE(parser.Deserialize(&again, 0, normalSlot, nullptr));
    // With no design at all the parser has to report failure.
    ifcSDDesignCreate* none = nullptr;
    MemoryFile more(body);
    EXPECT_FALSE(parser.Deserialize(&more, 0, none, nullptr));
}

// The shape keeps an area fill of its own, while newItsSDE_AreaFill() gives the caller a separate
// one to delete. Deleting the shape's fill a second time must do nothing.
TEST_F(Qor3PatternFile, FillAreaMakesAndDeletesItsAreaFill)
{
    SDE_AREA_FILL_SETTINGS settings{};
    settings.width = 10000;
    settings.height = 8000;
    settings.segmentLength = 2000;
    SDE_EmbroideryShapeFillArea shape(settings);
    std::unique_ptr<SDE_EmbroideryShapeFillArea::AreaFill> made(shape.newItsSDE_AreaFill());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetLineSize(), 0u);
    EXPECT_NE(made.get(), shape.GetAreaFill());
    ASSERT_NE(shape.GetAreaFill(), nullptr);
    shape.deleteItsSDE_AreaFill();
    EXPECT_EQ(shape.GetAreaFill(), nullptr);
    shape.deleteItsSDE_AreaFill();
    EXPECT_EQ(shape.GetAreaFill(), nullptr);
    // without an area fill the shape has an empty line
    std::list<ifcSDEmbroideryShape::LinePoint_T> line{{1, 2, true}};
    shape.GetLine(line);
    EXPECT_TRUE(line.empty());
}

// Compares the stored seed files byte for byte with what the writers produce now, so a change in a
// writer's output shows up here and calls for new seed files.
TEST_F(Qor3PatternFile, SeedFilesAreWhatTheWritersMake)
{
    const auto seeds = seedFiles();
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const auto& [name, bytes] = seeds[i];
        // Binary mode keeps the bytes as they are on platforms that would translate line ends.
        std::ifstream in(std::string(SEAMIO_SP3_SEEDS) + "/" + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        const Bytes committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(committed, bytes) << name;
        // With six seeds, indexes 4 and 5 are the refused ones: 4 + 2 >= 6 holds and 3 + 2 >= 6
        // does not.
        const bool refused = i + 2 >= seeds.size();
        EXPECT_EQ(load(bytes) == nullptr, refused) << name;
    }
}
