// The node registry's text commands: dispatch, the information texts, the
// help boxes, the design and colour-block commands and their errors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "ColourBlockTestSupport.h"
#include "DesignTestSupport.h"
#include "SeamioTestLibrary.h"
#include "Seamio/DesignElements/SDE_BastingDesignFactory.h"
#include "Seamio/DesignElements/SDE_NormalDesign.h"
#include "Seamio/DesignElements/SDE_ThreadFactory.h"
#include "Seamio/Interfaces/SDDesignOptions.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeFactory.h"
#include "Seamio/Shapes/SDE_NodeDB.h"

using namespace colourblocktest;

namespace {

// Each test sends word lists to the singleton registry through Call and compares the answer text
// from Out exactly. A test's own designs are locals, so they are gone before the fixture is
// destroyed, and no state but the registry itself passes from one test to the next.
class NodeCommands : public ::testing::Test {
protected:
    // This body runs after the test's locals have gone and before the library member is destroyed.
    // A design or colour block that was left alive, or not unregistered, therefore fails the test
    // here.
    ~NodeCommands() override { EXPECT_EQ(SDE_NodeDB::Instance()->GetNodes(), 0u); }

    int Call(unsigned short id, std::list<OMString> const& words)
    {
        // The text is filled beforehand so that a command that appends to it, or leaves it
        // untouched, fails the exact comparisons.
        output = OMString("junk");
        return SDE_NodeDB::Instance()->CallNodeFunction(id, words, output);
    }
    std::string Out() const { return output.GetBuffer(); }

    // A normal design of one block of 12 stitches.
    SDE_NormalDesign* Normal(RCPtr<SharedMutex> const& mutex)
    {
        // The design is returned as a raw pointer. The tests hand it to a composite with
        // AddChildDesign, which then deletes it; a design never handed over would stay in the
        // registry and fail the fixture's destructor.
        auto* d = new SDE_NormalDesign(mutex);
        ifcSDColourBlock* block = d->CreateColourBlock();
        block->AddStitchData(Chunk(Steps(12, 10, 0)), SD_STITCH_DATA_DESIGN);
        d->AddColourBlock(block);
        return d;
    }
    // Gives the id of the design's first colour block. The design must have one, since front() on
    // an empty list is undefined.
    static unsigned short BlockOf(SDE_NormalDesign* d)
    {
        std::list<unsigned short> ids;
        d->GetColourBlocks(ids);
        return ids.front();
    }

    SeamioTestLibrary library;
    OMString output;
};

// A command that can't be dispatched returns 1: an unknown node, an empty word list or an unknown
// command word. Once a command word is recognised, the later tests get 0 even when the text
// reports an error, so callers must read the text too.
TEST_F(NodeCommands, RefusalsBeforeAnyCommand)
{
    // No node has been made yet, so 9999 can't belong to a living one.
    EXPECT_EQ(Call(9999, {"nib"}), 1);
    EXPECT_EQ(Out(), "node: invalid ID\n");
    auto root = std::make_unique<designtest::TestComposite>();
    EXPECT_EQ(Call(root->GetNodeId(), {}), 1);
    EXPECT_EQ(Out(), "invalid argument(s)\n");
    // A word longer than the command is not an abbreviation of it: "nib" is known, "nibble" is
    // refused.
    EXPECT_EQ(Call(root->GetNodeId(), {"nibble"}), 1);
    EXPECT_EQ(Out(), "function: un-supported\n");
    OMString type;
    // Asking for the type of an absent node is not an error; the text is "Unknown".
    SDE_NodeDB::Instance()->GetNodeTypeAsString(9999, type);
    EXPECT_TRUE(type == "Unknown");
    SDE_NodeDB::Instance()->GetNodeTypeAsString(root->GetNodeId(), type);
    EXPECT_TRUE(type == "Design: Composite");
}

// The root holds a normal design and an inner composite, and the inner composite holds a second
// normal design. This gives the tree text three levels to indent.
TEST_F(NodeCommands, BasicDetailedAndTreeInformation)
{
    auto root = std::make_unique<designtest::TestComposite>();
    SDE_NormalDesign* normal = Normal(root->GetSharedMutex());
    root->AddChildDesign(normal);
    auto* inner = new designtest::TestComposite(root->GetSharedMutex());
    root->AddChildDesign(inner);
    SDE_NormalDesign* deep = Normal(root->GetSharedMutex());
    inner->AddChildDesign(deep);
    // Pads an id to the four digits the texts use, so 7 becomes "0007". The subtraction is
    // unsigned, so an id must have at most four digits.
    auto id = [](unsigned short v) {
        std::string t = std::to_string(v);
        return std::string(4 - t.size(), '0') + t;
    };

    // Command words are matched without regard to case.
    EXPECT_EQ(Call(normal->GetNodeId(), {"NIB"}), 0);
    EXPECT_EQ(Out(), "[" + id(normal->GetNodeId()) + "][Design: Normal]\nOK\n");

    EXPECT_EQ(Call(normal->GetNodeId(), {"nid"}), 0);
    // A search with rfind from position 0 can match only at the start, so this is a test for a
    // prefix. The 0012 is the block's twelve stitches; the values further on are left open.
    EXPECT_EQ(Out().rfind("[" + id(normal->GetNodeId()) + "][Design: Normal]\n[Properties]\nNumberOfStitches [0012]\n"
                                                                "NumberOfStitchesInBasting [0000]\n",
                          0),
              0u)
        << Out();
    EXPECT_NE(Out().find("]\n[BoundaryWindow]\nX1 ["), std::string::npos);
    // These five characters close the last bracketed value and add the OK line, so nothing may
    // follow the window.
    EXPECT_EQ(Out().substr(Out().size() - 5), "]\nOK\n");

    EXPECT_EQ(Call(root->GetNodeId(), {"nit"}), 0);
    // The tree is written depth first: a node's children come directly below it, four spaces
    // further in, in the order they were added. The block of the deep design therefore stands
    // eight spaces in, while the root's own children have no indent.
    const std::string tree = "nit: \n" + id(root->GetNodeId()) + " (Composite Design)\n+---" + id(normal->GetNodeId()) +
                             " (Normal Design)\n    +---" + id(BlockOf(normal)) + " (Colour Block)\n+---" +
                             id(inner->GetNodeId()) + " (Composite Design)\n    +---" + id(deep->GetNodeId()) +
                             " (Normal Design)\n        +---" + id(BlockOf(deep)) + " (Colour Block)\nOK\n";
    EXPECT_EQ(Out(), tree);

    const unsigned short block = BlockOf(normal);
    EXPECT_EQ(Call(block, {"nid"}), 0);
    // A block names the design that owns it, and its offset is still zero because no command has
    // moved it.
    EXPECT_EQ(Out().rfind("[" + id(block) + "][Colour Block: ---]\n[Offset]\nX [0000] Y [0000]\nOwner ID [" +
                              id(normal->GetNodeId()) + "]\n[Properties]\n",
                          0),
              0u)
        << Out();
    // A colour block has no children to draw, so the tree command answers with its type text
    // alone.
    EXPECT_EQ(Call(block, {"nit"}), 0);
    EXPECT_EQ(Out(), "nit: \nColour Block: ---\nOK\n");
}

TEST_F(NodeCommands, ShortArgumentListsAnswerWithTheHelpBox)
{
    auto root = std::make_unique<designtest::TestComposite>();
    // Position needs both x and y. With one number missing the answer repeats the word as typed
    // and adds the help box, and the call still returns 0.
    EXPECT_EQ(Call(root->GetNodeId(), {"Position", "10"}), 0);
    EXPECT_EQ(Out(), "Position: invalid argument(s)\n"
                     "\n"
                     "Sets a design/colour block position/offset.\n"
                     "Design Function (i.e. <nodeID> should be a Design).\n"
                     "Supports:\n"
                     "                       +----------+\n"
                     "[ sdendb nf <nodeID> ] | Position | <x> <y> (inc | dec | abs)\n"
                     "                       +----------+\n"
                     "The optional \"inc\", \"dec\" or \"abs\" controls the way the X-Y values should be used.\n"
                     "The actual command (i.e. the \"boxed\" word) may be abbreviated.\n");
    // The number of arguments is checked before the kind of node. The root is a design, yet this
    // colour block command answers with its help and not with a missing colour block.
    EXPECT_EQ(Call(root->GetNodeId(), {"v"}), 0);
    EXPECT_EQ(Out(), "v: invalid argument(s)\n"
                     "\n"
                     "Sets user option for a colour block as \"visible\" which affects the drawing.\n"
                     "Colour Block Function (i.e. <nodeID> should be a Colour Block).\n"
                     "Supports:\n"
                     "                       +---------+\n"
                     "[ sdendb nf <nodeID> ] | visible | (true | false)\n"
                     "                       +---------+\n"
                     "The actual command (i.e. the \"boxed\" word) may be abbreviated.\n");
    // Enough words but an unknown mode gives a single line without the help box.
    EXPECT_EQ(Call(root->GetNodeId(), {"Position", "10", "20", "up"}), 0);
    EXPECT_EQ(Out(), "Position: invalid sub command\n");
}

TEST_F(NodeCommands, PositionsDesignsAndColourBlocks)
{
    auto root = std::make_unique<designtest::TestComposite>();
    // Automatic positioning is set to 0 so that the positions read below are the ones the commands
    // set.
    root->SetAutoPosition(0);
    SDE_NormalDesign* normal = Normal(root->GetSharedMutex());
    root->AddChildDesign(normal);
    // Without a third word the values are absolute.
    EXPECT_EQ(Call(normal->GetNodeId(), {"Position", "100", "-20"}), 0);
    EXPECT_EQ(Out(), "Position: OK\n");
    EXPECT_EQ(normal->GetPosition(), Coordinate_T<int>(100, -20));
    // The number is read up to the first character that doesn't fit, after leading blanks, so "
    // 5x" counts as 5. Added to (100, -20) this gives (105, -15), and the dec below brings it
    // back.
    Call(normal->GetNodeId(), {"Position", " 5x", "5", "INC"});
    EXPECT_EQ(normal->GetPosition(), Coordinate_T<int>(105, -15));
    Call(normal->GetNodeId(), {"position", "5", "5", "dec"});
    EXPECT_EQ(normal->GetPosition(), Coordinate_T<int>(100, -20));
    const unsigned short block = BlockOf(normal);
    // On a colour block the same command sets the offset: (3, 4) and then one more each way gives
    // (4, 5).
    Call(block, {"Position", "3", "4"});
    Call(block, {"Position", "1", "1", "inc"});
    SDE_IfcColourBlock* b = SDE_NodeDB::Instance()->GetNode(block)->GetNodeColourBlockIfc();
    EXPECT_EQ(b->GetOffset(), Coordinate_T<int>(4, 5));
    // Recentre works on designs only. The block is refused in the text, not in the return value.
    EXPECT_EQ(Call(block, {"Recentre"}), 0);
    EXPECT_EQ(Out(), "Recentre: design: NULL\n");
    EXPECT_EQ(Call(root->GetNodeId(), {"sar"}), 0);
    EXPECT_EQ(Out(), "sar: OK\n");
    // The root has the extended interface this command needs; a normal design does not.
    EXPECT_EQ(Call(normal->GetNodeId(), {"sar"}), 0);
    EXPECT_EQ(Out(), "sar: design: extended IFC NULL\n");
}

TEST_F(NodeCommands, ColourBlockOptionsAndTechnique)
{
    auto root = std::make_unique<designtest::TestComposite>();
    SDE_NormalDesign* normal = Normal(root->GetSharedMutex());
    root->AddChildDesign(normal);
    const unsigned short block = BlockOf(normal);
    // The pointer is borrowed from the registry. The block still belongs to its design, so it is
    // valid only while the root lives.
    SDE_IfcColourBlock* b = SDE_NodeDB::Instance()->GetNode(block)->GetNodeColourBlockIfc();
    SD_DESIGN_OPTIONS options;
    EXPECT_EQ(Call(block, {"v", "TRUE"}), 0);
    EXPECT_EQ(Out(), "v: OK\n");
    b->GetUserOptions(options);
    EXPECT_EQ(options.Visible, 1);
    // A word other than true is not refused but counts as false, so "yes" switches off what "TRUE"
    // switched on.
    Call(block, {"v", "yes"});
    b->GetUserOptions(options);
    EXPECT_EQ(options.Visible, 0);
    Call(block, {"Pricked", "true"});
    b->GetUserOptions(options);
    EXPECT_EQ(options.Pricked, 1);
    // With enough arguments the kind of node does matter, and a design has no colour block to set.
    EXPECT_EQ(Call(normal->GetNodeId(), {"v", "true"}), 0);
    EXPECT_EQ(Out(), "v: colour block: NULL\n");

    struct Case {
        const char* word;
        const char* type;
    };
    // The cases run in order on one block, so the last one also shows that a word that is no
    // number removes the technique set before it. It is not read as 0, which would give <2>.
    for (Case k : {Case {"135", "Colour Block: Cutwork Needle Technique <1>"},
                   Case {"0", "Colour Block: Cutwork Needle Technique <2>"},
                   Case {"4", "Colour Block: Cutwork Needle Technique <4>"},
                   Case {"x", "Colour Block: ---"}}) {
        EXPECT_EQ(Call(block, {"cnt", k.word}), 0);
        OMString type;
        SDE_NodeDB::Instance()->GetNodeTypeAsString(block, type);
        EXPECT_EQ(std::string(type.GetBuffer()), k.type) << k.word;
    }
}

TEST_F(NodeCommands, DeleteDestroysOnlyOwnedDesigns)
{
    auto root = std::make_unique<designtest::TestComposite>();
    SDE_NormalDesign* normal = Normal(root->GetSharedMutex());
    root->AddChildDesign(normal);
    // The id is kept because the pointer dangles once the command has deleted the design.
    const unsigned short id = normal->GetNodeId();
    EXPECT_EQ(Call(id, {"Delete"}), 0);
    EXPECT_EQ(Out(), "Delete: OK\n");
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNode(id), nullptr);
    // The caller's root is no composite's: it stays.
    EXPECT_EQ(Call(root->GetNodeId(), {"delete"}), 0);
    EXPECT_EQ(Out(), "delete: design: not owned by a composite design\n");
    EXPECT_NE(SDE_NodeDB::Instance()->GetNode(root->GetNodeId()), nullptr);
}

TEST_F(NodeCommands, ShapeAlignmentAndGeneratedDesigns)
{
    // The factories are declared before the root and so outlive it and the designs generated in
    // it.
    SDE_EmbroideryShapeFactory shapes;
    SDE_BastingDesignFactory basting;
    SDE_ThreadFactory threads;
    auto root = std::make_unique<designtest::TestComposite>();
    // The checks below dereference this pointer, so the test must stop here when it is null.
    ASSERT_NE(root->getItsSDE_IfcEmbroideryShape(), nullptr);
    EXPECT_EQ(Call(root->GetNodeId(), {"sah", "TOP"}), 0);
    EXPECT_EQ(Out(), "sah: OK\n");
    SD_ALIGNMENT_HEIGHT height {};
    root->getItsSDE_IfcEmbroideryShape()->GetAlignmentHeight(height);
    EXPECT_EQ(height, SD_ALIGNMENT_HEIGHT_TOP);
    Call(root->GetNodeId(), {"sas", "270"});
    SD_ALIGNMENT_SIDE side {};
    root->getItsSDE_IfcEmbroideryShape()->GetAlignmentSide(side);
    EXPECT_EQ(side, SD_ALIGNMENT_SIDE_270);
    Call(root->GetNodeId(), {"safa", "true", "30"});
    // Both start values differ from the expected ones, so a getter that left them untouched would
    // fail.
    bool fixed = false;
    short angle = 0;
    root->getItsSDE_IfcEmbroideryShape()->GetAlignmentFixAngle(fixed, angle);
    EXPECT_TRUE(fixed);
    EXPECT_EQ(angle, 30);

    // The flag switches the basting design on and off: true generates it, false removes it again.
    EXPECT_EQ(Call(root->GetNodeId(), {"gbd", "true"}), 0);
    EXPECT_EQ(Out(), "gbd: OK\n");
    EXPECT_TRUE(root->HasBasting());
    Call(root->GetNodeId(), {"gbd", "false"});
    EXPECT_FALSE(root->HasBasting());

    // A basting design is deleted from its composite's basting list.
    Call(root->GetNodeId(), {"gbd", "true"});
    ASSERT_TRUE(root->HasBasting());
    // The list is dereferenced only after the assertion above has shown it isn't empty. The id is
    // read now because the delete destroys the node.
    const unsigned short bastingId = (*root->getItsBasting())->GetNodeId();
    EXPECT_EQ(Call(bastingId, {"Delete"}), 0);
    EXPECT_EQ(Out(), "Delete: OK\n");
    EXPECT_FALSE(root->HasBasting());
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNode(bastingId), nullptr);
}

} // namespace

namespace {

// Commands take the model lock before the registry lock, as a design's
// destructor does: one thread driving commands and one destroying designs of
// the same model finish.
TEST_F(NodeCommands, CommandsAndDesignDestructionOnTwoThreadsFinish)
{
    auto root = std::make_unique<designtest::TestComposite>();
    SDE_NormalDesign* normal = Normal(root->GetSharedMutex());
    root->AddChildDesign(normal);
    const unsigned short id = normal->GetNodeId();
    RCPtr<SharedMutex> mutex = root->GetSharedMutex();
    // The thread captures its own counted reference to the mutex, so its designs share the model
    // lock without touching the root.
    std::thread destroyer([mutex] {
        // Each turn registers and unregisters a node under the lock that the commands also take.
        for (int i = 0; i < 300; ++i) delete new SDE_NormalDesign(mutex);
    });
    for (int i = 0; i < 300; ++i) {
        // The command reads a design that lives throughout the test, so only the order of the
        // locks is under strain, not the life of the node.
        OMString out;
        SDE_NodeDB::Instance()->CallNodeFunction(id, {"nid"}, out);
    }
    // The join must come before the root goes, and a thread that is still joinable would end the
    // program. With opposed lock orders the test would hang rather than report a failure.
    destroyer.join();
    SUCCEED();
}

} // namespace

TEST_F(NodeCommands, AppliqueDesignsFromFilesThatCannotBeLoaded)
{
    auto root = std::make_unique<designtest::TestComposite>();
    // The command takes six values after its word, so one is too few and brings up the help box.
    EXPECT_EQ(Call(root->GetNodeId(), {"gad", "shape"}), 0);
    EXPECT_EQ(Out(), "gad: invalid argument(s)\n"
                     "\n"
                     "Generates a new applique design from a shape, and adds it to a composite design.\n"
                     "Design Function (i.e. <nodeID> should be a Design).\n"
                     "Supports:\n"
                     "                       +------------------------+\n"
                     "[ sdendb nf <nodeID> ] | GenerateAppliqueDesign | <shape> <ssx> <ssy> <pattern> <psx> <psy>\n"
                     "                       +------------------------+\n"
                     "The <shape> will be \"scaled\" with the <ssx> and <ssy> values.\n"
                     "The \"template\" <pattern> will be \"scaled\" with the <psx> and <psy> values.\n"
                     "The actual command (i.e. the \"boxed\" word) may be abbreviated.\n");
    // Missing files give no shape and no pattern, passed on as they are.
    EXPECT_EQ(Call(root->GetNodeId(), {"GenerateAppliqueDesign", "/nonexistent/s.shp", "1,5", "2", "/nonexistent/p.spx", "x", "1e40"}), 0);
    // OK tells that the command was carried out, not that a design came of it. Odd scales such as
    // "1,5", "x" and "1e40", which is beyond a float, are not refused either.
    EXPECT_EQ(Out(), "GenerateAppliqueDesign: OK\n");
    SDE_NormalDesign* normal = Normal(root->GetSharedMutex());
    root->AddChildDesign(normal);
    // The missing extended interface is what gets reported here, not the files, which are never
    // mentioned.
    EXPECT_EQ(Call(normal->GetNodeId(), {"gad", "a", "1", "1", "b", "1", "1"}), 0);
    EXPECT_EQ(Out(), "gad: design: extended IFC NULL\n");
}
