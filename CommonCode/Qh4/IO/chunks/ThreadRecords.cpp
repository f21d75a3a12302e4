/*
 * Turns threads and their colour effects into chunks and back. One Serialize serves both
 * directions: the archiver's IsStoring picks the branch, and the reading branch has to take the
 * fields in the order the writing branch puts them. A thread's chunk holds its plain fields, a
 * flag and, if the flag is set, the effect as a chunk of its own, chosen by the effect's dynamic
 * type. Twin and dual needle effects nest a whole thread again, so the format is recursive. The
 * function at the end ties each chunk class to its record type for those lookups.
 */
#include "Qh4/IO/chunks/ThreadRecords.h"

#include "Qh4/IO/chunks/ContainerChunks.h"
#include "Qh4/IO/chunks/InfoRecords.h"

namespace QorSoftware::libQh4 {

// Defaulted here and not in the header, because ColourEffect is still an incomplete type where
// Thread is defined there, and unique_ptr needs the complete type to delete it.
Thread::Thread() = default;
Thread::Thread(Thread&&) noexcept = default;
Thread& Thread::operator=(Thread&&) noexcept = default;
Thread::~Thread() = default;

// Copies member by member, except that the effect is cloned, since a unique_ptr cannot be copied.
// A field added to Thread has to be added to this list and to operator== by hand, or copies lose
// it without any compile error.
Thread::Thread(const Thread& other)
    : Manufacturer(other.Manufacturer), Identifier(other.Identifier), Name(other.Name),
      MaterialType(other.MaterialType), Weight(other.Weight), PrimaryColour(other.PrimaryColour),
      PrimaryColourLength(other.PrimaryColourLength), IsBlended(other.IsBlended), variegation(other.variegation),
      colourEffect(other.colourEffect ? other.colourEffect->Clone() : nullptr)
{
}

Thread& Thread::operator=(const Thread& other)
{
    if (this != &other) {
        // The copy is completed before this object changes, so an exception while cloning leaves
        // the target as it was. The assignment below is the move one and cannot recurse into this
        // function.
        Thread copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool operator==(const Thread& a, const Thread& b)
{
    if (!(a.Manufacturer == b.Manufacturer && a.Identifier == b.Identifier && a.Name == b.Name &&
          a.MaterialType == b.MaterialType && a.Weight == b.Weight && a.PrimaryColour == b.PrimaryColour &&
          a.PrimaryColourLength == b.PrimaryColourLength && a.IsBlended == b.IsBlended &&
          a.variegation == b.variegation))
        return false;
    // If either side lacks an effect, the threads are equal only when both lack it. Past this test
    // both pointers can be dereferenced.
    if (!a.colourEffect || !b.colourEffect)
        return !a.colourEffect && !b.colourEffect;
    return a.colourEffect->Equals(*b.colourEffect);
}

namespace {

class ThreadChunk : public Qh4ChunkOf<ThreadChunk, Thread> {
public:
    static const char* _GetName() { return "thrd"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool IsMandatory() const override { return true; }
    // Returns false when reading meets an unknown version or an effect that cannot be read. A
    // failure to write the effect throws instead, because the flag announcing it is already in the
    // stream.
    bool Serialize(IStreamArchiver& ar, int version) override
    {
        if (version != 0)
            return false;
        Thread& r = m_record;
        if (ar.IsStoring()) {
            ar.Wstr(r.Manufacturer).Wstr(r.Identifier).Wstr(r.Name).Wui8(r.MaterialType).Wui8(r.Weight);
            ar.WRgb(r.PrimaryColour);
            // The count takes one byte, hence the limit of 255 variegation entries.
            ar.Wui8(CheckedCount<uint8_t>(r.variegation.size()));
            // The blend flag and primary length are in the stream only if the count is not 0. With
            // two entries the order is count 2, flag, primary length, then colour and length
            // twice; without entries the effect flag follows the count directly.
            if (!r.variegation.empty()) {
                ar.Wbool(r.IsBlended).Wui16(r.PrimaryColourLength);
                for (const auto& v : r.variegation)
                    ar.WRgb(v.colour).Wui16(v.length);
            }
            ar.Wbool(r.colourEffect ? 1 : 0);
            if (r.colourEffect) {
                const ColourEffect& effect = *r.colourEffect;
                // typeid on a reference to a polymorphic object gives the dynamic type, so a
                // thread holding a WingNeedle gets the WingNeedle chunk and not one for
                // ColourEffect.
                auto chunk = Qh4Chunk::CreateChunk(typeid(effect));
                if (!chunk)
                    throw Qh4Exception{-4};
                chunk->Set(*r.colourEffect);
                if (!Qh4Chunk::WriteChunk(ar, chunk.get()))
                    throw Qh4Exception{-4};
            }
            return true;
        }
        ar.RstrEx("Manufacturer", r.Manufacturer);
        ar.RstrEx("Identifier", r.Identifier);
        ar.RstrEx("Name", r.Name);
        ar.Rui8Ex("MaterialType", r.MaterialType);
        ar.Rui8Ex("Weight", r.Weight);
        ar.RRgbEx("PrimaryColour", r.PrimaryColour);
        uint8_t count = 0;
        ar.Rui8Ex("NumberOfVariegationColors", count);
        // Reset before the optional part, so that a record which already held values keeps none of
        // them when the count is 0.
        r.variegation.clear();
        r.IsBlended = 0;
        r.PrimaryColourLength = 0;
        if (count != 0) {
            ar.RboolEx("IsBlended", r.IsBlended);
            ar.Rui16Ex("PrimaryColourLength", r.PrimaryColourLength);
            ar.BeginVectorOf("Colors");
            for (unsigned i = 0; i < count; ++i) {
                ar.BeginVectorItem();
                VariegationThread v;
                ar.RRgbEx("VariegationColour-Colour", v.colour);
                ar.Rui16Ex("VariegationColour-Length", v.length);
                r.variegation.push_back(v);
                ar.EndVectorItem();
            }
            ar.EndVectorOf("Colors");
        }
        uint8_t hasEffect = 0;
        ar.RboolEx("HasColourEffect", hasEffect);
        // Dropped even when the flag is 0, or a reused record would keep its former effect.
        r.colourEffect.reset();
        if (hasEffect) {
            // Asks for the base type, as the flag tells only that an effect follows and not which
            // one.
            auto chunk = Qh4Chunk::ReadChunk(ar, typeid(ColourEffect));
            if (!chunk)
                return false; // the whole thread is dropped
            // The chunk dies at the end of this block, so the thread takes a copy of the effect
            // that it owns itself.
            r.colourEffect = chunk->Copy<ColourEffect>();
        }
        return true;
    }
};

// Common frame of the effect chunks: it checks the version once and leaves the fields to Derived.
// A derived class supplies _GetName and a Fields function that handles both storing and reading.
template <class Derived, class Record>
class EffectChunk : public Qh4PolyChunkOf<Derived, Record, ColourEffect> {
public:
    uint32_t GetWriteVersion() const override { return 0; }
    bool IsMandatory() const override { return true; }
    bool Serialize(IStreamArchiver& ar, int version) override
    {
        if (version != 0)
            return false;
        // Resolved at compile time through the cast, so Fields needs no virtual declaration, but
        // it must be accessible from this base.
        static_cast<Derived*>(this)->Fields(ar, this->m_record);
        return true;
    }

protected:
    // The effect comes as the base the thread holds.
    void SetData(const void* record) override
    {
        // The void pointer has to be cast to ColourEffect first, the type it was made from. The
        // dynamic_cast then finds the concrete record, and being a cast to a reference it throws
        // std::bad_cast if the effect is of another type.
        this->m_record = dynamic_cast<const Record&>(*static_cast<const ColourEffect*>(record));
    }
};

class PuffyFoamChunk : public EffectChunk<PuffyFoamChunk, PuffyFoam> {
public:
    static const char* _GetName() { return "cePF"; }
    void Fields(IStreamArchiver& ar, PuffyFoam& r)
    {
        ar.IsStoring() ? ar.Wui16(r.Height) : ar.Rui16Ex("Height", r.Height);
    }
};
class CordingAndRibbonChunk : public EffectChunk<CordingAndRibbonChunk, CordingAndRibbon> {
public:
    static const char* _GetName() { return "ceCR"; }
    void Fields(IStreamArchiver& ar, CordingAndRibbon& r)
    {
        if (ar.IsStoring()) {
            ar.Wui16(r.MaterialType).Wui16(r.Width);
        } else {
            ar.Rui16Ex("MaterialType", r.MaterialType);
            ar.Rui16Ex("Width", r.Width);
        }
    }
};
class TwinNeedleChunk : public EffectChunk<TwinNeedleChunk, TwinNeedle> {
public:
    static const char* _GetName() { return "ceTN"; }
    void Fields(IStreamArchiver& ar, TwinNeedle& r)
    {
        if (ar.IsStoring()) {
            ar.Wui16(r.Width);
            // The second thread goes out as a complete chunk after the width, so it can have
            // variegation and an effect of its own.
            WriteNestedChunk(ar, r.thread);
        } else {
            ar.Rui16Ex("Width", r.Width);
            ReadNestedChunk(ar, r.thread);
        }
    }
};
class DualNeedleChunk : public EffectChunk<DualNeedleChunk, DualNeedle> {
public:
    static const char* _GetName() { return "ceDN"; }
    void Fields(IStreamArchiver& ar, DualNeedle& r)
    {
        if (ar.IsStoring())
            WriteNestedChunk(ar, r.thread);
        else
            ReadNestedChunk(ar, r.thread);
    }
};
class WingNeedleChunk : public EffectChunk<WingNeedleChunk, WingNeedle> {
public:
    static const char* _GetName() { return "ceWN"; }
    void Fields(IStreamArchiver& ar, WingNeedle& r)
    {
        ar.IsStoring() ? ar.Wui16(r.Width) : ar.Rui16Ex("Width", r.Width);
    }
};
class FeltingNeedleChunk : public EffectChunk<FeltingNeedleChunk, FeltingNeedle> {
public:
    static const char* _GetName() { return "ceFN"; }
    // The colour is read without a key.
    void Fields(IStreamArchiver& ar, FeltingNeedle& r) { ar.IsStoring() ? ar.WRgb(r.colour) : ar.RRgb(r.colour); }
};
class CutworkNeedleChunk : public EffectChunk<CutworkNeedleChunk, CutworkNeedle> {
public:
    static const char* _GetName() { return "ceCN"; }
    void Fields(IStreamArchiver& ar, CutworkNeedle& r) { ar.IsStoring() ? ar.Wui8(r.Type) : ar.Rui8Ex("Type", r.Type); }
};

} // namespace

// Effects are registered with ColourEffect as a third argument, the type ThreadChunk asks for when
// reading. A new effect needs a line here too: without a chunk class for it, saving a thread that
// carries it throws.
void RegisterThreadRecordChunks()
{
    RegisterChunkClass<ThreadChunk, Thread>();
    RegisterChunkClass<PuffyFoamChunk, PuffyFoam, ColourEffect>();
    RegisterChunkClass<CordingAndRibbonChunk, CordingAndRibbon, ColourEffect>();
    RegisterChunkClass<TwinNeedleChunk, TwinNeedle, ColourEffect>();
    RegisterChunkClass<DualNeedleChunk, DualNeedle, ColourEffect>();
    RegisterChunkClass<WingNeedleChunk, WingNeedle, ColourEffect>();
    RegisterChunkClass<FeltingNeedleChunk, FeltingNeedle, ColourEffect>();
    RegisterChunkClass<CutworkNeedleChunk, CutworkNeedle, ColourEffect>();
}

} // namespace QorSoftware::libQh4
