// Pasteboards: the type table both ways, lazy owners, change counts, items and file
// URLs, and contents another program put on the desktop.
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/Foundation/Log.h"

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::Url;
using Foundation::Value;

namespace {

std::vector<uint8_t> B(const std::string& s) { return {s.begin(), s.end()}; }

// Stands in for a program that promises types and makes the data only when asked. Each request is
// noted in asked, and the answer goes back through SetString on the same pasteboard, so the reader
// gets what was stored there, not a return value.
class LazyOwner : public Foundation::Object, public PasteboardOwner {
    QOR_OBJECT(LazyOwner, Foundation::Object)
public:
    void ProvideDataForType(Pasteboard& pasteboard, const std::string& type) override
    {
        // Noted before the throw, so a request that fails still counts as asked.
        asked.push_back(type);
        if (throws)
            throw std::runtime_error("disk gone");
        pasteboard.SetString("payload of " + type, type);
    }
    void PasteboardChangedOwner(Pasteboard&) override { ++lost; }
    std::vector<std::string> asked;
    int lost = 0;
    bool throws = false;
};

// Collects log lines for the length of a scope. The sink holds a bare pointer to this object, so
// the destructor has to take it down before lines is destroyed; the object must stay where it was
// built.
struct LogCapture {
    LogCapture()
    {
        Foundation::SetLogSinkForTesting([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { Foundation::SetLogSinkForTesting(nullptr); }
    std::vector<std::string> lines;
};

// An owner known only through the class table.
class NamedOwner : public Foundation::Object {
    QOR_OBJECT(NamedOwner, Foundation::Object)
public:
    static void Describe(ClassBuilder<NamedOwner>& c)
    {
        // The pasteboard has to find this method by its name, as the class does not derive from
        // PasteboardOwner. There is no entry for providing data, so a type declared with this
        // owner stays without any.
        c.Method("pasteboardChangedOwner:", [](NamedOwner& o, const Value& pasteboard) {
            o.lostTo = pasteboard.As<Pasteboard>();
            return Value();
        });
    }
    std::shared_ptr<Pasteboard> lostTo;
};

class PasteboardTest : public Headless::HeadlessTest {};

} // namespace

// The table is not one to one: several pasteboard types share a MIME name, and reading it back
// gives one of them. A type without a MIME name of its own goes under the
// application/x-skeinhub-type. prefix with its bytes percent-encoded: a space becomes %20, a slash
// %2F, and the two bytes of é become %C3%A9.
TEST(PasteboardTypes, MapToMimeTypesAndBack)
{
    const struct {
        const char* type;
        const char* mime;
        const char* readsAs; // the type the MIME name reads back as
    } cases[] = {
        {kPasteboardTypeString, "text/plain;charset=utf-8", kPasteboardTypeString},
        {kStringPboardType, "text/plain;charset=utf-8", kPasteboardTypeString},
        {kPasteboardTypePNG, "image/png", kPasteboardTypePNG},
        {kPasteboardTypeTIFF, "image/tiff", kPasteboardTypeTIFF},
        {kPasteboardTypeFileURL, "text/uri-list", kPasteboardTypeFileURL},
        {kURLPboardType, "text/uri-list", kPasteboardTypeFileURL},
        {kFilenamesPboardType, "text/uri-list", kPasteboardTypeFileURL},
        {kEmbroideryClipboardType, "application/x-skeinhub-embroidery-clipboard", kEmbroideryClipboardType},
        {"com.tamsin.dragtype.embroidery.filmstrip", "application/x-skeinhub-type.com.tamsin.dragtype.embroidery.filmstrip",
         "com.tamsin.dragtype.embroidery.filmstrip"},
        {"odd type/with %; and \xC3\xA9", "application/x-skeinhub-type.odd%20type%2Fwith%20%25%3B%20and%20%C3%A9",
         "odd type/with %; and \xC3\xA9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MimeTypeForPasteboardType(c.type), c.mime) << c.type;
        EXPECT_EQ(PasteboardTypeForMimeType(c.mime), std::optional<std::string>(c.readsAs)) << c.mime;
    }
    EXPECT_EQ(PasteboardTypeForMimeType("text/plain"), std::optional<std::string>(kPasteboardTypeString));
    // Refused in turn: a type with no entry, the prefix with no name after it, an escape cut
    // short, an escaped NUL, and a raw space that should have been escaped. The encoded form is
    // checked strictly, so a damaged name is not taken for some other type.
    for (const char* foreign : {"text/html", "application/x-skeinhub-type.", "application/x-skeinhub-type.a%2", "application/x-skeinhub-type.a%00b", "application/x-skeinhub-type.a b"})
        EXPECT_FALSE(PasteboardTypeForMimeType(foreign)) << foreign;
}

TEST(PasteboardTypes, UriListsKeepGoodLinesAndDropBadOnes)
{
    // Lines may end in CRLF or in a bare LF. Of the entries here, the comment, the blank line, the
    // relative path, the file on another host, the two broken escapes and the escaped NUL are
    // dropped one by one, without spoiling the good lines around them.
    const auto urls = ParseUriList("# a comment\r\nfile:///home/me/Rose%20One.qh4\r\n\r\nrelative/path.qh4\n"
                                   "https://example.org/x%41\nfile://localhost/tmp/a\nfile://otherhost/tmp/b\n"
                                   "file:///bad%zzescape\nfile:///cut%4\nfile:///latin%E9name\nfile:///nul%00\n");
    ASSERT_EQ(urls.size(), 4u);
    EXPECT_EQ(urls[0], Url::FileUrlWithPath("/home/me/Rose One.qh4"));
    EXPECT_EQ(urls[1], (Url{"https", "example.org/xA"}));
    EXPECT_EQ(urls[2], Url::FileUrlWithPath("/tmp/a"));
    EXPECT_EQ(urls[3].path, "/latin\xE9name"); // not UTF-8, kept as it is
    EXPECT_TRUE(ParseUriList("").empty());
    EXPECT_EQ(FormatUriList({Url::FileUrlWithPath("/a b")}), "file:///a%20b\r\n");
    // Each bad byte becomes its own U+FFFD: one for FF, two for the cut-off sequence E2 82, and
    // three for ED A0 80, a surrogate that UTF-8 does not allow. The valid é passes through
    // unchanged.
    EXPECT_EQ(SanitisedUtf8(B("ok \xC3\xA9 \xFF \xE2\x82 end \xED\xA0\x80")), "ok \xC3\xA9 \xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD end \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(PasteboardTest, ClearsAndDeclarationsRaiseTheChangeCount)
{
    Pasteboard& general = Pasteboard::General();
    // Counts are compared with this start value, since the general pasteboard is shared and may
    // have been changed before.
    const int64_t start = general.ChangeCount();
    EXPECT_EQ(general.ClearContents(), start + 1);
    EXPECT_TRUE(general.Types().empty());
    EXPECT_EQ(general.DeclareTypes({kPasteboardTypeString}, nullptr), start + 2);
    EXPECT_TRUE(general.SetString("hello"));
    EXPECT_EQ(general.ChangeCount(), start + 2); // writing data is no new contents
    EXPECT_EQ(general.StringForType(), std::optional<std::string>("hello"));
    EXPECT_EQ(general.StringForType(kStringPboardType), std::optional<std::string>("hello"));
    // There is no PNG here, so the search moves on to the string. The answer is
    // kPasteboardTypeString, even though the list names its other spelling first.
    EXPECT_EQ(general.AvailableTypeFromArray({kPasteboardTypePNG, kStringPboardType, kPasteboardTypeString}), kPasteboardTypeString);

    auto drag = Pasteboard::WithName(kDragPasteboardName);
    EXPECT_EQ(drag, Pasteboard::WithName(kDragPasteboardName));
    auto a = Pasteboard::WithUniqueName(), b = Pasteboard::WithUniqueName();
    EXPECT_NE(a->Name(), b->Name());
    const std::string name = a->Name();
    a->SetString("private");
    a->ReleaseGlobally();
    // Releasing frees only the name: asking for it again makes a new, different pasteboard, while
    // the one held in a keeps its contents for as long as someone refers to it.
    EXPECT_NE(Pasteboard::WithName(name), a);
    EXPECT_EQ(a->StringForType(), std::optional<std::string>("private"));
    // The lookup two lines up registered a fresh pasteboard under this name, so that one is
    // released too.
    Pasteboard::WithName(name)->ReleaseGlobally();
}

TEST_F(PasteboardTest, OwnersProvideOnFirstReadAndHearWhenTheyLose)
{
    Pasteboard& general = Pasteboard::General();
    auto owner = Foundation::Make<LazyOwner>();
    general.DeclareTypes({kPasteboardTypeString, kEmbroideryClipboardType}, owner);
    EXPECT_TRUE(owner->asked.empty());
    EXPECT_EQ(general.Types(), (std::vector<std::string>{kPasteboardTypeString, kEmbroideryClipboardType}));
    EXPECT_EQ(general.StringForType(kEmbroideryClipboardType), std::optional<std::string>(std::string("payload of ") + kEmbroideryClipboardType));
    // The second read is served from what the first one stored; asked below still holds a single
    // entry.
    EXPECT_EQ(general.StringForType(kEmbroideryClipboardType), std::optional<std::string>(std::string("payload of ") + kEmbroideryClipboardType));
    EXPECT_EQ(owner->asked, (std::vector<std::string>{kEmbroideryClipboardType}));
    // What the desktop would get asks the owner for the rest.
    const auto desktop = harness.DesktopClipboard();
    // Two declared types give three entries, because the string is offered both with its charset
    // and as bare text/plain for programs that look for only that.
    ASSERT_EQ(desktop.size(), 3u);
    EXPECT_EQ(desktop[0], (std::pair<std::string, std::string>{"text/plain;charset=utf-8", std::string("payload of ") + kPasteboardTypeString}));
    EXPECT_EQ(desktop[1].first, "text/plain");
    EXPECT_EQ(desktop[2].first, "application/x-skeinhub-embroidery-clipboard");

    auto next = Foundation::Make<NamedOwner>();
    general.DeclareTypes({kPasteboardTypePNG}, next);
    // Declaring types for a new owner tells the old one, exactly once, that it has lost the
    // pasteboard.
    EXPECT_EQ(owner->lost, 1);
    EXPECT_FALSE(general.DataForType(kEmbroideryClipboardType)); // never stale bytes of the earlier owner
    EXPECT_FALSE(general.DataForType(kPasteboardTypePNG));      // an owner that provides nothing
    general.ClearContents();
    EXPECT_EQ(next->lostTo.get(), &general);
}

TEST_F(PasteboardTest, AnOwnerThatWentOrThrowsLeavesTheTypeAbsent)
{
    Pasteboard& general = Pasteboard::General();
    LogCapture log;
    {
        // The pasteboard does not keep its owner alive. The block ends the last strong reference,
        // so the promise made here can no longer be met when the type is read.
        auto gone = Foundation::Make<LazyOwner>();
        general.DeclareTypes({kPasteboardTypeString}, gone);
    }
    EXPECT_FALSE(general.StringForType());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("has gone"), std::string::npos);

    auto thrower = Foundation::Make<LazyOwner>();
    thrower->throws = true;
    general.DeclareTypes({kPasteboardTypeString, kPasteboardTypePNG}, thrower);
    // The exception must not reach the reader: it is caught, logged with its text, and the type
    // reads as absent.
    EXPECT_FALSE(general.StringForType());
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[1].find("disk gone"), std::string::npos);
    thrower->throws = false;
    // A failure concerns only the type that was asked for. The PNG type was declared in the same
    // call and is still provided once the owner works again.
    EXPECT_EQ(general.StringForType(kPasteboardTypePNG), std::optional<std::string>(std::string("payload of ") + kPasteboardTypePNG));
}

TEST_F(PasteboardTest, ItemsCarryTheirOwnTypesAndFileUrls)
{
    Pasteboard& general = Pasteboard::General();
    general.ClearContents();
    ASSERT_TRUE(general.WriteFileUrls({Url::FileUrlWithPath("/tmp/Rose One.qh4"), Url::FileUrlWithPath("/tmp/b.pes")}));
    auto extra = Foundation::Make<PasteboardItem>();
    extra->SetPropertyList(Value(Foundation::ValueArray{Value(1), Value("two")}), "com.skeinhub.test.list");
    ASSERT_TRUE(general.WriteItems({extra}));
    EXPECT_FALSE(general.WriteItems({extra})); // one pasteboard per item
    // Two items from the file URLs and the extra one, in the order they were written.
    ASSERT_EQ(general.Items().size(), 3u);
    EXPECT_EQ(general.Items()[2]->Types(), (std::vector<std::string>{"com.skeinhub.test.list"}));
    EXPECT_EQ(general.Items()[2]->PropertyListForType("com.skeinhub.test.list"), Value(Foundation::ValueArray{Value(1), Value("two")}));
    const auto types = general.Types();
    EXPECT_NE(std::find(types.begin(), types.end(), kFilenamesPboardType), types.end());
    // Nobody wrote this type; it is put together from the items that hold file URLs. It lists
    // plain paths, with the space unescaped, and leaves out the extra item, which has no URL.
    EXPECT_EQ(general.PropertyListForType(kFilenamesPboardType),
              Value(Foundation::ValueArray{Value("/tmp/Rose One.qh4"), Value("/tmp/b.pes")}));
    // Read as a single string, only the first file is given, this time as an escaped URL.
    EXPECT_EQ(general.StringForType(kURLPboardType), std::optional<std::string>("file:///tmp/Rose%20One.qh4"));
    const auto desktop = harness.DesktopClipboard();
    ASSERT_FALSE(desktop.empty());
    // The desktop gets all the files in one list, each line ended with CRLF, not just the first
    // item.
    EXPECT_EQ(desktop[0], (std::pair<std::string, std::string>{"text/uri-list", "file:///tmp/Rose%20One.qh4\r\nfile:///tmp/b.pes\r\n"}));
    // Data needs a type to go under.
    PasteboardItem item;
    EXPECT_FALSE(item.SetData(std::vector<uint8_t>(1), ""));
    EXPECT_TRUE(item.Types().empty());
}

TEST_F(PasteboardTest, ForeignContentsReadWhenAskedAndBounded)
{
    LogCapture log;
    auto foreign = harness.PutOnForeignClipboard(std::make_shared<Headless::MimeData>(std::initializer_list<std::pair<std::string, std::string>>{
        {"text/plain", "caf\xE9 au lait"},
        {"text/html", "<b>ignored</b>"},
        {"application/x-skeinhub-embroidery-clipboard", "archive bytes"},
        {"image/png", "png"},
        {"text/uri-list", "# dragged\r\nfile:///home/me/a.qh4\r\nnot a url\r\nfile:///home/me/b%20c.qh4\r\n"}}));
    // The picture is really three bytes; only its claimed size is one byte over the limit. The
    // refusal therefore rests on the size that is announced.
    foreign->ClaimSize("image/png", kMaxPasteboardDataBytes + 1);
    Pasteboard& general = Pasteboard::General();
    EXPECT_TRUE(general.HoldsForeignContents());
    const std::size_t readsForTheList = foreign->reads;
    EXPECT_EQ(readsForTheList, 1u); // only the URI list, which makes the items
    // E9 is é in Latin-1 but not valid UTF-8, so it is replaced; the rest of the text is kept.
    EXPECT_EQ(general.StringForType(), std::optional<std::string>("caf\xEF\xBF\xBD au lait"));
    EXPECT_EQ(general.StringForType(kEmbroideryClipboardType), std::optional<std::string>("archive bytes"));
    EXPECT_FALSE(general.DataForType(kPasteboardTypePNG));
    EXPECT_EQ(log.lines.size(), 1u); // the oversized picture
    // The comment line and the line that is no URL are skipped, and %20 is decoded, which leaves
    // two files.
    EXPECT_EQ(general.FileUrls(), (std::vector<Url>{Url::FileUrlWithPath("/home/me/a.qh4"), Url::FileUrlWithPath("/home/me/b c.qh4")}));
    EXPECT_EQ(general.PropertyListForType(kFilenamesPboardType), Value(Foundation::ValueArray{Value("/home/me/a.qh4"), Value("/home/me/b c.qh4")}));

    // An empty list gives no items; a model write replaces the foreign contents.
    harness.PutOnForeignClipboard(std::make_shared<Headless::MimeData>(std::initializer_list<std::pair<std::string, std::string>>{{"text/uri-list", ""}}));
    EXPECT_TRUE(general.Items().empty());
    general.ClearContents();
    EXPECT_FALSE(general.HoldsForeignContents());
}
