// Machine disk media: packing a full floppy image, and a whole embroidery stick read,
// unpacked, packed and copied back, all in private temporary folders.
#include "StitchFormatsAtelierI/DMVHelpers.h"
#include "StitchFormatsAtelierI/EmbroideryStickDevice.h"
#include "StitchFormatsAtelierI/MenuFiles.h"
#include "StitchFormatsAtelierI/SHVDataFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

using namespace QorSoftware::AtelierI;

namespace {

// Times work on machine disk media in three benchmarks: packing a folder into a floppy image,
// taking a whole stick through reading and writing back, and drawing a menu picture from 36
// designs. The first two fill temporary folders with made-up files through WriteFile and FillDisk
// before their loops start; the third keeps its designs in memory, in a MenuOfSlots. File contents
// come from the byte index and a seed, so every run handles the same data. Callers pass folders
// that do not exist yet, so MakeDirectory has to create missing parents as well.
void WriteFile(const std::wstring& path, std::size_t size, int seed)
{
    CDMVHelpers::MakeDirectory(path.substr(0, path.rfind(L'/')));
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + static_cast<std::size_t>(seed) * 7) >> 3);
    std::FILE* f = std::fopen(CDMVHelpers::HostPath(path).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Sixteen menus of designs that fill a floppy to about 95 %.
void FillDisk(const std::wstring& folder)
{
    // Names run from MENU_01/DES01_01.SHV to MENU_16/DES16_09.SHV. The seed menu * 40 + design
    // differs for every design file, since design stays below 40.
    for (int menu = 1; menu <= 16; ++menu)
        for (int design = 1; design <= 9; ++design)
            WriteFile(folder + CDMVHelpers::FormatString(L"/MENU_%02d/DES%02d_%02d.SHV", menu, menu, design), 9300, menu * 40 + design);
    WriteFile(folder + L"/MENU_SEL.PHV", 4000, 1);
}

} // namespace

static void BM_PackFullFloppyImage(benchmark::State& state)
{
    // Declared before the device, so the folder is still there when the device is destroyed.
    CDMVHelpers::CWorkingFolder work;
    FillDisk(work.Path() + L"/disk");
    CEmbroideryStickDevice device(nullptr, nullptr);
    for (auto _ : state) {
        if (device.WriteFilesToVFD(work.Path() + L"/disk/", work.Path() + L"/VFD00.bin") != 0)
            state.SkipWithError("packing failed");
    }
    // Counts the files packed, 144 x 9,300 + 4,000 = 1,343,200 bytes a pass, not the size of the
    // image. The figures repeat those in FillDisk and must change with them.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (16 * 9 * 9300 + 4000));
}
BENCHMARK(BM_PackFullFloppyImage)->Unit(benchmark::kMillisecond);

static void BM_ReadUnpackPackAndCopyWholeStick(benchmark::State& state)
{
    CDMVHelpers::CWorkingFolder work;
    const std::wstring stick = work.Path() + L"/stick";
    {
        // The maker lives only in this block, so it is gone before the timed passes open the stick
        // with devices of their own.
        CEmbroideryStickDevice maker(nullptr, nullptr);
        const std::wstring unpack = work.Path() + L"/unpack";
        // VFD.bin and VFD01.bin to VFD12.bin are folders here, each holding the contents of one
        // image; WriteAllFilesToVFDs packs them onto the stick.
        CDMVHelpers::MakeDirectory(unpack + L"/VFD.bin");
        WriteFile(unpack + L"/VFD.bin/DISK_SEL.uhv", 4710, 0);
        for (int n = 1; n <= 12; ++n)
            FillDisk(unpack + CDMVHelpers::FormatString(L"/VFD%02d.bin", n));
        if (maker.WriteAllFilesToVFDs(unpack, stick) != 0) {
            state.SkipWithError("making the stick failed");
            return;
        }
    }
    for (auto _ : state) {
        CEmbroideryStickDevice device(nullptr, nullptr);
        // The write runs only if the read succeeded. It sends back what the same device has just
        // read, so both calls need one device.
        if (device.ReadFromUSBToLocalFolder(&stick) != 0 || device.WriteToUSBFromLocalFolder() != 0)
            state.SkipWithError("stick transfer failed");
    }
    // 13 stands for VFD.bin and the twelve numbered images; each is counted once a pass although
    // it is both read and written.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 13 * 1999040);
}
// A fixed count makes the library run the function without first searching for a suitable number
// of passes, which would build the stick again each time.
BENCHMARK(BM_ReadUnpackPackAndCopyWholeStick)->Unit(benchmark::kMillisecond)->Iterations(2);

namespace {

// A menu folder over a fixed array, enough for DrawImage to read its designs. The slots point back
// to this object, so a copy would hold slots whose parent is still the original.
class MenuOfSlots : public CDMVFolder {
public:
    MenuOfSlots()
    {
        for (auto& slot : m_slots)
            slot.m_pParent = this;
    }
    // Must match the length of m_slots, because the accessors below do not check the index.
    unsigned GetNumberOfObjects() const override { return 36; }
    CDMVObject* GetDMVObject(unsigned i) override { return &m_slots[i]; }
    const CDMVObject* GetDMVObjectConst(unsigned i) const override { return &m_slots[i]; }
    unsigned GetNumberOfObjectsWithFlag(ObjectState, unsigned) const override { return 0; }
    CDMVSHVDataFile m_slots[36];
};

} // namespace

static void BM_MenuPictureOf36SlotsOf100000Stitches(benchmark::State& state)
{
    MenuOfSlots menu;
    for (int s = 0; s < 36; ++s) {
        QorSoftware::CSimpleDesign design;
        QorSoftware::ColourData colour;
        colour.colours[0] = 0x203040u * static_cast<unsigned>(s + 1);
        design.AddColourStitch(colour, QorSoftware::CommonTypes::PointI{0, 0}, false);
        for (int i = 1; i < 100000; ++i) {
            QorSoftware::CAbsStitch stitch;
            // Remainders scatter the stitches over 1400 x 3500 units, and s * 11 shifts each slot
            // sideways: slot 1 has stitch 1 at (48, 53). The pattern repeats every 7,000 stitches.
            stitch.position = QorSoftware::CommonTypes::PointI{(i * 37 + s * 11) % 1400, (i * 53) % 3500};
            // Every 97th stitch gets command 1, which makes 1,030 in each slot.
            stitch.command = (i % 97 == 0) ? 1 : 0;
            design.AddStitch(stitch);
        }
        menu.m_slots[s].LoadFromDesign(design, L"Bench");
    }
    for (auto _ : state) {
        // A new picture for each pass, so Create is timed together with the drawing.
        CStitchMenuFile picture;
        picture.Create(0, 0, 0);
        picture.DrawImage(menu, 36);
        benchmark::DoNotOptimize(picture.m_Planes.data());
    }
    // 3,600,000 stitches a pass, which kIsRate divides by the measured time.
    state.counters["stitches/s"] = benchmark::Counter(36.0 * 100000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MenuPictureOf36SlotsOf100000Stitches)->Unit(benchmark::kMillisecond);
