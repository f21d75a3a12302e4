/*
 * Pins the byte form, the check value and the parse results of GenericIPCMessage, instantiated
 * here for BwdEditName. The parse tests take a message from Sample, turn it into bytes with
 * FormInstigatorEditorMessage and pass them, whole or damaged, to ParseInstigatorEditorMessage.
 * The parser answers twice: an optional that holds the message, and an EIPCParseResult that tells
 * why there is none. A test that changes a field after Sample has to call CalculateHash again, or
 * the record fails on its hash instead of on the point under test.
 */
#include "Fundamentals/IPC/GenericIPCMessage.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::IPC;

namespace {
using Message = GenericIPCMessage<BwdEditName>;

Message Sample(MessageBytes payload = {0xDE, 0xAD})
{
    Message m;
    m.name = "BwdEditName";
    m.subName = "EditorAck";
    m.instigatorPid = 0x01020304;
    m.editorPid = 0x0A0B0C0D;
    for (int i = 0; i < 16; ++i)
        m.sessionId[i] = static_cast<std::uint8_t>(0xF0 + i);
    m.payload = std::move(payload);
    // Comes last because the hash is computed from the members set above; a later change to one of
    // them leaves it stale.
    m.hash = m.CalculateHash();
    return m;
}
} // namespace

TEST(GenericIPCMessage, ByteFormIsLittleEndianWithLengthPrefixes)
{
    Message m;
    m.name = "BwdEditName";
    m.subName = "Ab";
    // Not the computed hash: forming a message writes the stored value as it is, so any
    // recognisable number will do here.
    m.hash = 0x11223344;
    m.instigatorPid = 0x00000102;
    m.editorPid = 0xA0B0C0D0;
    m.sessionId.fill(0x5A);
    m.payload = {0x01, 0x02, 0x03};
    const MessageBytes expected = {
        0x0B, 0x00, 0x00, 0x00,                                           // N = 11
        'B', 'w', 'd', 'E', 'd', 'i', 't', 'N', 'a', 'm', 'e',            // name
        0x02, 0x00, 0x00, 0x00,                                           // S = 2
        'A', 'b',                                                         // sub-name
        0x44, 0x33, 0x22, 0x11,                                           // hash, as stored
        0x02, 0x01, 0x00, 0x00,                                           // instigator pid
        0xD0, 0xC0, 0xB0, 0xA0,                                           // editor pid
        0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A,                   // session id
        0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A,                   //
        0x03, 0x00, 0x00, 0x00,                                           // P = 3
        0x01, 0x02, 0x03,                                                 // payload
    };
    EXPECT_EQ(FormInstigatorEditorMessage(m), expected);
    // Three length prefixes (12), the name (11), the hash (4), two pids (8) and the session id
    // (16) make 51; the sub-name EditorAck adds 9.
    EXPECT_EQ(FormInstigatorEditorMessage(Sample({})).size(), 51u + 9u); // 51 + S for an empty payload

    MessageBytes buffer;
    IPCMessageBase::push(buffer, 0xCAFEBABE);
    EXPECT_EQ(buffer, (MessageBytes{0xBE, 0xBA, 0xFE, 0xCA}));
}

TEST(GenericIPCMessage, CheckValueIsPinned)
{
    // Every program of the suite must compute the same value: FNV-1a 32 over the
    // leading block, the fields and the trailing block.
    EXPECT_EQ(Sample().hash, 0xDB1E4AFAu);
}

TEST(GenericIPCMessage, FormedRecordParsesToTheSameFields)
{
    for (const auto& m : {Sample(), Sample({})}) {
        MessageBytes bytes = FormInstigatorEditorMessage(m);
        // Starts as a failure value, so the check for Record below proves that the parser wrote
        // it.
        EIPCParseResult why = EIPCParseResult::Malformed;
        const auto parsed = ParseInstigatorEditorMessage<BwdEditName>(bytes, &why);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, m);
        EXPECT_EQ(why, EIPCParseResult::Record);
        bytes.push_back(0x99); // trailing bytes are ignored
        EXPECT_TRUE(ParseInstigatorEditorMessage<BwdEditName>(bytes).has_value());
    }
    Message empty = Sample({});
    empty.subName.clear();
    empty.hash = empty.CalculateHash();
    EXPECT_TRUE(ParseInstigatorEditorMessage<BwdEditName>(FormInstigatorEditorMessage(empty)).has_value());
}

TEST(GenericIPCMessage, TruncatedOrOversizedBuffersGiveNoRecord)
{
    const MessageBytes bytes = FormInstigatorEditorMessage(Sample());
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        EIPCParseResult why = EIPCParseResult::Record;
        const MessageBytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(ParseInstigatorEditorMessage<BwdEditName>(part, &why).has_value()) << cut;
        EXPECT_EQ(why, EIPCParseResult::Malformed) << cut;
    }
    // Length prefixes beyond the buffer, each in its place.
    for (size_t offset : {size_t(0), size_t(4 + 11), bytes.size() - 2 - 4}) {
        // The offsets are those of the name length (0), the sub-name length (4 + 11 = 15) and the
        // payload length, 4 bytes before the 2 payload bytes. Byte 3 is the highest of a
        // little-endian length, so 0x7F there announces over two billion bytes.
        MessageBytes huge = bytes;
        huge[offset + 3] = 0x7F;
        EXPECT_FALSE(ParseInstigatorEditorMessage<BwdEditName>(huge).has_value()) << offset;
    }
}

TEST(GenericIPCMessage, ChangedBitInAnyCheckedFieldGivesNoRecord)
{
    const MessageBytes bytes = FormInstigatorEditorMessage(Sample());
    // Every byte: hashed fields, the hash itself, and the length prefixes.
    for (size_t i = 0; i < bytes.size(); ++i) {
        MessageBytes flipped = bytes;
        flipped[i] ^= 0x01;
        EIPCParseResult why = EIPCParseResult::Record;
        EXPECT_FALSE(ParseInstigatorEditorMessage<BwdEditName>(flipped, &why).has_value()) << i;
        // Only "not Record" is asked for, because the reason depends on which byte was flipped.
        EXPECT_NE(why, EIPCParseResult::Record) << i;
    }
}

TEST(GenericIPCMessage, RecordOfAnotherNameIsNoRecordEvenWithAGoodHash)
{
    Message other = Sample();
    other.name = "QhEditName";
    // With the hash made valid again, the name is the only thing left to refuse.
    other.hash = other.CalculateHash();
    EIPCParseResult why = EIPCParseResult::Record;
    EXPECT_FALSE(ParseInstigatorEditorMessage<BwdEditName>(FormInstigatorEditorMessage(other), &why).has_value());
    EXPECT_EQ(why, EIPCParseResult::OtherName);
}
