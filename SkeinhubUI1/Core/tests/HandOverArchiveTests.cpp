/*
 * Checks how a design player job is packed into a keyed archive for Clipcast, and when such bytes
 * may be written to disk. The fixture points XDG_RUNTIME_DIR at a temporary folder of its own, so
 * storing stays away from the user's real one. A refusal to store shows as an empty path, not as
 * an exception.
 */
#include "SkeinhubUI1/Core/HandOverArchive.h"

#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/Value.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"
#include "SkeinhubUI1/Core/tests/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace QorSoftware;
using QorPlatform::Foundation::Value;

class HandOverArchive : public ::testing::Test {
protected:
    // The root member is declared before the variable's guard, which needs its text. The process
    // id keeps parallel runs apart, and leftovers under the same name are removed first.
    HandOverArchive()
        : root(fs::temp_directory_path() / ("qor-handover-" + std::to_string(getpid()))),
          runtime("XDG_RUNTIME_DIR", root.string())
    {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~HandOverArchive() override { fs::remove_all(root); }
    fs::path root;
    ScopedEnv runtime;
};

TEST_F(HandOverArchive, APlayerJobHoldsTitleDesignAndSliderUnderTheRootKey)
{
    Clipcast::SharedVideoData job;
    job.videoTitle = "Rose";
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    design->AddColourStitch(Qh4::MakeEmbThread(255, 0, 0, 40, Qh4::MaterialType::Rayon, "", "", ""), {0, 0});
    job.design = design;
    job.designPlayerSliderPosition = 0.25f;
    const auto bytes = Clipcast::ArchiveDesignPlayerJob(job);
    ASSERT_TRUE(bytes);
    const auto root = QorPlatform::Foundation::UnarchivedRootObject(*bytes);
    ASSERT_TRUE(root && root->Dictionary());
    // One key at the top, with all the job's values in the dictionary beneath it.
    ASSERT_EQ(root->Dictionary()->size(), 1u);
    const auto it = root->Dictionary()->find("qorclipcastv1");
    ASSERT_NE(it, root->Dictionary()->end());
    const auto& d = *it->second.Dictionary();
    EXPECT_EQ(d.at("videoTitle").AsString(), "Rose");
    EXPECT_FALSE(d.at("isLifeviewNotDesignPlayer").AsBool());
    EXPECT_FLOAT_EQ(float(d.at("designPlayerSliderPosition").AsDouble()), 0.25f);
    EXPECT_TRUE(d.at("mainDesign").Bytes());
    // No deco design was set, so its key is left out altogether.
    EXPECT_EQ(d.count("decoDesign"), 0u);
}

TEST_F(HandOverArchive, StoredOnlyInAPrivateFolderOfOurOwn)
{
    const std::vector<uint8_t> bytes{1, 2, 3};
    const std::string first = Clipcast::StoreHandOverArchive(bytes), second = Clipcast::StoreHandOverArchive(bytes);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second); // a new name each time
    struct stat st;
    ASSERT_EQ(::stat(first.c_str(), &st), 0);
    // The mask strips the file type bits; 0600 lets the owner alone read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(fs::path(first).parent_path(), root / "qorclipcast");

    // A link put where the folder belongs is not followed.
    fs::remove_all(root / "qorclipcast");
    // The link's target exists and could be written to, so the empty folder at the end shows that
    // nothing went through the link.
    fs::create_directories(root / "elsewhere");
    fs::create_directory_symlink(root / "elsewhere", root / "qorclipcast");
    EXPECT_EQ(Clipcast::HandOverFolder(), "");
    EXPECT_EQ(Clipcast::StoreHandOverArchive(bytes), "");
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
}

TEST(HandOverArchiveWithoutRuntimeFolder, StoresNothing)
{
    const ScopedEnv relative("XDG_RUNTIME_DIR", "relative/run");
    EXPECT_EQ(Clipcast::HandOverFolder(), "");
    EXPECT_EQ(Clipcast::StoreHandOverArchive(std::vector<uint8_t>{1}), "");
    // A relative value must not create a folder under the working directory either.
    EXPECT_FALSE(fs::exists("relative"));
}

} // namespace
