/*
 * Checks how CDMVObject nodes behave together in a tree: errors and progress raised at a leaf
 * reach the root, while full paths, counts and status clearing work across the levels. TestFolder
 * supplies the tree, building itself recursively to a chosen depth so that a test can reach a node
 * by its position. The last test follows the memory cache of one leaf through file reads, file
 * writes and copies between nodes.
 */
#include "StitchFormatsAtelierI/DMVObject.h"

#include "MediaTestSupport.h"

#include <gtest/gtest.h>

#include <array>

using namespace QorSoftware::AtelierI;
using namespace MediaTest;

namespace {

// A folder of three fixed children, each either a plain node or a folder of its own.
class TestFolder : public CDMVFolder {
public:
    explicit TestFolder(CDMVObject* parent, int depth) : CDMVFolder(parent)
    {
        // Depth counts the folder levels below this one: 0 gives three plain nodes, 2 gives 3
        // folders, then 9 folders, then 27 plain nodes. The children are given this folder's
        // address as their parent, so the folder has to stay where it was built.
        for (auto& child : m_children)
            child = depth > 0 ? std::unique_ptr<CDMVObject>(new TestFolder(this, depth - 1)) : std::make_unique<CDMVObject>(this);
    }
    unsigned GetNumberOfObjects() const override { return 3; }
    CDMVObject* GetDMVObject(unsigned i) override { return i < 3 ? m_children[i].get() : nullptr; }
    const CDMVObject* GetDMVObjectConst(unsigned i) const override { return i < 3 ? m_children[i].get() : nullptr; }
    unsigned GetNumberOfObjectsWithFlag(ObjectState state, unsigned recursion) const override
    {
        unsigned n = 0;
        for (const auto& child : m_children) {
            // The two bits of recursion work independently: CountChildren counts matches among the
            // direct children, CountInChildren descends into those that are folders. With both
            // set, a matching folder counts itself and its matching contents.
            if ((recursion & CountChildren) && child->CheckStatus(state))
                ++n;
            if (auto* folder = dynamic_cast<const CDMVFolder*>(child.get()); folder && (recursion & CountInChildren))
                n += folder->GetNumberOfObjectsWithFlag(state, recursion);
        }
        return n;
    }
    // The cast is unchecked, so this only works for i below 3 in a folder built with a depth above
    // 0; on a plain node it would be undefined behaviour.
    TestFolder& Sub(unsigned i) { return static_cast<TestFolder&>(*m_children[i]); }

private:
    std::array<std::unique_ptr<CDMVObject>, 3> m_children;
};

} // namespace

TEST(MediaTree, ErrorsCollectAtTheRootOnly)
{
    TestFolder root(nullptr, 2);
    CDMVObject* deep = root.Sub(1).Sub(2).GetDMVObject(0);
    deep->AddErrorFlag(CDMVObject::DesignRotated);
    EXPECT_EQ(deep->m_ErrorFlags, CDMVObject::DesignRotated);
    EXPECT_EQ(root.m_ErrorFlags, CDMVObject::DesignRotated);
    EXPECT_EQ(root.Sub(1).m_ErrorFlags, 0u);
    EXPECT_EQ(root.Sub(1).Sub(2).m_ErrorFlags, 0u);
    root.DeleteData();
    EXPECT_EQ(root.m_ErrorFlags, CDMVObject::DesignRotated); // errors only gain bits
}

TEST(MediaTree, ProgressGoesToTheRootsCallbacks)
{
    TestFolder root(nullptr, 1);
    CDMVObject* leaf = root.Sub(0).GetDMVObject(0);
    leaf->StepProgress(5, "nothing set"); // no callback: nothing happens
    int steps = 0, range = 0;
    const CDMVObject::ProgressCallback step = [&](int n) { steps += n; };
    const CDMVObject::ProgressCallback add = [&](int n) { range += n; };
    // Calling a std::function without a target throws std::bad_function_call, so a pointer that is
    // set is not enough reason for StepProgress to make the call.
    const CDMVObject::ProgressCallback empty;
    root.m_pStepProgress = &step;
    root.m_pAddProgressRange = &add;
    leaf->AddProgressRange(10, "range");
    leaf->StepProgress(3, "step");
    EXPECT_EQ(range, 10);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(leaf->GetStepInRootObject(), &step);
    root.m_pStepProgress = &empty; // set, but without a target
    leaf->StepProgress(3, "skipped");
    EXPECT_EQ(steps, 3);
}

TEST(MediaTree, FullPathsJoinStoredPathsWithFolderSeparators)
{
    TestFolder root(nullptr, 1);
    std::wstring path;
    root.GetObjectFullPath(path);
    EXPECT_EQ(path, L"");
    root.m_Path = L"/tmp/W/";
    root.Sub(2).m_Path = L"VFD03.bin";
    root.Sub(2).GetDMVObject(1)->m_Path = L"MENU_02";
    root.Sub(2).GetDMVObject(1)->GetObjectFullPath(path);
    EXPECT_EQ(path, L"/tmp/W/VFD03.bin/MENU_02");
    // The string still holds the previous result and comes back replaced, not extended. A folder's
    // path ends in a separator, a plain node's does not.
    root.Sub(2).GetObjectFullPath(path);
    EXPECT_EQ(path, L"/tmp/W/VFD03.bin/");

    TestFolder other(nullptr, 0);
    EXPECT_EQ(root.GetChildIndex(&root.Sub(1)), 1u);
    EXPECT_EQ(root.GetChildIndex(other.GetDMVObject(0)), static_cast<unsigned>(-1));
}

TEST(MediaTree, StatusIsClearedOnEveryChildButNotTheFolder)
{
    TestFolder root(nullptr, 2);
    root.SetStatus(CDMVObject::HasData);
    for (unsigned i = 0; i < 3; ++i) {
        root.Sub(i).SetStatus(CDMVObject::HasData);
        // Leaf j of each second-level folder gets both flags, 3 * 3 = 9 leaves. The second-level
        // folders themselves stay unset, hence 3 + 9 below.
        for (unsigned j = 0; j < 3; ++j)
            root.Sub(i).Sub(j).GetDMVObject(j)->SetStatus(CDMVObject::ObjectState(CDMVObject::HasData | CDMVObject::AddedDesign));
    }
    EXPECT_EQ(root.GetNumberOfObjectsWithFlag(CDMVObject::HasData, 3), 3u + 9u);
    root.ClearChildsStatus(CDMVObject::HasData);
    EXPECT_TRUE(root.CheckStatus(CDMVObject::HasData));
    EXPECT_EQ(root.GetNumberOfObjectsWithFlag(CDMVObject::HasData, 3), 0u);
    EXPECT_EQ(root.GetNumberOfObjectsWithFlag(CDMVObject::AddedDesign, 3), 9u);
}

TEST(MediaTree, MemoryCacheReadsAndWritesWholeFiles)
{
    TempFolder tmp;
    TestFolder root(nullptr, 1);
    CDMVObject* node = root.Sub(0).GetDMVObject(2);
    WriteBytes(tmp.path() / "font.bin", "font bytes");
    ASSERT_EQ(node->ReadFileToMemory(tmp.wide("font.bin")), 1);
    EXPECT_EQ(node->m_MemoryCacheSize, 10u);

    WriteBytes(tmp.path() / "empty", "");
    // An empty file gives 0 without an error flag, a missing one gives 0 and flags the root; both
    // leave the ten cached bytes alone. The check for no errors has to come before the missing
    // file, since flags stay once set.
    EXPECT_EQ(node->ReadFileToMemory(tmp.wide("empty")), 0);
    EXPECT_EQ(node->m_MemoryCacheSize, 10u);
    EXPECT_EQ(root.m_ErrorFlags, 0u);
    EXPECT_EQ(node->ReadFileToMemory(tmp.wide("missing")), 0);
    EXPECT_EQ(root.m_ErrorFlags, CDMVObject::FileAccessFailed);
    EXPECT_EQ(node->m_MemoryCacheSize, 10u);

    ASSERT_EQ(node->WriteFileFromMemory(tmp.wide("copy.bin")), 1);
    EXPECT_EQ(ReadBytes(tmp.path() / "copy.bin"), "font bytes");
    // A write that cannot be made fails and leaves the old file in place.
    WriteBytes(tmp.path() / "ro/old.bin", "old");
    // Without write permission on the folder no entry can be created or renamed in it, although
    // old.bin itself stays writable. The superuser is not bound by this, so the check is left out
    // for that user.
    fs::permissions(tmp.path() / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    const bool rootUser = ::geteuid() == 0;
    if (!rootUser) {
        EXPECT_EQ(node->WriteFileFromMemory(tmp.wide("ro/old.bin")), 0);
        EXPECT_EQ(ReadBytes(tmp.path() / "ro/old.bin"), "old");
    }
    EXPECT_EQ(node->WriteFileFromMemory(tmp.wide("no/such/folder/x")), 0);

    // A copy from a node without cache keeps the target's own.
    CDMVObject bare;
    bare.m_Path = L"DES01_01.SHV";
    bare.m_Name = L"Rose";
    bare.m_ObjectType = 12;
    node->InitFrom(bare);
    EXPECT_EQ(node->m_Name, L"Rose");
    EXPECT_EQ(node->m_ObjectType, 12);
    EXPECT_EQ(node->m_MemoryCacheSize, 10u);
    bare.InitFrom(*node);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bare.m_pMemoryCache.get()), bare.m_MemoryCacheSize), "font bytes");
    node->DeleteData();
    EXPECT_EQ(node->m_MemoryCacheSize, 0u);
    EXPECT_EQ(node->m_Name, L"");
}
