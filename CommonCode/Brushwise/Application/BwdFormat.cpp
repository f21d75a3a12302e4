/*
 * Writes a drawing document to a stream and reads it back. Saving gathers the settings, the
 * picture's file bytes and the serialised vector tree into one store, then puts out magic, version
 * and store. Loading takes these parts in the same order and turns the entries back into typed
 * values. A missing or wrongly typed setting leaves its field unset, but without a readable tree
 * the load fails.
 */
#include "Brushwise/Application/BwdFormat.h"


#include "Brushwise/Draw/IO/Chunks.h"
#include "Brushwise/Draw/IO/KeyValueStore.h"
#include "Brushwise/Draw/PathBase.h"
#include "Brushwise/Draw/PathConversions.h"
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"

#include <cstring>
#include <string_view>
#include <limits>

namespace QorSoftware::Brushwise {

void LoadPFFFResult::AddWarning(ELoadPFFFWarning warning)
{
    if (!warnings)
        warnings.emplace();
    warnings->push_back(warning);
}

// Fills the store completely before touching the stream, so a tree that cannot be serialised fails
// with nothing written. Later failures, such as a short write, can leave a partial file behind.
bool SavePFFFV1(IArchiverStream& out, const SavePFFFSource& source)
{
    using namespace BwdKeys;
    try {
        KeyValueStore store;
        if (source.documentSize) {
            store[kDocumentWidth] = static_cast<std::int64_t>(source.documentSize->width);
            store[kDocumentHeight] = static_cast<std::int64_t>(source.documentSize->height);
        }
        // The encoded file is stored as it is, without encoding it again. LoadPFFF does not read
        // the width and height entries; it takes the size from the decoded picture.
        if (source.backgroundFileBytes && !source.backgroundFileBytes->empty()) {
            store[kImageBytes] = Blob(*source.backgroundFileBytes);
            store[kImageWidth] = static_cast<std::int64_t>(source.backgroundSize.width);
            store[kImageHeight] = static_cast<std::int64_t>(source.backgroundSize.height);
        }
        if (source.grid) {
            const GridSettings& g = *source.grid;
            if (g.showGrid)
                store[kShowGrid] = *g.showGrid;
            if (g.gridStart)
                store[kGridStart] = static_cast<std::int64_t>(*g.gridStart);
            if (g.gridSize)
                store[kGridSize] = static_cast<double>(*g.gridSize);
            if (g.gridDivisions)
                store[kGridDivisions] = static_cast<std::int64_t>(*g.gridDivisions);
        }
        Archivers::MemoryStreamRW tree;
        // A missing root is saved as an empty one, because the loader refuses a store without a
        // tree entry.
        const CRoot empty;
        Chunks::WriteRootChunkV0(source.root ? *source.root : empty, tree);
        store[kBrushwiseBytes] = std::move(tree.Bytes());

        if (out.Write(kPFFFMagic, kPFFFMagicSize) != kPFFFMagicSize)
            return true;
        // The loader refuses a file unless both bytes are zero, so a new version number here needs
        // a matching case there.
        const std::uint8_t version[2] = {0, 0};
        if (out.Write(version, 2) != 2)
            return true;
        SerializeWriteV1(store, out, KVSWriteParams{});
    } catch (const KVSIOException&) {
        return true;
    } catch (const Chunks::ChunkWriteError&) {
        return true;
    }
    return false;
}

void ConvertCardinalPathsToCurvePaths(CRoot& root)
{
    // Matches are collected first and swapped afterwards, since replacing children during the walk
    // would change the tree under the iterator.
    std::vector<std::pair<CNode*, std::shared_ptr<CNode>>> replaced;
    for (CNode& node : NodeRange(root)) {
        const auto* cardinal = dynamic_cast<const CCardinalPath*>(&node);
        // The cast also accepts classes derived from CCardinalPath; the name test keeps to nodes
        // that report exactly this type.
        if (cardinal && std::string_view(node.GetTypeName()) == "CardinalPath")
            replaced.emplace_back(&node, MakeQorCurveFromCardinalPath(*cardinal));
    }
    for (auto& [node, curve] : replaced)
        if (auto* parent = dynamic_cast<CGroupBase*>(node->GetParent()); parent && curve)
            parent->ChildReplace(node, std::move(curve));
}

namespace {

LoadPFFFResult FailedLoad(ELoadPFFFError error)
{
    LoadPFFFResult result;
    result.error = error;
    return result;
}

// A picture that cannot be decoded costs a warning, not the document: the background fields keep
// their defaults and loading goes on. A missing entry gives no warning.
void ReadPictureEntry(const KeyValueStore& store, LoadPFFFResult& result)
{
    const KVSValue* value = store.Find(BwdKeys::kImageBytes);
    if (!value || !value->GetBlob())
        return;
    const Blob& bytes = *value->GetBlob();
    Graphics::DIB_ARGB dib;
    std::unique_ptr<Graphics::CColourMap32bit> picture;
    // The decoder takes a 32-bit length, so a larger blob is refused here; the cast would
    // otherwise cut its size short.
    if (bytes.size() <= std::numeric_limits<std::uint32_t>::max() &&
        Graphics::MakeImageIO()->CreateDIBFromImageFileBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                                             dib))
        picture = Graphics::Cm32FromDIB(std::move(dib));
    if (!picture) {
        result.AddWarning(ELoadPFFFWarning::PictureUndecodable);
        return;
    }
    result.backgroundSize = picture->GetSize();
    result.background = std::move(picture);
    // The encoded bytes are copied out of the store, which dies with the load, so that a later
    // save can write them back unchanged.
    result.backgroundFileBytes = std::make_shared<const std::vector<std::uint8_t>>(bytes);
}

} // namespace

LoadPFFFResult LoadPFFF(IArchiverStream& in, LoadPFFFParams params)
{
    using namespace BwdKeys;
    char magic[kPFFFMagicSize];
    if (in.Read(magic, kPFFFMagicSize) != kPFFFMagicSize || std::memcmp(magic, kPFFFMagic, kPFFFMagicSize) != 0)
        return FailedLoad(ELoadPFFFError::NotBwd);
    std::uint8_t version[2];
    if (in.Read(version, 2) != 2)
        return FailedLoad(ELoadPFFFError::Unreadable);
    if (version[0] != 0 || version[1] != 0)
        return FailedLoad(ELoadPFFFError::UnsupportedVersion);
    KeyValueStore store;
    try {
        store = SerializeReadV1(in, KVSReadParams{});
    } catch (const KVSIOException&) {
        return FailedLoad(ELoadPFFFError::Unreadable);
    }

    LoadPFFFResult result;
    const KVSValue* width = store.Find(kDocumentWidth);
    const KVSValue* height = store.Find(kDocumentHeight);
    if (width && height && width->GetInteger() && height->GetInteger())
        result.documentSize = CommonTypes::SizeI{static_cast<std::int32_t>(*width->GetInteger()),
                                                 static_cast<std::int32_t>(*height->GetInteger())};
    if (const KVSValue* v = store.Find(kShowGrid); v && v->GetBool())
        result.showGrid = *v->GetBool();
    if (const KVSValue* v = store.Find(kGridStart); v && v->GetInteger())
        result.gridStart = *v->GetInteger() != 0 ? IProperties::GridOrigin::Centre : IProperties::GridOrigin::TopLeft;
    if (const KVSValue* v = store.Find(kGridSize); v && v->GetReal())
        result.gridSize = static_cast<float>(*v->GetReal());
    // Keeps the low byte, so a stored 260 (0x104) comes back as 4.
    if (const KVSValue* v = store.Find(kGridDivisions); v && v->GetInteger())
        result.gridDivisions = static_cast<IProperties::GridDivisions>(*v->GetInteger() & 0xFF);
    ReadPictureEntry(store, result);

    const KVSValue* tree = store.Find(kBrushwiseBytes);
    // FailedLoad builds a fresh result, so settings, picture and warnings read up to here are
    // dropped.
    if (!tree || !tree->GetBlob())
        return FailedLoad(ELoadPFFFError::Unreadable);
    auto root = std::make_unique<CRoot>();
    Archivers::BufferStreamRO treeStream(tree->GetBlob()->data(), tree->GetBlob()->size());
    if (Chunks::ReadRootChunkV0(*root, treeStream).error)
        return FailedLoad(ELoadPFFFError::Unreadable);
    // Conversion first, so the curve paths it makes get fixed styles and new identities too.
    if (params.cardinalToCurve)
        ConvertCardinalPathsToCurvePaths(*root);
    FixUnexpectedStyles(*root, params.styleFix);
    if (params.newIdentities)
        CNode::ResetObjIDsChangeIDsDeep(*root);
    result.root = std::move(root);
    return result;
}

} // namespace QorSoftware::Brushwise
