/*
 * Stores preferences in domain files under a private config folder and reads them back, often
 * through a second object so that the file is tested and not the first object's memory. Setters
 * change memory, and Synchronize merges those changes with the file. The other tests cover
 * damaged, oversized and linked files, observers, and several writers at once.
 */
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/tests/ScopedConfigFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace QorPlatform::Foundation;

namespace {

// Each test gets a new fixture and with it an empty config folder, so domain names can be reused
// between tests.
class UserDefaultsTest : public ::testing::Test {
protected:
    QorTest::ScopedConfigFolder m_config;
    // Must stay below m_config, whose path it copies.
    const std::string m_folder = m_config.path();
};

} // namespace

TEST_F(UserDefaultsTest, ValuesSurviveAWriteAndARead)
{
    {
        UserDefaults d("com.example.app");
        EXPECT_FALSE(d.CopyAppValue("Texture"));
        EXPECT_TRUE(d.SetValue("Texture", 3.0));
        // In the file a tab separates fields and a newline ends an entry, so both have to be
        // escaped to come back unchanged.
        EXPECT_TRUE(d.SetValue("Name", std::string("tab\there\nline")));
        EXPECT_TRUE(d.SetValue("Blob", std::vector<uint8_t>{0, 1, 255}));
        // A key holding the field separator is refused at once instead of being written.
        EXPECT_FALSE(d.SetValue("bad\tkey", 1.0));
        ASSERT_TRUE(d.Synchronize());
    }
    const UserDefaults d("com.example.app");
    EXPECT_EQ(std::get<double>(*d.CopyAppValue("Texture")), 3.0);
    EXPECT_EQ(std::get<std::string>(*d.CopyAppValue("Name")), "tab\there\nline");
    EXPECT_EQ(std::get<std::vector<uint8_t>>(*d.CopyAppValue("Blob")), (std::vector<uint8_t>{0, 1, 255}));
    EXPECT_TRUE(std::filesystem::exists(m_folder + "/com.example.app.defaults"));
}

TEST_F(UserDefaultsTest, DamagedLinesAreSkipped)
{
    // An entry is key, type and value with tabs between. The first line is good; the others lack a
    // type, have letters after the number, hold bytes that are not Base64, have no key, or use an
    // unknown type. "12abc" must be dropped whole, not read as 12.
    std::ofstream(m_folder + "/com.example.app.defaults") << "Good\tn\t7\n"
                                                            "NoType\n"
                                                            "Number\tn\t12abc\n"
                                                            "Data\td\t%%%\n"
                                                            "\tn\t5\n"
                                                            "Odd\tx\t1\n";
    const UserDefaults d("com.example.app");
    EXPECT_EQ(std::get<double>(*d.CopyAppValue("Good")), 7.0);
    for (const char* key : {"NoType", "Number", "Data", "", "Odd"})
        EXPECT_FALSE(d.CopyAppValue(key)) << key;
    // A name that would climb out of the config folder gets no path at all.
    EXPECT_TRUE(UserDefaults::PathOfDomain("../escape").empty());
}

TEST_F(UserDefaultsTest, ValuesKeepTheirKindsAndSearchSuitesThenRegistration)
{
    {
        UserDefaults suite("com.example.shared");
        suite.SetObject("Shared", Value("from suite"));
        suite.SetObject("Both", Value(1));
        ASSERT_TRUE(suite.Synchronize());
    }
    UserDefaults d("com.example.app");
    d.AddSuiteNamed("com.example.shared");
    d.RegisterDefaults({{"Registered", Value(2.5)}, {"Both", Value(9)}, {"Word", Value("abc")}});
    EXPECT_TRUE(d.SetObject("Flags", Value(ValueArray{Value(true), Value(int64_t(7))})));
    EXPECT_TRUE(d.SetObject("Both", Value(3)));
    // Refused when set, so the caller learns of it here and not at the next Synchronize.
    EXPECT_FALSE(d.SetObject("Where", Value(Point{1, 2}))); // not a property-list value
    EXPECT_EQ(d.StringForKey("Shared"), "from suite");
    // "Both" is 1 in the suite, 9 in the registered defaults and 3 in the app's own domain; the
    // app's own value wins.
    EXPECT_EQ(d.IntegerForKey("Both"), 3);
    EXPECT_DOUBLE_EQ(d.DoubleForKey("Registered"), 2.5);
    EXPECT_EQ(d.IntegerForKey("Word"), 0); // a non-numeric string reads 0
    EXPECT_FALSE(d.BoolForKey("Missing"));
    ASSERT_TRUE(d.Synchronize());
    // Opened without the suite or the registered defaults, so these values can only come from the
    // app's file. True must come back as a Bool and not as the integer 1.
    const UserDefaults back("com.example.app");
    const auto flags = back.ArrayForKey("Flags");
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0].GetKind(), Value::Kind::Bool);
    EXPECT_EQ(flags[1].GetKind(), Value::Kind::Integer);
    EXPECT_EQ(back.ObjectForKey("Both").GetKind(), Value::Kind::Integer);
}

TEST_F(UserDefaultsTest, ChangesNotifyTheirKeysObservers)
{
    UserDefaults d("com.example.app");
    std::vector<std::string> seen;
    auto one = d.ObserveKey("Zoom", [&](const std::string& k, const Value& v) { seen.push_back(k + "=" + v.AsString()); });
    auto all = d.ObserveKey("", [&](const std::string& k, const Value&) { seen.push_back("any " + k); });
    d.SetObject("Zoom", Value(2));
    d.SetObject("Other", Value(1));
    d.RemoveValue("Zoom");
    // Letting go of the token ends the observation, so the next change to Zoom reaches only the
    // observer of all keys.
    one.reset();
    d.SetObject("Zoom", Value(3));
    // The two changes to Zoom while both observers live give two entries each. A removal is
    // reported with an empty value, hence "Zoom=".
    EXPECT_EQ(seen, (std::vector<std::string>{"Zoom=2", "any Zoom", "any Other", "Zoom=", "any Zoom", "any Zoom"}));
}

TEST_F(UserDefaultsTest, BadFilesReadWithOneLogLineAndStayUntilTheNextChange)
{
    const std::string path = m_folder + "/com.example.app.defaults";
    std::vector<std::string> log;
    SetLogSinkForTesting([&](const std::string& line) { log.push_back(line); });
    // One good line, one value nested 200 deep and one line of control bytes. The good line must
    // still be read.
    const std::string damaged = "Good\tn\t7\nDeep\tp\t" + std::string(200, '(') + std::string(200, ')') + "\n\x01\x02\n";
    std::ofstream(path) << damaged;
    {
        const UserDefaults d("com.example.app");
        EXPECT_EQ(d.IntegerForKey("Good"), 7);
        EXPECT_TRUE(d.ObjectForKey("Deep").IsNil());
        EXPECT_TRUE(d.Synchronize()); // nothing changed: not rewritten
    }
    // Two bad lines, but one log line for the file.
    EXPECT_EQ(log.size(), 1u);
    std::ifstream in(path, std::ios::binary);
    // Compared byte for byte: a Synchronize without changes must not tidy the file and so lose the
    // lines it could not read.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
    // Oversized: read as empty.
    std::ofstream(path, std::ios::trunc) << std::string(5u << 20, 'x');
    // 5 << 20 is 5,242,880 bytes, above the size limit; this adds the second log line.
    const UserDefaults big("com.example.app");
    EXPECT_TRUE(big.ObjectForKey("Good").IsNil());
    // The sink holds a reference to the local log, so it must be removed before that vector goes
    // away.
    SetLogSinkForTesting(nullptr);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(UserDefaultsTest, AFileNotReadWholeIsNeverWrittenOver)
{
    const std::string path = m_folder + "/com.example.app.defaults";
    std::vector<std::string> log;
    SetLogSinkForTesting([&](const std::string& line) { log.push_back(line); });
    // Every entry valid, but more than is read.
    std::string big;
    // Adds entries of about 40,000 bytes until the limit is passed, so the file is too long by at
    // most one entry and size is the only thing wrong with it.
    for (int i = 0; big.size() <= UserDefaults::kMaxFileSize; ++i)
        big += "Key" + std::to_string(i) + "\ts\t" + std::string(40000, 'A') + "\n";
    std::ofstream(path, std::ios::binary) << big;
    {
        UserDefaults d("com.example.app");
        EXPECT_TRUE(d.SetValue("Texture", 3.0));
        EXPECT_EQ(d.IntegerForKey("Texture"), 3); // kept in memory
        // Writing would replace the file with only what this object knows and lose the entries it
        // did not read, so Synchronize fails and leaves the file alone.
        EXPECT_FALSE(d.Synchronize());
    }
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), big);
    SetLogSinkForTesting(nullptr);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(UserDefaultsTest, AValueThatWouldMakeAnUnreadableFileIsRefused)
{
    std::vector<std::string> log;
    SetLogSinkForTesting([&](const std::string& line) { log.push_back(line); });
    {
        UserDefaults d("com.example.app");
        EXPECT_TRUE(d.SetValue("Small", 1.0));
        // As Base64 each value takes 1/3 x 4/3 = 4/9 of the limit. Two take 8/9; a third would
        // bring the file to 12/9.
        const std::size_t third = UserDefaults::kMaxFileSize / 3;
        // Base64 makes 3 bytes 4: two of these fill the file, a third would not be read.
        EXPECT_TRUE(d.SetValue("A", std::vector<uint8_t>(third, 1)));
        EXPECT_TRUE(d.SetValue("B", std::vector<uint8_t>(third, 2)));
        EXPECT_FALSE(d.SetValue("C", std::vector<uint8_t>(third, 3)));
        // The refused value must not stay in memory either, or a later Synchronize would try to
        // write it.
        EXPECT_FALSE(d.CopyAppValue("C"));
        // Replacing a value counts it once; removing one makes room again.
        EXPECT_TRUE(d.SetValue("B", std::vector<uint8_t>(third, 4)));
        // Only B is left at 4/9, so C now fits and the total is 8/9 again.
        d.RemoveValue("A");
        EXPECT_TRUE(d.SetValue("C", std::vector<uint8_t>(third, 3)));
        ASSERT_TRUE(d.Synchronize());
    }
    EXPECT_LE(std::filesystem::file_size(m_folder + "/com.example.app.defaults"), UserDefaults::kMaxFileSize);
    const UserDefaults back("com.example.app");
    EXPECT_EQ(back.IntegerForKey("Small"), 1);
    EXPECT_EQ(std::get<std::vector<uint8_t>>(*back.CopyAppValue("C")).size(), UserDefaults::kMaxFileSize / 3);
    SetLogSinkForTesting(nullptr);
    // The one log line belongs to the refused value; the changes that fitted log nothing.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(UserDefaultsTest, ALinkedFileIsWrittenThroughToItsTarget)
{
    namespace fs = std::filesystem;
    fs::create_directories(m_folder + "/dotfiles");
    std::ofstream(m_folder + "/dotfiles/app.defaults") << "Old\tn\t1\n";
    // The target is relative, so it is resolved from the folder holding the link and not from the
    // working directory.
    fs::create_symlink("dotfiles/app.defaults", m_folder + "/com.example.app.defaults");
    {
        UserDefaults d("com.example.app");
        EXPECT_EQ(d.IntegerForKey("Old"), 1);
        EXPECT_TRUE(d.SetValue("New", 2.0));
        ASSERT_TRUE(d.Synchronize());
    }
    // Renaming a new file over this path would have replaced the link with a plain file and cut it
    // off from its target.
    EXPECT_TRUE(fs::is_symlink(m_folder + "/com.example.app.defaults"));
    const UserDefaults back("com.example.app");
    EXPECT_EQ(back.IntegerForKey("Old"), 1);
    EXPECT_EQ(back.IntegerForKey("New"), 2);
    std::ifstream in(m_folder + "/dotfiles/app.defaults");
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}).find("New\tn\t2"), std::string::npos);
    // A link to nowhere yet: the file is made where it points.
    fs::create_symlink("dotfiles/other.defaults", m_folder + "/com.example.other.defaults");
    UserDefaults other("com.example.other");
    EXPECT_TRUE(other.SetValue("K", 3.0));
    ASSERT_TRUE(other.Synchronize());
    EXPECT_TRUE(fs::is_symlink(m_folder + "/com.example.other.defaults"));
    EXPECT_TRUE(fs::is_regular_file(m_folder + "/dotfiles/other.defaults"));
}

// Two programs' objects of one domain: each synchronisation keeps the other's keys, a
// synchronisation reads the other's changes, and the file is the user's only.
TEST_F(UserDefaultsTest, SynchronizeMergesOtherProgramsChangesAndKeepsTheFilePrivate)
{
    // Both objects are made before the file exists, so neither knows the other's keys until it
    // synchronises.
    UserDefaults first("com.example.shared");
    UserDefaults second("com.example.shared");
    ASSERT_TRUE(first.SetValue("a", std::string("1")));
    ASSERT_TRUE(first.Synchronize());
    ASSERT_TRUE(second.SetValue("b", std::string("2")));
    ASSERT_TRUE(second.Synchronize());
    EXPECT_EQ(second.StringForKey("a"), "1");
    // Objects do not watch the file: first keeps its older view until its own Synchronize below.
    EXPECT_TRUE(first.ObjectForKey("b").IsNil());
    ASSERT_TRUE(first.Synchronize());
    EXPECT_EQ(first.StringForKey("b"), "2");
    first.RemoveValue("a");
    ASSERT_TRUE(first.Synchronize());
    ASSERT_TRUE(second.Synchronize());
    // A removal has to travel as a change. Second still held "a" but had not changed it, so it
    // must drop the key and not write it back.
    EXPECT_TRUE(second.ObjectForKey("a").IsNil());
    EXPECT_EQ(UserDefaults("com.example.shared").StringForKey("b"), "2");
    struct stat info {};
    ASSERT_EQ(::stat(UserDefaults::PathOfDomain("com.example.shared").c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type; 0600 is reading and writing for
    // the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Many threads (standing for programs, each with its own object) adding keys at once
// lose none of them.
TEST_F(UserDefaultsTest, ConcurrentWritersLoseNoKey)
{
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < 10; ++i) {
                // A new object for each key loads the file afresh, so the eight threads keep
                // overlapping in loading, merging and writing. Without exclusion across the whole
                // merge, one writer could replace the file with a copy lacking another's key.
                UserDefaults d("com.example.race");
                d.SetValue("k" + std::to_string(t) + "-" + std::to_string(i), 1.0);
                d.Synchronize();
            }
        });
    for (auto& w : writers)
        w.join();
    // Read only after the joins, when the 8 x 10 = 80 keys, k0-0 to k7-9, must all be in the file.
    UserDefaults all("com.example.race");
    for (int t = 0; t < 8; ++t)
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(all.DoubleForKey("k" + std::to_string(t) + "-" + std::to_string(i)), 1.0);
}
