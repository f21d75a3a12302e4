/*
 * Checks how a design becomes an HTML property page: cutting a section out of a template, escaping
 * texts, filling table rows and resolving image references. The page tests build a design in
 * memory, write it to a temporary folder, read it back as a document and search the generated
 * text, so a fault in writing or reading shows up here too. Images come back as attachments beside
 * the page, which refers to them by cid: until ResolveAttachments replaces those references.
 */
#include "Plugins/Previews/PropertyPage.h"
#include "Qh4Values/ColourEffect.h"
#include "SharedCode/tests/ProgramRunner.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::Previews;
using namespace QorSoftware::Services::Testing;

// Counts matches that do not overlap, since each search resumes behind the last match. The
// searched text must not be empty: the search would then never advance.
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

TEST(PropertyPage, SectionsAreTakenOnlyWhenTheTemplateHoldsThemOnce)
{
    std::string text = "a{%BeginSection::X%}in{%EndSection::X%}b";
    // Starts at a value no result can have here, so the check for 1, the place where the section
    // stood behind "a", proves that it was written.
    std::size_t at = 99;
    EXPECT_EQ(ExtractSection(text, "X", at), "in");
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(at, 1u);
    std::string twice = "{%BeginSection::X%}1{%EndSection::X%}{%BeginSection::X%}2{%EndSection::X%}";
    const std::string before = twice;
    EXPECT_FALSE(ExtractSection(twice, "X", at));
    EXPECT_EQ(twice, before);
    std::string none = "{%BeginSection::X%}open";
    EXPECT_FALSE(ExtractSection(none, "X", at));
    EXPECT_EQ(EscapeHtml("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
}

// Reads a design for a 300 by 300 preview. A failed read is only recorded and the document still
// returned, because gtest's ASSERT macros need a function that returns void.
QORDrawDocument Document(const std::string& path)
{
    QORDrawDocument doc;
    doc.imageWidth = 300;
    doc.imageHeight = 300;
    EXPECT_TRUE(doc.readFromPath(path)) << doc.loadError();
    return doc;
}

TEST(PropertyPage, PageShowsTheDesignAndEscapesItsTexts)
{
    TempFolder t;
    auto d = Blocks(3);
    // This is a copy of the second block's thread, so the effect reaches the design only through
    // SetColour below.
    Qh4::CEmbThread twin = d->GetColour(1);
    auto effect = std::make_shared<Qh4::CE_TwinNeedle>();
    // In tenths of a millimetre: 25 is 2.5 mm, and 2.5 / 25.4 rounds to the 0.10 inches expected
    // on the page.
    effect->width = 25;
    effect->SetSecondThread(Thread(0x00FFFF, "Second <thread>"));
    twin.colourEffect = effect;
    d->SetColour(1, twin);
    Qh4::CEmbStitch stop({0, 0}, Qh4::EmbStitchType::Stop, false, true);
    stop.stitchData = std::make_unique<Qh4::StopData>("gold & silver");
    d->AddStitch(std::move(stop));
    ASSERT_TRUE(WriteQh4(t / "a<b>.qh4", {d}, "notes <b>bold</b>"));
    const QORDrawDocument doc = Document(t / "a<b>.qh4");
    Attachments attachments;
    const std::string page = GenerateHTMLPreview(doc, attachments);
    EXPECT_EQ(Count(page, "{%"), 0) << page;
    EXPECT_EQ(Count(page, "a&lt;b&gt;.qh4"), 3);
    EXPECT_NE(page.find("notes &lt;b&gt;bold&lt;/b&gt;"), std::string::npos);
    EXPECT_EQ(page.find("<h2>Settings</h2>"), std::string::npos); // no settings: no section
    EXPECT_EQ(page.find("Decoration Information"), std::string::npos);
    EXPECT_NE(page.find("Stop 1: gold &amp; silver"), std::string::npos);
    // The twin-needle block gives two rows: the second without order, with its thread.
    EXPECT_NE(page.find("Twin Needle 2.5 mm (0.10 \") L"), std::string::npos);
    EXPECT_NE(page.find("<td></td><td><img src=\"cid:ThreadImage2.png\""), std::string::npos);
    EXPECT_NE(page.find("Second &lt;thread&gt;"), std::string::npos);
    EXPECT_EQ(attachments.size(), 4u); // three blocks and the twin's second row
    EXPECT_EQ(Count(page, "<tr><td>"), 4 + 4 + 4 + 1) << page; // information, colour rows, distances, stop
    // The third block keeps order 3 although the twin's extra row comes before it: the order
    // counts blocks, not rows.
    EXPECT_NE(page.find("<td>3.</td>"), std::string::npos);
    // One column of each: the order, the thread's number, the effect (a thread has one).
    EXPECT_EQ(Count(page, "<th>Number</th>"), 1);
    EXPECT_EQ(Count(page, "<th>#</th>"), 1);
    EXPECT_EQ(Count(page, "<th>Effect</th>"), 1);

    std::map<std::string, std::string> references;
    for (const auto& [name, attachment] : attachments) {
        EXPECT_EQ(attachment.mimeType, "image/png");
        references[name] = DataUri(attachment);
    }
    // The preview picture is not among the four attachments, so it gets its reference here. It
    // becomes a plain file name, which is why four data URIs are expected below, not five.
    references["qorPreviewImage.png"] = "preview.png";
    std::string resolved = page;
    ResolveAttachments(resolved, references);
    EXPECT_EQ(Count(resolved, "cid:"), 0);
    EXPECT_EQ(Count(resolved, "src=\"data:image/png;base64,iVBOR"), 4);

    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before xmllint opens it.
    std::ofstream(t / "page.html") << resolved;
    ASSERT_TRUE(HaveTool("xmllint")) << "libxml2-utils is in tools/deps.txt";
    const RunResult lint = RunProgram({"xmllint", "--html", "--noout", t / "page.html"});
    // Status and error text are both checked, so a complaint that leaves the status at 0 still
    // fails the test.
    EXPECT_EQ(lint.status, 0) << lint.err;
    EXPECT_TRUE(lint.err.empty()) << lint.err;
}

TEST(PropertyPage, TheEffectColumnShowsOnlyWhenAThreadHasAnEffect)
{
    TempFolder t;
    auto d = Blocks(2);
    Qh4::CEmbStitch stop({0, 0}, Qh4::EmbStitchType::Stop, false, true);
    stop.stitchData = std::make_unique<Qh4::StopData>("turn");
    d->AddStitch(std::move(stop));
    ASSERT_TRUE(WriteQh4(t / "plain.qh4", {d}));
    Attachments attachments;
    const std::string page = GenerateHTMLPreview(Document(t / "plain.qh4"), attachments);
    // The word may appear nowhere on the page, so the names and texts used in this test must not
    // contain it.
    EXPECT_EQ(page.find("Effect"), std::string::npos) << page;
    EXPECT_EQ(Count(page, "<th>"), 7 + 0);
    EXPECT_NE(page.find("<td colspan=\"6\">Stop 1: turn</td>"), std::string::npos) << page;
}

TEST(PropertyPage, ThreadLengthInMetres)
{
    // The template is nothing but the row section, so the output is one bracket for the design's
    // single colour, with no other markup around it.
    const std::string row = "{%BeginSection::ColorCmdRow%}[{%ThreadLength%}|{%ColorStitches%}]{%EndSection::ColorCmdRow%}";
    TempFolder t;
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Thread(0xFF, "Red"), {0, 0}, false, true);
    d->AddStitch(Qh4::CEmbStitch({15000, 0}, Qh4::EmbStitchType::Stitch, false, true));
    ASSERT_TRUE(WriteQh4(t / "l.qh4", {d}));
    QORDrawDocument doc;
    ASSERT_TRUE(doc.readFromPath(t / "l.qh4"));
    Attachments attachments;
    // 15000 units of stitch are 25000 of thread: 2.500 m.
    EXPECT_EQ(GenerateHTMLPreview(row, doc, attachments), "[2.500 m|2]");
}

} // namespace
