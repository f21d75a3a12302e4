/*
 * Checks the key-value record that hands a design to the editor, from its bytes up to the signed
 * notification text. A Container keeps its entries in order of insertion; Serialize writes a
 * magic, a version byte and the entries one after another, and Deserialize reads them back or
 * throws a code. SendFromMachineIPCStore writes named entries into a Container it is given, and
 * ReadSendFromMachineRecord turns the record into a design for one process id. The last part adds
 * the envelope, which appends a keyed check value that is verified before the record is read.
 */
#include "Fundamentals/serializing/KeyValueStore.h"
#include "Fundamentals/serializing/SendFromMachineIPCStore.h"

#include "Fundamentals/IPC/CopyDataIPC.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <unistd.h>

using namespace QorSoftware;
using namespace QorSoftware::KeyValueStore;

namespace {

// Takes int so that byte values and character literals can be mixed in one list without narrowing
// errors.
Bytes B(std::initializer_list<int> bytes)
{
    Bytes out;
    for (int b : bytes)
        out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

Bytes Header(int version = 1)
{
    Bytes out(kRecordMagic, kRecordMagic + kRecordMagicSize);
    out.push_back(static_cast<std::uint8_t>(version));
    return out;
}

Bytes Cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Returns the code of the failure, or -1 when the record was read. A container passed in shows
// what was stored even if reading failed; only DeserializeException is caught, so any other
// exception fails the test.
int CodeOf(const Bytes& record, Container* into = nullptr)
{
    Container scratch;
    try {
        Deserialize(record, into ? *into : scratch);
    } catch (const DeserializeException& e) {
        return e.code();
    }
    return -1;
}

Container Sample()
{
    // Besides one entry of each kind this holds the edge cases: a value of no kind, an empty key
    // with an empty string, and an empty byte vector. Tests refer to entries by position, so new
    // ones belong at the end.
    Container c;
    c["int"] = std::int64_t(-1234567890123);
    c["double"] = 3.25;
    c["string"] = std::string("hello");
    c["bool"] = true;
    c["bytes"] = Bytes{0, 1, 2, 255};
    // Indexing alone creates the entry, and its value stays empty.
    c["empty"];
    c[""] = std::string();
    c["no-bytes"] = Bytes();
    return c;
}

} // namespace

TEST(KeyValueStore, EmptyContainerIsMagicAndVersion)
{
    const Bytes bytes = Serialize(Container(), SerializeVersion::Version1);
    EXPECT_EQ(bytes, Header());
    Container back;
    Deserialize(bytes, back);
    EXPECT_TRUE(back.empty());
}

TEST(KeyValueStore, OneBoolEntryIsSevenBytes)
{
    Container c;
    c["a"] = true;
    // type 04, key length 1, key "a", payload 01
    EXPECT_EQ(Serialize(c, SerializeVersion::Version1), Cat(Header(), B({0x04, 0x01, 0x00, 0x00, 0x00, 0x61, 0x01})));
}

TEST(KeyValueStore, EveryKindRoundTripsInOrder)
{
    const Container c = Sample();
    Container back;
    Deserialize(Serialize(c, SerializeVersion::Version1), back);
    EXPECT_EQ(back, c);
    ASSERT_EQ(back.size(), 8u);
    EXPECT_EQ(back.Entries()[0].first, "int");
    EXPECT_EQ(back.Entries()[6].first, "");
    EXPECT_TRUE(back.try_lookup("empty")->IsEmpty());
    // try_lookup returns null for an unknown key and, unlike indexing, does not create it.
    EXPECT_EQ(back.try_lookup("missing"), nullptr);
}

TEST(KeyValueStore, AssignmentKeepsOneKind)
{
    Value v;
    v = std::int64_t(5);
    // Assigning clears the slot of the previous kind, so a value set this way never holds two.
    v = 2.5;
    EXPECT_FALSE(v.integer);
    EXPECT_EQ(*v.real, 2.5);
}

TEST(KeyValueStore, SeveralSlotsAreWrittenAsTheFirstKind)
{
    Container c;
    // Writing to the slots directly goes around the assignment that clears the others, so both are
    // set. The record has room for one type per entry, and the integer goes before the double.
    c["k"].integer = 7;
    c["k"].real = 1.5;
    Container back;
    Deserialize(Serialize(c, SerializeVersion::Version1), back);
    const Value* v = back.try_lookup("k");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(*v->integer, 7);
    EXPECT_FALSE(v->real);
}

TEST(KeyValueStore, BadRecordsGiveTheirCode)
{
    const Bytes magic(kRecordMagic, kRecordMagic + kRecordMagicSize);
    struct Case {
        const char* what;
        Bytes bytes;
        int code;
    };
    // The code tells how far reading got: 2 for the magic, 1 for a missing or unknown version, 0
    // for anything wrong in the entries. An entry is a type byte, a four-byte little-endian key
    // length, the key and the payload. In "key longer than the rest" the length says 5 while one
    // byte is left.
    const Case cases[] = {
        {"nothing", {}, 2},
        {"short magic", Bytes(magic.begin(), magic.end() - 1), 2},
        {"other magic", Cat(B({'%', 'q', 'o', 'r', '_', 'k', 'v', 'x', '%'}), B({1})), 2},
        {"magic alone", magic, 1},
        {"version 2", Header(2), 1},
        {"version 0", Header(0), 1},
        {"one stray byte", Cat(Header(), B({0x00})), 0},
        {"key length cut", Cat(Header(), B({0x04, 0x01, 0x00})), 0},
        {"key longer than the rest", Cat(Header(), B({0x00, 0x05, 0x00, 0x00, 0x00, 'a'})), 0},
        {"integer cut", Cat(Header(), B({0x01, 0x00, 0x00, 0x00, 0x00, 1, 2, 3})), 0},
        {"bool without payload", Cat(Header(), B({0x04, 0x00, 0x00, 0x00, 0x00})), 0},
        // A string of 1,000 bytes announced with 10 left: refused before any buffer is made.
        {"string length past the end",
         Cat(Header(), Cat(B({0x03, 0x00, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00}), Bytes(10, 'x'))), 0},
        {"4 GiB byte vector", Cat(Header(), B({0x05, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 1})), 0},
        {"4 GiB key", Cat(Header(), B({0x00, 0xFF, 0xFF, 0xFF, 0xFF})), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodeOf(c.bytes), c.code) << c.what;
}

TEST(KeyValueStore, EveryCutOfARecordIsRefusedOrAPrefix)
{
    const Bytes whole = Serialize(Sample(), SerializeVersion::Version1);
    for (std::size_t n = 0; n < whole.size(); ++n) {
        Container c;
        const int code = CodeOf(Bytes(whole.begin(), whole.begin() + n), &c);
        // The record stores neither a total length nor a number of entries, so a cut between two
        // entries cannot be noticed. A cut right after the version byte, for instance, reads as an
        // empty container.
        if (code == -1) {
            // Only a cut at an entry boundary reads, and then as the entries before it.
            const Container sample = Sample();
            ASSERT_LE(c.size(), sample.size());
            for (std::size_t i = 0; i < c.size(); ++i)
                EXPECT_EQ(c.Entries()[i], sample.Entries()[i]) << n;
        } else {
            // Below the magic size the magic is incomplete (2), at exactly that size the version
            // byte is missing (1), and further on an entry is broken (0).
            EXPECT_EQ(code, n < kRecordMagicSize ? 2 : n == kRecordMagicSize ? 1 : 0) << n;
        }
    }
}

TEST(KeyValueStore, EntriesBeforeAFailureStay)
{
    Container c;
    c["kept"] = 1.0;
    Container prefilled;
    prefilled["before"] = true;
    // The extra 0x01 starts an integer entry that has no key length, so reading fails only after
    // "kept" has been stored.
    const Bytes record = Cat(Serialize(c, SerializeVersion::Version1), B({0x01}));
    EXPECT_EQ(CodeOf(record, &prefilled), 0);
    // Deserialize neither clears the container first nor undoes its work on failure. A caller that
    // wants all or nothing has to read into a container of its own.
    ASSERT_EQ(prefilled.size(), 2u);
    EXPECT_EQ(prefilled.Entries()[1].first, "kept");
}

TEST(KeyValueStore, UnknownTypeIsEmptyAndRepeatedKeyKeepsFirstPlace)
{
    // An unknown type is taken to have no payload, so the next entry must start right after its
    // key. When "x" comes again its value is replaced but its place is kept: x stays at 0 with
    // false, and y stays at 1.
    const Bytes record = Cat(Header(), B({
                                           0x09, 0x01, 0, 0, 0, 'x',          // type 9: no payload
                                           0x04, 0x01, 0, 0, 0, 'y', 0x02,    // bool byte 2 reads true
                                           0x04, 0x01, 0, 0, 0, 'x', 0x00,    // x again
                                       }));
    Container c;
    Deserialize(record, c);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c.Entries()[0].first, "x");
    EXPECT_EQ(c.Entries()[0].second.boolean, optional<bool>(false));
    EXPECT_EQ(c.Entries()[1].second.boolean, optional<bool>(true));
}

TEST(KeyValueStore, ManyKeysReadInLinearTime)
{
    // 200,000 distinct keys and then every one again: a search per entry would take minutes.
    Bytes record = Header();
    // Each key is the number i as four little-endian bytes, and the payload is the pass number. A
    // final value of true therefore shows that the second pass replaced the first.
    for (int pass = 0; pass < 2; ++pass)
        for (std::uint32_t i = 0; i < 200000; ++i) {
            record.insert(record.end(), {0x04, 0x04, 0x00, 0x00, 0x00});
            for (int b = 0; b < 4; ++b)
                record.push_back(static_cast<std::uint8_t>(i >> (8 * b)));
            record.push_back(static_cast<std::uint8_t>(pass));
        }
    Container prefilled;
    // The length is given because the key contains zero bytes. It is the same key that i = 5
    // produces, so the entry is replaced and the total stays at 200,000.
    prefilled[std::string("\x05\x00\x00\x00", 4)] = std::string("before");
    Deserialize(record, prefilled);
    ASSERT_EQ(prefilled.size(), 200000u);
    EXPECT_EQ(prefilled.Entries()[0].second.boolean, optional<bool>(true)); // key 5 replaced in place
    // Key 5 already holds place 0, so key 0, four zero bytes, comes next. From key 6 on, place and
    // key number agree again, which makes the last entry key 199,999.
    EXPECT_EQ(prefilled.Entries()[1].first, std::string(4, '\0'));
    EXPECT_EQ(prefilled.Entries()[199999].second.boolean, optional<bool>(true));
}

TEST(KeyValueStore, RecordWrittenByPythonReadsBackEqual)
{
    if (!QorTest::HaveTool("python3"))
        GTEST_SKIP() << "no python3";
    // A writable array, because mkstemp replaces the X characters in place. The file it creates is
    // only there to reserve the name; Python opens it again by path.
    char path[] = "/tmp/kvs-python-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Builds the record without the C++ writer, so an error shared by Serialize and Deserialize
    // cannot hide. The "<" in the struct formats means little-endian without padding, which makes
    // the entry head exactly 5 bytes.
    const std::string script =
        "import struct,sys\n"
        "def e(t,k,p): return struct.pack('<BI',t,len(k))+k+p\n"
        "r=b'%qor_kvs%'+bytes([1])\n"
        "r+=e(5,b'vp3-data',struct.pack('<I',3)+b'\\x01\\x02\\x03')\n"
        "r+=e(3,b'hoop-id',struct.pack('<I',4)+b'H100')\n"
        "r+=e(2,b'hoop-width',struct.pack('<d',100.5))\n"
        "r+=e(1,b'target-pid',struct.pack('<q',4242))\n"
        "r+=e(4,b'flag',b'\\x01')+e(0,b'none',b'')\n"
        "open(sys.argv[1],'wb').write(r)\n";
    const auto run = QorTest::RunCommand("python3 -c \"" + [&] {
        std::string quoted;
        for (char ch : script) {
            // These four characters keep a meaning inside double quotes in the shell. Without the
            // added backslash the \x01 escapes and the quoting of the script would not arrive
            // unchanged.
            if (ch == '"' || ch == '\\' || ch == '$' || ch == '`')
                quoted += '\\';
            quoted += ch;
        }
        return quoted;
    }() + "\" '" + path + "' 2>&1");
    ASSERT_TRUE(run.ok()) << run.output;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration. The whole file is
    // in memory before it is removed on the next line.
    const Bytes record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path);

    Container expected;
    // The store writes through to the container it was given, so the setters and the direct
    // assignments below fill the same entries.
    Skeinhub::SendFromMachineIPCStore store(expected);
    store.SetVp3Data({1, 2, 3});
    store.SetHoopId("H100");
    expected[Skeinhub::SendFromMachineIPCStore::kHoopWidth] = 100.5;
    store.SetTargetPid(4242);
    expected["flag"] = true;
    expected["none"];
    Container back;
    Deserialize(record, back);
    EXPECT_EQ(back, expected);
    // Byte equality also covers the order of the entries, which must come out as Python wrote
    // them.
    EXPECT_EQ(Serialize(back, SerializeVersion::Version1), record);
}

TEST(SendFromMachineIPCStore, EditorTakesTheDesignAddressedToIt)
{
    Container c;
    Skeinhub::SendFromMachineIPCStore agent(c);
    agent.SetQh4Data({9, 9});
    agent.SetHoopId("hoop");
    agent.SetSenderProductId("machine");
    // 130.5 has an exact binary form, so it compares equal after being stored and read back as a
    // float.
    agent.SetHoopWidth(130.5f);
    agent.SetHoopHeight(180.f);
    agent.SetTargetPid(77);
    const Bytes record = Serialize(c, SerializeVersion::Version1);

    Skeinhub::ReceivedMachineDesign design;
    ASSERT_EQ(Skeinhub::ReadSendFromMachineRecord(record, 77, design), Skeinhub::EReceivedRecord::Design);
    EXPECT_EQ(design.fileType, ".qh4");
    EXPECT_EQ(design.fileBytes, (Bytes{9, 9}));
    EXPECT_EQ(design.hoopId, optional<std::string>("hoop"));
    EXPECT_EQ(design.hoopWidth, optional<float>(130.5f));
    // The same record is refused under another process id: the pid in it, 77, has to match the one
    // the reader passes.
    EXPECT_EQ(Skeinhub::ReadSendFromMachineRecord(record, 78, design), Skeinhub::EReceivedRecord::OtherProcess);
}

TEST(SendFromMachineIPCStore, RecordsTheEditorIgnores)
{
    // Builds a record from whatever the given function puts into the container, so that each case
    // shows only its own entries.
    auto record = [](auto fill) {
        Container c;
        fill(c);
        return Serialize(c, SerializeVersion::Version1);
    };
    struct Case {
        const char* what;
        Bytes bytes;
        Skeinhub::EReceivedRecord expected;
    };
    // All cases are read as process 5, so a pid that is present and usable matches. An entry of
    // the wrong kind counts as missing: the text "5" is no pid, and a string under "vp3-data" is
    // no design. The last case has an incomplete entry at its end, which makes the whole record
    // invalid.
    const Case cases[] = {
        {"no target pid", record([](Container& c) { c["vp3-data"] = Bytes{1}; }),
         Skeinhub::EReceivedRecord::NoTargetPid},
        {"target pid as text", record([](Container& c) {
             c["vp3-data"] = Bytes{1};
             c["target-pid"] = std::string("5");
         }),
         Skeinhub::EReceivedRecord::NoTargetPid},
        {"no design", record([](Container& c) { c["target-pid"] = std::int64_t(5); }),
         Skeinhub::EReceivedRecord::NoDesign},
        {"design of another kind", record([](Container& c) {
             c["vp3-data"] = std::string("x");
             c["target-pid"] = std::int64_t(5);
         }),
         Skeinhub::EReceivedRecord::NoDesign},
        {"cut", Cat(record([](Container& c) { c["target-pid"] = std::int64_t(5); }), B({1})),
         Skeinhub::EReceivedRecord::Invalid},
    };
    for (const Case& c : cases) {
        Skeinhub::ReceivedMachineDesign design;
        EXPECT_EQ(Skeinhub::ReadSendFromMachineRecord(c.bytes, 5, design), c.expected) << c.what;
    }
}

TEST(SendFromMachineIPCStore, HoopValuesOfAnotherKindCountAsAbsent)
{
    Container c;
    c["vp3-data"] = Bytes{3};
    c["hoop-width"] = std::string("126");
    // An integer is not converted to a size either; the height has to be stored as a double.
    c["hoop-height"] = std::int64_t(110);
    c["hoop-id"] = Bytes{'8'};
    c["target-pid"] = std::int64_t(1);
    Skeinhub::ReceivedMachineDesign design;
    ASSERT_EQ(Skeinhub::ReadSendFromMachineRecord(Serialize(c, SerializeVersion::Version1), 1, design),
              Skeinhub::EReceivedRecord::Design);
    // Unusable hoop values leave their optionals unset without costing the design, which is still
    // delivered.
    EXPECT_FALSE(design.hoopWidth);
    EXPECT_FALSE(design.hoopHeight);
    EXPECT_FALSE(design.hoopId);
    EXPECT_EQ(design.fileBytes, Bytes{3});
}

TEST(SendFromMachineIPCStore, Vp3IsPreferredOverQh4)
{
    // Both kinds can be in one record, but the result has a single file type and a single set of
    // bytes, so one has to win.
    Container c;
    Skeinhub::SendFromMachineIPCStore agent(c);
    agent.SetVp3Data({3});
    agent.SetQh4Data({4});
    agent.SetTargetPid(1);
    Skeinhub::ReceivedMachineDesign design;
    ASSERT_EQ(Skeinhub::ReadSendFromMachineRecord(Serialize(c, SerializeVersion::Version1), 1, design),
              Skeinhub::EReceivedRecord::Design);
    EXPECT_EQ(design.fileType, ".vp3");
}

// ---- the verified envelope ----

namespace {
// Gives each test a new folder with two envelopes on different key files. "other" stands for a
// sender without the right key. If a step in SetUp fails, the test body does not run, so tests can
// use both pointers without checking.
class HandOverEnvelope : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qor-handover-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        // The folder is new, so the key file is made by this call. A second call with the same
        // path uses that key again.
        envelope = MakeCopyDataIPC(folder + "/hand-over.key");
        ASSERT_NE(envelope, nullptr);
        other = MakeCopyDataIPC(folder + "/other.key");
        ASSERT_NE(other, nullptr);
    }
    void TearDown() override { QorTest::RunCommand("rm -rf '" + folder + "'"); }

    std::string folder;
    std::shared_ptr<ICopyDataIPC> envelope, other;
};

// Uses lower-case digits because the result is searched for as text in the output of openssl. The
// high half of each byte comes first: 0x5A gives "5a".
std::string Hex(const Bytes& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}
} // namespace

TEST_F(HandOverEnvelope, OnlyTheSameKeyOpensItUnchanged)
{
    const Bytes data{1, 2, 3, 4, 5};
    const Bytes sealed = envelope->FormVerifiedData(data);
    // The check value is 32 bytes long and follows the data, so 5 bytes become 37.
    ASSERT_EQ(sealed.size(), data.size() + 32);
    EXPECT_EQ(envelope->ExtractVerifiedData(sealed), std::optional<Bytes>(data));
    EXPECT_EQ(MakeCopyDataIPC(folder + "/hand-over.key")->ExtractVerifiedData(sealed), std::optional<Bytes>(data));
    EXPECT_FALSE(other->ExtractVerifiedData(sealed));
    // Covers the data as well as the check value; a single changed bit in either must be refused.
    for (std::size_t i = 0; i < sealed.size(); ++i) {
        Bytes tampered = sealed;
        tampered[i] ^= 0x01;
        EXPECT_FALSE(envelope->ExtractVerifiedData(tampered)) << i;
    }
    // Fewer than 32 bytes cannot hold a check value. With more, the last 32 no longer line up: at
    // n = 33 one data byte is left and the rest is a shifted mixture.
    for (std::size_t n = 0; n < sealed.size(); ++n)
        EXPECT_FALSE(envelope->ExtractVerifiedData(Bytes(sealed.begin(), sealed.begin() + n))) << n;
    // Empty data is valid and gives an optional holding no bytes, which differs from the unset
    // optional of a refusal. Callers must test the optional, not the size.
    EXPECT_EQ(envelope->ExtractVerifiedData(envelope->FormVerifiedData({})), std::optional<Bytes>(Bytes{}));
}

TEST_F(HandOverEnvelope, OpensslComputesTheSameCheckValue)
{
    if (!QorTest::HaveTool("openssl"))
        GTEST_SKIP() << "no openssl";
    std::ifstream keyFile(folder + "/hand-over.key", std::ios::binary);
    const Bytes key((std::istreambuf_iterator<char>(keyFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(key.size(), 32u);
    // The zero byte, 0xFF and the line end would show any handling of the data as text, which is
    // also why the file is written in binary mode.
    const Bytes data{'%', 'q', 'o', 'r', 0x00, 0xFF, '\n'};
    {
        std::ofstream out(folder + "/data.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    const auto run = QorTest::RunCommand("openssl dgst -sha256 -mac HMAC -macopt hexkey:" + Hex(key) + " '" + folder +
                                         "/data.bin' 2>&1");
    ASSERT_TRUE(run.ok()) << run.output;
    const Bytes sealed = envelope->FormVerifiedData(data);
    const std::string tag = Hex(Bytes(sealed.end() - 32, sealed.end()));
    // Searching from the equals sign leaves out the label that openssl prints in front of the
    // value.
    EXPECT_NE(run.output.find("= " + tag), std::string::npos) << run.output << " vs " << tag;
}

TEST_F(HandOverEnvelope, EditorReadsOnlyVerifiedHandOvers)
{
    Container c;
    Skeinhub::SendFromMachineIPCStore agent(c);
    agent.SetVp3Data({7, 8});
    agent.SetTargetPid(42);
    // The container is serialized, sealed with the envelope and turned into Base64 text; the
    // reader undoes these steps in reverse order and stops at the first that fails.
    const std::string text = Skeinhub::FormSendFromMachineNotification(c, *envelope);

    std::vector<std::string> log;
    // The sink keeps a reference to the local vector, so it has to be taken out again before the
    // test ends.
    QorPlatform::Foundation::SetLogSinkForTesting([&](const std::string& line) { log.push_back(line); });
    Skeinhub::ReceivedMachineDesign design;
    EXPECT_EQ(Skeinhub::ReadSendFromMachineNotification(text, *envelope, 42, design), Skeinhub::EReceivedRecord::Design);
    EXPECT_EQ(design.fileBytes, (Bytes{7, 8}));
    const std::string forged = Skeinhub::FormSendFromMachineNotification(c, *other);
    EXPECT_EQ(Skeinhub::ReadSendFromMachineNotification(forged, *envelope, 42, design),
              Skeinhub::EReceivedRecord::Invalid);
    EXPECT_EQ(Skeinhub::ReadSendFromMachineNotification("not*base64!", *envelope, 42, design),
              Skeinhub::EReceivedRecord::Invalid);
    EXPECT_EQ(Skeinhub::ReadSendFromMachineNotification("", *envelope, 42, design), Skeinhub::EReceivedRecord::Invalid);
    // Verified, but not a record.
    const std::string notARecord = QorPlatform::Foundation::Base64Encode(envelope->FormVerifiedData({1, 2, 3}));
    EXPECT_EQ(Skeinhub::ReadSendFromMachineNotification(notARecord, *envelope, 42, design),
              Skeinhub::EReceivedRecord::Invalid);
    QorPlatform::Foundation::SetLogSinkForTesting({});
    // Of the five reads one gave a design and four were refused, which leaves four lines in the
    // log.
    EXPECT_EQ(log.size(), 4u);
}
