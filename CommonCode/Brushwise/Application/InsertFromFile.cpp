/*
 * Turns SVG, BWD, JVQ and quilting-machine files into one named group of nodes and adds that group
 * to an open drawing. A route gets the file's content from its reader and maps a failure to an
 * EInsertFromFileError. The SVG, BWD and JVQ routes then meet in InsertImpl, while the quilting
 * route builds and styles its own group. Both ways end in AddAsOneStep, the one place here that
 * changes the document, so an earlier return leaves it untouched. For a list of files, MakeStage
 * wraps a route in a callable that handles one file per call. The JVQ and quilting readers come
 * from slots, which must be filled before those routes can insert anything.
 */
#include "Brushwise/Application/InsertFromFile.h"

#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Application/DocumentImpl.h"
#include "Brushwise/Application/Editing.h"
#include "Brushwise/Draw/BoundingBoxes.h"
#include "Brushwise/Draw/IO/LoadSaveSVG.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/BoostPath.h"
#include "Fundamentals/FileSystem.h"
#include "Graphics/ColourMap32bit.h"
#include "Platform/Foundation/RegularFile.h"

#include <array>
#include <utility>

namespace QorSoftware::Brushwise {

namespace {

const Localization::LocalizableString kUndoInsertFromFile{"undo.insert_from_file", "Insert File"};

using Error = EInsertFromFileError;

// The group's name: "blocks/Star.jvq" gives "Star". A path that cannot be converted gives an empty
// name instead of an exception, so a bad name alone does not stop an insert.
std::wstring StemOf(const std::wstring& path)
{
    try {
        return BoostPath::FromUtf16(path).stem().ToNativeUtf16();
    } catch (const std::exception&) {
        return {};
    }
}

// Only a regular file is read (a FIFO would block an open for reading), and no more
// than the cap.
optional<std::vector<std::uint8_t>> ReadInsertFile(const std::wstring& path)
{
    auto read = QorPlatform::Foundation::ReadRegularFile(WidePathToUtf8(path), kMaxInsertFileBytes);
    if (!read.Succeeded())
        return nullopt;
    // The bytes are a member of a local, which a return does not move by itself; without the
    // explicit move the whole buffer would be copied.
    return std::move(read.bytes);
}

// Folds ASCII letters only, so no locale decides which endings match.
bool EndsWithFolded(const std::wstring& path, std::wstring_view ending)
{
    // Must come before the subtraction below, which is unsigned and would wrap round for a path
    // shorter than the ending.
    if (path.size() < ending.size())
        return false;
    const std::size_t at = path.size() - ending.size();
    for (std::size_t i = 0; i < ending.size(); ++i) {
        // Only the path's letters are folded, so callers must pass the ending in lower case. For
        // "Star.SVG" and ".svg" the comparison starts at 8 - 4 = 4, and 'S', 'V', 'G' become 's',
        // 'v', 'g' before they are compared.
        wchar_t c = path[at + i];
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != ending[i])
            return false;
    }
    return true;
}

// -(centre of the box with line widths) when the box is not empty, else (0, 0).
PointF CentringOffset(const CNode& node)
{
    const RectF box = GetBBoxRecurse(node, true, CMatrix3x3::Identity());
    // Zero is allowed, so a purely vertical or horizontal shape is still centred; a negative size
    // marks the empty box. A box at left 10, top 20, 100 wide and 40 high has its centre at (60,
    // 40) and gives (-60, -40).
    if (box.width >= 0 && box.height >= 0)
        return {-(box.left + box.width * 0.5f), -(box.top + box.height * 0.5f)};
    return {0, 0};
}

// Moves the children and not the group, whose own transform stays as it was. The shift is combined
// with each child's existing transform, so rotation and scale are kept, and one shared offset
// keeps the children's positions relative to each other.
void OffsetChildren(CNode& group, PointF offset)
{
    const CMatrix3x3 shift = CMatrix3x3::Translation(offset.x, offset.y);
    for (const std::shared_ptr<CNode>& child : group.Children())
        child->SetTransform(shift * child->GetTransform());
}

void AddAsOneStep(IDocument& document, std::shared_ptr<CNode> group, const Localization::LocalizableString& name)
{
    document.Editing().AddNewNodes({std::move(group)}, name);
}

// Outcome of one BWD read, kept wide enough for both callers. Picture-only is not an error here:
// InsertPFFFDrawingOnly turns it into one, while InsertFromBWDFile reports it as a success without
// nodes.
struct PFFFInsert {
    InsertFromFileResult error;
    bool nodesInserted = false;
    bool pictureOnly = false;
    std::shared_ptr<const Graphics::CColourMap32bit> picture;
};

PFFFInsert InsertFromPFFFImpl(IDocument& document, const std::wstring& path, InsertFromFileParams params)
{
    PFFFInsert out;
    const auto bytes = ReadInsertFile(path);
    if (!bytes) {
        out.error = Error::CouldNotRead;
        return out;
    }
    Archivers::BufferStreamRO in(bytes->data(), bytes->size());
    LoadPFFFResult read = LoadPFFF(in, LoadPFFFParams{true, true, EFixUnexpectedStyles(2)});
    const bool hasPicture = read.background && read.backgroundFileBytes;
    if (read.error) {
        switch (*read.error) {
        case ELoadPFFFError::NotBwd: out.error = Error::UnrecognisedFileType; break;
        case ELoadPFFFError::Unreadable: out.error = Error::DataCorrupt; break;
        case ELoadPFFFError::UnsupportedVersion: out.error = Error::NewerVersion; break;
        default: out.error = Error::CouldNotRead; break;
        }
        return out;
    }
    // A fully transparent picture is not handed out, but it still counts as present in the next
    // test. A file with only such a picture therefore ends as picture-only with a null picture.
    if (hasPicture && !read.background->IsFullyTransparent())
        out.picture = read.background;
    // Has to come before the root check and InsertImpl, both of which would report a file without
    // drawing nodes as an error.
    if (hasPicture && (!read.root || read.root->ChildCount() == 0)) {
        out.pictureOnly = true;
        return out;
    }
    if (!read.root) {
        out.error = Error::CouldNotRead;
        out.picture.reset();
        return out;
    }
    read.root->SetName(StemOf(path));
    // A root without children and without a picture also gets here, and InsertImpl answers it with
    // NoUsableVectorGraphics.
    out.error = InsertImpl(document, std::move(read.root), params.centre);
    out.nodesInserted = !out.error;
    // A picture is never returned together with an error, so a caller cannot apply half of a
    // failed insert.
    if (out.error)
        out.picture.reset();
    return out;
}

// The BWD route of the stage and of InsertFromPFFF: the picture is not wanted, so a file
// holding nothing else has nothing to insert.
InsertFromFileResult InsertPFFFDrawingOnly(IDocument& document, const std::wstring& path,
                                          InsertFromFileParams params)
{
    const PFFFInsert done = InsertFromPFFFImpl(document, path, params);
    if (done.pictureOnly)
        return Error::NoUsableVectorGraphics;
    return done.error;
}

// The route is chosen by the path's ending alone; content that does not match it is left for the
// route's reader to reject. The whole end of the path is compared, so ".jvqx" needs its own test
// beside ".jvq".
InsertFromFileResult InsertVectorFile(IDocument& document, const std::wstring& path, InsertFromFileParams params)
{
    if (EndsWithFolded(path, L".svg"))
        return InsertFromSVG(document, path, params);
    if (EndsWithFolded(path, L".jvq") || EndsWithFolded(path, L".jvqx"))
        return InsertFromJVQ(document, path, params);
    if (EndsWithFolded(path, L".bwd") || EndsWithFolded(path, L".pfff"))
        return InsertPFFFDrawingOnly(document, path, params);
    return Error::UnrecognisedFileType;
}

// Held through a shared pointer by the stage's callable, so copying the callable does not restart
// the list. The document is only pointed to, not owned, and must outlive every copy.
struct StageState {
    std::vector<std::wstring> paths;
    InsertFromFileParams params;
    IDocument* document = nullptr;
    std::size_t next = 0;
};

// One file per call; the counter moves on before the route runs, so a route that throws
// still leaves its file behind.
template <class Result, class Route>
std::function<Result()> MakeStage(IDocument& document, std::vector<std::wstring> paths, InsertFromFileParams params,
                                  Route route)
{
    auto state = std::make_shared<StageState>();
    state->paths = std::move(paths);
    state->params = params;
    state->document = &document;
    return [state, route]() -> Result {
        // With two paths the calls give index 0, then index 1, then a result whose first value is
        // false; further calls repeat that last result and do nothing.
        if (state->next >= state->paths.size())
            return Result{false, 0, nullopt};
        const std::size_t index = state->next++;
        return Result{true, static_cast<std::uint32_t>(index),
                      route(*state->document, state->paths[index], state->params)};
    };
}

// One row per ending, in lower case as EndsWithFolded requires. Several endings may share a
// format.
struct QuiltingEnding {
    const wchar_t* ending;
    EQuiltingFormat format;
};
constexpr std::array<QuiltingEnding, 10> kQuiltingEndings{{
    {L".cmd", EQuiltingFormat::CompuQuilter},
    {L".cqp", EQuiltingFormat::CompuQuilter},
    {L".dxf", EQuiltingFormat::DXF},
    {L".hqf", EQuiltingFormat::HandiQuilter},
    {L".hpgl", EQuiltingFormat::HPGL},
    {L".plt", EQuiltingFormat::HPGL},
    {L".iqp", EQuiltingFormat::IntelliQuilter},
    {L".txt", EQuiltingFormat::PCQuilterText},
    {L".qcc", EQuiltingFormat::ShirleyStitcher},
    {L".qli", EQuiltingFormat::QLI},
}};

constexpr Color kQuiltingFillColour = 0xFFFF0000; // opaque red
constexpr Color kQuiltingLineColour = 0xFF000000; // opaque black
constexpr float kQuiltingLineWidth = 5.0f;

} // namespace

// The default covers CouldNotRead and also any number from a quilting reader that matches no named
// error, so the result is never null.
const char* InsertFromFileErrorText(EInsertFromFileError error)
{
    switch (error) {
    case Error::UnrecognisedFileType: return "Unrecognised file type";
    case Error::DataCorrupt: return "Data is corrupt";
    case Error::NoUsableVectorGraphics: return "No usable vector graphics objects";
    case Error::NewerVersion: return "File is a newer version";
    default: return "Couldn't read the file";
    }
}

InstalledSlot<LoadJVQGraphicsFn>& LoadJVQGraphicsSlot()
{
    // Built on first use, so code that runs during static initialisation can already install a
    // reader. The reference gives the installer and InsertFromJVQ the same slot.
    static InstalledSlot<LoadJVQGraphicsFn> slot;
    return slot;
}

InstalledSlot<LoadQuiltingVectorsFn>& LoadQuiltingVectorsSlot()
{
    static InstalledSlot<LoadQuiltingVectorsFn> slot;
    return slot;
}

InsertFromFileResult InsertImpl(IDocument& document, std::unique_ptr<CNode> loaded, bool centre)
{
    auto* root = dynamic_cast<CGroupBase*>(loaded.get());
    if (!root)
        return Error::NoUsableVectorGraphics;
    // Without a drawing to take it the group would vanish while the insert reports success.
    if (!document.RootNode().Get())
        return Error::CouldNotRead;
    // Measured while the children still sit under the loaded root, because the loop below empties
    // it.
    const PointF offset = centre ? CentringOffset(*root) : PointF{0, 0};
    auto group = std::make_shared<CGroup>();
    group->SetName(root->GetName());
    // Taking the first child until none is left keeps their order: A, B, C leave as A, B, C. The
    // qualified call runs CNode's own ChildRemove without virtual dispatch.
    while (root->ChildCount() > 0) {
        std::shared_ptr<CNode> child = root->CNode::ChildRemove(std::size_t{0});
        group->ChildAdd(std::move(child));
    }
    OffsetChildren(*group, offset);
    if (group->ChildCount() == 0)
        return Error::NoUsableVectorGraphics;
    AddAsOneStep(document, std::move(group), kUndoInsertFromFile);
    return nullopt;
}

InsertFromFileResult InsertFromSVG(IDocument& document, const std::wstring& path, InsertFromFileParams params)
{
    // The loader opens the path itself, so ReadInsertFile plays no part here. The group takes
    // whatever name the loaded node has, as StemOf is not applied either.
    SVGLoadResult read = LoadSVGGraphics(path.c_str(), CurveType::Bezier);
    // The failure kind counts only when the load failed; a load that reports success but has no
    // node is CouldNotRead.
    if (read.failed || !read.node)
        return read.failed && read.failureKind == 1 ? Error::NoUsableVectorGraphics : Error::CouldNotRead;
    return InsertImpl(document, std::move(read.node), params.centre);
}

InsertFromFileResult InsertFromPFFF(IDocument& document, const std::wstring& path, InsertFromFileParams params)
{
    return InsertPFFFDrawingOnly(document, path, params);
}

InsertFromBWDFileResult InsertFromBWDFile(IDocument& document, const std::wstring& path,
                                          InsertFromFileParams params)
{
    PFFFInsert done = InsertFromPFFFImpl(document, path, params);
    return {done.error, done.nodesInserted, std::move(done.picture)};
}

InsertFromFileResult InsertFromJVQ(IDocument& document, const std::wstring& path, InsertFromFileParams params)
{
    const auto bytes = ReadInsertFile(path);
    if (!bytes)
        return Error::CouldNotRead;
    // A copy of the installed function, so replacing the slot's content during the read does not
    // affect this call. The file is read first, so an unreadable file gives CouldNotRead even when
    // no reader is installed.
    const LoadJVQGraphicsFn reader = LoadJVQGraphicsSlot().Get();
    if (!reader)
        return Error::UnrecognisedFileType;
    Archivers::BufferStreamRO in(bytes->data(), bytes->size());
    LoadJVQGraphicsResult read = reader(in, LoadJVQGraphicsSettings{});
    // Only status 0 goes on to the insert. A status without its own case, such as 5, becomes
    // CouldNotRead.
    switch (read.status) {
    case 0: break;
    case 2: return Error::UnrecognisedFileType;
    case 3: return Error::NewerVersion;
    case 4: return Error::NoUsableVectorGraphics;
    case 7: return Error::DataCorrupt;
    default: return Error::CouldNotRead;
    }
    if (!read.root)
        return Error::CouldNotRead;
    read.root->SetName(StemOf(path));
    return InsertImpl(document, std::move(read.root), params.centre);
}

InsertFromFileResult InsertFromQuiltingFormat(IDocument& document, const std::wstring& path,
                                              InsertFromFileParams params, EQuiltingFormat format)
{
    const auto bytes = ReadInsertFile(path);
    if (!bytes)
        return Error::DataCorrupt;
    const LoadQuiltingVectorsFn reader = LoadQuiltingVectorsSlot().Get();
    if (!reader)
        return Error::UnrecognisedFileType;
    const LoadQuiltingSettings settings{params.dxfMode ? 1 : 2, document.Properties().GetDocumentSize()};
    Archivers::BufferStreamRO in(bytes->data(), bytes->size());
    LoadQuiltingVectorsResult read = reader(in, format, settings);
    if (read.failed)
        return static_cast<EInsertFromFileError>(read.error);
    auto group = std::make_shared<CGroup>();
    group->SetName(StemOf(path));
    // A null list is treated like an empty one and ends in the empty-group return below.
    if (read.paths) {
        for (std::unique_ptr<CPathBase>& path : *read.paths) {
            if (!path)
                continue;
            // Style from the reader is overwritten, so paths of all quilting formats arrive
            // looking the same. This must happen before centring, because the box measured there
            // includes line widths.
            path->fill.kind = 0;
            path->fill.color = kQuiltingFillColour;
            path->line.enabled = true;
            path->line.color = kQuiltingLineColour;
            path->line.width = kQuiltingLineWidth;
            // Ownership leaves the reader's list, which keeps a null entry for each path moved
            // into the group.
            group->ChildAdd(std::unique_ptr<CNode>(std::move(path)));
        }
    }
    // An empty group would be an undo step that adds nothing.
    if (group->ChildCount() == 0)
        return Error::NoUsableVectorGraphics;
    if (params.centre)
        OffsetChildren(*group, CentringOffset(*group));
    AddAsOneStep(document, std::move(group), Localization::LocalizableString{});
    return nullopt;
}

InsertFromFileResult InsertFromWMFEMF(IDocument&, const std::wstring&, InsertFromFileParams)
{
    return Error::UnrecognisedFileType;
}

// No ending in the table is the tail of another, so at most one row can match and the row order
// does not matter.
optional<EQuiltingFormat> QuiltingFormatOfPath(const std::wstring& path)
{
    for (const QuiltingEnding& row : kQuiltingEndings)
        if (EndsWithFolded(path, row.ending))
            return row.format;
    return nullopt;
}

InsertFromVectorFilesStage MakeInsertFromVectorFilesStage(IDocument& document, std::vector<std::wstring> paths,
                                                          InsertFromFileParams params)
{
    return MakeStage<InsertFromVectorFilesStageResult>(document, std::move(paths), params, InsertVectorFile);
}

InsertFromQuiltingFilesStage MakeInsertFromQuiltingFilesStage(IDocument& document, std::vector<std::wstring> paths,
                                                              InsertFromFileParams params)
{
    return MakeStage<InsertFromQuiltingFilesStageResult>(
        document, std::move(paths), params,
        [](IDocument& d, const std::wstring& path, InsertFromFileParams p) -> InsertFromFileResult {
            // The format is looked up for each file when its turn comes, so one list can mix
            // formats, and an unknown ending fails only its own entry.
            const optional<EQuiltingFormat> format = QuiltingFormatOfPath(path);
            if (!format)
                return Error::UnrecognisedFileType;
            return InsertFromQuiltingFormat(d, path, p, *format);
        });
}

// Nothing is read or inserted until the returned stage is called. The paths are copied, so the
// caller's vector may go away, but this document must stay alive as long as the stage is used.
InsertFromVectorFilesStage CDocument::InsertFromVectorFiles(const std::vector<std::wstring>& paths,
                                                            const InsertFromFileParams& params)
{
    return MakeInsertFromVectorFilesStage(*this, paths, params);
}

InsertFromQuiltingFilesStage CDocument::InsertFromQuiltingFiles(const std::vector<std::wstring>& paths,
                                                                const InsertFromFileParams& params)
{
    return MakeInsertFromQuiltingFilesStage(*this, paths, params);
}

} // namespace QorSoftware::Brushwise
