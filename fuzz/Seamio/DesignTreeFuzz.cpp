// Design trees built by fuzzed sequences of add, insert, detach, delete,
// duplicate, clone, snapshot, notification and query operations, moves and
// transforms of designs and whole trees, and refreshes of their windows, areas
// and summaries, over designs
// the entry point owns until a composite takes them. Designs are found again by
// node id through the registry, so a deleted one is never touched.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzBytes.h"
#include "Seamio/DesignElements/SDE_CompositeDesignMemento.h"
#include "Seamio/DesignElements/SDE_DesignNotificationSilencer.h"
#include "Seamio/tests/DesignTestSupport.h"

using namespace designtest;

namespace {
constexpr std::size_t kMaxKnown = 48;

struct Session {
    RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex();
    // Top-level designs, ours to delete.
    std::vector<ifcSDDesign*> loose;
    std::vector<unsigned short> known;

    ~Session()
    {
        for (ifcSDDesign* design : loose) delete design;
    }
    void keep(ifcSDDesign* design)
    {
        if (!design) return;
        loose.push_back(design);
        known.push_back(design->GetNodeId());
    }
    void taken(ifcSDDesign* design) { loose.erase(std::remove(loose.begin(), loose.end(), design), loose.end()); }
    SDE_Design* pick(std::uint8_t b)
    {
        if (known.empty()) return nullptr;
        return SDE_NodeDB::Instance()->getDesignFromNodeID(known[b % known.size()]);
    }
    SDE_CompositeDesign* pickComposite(std::uint8_t b)
    {
        SDE_Design* design = pick(b);
        return design && design->GetSDE_IfcCompositeDesign() ? static_cast<SDE_CompositeDesign*>(design) : nullptr;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QorFuzz::Reader in{data, size};
    Session s;
    s.keep(new TestComposite(s.mutex));
    while (in.at < in.size) {
        const std::uint8_t op = in.byte() % 18;
        const std::uint8_t a = in.byte();
        const std::uint8_t b = in.byte();
        SDE_CompositeDesign* composite = s.pickComposite(a);
        SDE_Design* design = s.pick(b);
        switch (op) {
        case 0:
            if (s.known.size() < kMaxKnown) {
                auto* leaf = new LeafDesign(s.mutex);
                leaf->blocks = {static_cast<unsigned short>(b), static_cast<unsigned short>(a)};
                s.keep(leaf);
            }
            break;
        case 1:
            if (s.known.size() < kMaxKnown) s.keep(new TestComposite(s.mutex));
            break;
        case 2:
            if (composite && composite->AddChildDesign(design)) s.taken(design);
            break;
        case 3:
            if (composite) {
                SDE_Design* other = s.pick(in.byte());
                std::vector<ifcSDDesign*> before(s.loose);
                composite->InsertNewDesigns({design, other, design});
                for (ifcSDDesign* d : before)
                    if (SDE_Design* e = SDE_Design::FromInterface(d); e && e->getItsParentDesign()) s.taken(d);
            }
            break;
        case 4:
            if (composite && design) {
                if (ifcSDDesign* detached = composite->DetachChildDesign(design->GetNodeId())) s.loose.push_back(detached);
            }
            break;
        case 5:
            if (composite && design) composite->DeleteChildDesign(design->GetNodeId());
            break;
        case 6:
            if (composite && design && s.known.size() < kMaxKnown)
                if (unsigned short id = composite->Duplicate(design->GetNodeId())) s.known.push_back(id);
            break;
        case 7:
            if (composite && design && s.known.size() < kMaxKnown) s.keep(composite->DuplicateChildDesign(design->GetNodeId()));
            break;
        case 8:
            if (design && s.known.size() < kMaxKnown) s.keep(design->Clone());
            break;
        case 9:
            if (design) {
                ifcSDDesignMemento* memento = design->CreateMemento();
                if (SDE_Design* other = s.pick(in.byte())) other->SetMemento(memento);
                design->SetMemento(memento);
                SDE_CompositeDesignMemento::DeleteTree(memento);
            }
            break;
        case 10:
            if (design) {
                SDE_DesignNotificationSilencer quiet(composite);
                design->SetPropertiesDirty(in.word(), 0, SDE_NOTIFICATION_SCOPE{in.byte() % 4u});
                design->ColourBlockColourChange();
            }
            break;
        case 11:
            if (composite && design) {
                std::vector<unsigned short> ids;
                std::list<unsigned short> blocks;
                int found = 0;
                composite->GetNumInTree();
                composite->GetNumDesigns();
                composite->Contains(design->GetNodeId(), static_cast<SD_ITERATOR_MODE>(b % 4));
                composite->GetChildDesign(design->GetNodeId(), static_cast<SD_ITERATOR_MODE>(b % 3));
                composite->GetDesigns(static_cast<SD_ITERATOR_MODE>(a % 3), ids);
                composite->GetColourBlocks(ids);
                composite->GetNodeIdColourBlocks(design->GetNodeId(), blocks, found);
                composite->IsCompositeDesign(design->GetNodeId(), found);
                composite->GetDesignAt(a % 8);
                design->GetColourBlockIndex(a, composite->GetNodeId());
            }
            break;
        case 12:
            // a top-level design deleted by its owner
            if (!s.loose.empty() && s.loose.size() > 1) {
                ifcSDDesign* gone = s.loose[a % s.loose.size()];
                s.taken(gone);
                delete gone;
            }
            break;
        case 14:
            // moves
            if (design) {
                const int dx = static_cast<std::int8_t>(in.byte()) * 100;
                const int dy = static_cast<std::int8_t>(in.byte()) * 100;
                if (a % 2)
                    design->Translate(dx, dy);
                else
                    design->SetPosition(Coordinate_T<int>(dx, dy));
            }
            break;
        case 15:
            // transforms; scales only within the limits, as the users apply them
            if (design) {
                const std::uint8_t c = in.byte();
                switch (a % 7) {
                case 0:
                    design->Rotate(static_cast<short>(static_cast<std::int8_t>(c) * 15));
                    break;
                case 1: {
                    const float sx = 0.8f + static_cast<float>(c % 41) / 100.0f;
                    const float sy = 0.8f + static_cast<float>(b % 41) / 100.0f;
                    if (design->CheckScale(sx, sy) == 0 && design->SDE_Design::CheckScale(sx, sy) == 0) design->Scale(sx, sy);
                    break;
                }
                case 2:
                    design->Mirror(c % 3, b % 3);
                    break;
                case 3:
                    design->SetResizeScale(0.5f + static_cast<float>(c % 4) / 4.0f, 0.5f + static_cast<float>(b % 4) / 4.0f);
                    break;
                case 4: {
                    Window_T<float> window;
                    window.CentreX = static_cast<float>(static_cast<std::int8_t>(c) * 50);
                    window.CentreY = static_cast<float>(static_cast<std::int8_t>(b) * 50);
                    window.Angle = static_cast<std::int16_t>(c);
                    design->SetAlignWindow(window, static_cast<SD_ALIGNMENT_SIDE>(b % 4));
                    break;
                }
                case 5:
                    design->ResetSetUp();
                    break;
                default:
                    if (SDE_Design* other = s.pick(c)) {
                        AffineTransform t;
                        other->GetTransform(t);
                        design->SetSetUp(other->GetSettings(), t);
                    }
                    break;
                }
            }
            break;
        case 16:
            // refreshes: windows, areas and summaries
            if (design) {
                if (a % 3 == 0) design->CalculateStaticWindow();
                design->GetStaticWindow();
                design->GetProperties();
                Rect_T<int> area;
                AffineTransform t;
                t.Rotate(static_cast<int>(b));
                design->GetCoveredArea(t, area);
                Window_T<float> window;
                design->GetAlignWindow(window, static_cast<SD_ALIGNMENT_SIDE>(a % 4));
                if (composite) composite->ChildDesignStaticWindowCalculated(design->GetNodeId(), Rect_T<int>());
            }
            break;
        case 17:
            // basting designs come and go
            if (composite && a % 4 == 0) {
                if (design && !design->GetSDE_IfcCompositeDesign() && !design->getItsParentDesign()) {
                    s.taken(design);
                    static_cast<TestComposite*>(composite)->addBasting(design);
                }
                break;
            }
            if (composite && a % 4 == 1) {
                if (b % 2)
                    composite->DeleteBasting(b % 3);
                else
                    composite->DeleteBasting();
                break;
            }
            // stitches arriving in a leaf
            if (design && !design->GetSDE_IfcCompositeDesign()) {
                const int x = static_cast<std::int8_t>(in.byte()) * 10;
                const int y = static_cast<std::int8_t>(in.byte()) * 10;
                static_cast<LeafDesign*>(design)->setStitches(Rect_T<int>(x, y, x + a, y + b), a);
            }
            break;
        default:
            if (composite) {
                std::list<unsigned short> ids{static_cast<unsigned short>(a), design ? design->GetNodeId() : static_cast<unsigned short>(0)};
                composite->DeleteChildDesigns(ids);
            }
            break;
        }
    }
    return 0;
}
