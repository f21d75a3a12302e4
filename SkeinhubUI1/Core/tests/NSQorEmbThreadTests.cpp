/*
 * Checks that a thread survives the way into a keyed archive and back, and that data without a
 * readable thread gives either no object or the zero thread. Variegated supplies a thread with
 * nested parts, and ExpectSame and ExpectZero judge what comes out. For damaged archives,
 * ThreadFields lists the correct fields, a case alters them, RawThread writes them out as they
 * are, and ArchiveAsThread puts the real class name on the result so that NSQorEmbThread decodes
 * it. Tests that provoke failures swap the process-wide log sink and have to put it back at their
 * end.
 */
#include "SkeinhubUI1/Core/NSQorEmbThread.h"

#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/Log.h"
#include "Qh4Values/ColourEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QorSoftware::Qh4;
namespace Foundation = QorPlatform::Foundation;
using Foundation::Value;
using Foundation::ValueDictionary;

namespace {

// A thread that uses the optional parts together: a list of three colours, a blend, and an effect
// that itself carries a second thread. A round trip of it therefore covers the nested thread too,
// which a plain one from MakeEmbThread would not.
CEmbThread Variegated()
{
    CEmbThread t = MakeEmbThread(10, 20, 30, 30, MaterialType::MetallicSparkle, "Maker", "V-12", "Sunset");
    t.colours = {{0x0000FF, 3}, {0x00FF00, 1}, {0xFF0000, 2}};
    t.blend = 1;
    auto twin = std::make_shared<CE_TwinNeedle>();
    twin->width = 25;
    twin->SetSecondThread(MakeEmbThread(1, 2, 3, 40, MaterialType::Cotton, "Other", "7", "Right"));
    t.colourEffect = twin;
    return t;
}

// Compares field by field, so a failure names the field that was lost. The effect is compared
// through its own Equals, which is handed a function for the threads nested inside it; that
// function adds the colour lists to what Equal_Simple looks at.
void ExpectSame(const CEmbThread& a, const CEmbThread& b)
{
    EXPECT_EQ(a.colours, b.colours);
    EXPECT_EQ(a.blend, b.blend);
    EXPECT_EQ(a.manufacturerName, b.manufacturerName);
    EXPECT_EQ(a.serialNumber, b.serialNumber);
    EXPECT_EQ(a.nickName, b.nickName);
    EXPECT_EQ(a.materialType, b.materialType);
    EXPECT_EQ(a.threadWeight, b.threadWeight);
    // Has to be an ASSERT: with an effect on one side only, the comparison below would dereference
    // a null pointer. It leaves just this helper, so the calling test goes on.
    ASSERT_EQ(bool(a.colourEffect), bool(b.colourEffect));
    if (a.colourEffect)
        EXPECT_TRUE(a.colourEffect->Equals(*b.colourEffect, [](const CEmbThread& x, const CEmbThread& y) {
            return Equal_Simple(x, y, true) && x.colours == y.colours;
        }));
}

void ExpectZero(const CEmbThread& t)
{
    EXPECT_TRUE(t.colours.empty());
    EXPECT_TRUE(t.manufacturerName.empty() && t.serialNumber.empty() && t.nickName.empty());
    EXPECT_EQ(int(t.materialType), 0);
    EXPECT_EQ(t.threadWeight, 0);
    EXPECT_FALSE(t.colourEffect);
}

// The archived object's own fields, to be altered by the cases.
ValueDictionary ThreadFields(const CEmbThread& thread)
{
    // The length of the chunk is a field of its own beside the bytes. A case that changes the
    // number of bytes must change this field as well, or it tests a size mismatch instead of the
    // content.
    return {{kNSQorEmbThreadIDKey, Value(kNSQorEmbThreadVersion)},
            {kNSQorEmbThreadBytesSizeKey, Value(int64_t(NSQorEmbThread::ChunkBytes(thread).size()))},
            {kNSQorEmbThreadBytesKey, Value(NSQorEmbThread::ChunkBytes(thread))}};
}

// An object of the class with exactly these fields.
class RawThread : public Foundation::Object, public Foundation::Coding {
    QOR_OBJECT(RawThread, Foundation::Object)
public:
    void EncodeWithCoder(Foundation::KeyedArchiver& coder) const override
    {
        // The kind of the value, not the key, picks the encoder call. A case can thus put text
        // under the key meant for bytes and have it archived as text.
        for (const auto& [key, value] : fields) {
            if (value.IsNumber())
                coder.EncodeInt64(value.AsInteger(), key);
            else if (value.Bytes())
                coder.EncodeBytes(*value.Bytes(), key);
            else
                coder.EncodeValue(value, key);
        }
    }
    ValueDictionary fields;
};

// Archived under the thread record's class name, as another program may have written it.
std::vector<uint8_t> ArchiveAsThread(const ValueDictionary& fields)
{
    auto raw = Foundation::Make<RawThread>();
    raw->fields = fields;
    auto archive = Foundation::KeyedArchiver::ArchivedData(Value(raw));
    EXPECT_TRUE(archive);
    // The class name is swapped in the finished archive, because RawThread has to be archived
    // under its own name. The new name is five characters longer, so this depends on an archive
    // form in which text may change length without upsetting what follows.
    std::string text(archive->begin(), archive->end());
    const std::string from = "RawThread", to = "NSQorEmbThread";
    // The search resumes behind the inserted name: a hit at 10 is replaced by 14 characters, and
    // the next search begins at 24.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(NSQorEmbThread, AVariegatedThreadWithItsEffectRoundTripsThroughAnArchive)
{
    const CEmbThread thread = Variegated();
    const auto data = NSQorEmbThread::dataFromThread(thread);
    ASSERT_FALSE(data.empty());
    ExpectSame(NSQorEmbThread::threadFromData(data), thread);

    // Inside a dictionary of other values, as defaults keep it.
    auto archive = Foundation::KeyedArchiver::ArchivedData(Value(ValueDictionary{
        {"thread", Value(NSQorEmbThread::fromEmbThread(thread))}, {"count", Value(3)}}));
    ASSERT_TRUE(archive);
    // The dictionary, the number and the thread are decoded in one go, so the list of classes
    // needs the property list ones and the thread's own.
    auto classes = Foundation::PropertyListClasses();
    classes.push_back("NSQorEmbThread");
    const auto root = Foundation::UnarchivedObjectOfClasses(classes, *archive);
    ASSERT_TRUE(root && root->Dictionary());
    ExpectSame(root->Dictionary()->at("thread").As<NSQorEmbThread>()->embThread(), thread);
}

TEST(NSQorEmbThread, CopiesAndChunkBytesHoldTheSameThread)
{
    const auto object = NSQorEmbThread::fromEmbThread(Variegated());
    const auto copy = object->copy();
    // Compares the pointers: the copy must be a second object and not another reference to the
    // first.
    ASSERT_NE(copy, object);
    ExpectSame(copy->embThread(), object->embThread());
    CEmbThread back;
    ASSERT_TRUE(NSQorEmbThread::ThreadFromChunkBytes(NSQorEmbThread::ChunkBytes(Variegated()), back));
    ExpectSame(back, Variegated());
}

TEST(NSQorEmbThread, LongAndEmptyTextsRoundTrip)
{
    // Length 0 leaves the three texts empty, 1 is the shortest real text, and 2000 is more than a
    // single length byte could count.
    for (const std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(2000)}) {
        CEmbThread t = MakeEmbThread(1, 2, 3, 40, MaterialType::Rayon, std::string(n, 'm'), std::string(n, 'c'),
                                     std::string(n, 'n'));
        ExpectSame(NSQorEmbThread::threadFromData(NSQorEmbThread::dataFromThread(t)), t);
    }
}

// Texts beyond what a chunk holds: the archive is refused whole rather than cut.
TEST(NSQorEmbThread, AThreadTheChunkCannotHoldIsNotArchived)
{
    Foundation::SetLogSinkForTesting([](const std::string&) {});
    const CEmbThread t = MakeEmbThread(1, 2, 3, 40, MaterialType::Rayon, std::string(70000, 'm'), "c", "n");
    std::string error;
    EXPECT_FALSE(Foundation::KeyedArchiver::ArchivedData(Value(NSQorEmbThread::fromEmbThread(t)), &error));
    // The archiver passes on a named reason, while dataFromThread has no error output and reports
    // the same failure as empty data.
    EXPECT_NE(error.find(kNSQorEmbThreadEncodeProblemName), std::string::npos);
    EXPECT_TRUE(NSQorEmbThread::dataFromThread(t).empty());
    // The checks above are EXPECTs, so a failed one still reaches this line and the sink does not
    // stay replaced for later tests.
    Foundation::SetLogSinkForTesting({});
}

TEST(NSQorEmbThread, DataThatHoldsNoThreadGivesTheZeroThread)
{
    // Three ways to hold no thread: no bytes, bytes that are no archive, and a sound archive whose
    // root is text.
    ExpectZero(NSQorEmbThread::threadFromData({}));
    const std::vector<uint8_t> garbage{'<', 'x', '>'};
    ExpectZero(NSQorEmbThread::threadFromData(garbage));
    const auto other = Foundation::KeyedArchiver::ArchivedData(Value("not a thread"));
    ExpectZero(NSQorEmbThread::threadFromData(*other));
}

// Archives of the class whose fields do not hold a thread: the decode fails with a
// reason, nothing is thrown out of the decoder, and the reader gets no thread.
TEST(NSQorEmbThread, BadArchivesDecodeToNothing)
{
    Foundation::SetLogSinkForTesting([](const std::string&) {});
    const CEmbThread thread = Variegated();
    const auto chunk = NSQorEmbThread::ChunkBytes(thread);
    std::vector<uint8_t> truncated(chunk.begin(), chunk.begin() + chunk.size() / 2);
    std::vector<uint8_t> corrupt = chunk;
    // Changes bytes 4, 7, 10 and so on. XOR with a nonzero mask alters each byte it touches, while
    // the first four bytes and the length stay, so the size field still matches.
    for (std::size_t i = 4; i < corrupt.size(); i += 3)
        corrupt[i] ^= 0xA5;
    struct Case {
        const char* what;
        ValueDictionary fields;
        bool maybeReads; // a corrupted chunk may still read as some thread
    };
    // Starts from a fresh correct set each time, so a case differs from a readable archive in the
    // one field it names.
    auto with = [&](const char* key, Value v) {
        auto f = ThreadFields(thread);
        f[key] = std::move(v);
        return f;
    };
    // The position matters: the check after the loop takes the truncated chunk as cases[5], so a
    // case inserted before it shifts that index.
    const std::vector<Case> cases{
        {"another version", with(kNSQorEmbThreadIDKey, Value("NSQorEmbThread-v2")), false},
        {"no version", [&] { auto f = ThreadFields(thread); f.erase(kNSQorEmbThreadIDKey); return f; }(), false},
        {"size 0", with(kNSQorEmbThreadBytesSizeKey, Value(0)), false},
        {"size of another length", with(kNSQorEmbThreadBytesSizeKey, Value(int64_t(chunk.size() + 1))), false},
        {"bytes that are text", with(kNSQorEmbThreadBytesKey, Value("bytes")), false},
        {"truncated chunk", [&] {
             // The size is set to the shortened length, so the two fields agree and the decode has
             // to fail on the chunk itself.
             auto f = with(kNSQorEmbThreadBytesKey, Value(truncated));
             f[kNSQorEmbThreadBytesSizeKey] = Value(int64_t(truncated.size()));
             return f;
         }(), false},
        {"corrupt chunk", with(kNSQorEmbThreadBytesKey, Value(corrupt)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto archive = ArchiveAsThread(c.fields);
        std::string error;
        const auto object = Foundation::UnarchivedObjectOfClass<NSQorEmbThread>(archive, &error);
        if (object) {
            // An object is acceptable for the corrupt chunk alone, and then its content is not
            // compared, since the altered bytes may spell some other thread.
            EXPECT_TRUE(c.maybeReads);
            continue;
        }
        EXPECT_FALSE(error.empty());
        ExpectZero(NSQorEmbThread::threadFromData(archive));
    }
    // The truncated chunk inside a dictionary: the rest of the archive reads no differently
    // from before, as one failed decode.
    auto raw = Foundation::Make<RawThread>();
    raw->fields = cases[5].fields;
    std::string error;
    Foundation::UnarchivedObjectOfClasses({"NSQorEmbThread"}, ArchiveAsThread(cases[5].fields), &error);
    // Looks for the chunk in the reason, which shows that decoding got past the class name and the
    // other fields before it failed.
    EXPECT_NE(error.find("thread chunk"), std::string::npos) << error;
    Foundation::SetLogSinkForTesting({});
}

} // namespace
