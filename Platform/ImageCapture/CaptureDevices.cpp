#include "Platform/ImageCapture/CaptureDevices.h"

#include "Platform/Graphics/Image.h"

#include <gphoto2/gphoto2.h>
#include <sane/sane.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <dirent.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>
#include <thread>

namespace QorPlatform::ImageCapture {
namespace {

// Neither library may be entered from two threads at once, nor both together: a SANE
// backend may fork its reader, and a child forked while another thread loads or unloads
// a camera driver inherits the loader's lock held and hangs.
std::mutex g_libraryMutex;

// The libraries' loaded modules keep what their initialisers allocate and are unloaded
// after, which the leak checker reports; nothing of ours outlives these calls.
class LibraryLeaksIgnored {
public:
#if defined(__SANITIZE_ADDRESS__)
    LibraryLeaksIgnored() { __lsan_disable(); }
    ~LibraryLeaksIgnored() { __lsan_enable(); }
#else
    // Not trivial, so the guard's variables read as used.
    LibraryLeaksIgnored() {}
    ~LibraryLeaksIgnored() {}
#endif
    LibraryLeaksIgnored(const LibraryLeaksIgnored&) = delete;
    LibraryLeaksIgnored& operator=(const LibraryLeaksIgnored&) = delete;
};

// Folders below this depth of a camera are not searched.
constexpr int kMaxCameraFolderDepth = 8;
// A read of unknown length grows by this many rows at a time.
constexpr std::size_t kRowsPerChunk = 256;

// One use of SANE: configuration is read again each time, so devices plugged in since show.
class SaneSession {
public:
    SaneSession()
    {
        SANE_Int version = 0;
        m_ok = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }
    ~SaneSession()
    {
        if (m_ok)
            sane_exit();
    }
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;
    bool Ok() const { return m_ok; }

private:
    bool m_ok = false;
};

// A frame up to this size is read out before the scan is cancelled.
constexpr uint64_t kMaxDrainedBytes = 64u << 20;
// How long a reader thread that has sent its frame is given to end.
constexpr auto kReaderEndWait = std::chrono::seconds(1);
// How long the first data of a frame is waited for before reading anyway.
constexpr int kFirstDataWaitMs = 30000;

// The threads of this process.
std::set<long> ProcessThreads()
{
    std::set<long> out;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (const dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.')
                out.insert(std::strtol(e->d_name, nullptr, 10));
        ::closedir(dir);
    }
    return out;
}

// SANE's threaded readers are cancelled asynchronously, by sane_cancel or by the read
// that ends the frame. Cancelled while freeing or leaving, a reader dies holding an
// allocator or loader lock, and the next call that needs it hangs the program. So the
// last byte of a frame of known length is read only after the threads the scan started
// have ended, and a scan's end reads out the rest of such a frame first; the first read
// waits for data where the backend offers a descriptor, since a read that fails cancels
// the reader, which may still be setting up. A reader still mid-frame is blocked on its
// pipe, where cancelling it is harmless; frames of unknown length (hand scanners) keep
// the race.
class SaneHandle {
public:
    explicit SaneHandle(SANE_Handle h) : m_h(h) {}
    ~SaneHandle()
    {
        if (m_started && m_total > 0 && m_total - std::min(m_read, m_total) <= kMaxDrainedBytes) {
            std::vector<uint8_t> sink(64 * 1024);
            SANE_Int got = 0;
            while (Read(sink.data(), SANE_Int(sink.size()), &got) == SANE_STATUS_GOOD && got > 0) {
            }
        }
        sane_cancel(m_h);
        sane_close(m_h);
    }
    SaneHandle(const SaneHandle&) = delete;
    SaneHandle& operator=(const SaneHandle&) = delete;
    SANE_Handle Get() const { return m_h; }

    SANE_Status Start()
    {
        m_before = ProcessThreads();
        const SANE_Status s = sane_start(m_h);
        m_started = s == SANE_STATUS_GOOD;
        SANE_Parameters p{};
        if (m_started && sane_get_parameters(m_h, &p) == SANE_STATUS_GOOD && p.bytes_per_line > 0 && p.lines > 0)
            m_total = uint64_t(p.bytes_per_line) * uint64_t(p.lines);
        return s;
    }

    // sane_read, holding back the frame's last byte until the reader has ended.
    SANE_Status Read(uint8_t* data, SANE_Int want, SANE_Int* got)
    {
        *got = 0;
        if (!m_waitedForData) {
            m_waitedForData = true;
            SANE_Int fd = -1;
            if (sane_get_select_fd(m_h, &fd) == SANE_STATUS_GOOD && fd >= 0) {
                pollfd p{fd, POLLIN, 0};
                ::poll(&p, 1, kFirstDataWaitMs);
            }
        }
        if (m_total > 0 && m_read < m_total && m_read + uint64_t(want) >= m_total) {
            if (m_read + 1 < m_total)
                want = SANE_Int(m_total - 1 - m_read);
            else
                WaitForReaders();
        }
        const SANE_Status s = sane_read(m_h, data, want, got);
        if (s == SANE_STATUS_GOOD && *got > 0)
            m_read += uint64_t(*got);
        return s;
    }

private:
    void WaitForReaders() const
    {
        const auto until = std::chrono::steady_clock::now() + kReaderEndWait;
        for (;;) {
            const auto now = ProcessThreads();
            if (std::includes(m_before.begin(), m_before.end(), now.begin(), now.end()) ||
                std::chrono::steady_clock::now() >= until)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    SANE_Handle m_h;
    bool m_started = false, m_waitedForData = false;
    uint64_t m_total = 0, m_read = 0;
    std::set<long> m_before;
};

std::string SaneText(const char* s) { return s ? std::string(s) : std::string(); }

std::vector<CaptureDevice> SaneScanners()
{
    std::vector<CaptureDevice> out;
    SaneSession sane;
    if (!sane.Ok())
        return out;
    const SANE_Device** list = nullptr;
    if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list)
        return out;
    for (std::size_t i = 0; list[i]; ++i) {
        const SANE_Device& d = *list[i];
        CaptureDevice dev;
        dev.identifier = SaneText(d.name);
        std::string vendor = SaneText(d.vendor), model = SaneText(d.model);
        dev.name = vendor.empty() ? model : model.empty() ? vendor : vendor + " " + model;
        if (dev.name.empty())
            dev.name = dev.identifier;
        dev.type = kDeviceTypeScanner;
        out.push_back(std::move(dev));
    }
    // Two scanners of one model are told apart by their SANE names.
    std::vector<bool> shared(out.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        shared[i] = std::count_if(out.begin(), out.end(), [&](const CaptureDevice& o) { return o.name == out[i].name; }) > 1;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (shared[i])
            out[i].name += " (" + out[i].identifier + ")";
    return out;
}

// The frame as a bitmap: 8-bit grey or RGB, or 1-bit line art (1 is black).
ScanResult ReadFrame(SaneHandle& handle)
{
    SANE_Handle h = handle.Get();
    ScanResult result;
    SANE_Parameters p{};
    if (SANE_Status s = sane_get_parameters(h, &p); s != SANE_STATUS_GOOD) {
        result.error = sane_strstatus(s);
        return result;
    }
    const bool grey = p.format == SANE_FRAME_GRAY, rgb = p.format == SANE_FRAME_RGB;
    const int samples = rgb ? 3 : 1;
    // Pictures sent as separate colour frames, or of depths other than 1 and 8, are not read.
    if ((!grey && !rgb) || !p.last_frame || !(p.depth == 8 || (p.depth == 1 && grey)) || p.pixels_per_line <= 0 ||
        p.lines == 0 || p.lines < -1) {
        result.error = kScanFailedMessage;
        return result;
    }
    const uint64_t width = uint64_t(p.pixels_per_line);
    const uint64_t rowBytes = p.depth == 8 ? width * uint64_t(samples) : (width + 7) / 8;
    if (uint64_t(p.bytes_per_line) != rowBytes || width > uint64_t(std::numeric_limits<int32_t>::max())) {
        result.error = kScanFailedMessage;
        return result;
    }
    const uint64_t maxRows = Graphics::BitmapImageRep::MaxPixels() / width;
    if (p.lines > 0 && uint64_t(p.lines) > maxRows) {
        result.error = kScanFailedMessage;
        return result;
    }
    std::vector<uint8_t> bytes;
    std::size_t filled = 0;
    const bool knownLength = p.lines > 0;
    bytes.resize(std::size_t(rowBytes * (knownLength ? uint64_t(p.lines) : std::min<uint64_t>(kRowsPerChunk, maxRows))));
    for (;;) {
        if (filled == bytes.size()) {
            if (knownLength)
                break;
            const uint64_t rows = bytes.size() / rowBytes;
            if (rows >= maxRows) {
                result.error = kScanFailedMessage;
                return result;
            }
            bytes.resize(std::size_t(rowBytes * std::min<uint64_t>(rows + kRowsPerChunk, maxRows)));
        }
        SANE_Int got = 0;
        const std::size_t want = std::min<std::size_t>(bytes.size() - filled, std::size_t(std::numeric_limits<SANE_Int>::max()));
        const SANE_Status s = handle.Read(bytes.data() + filled, SANE_Int(want), &got);
        if (s == SANE_STATUS_EOF)
            break;
        if (s != SANE_STATUS_GOOD) {
            result.error = sane_strstatus(s);
            return result;
        }
        if (got < 0 || std::size_t(got) > want) {
            result.error = kScanFailedMessage;
            return result;
        }
        filled += std::size_t(got);
    }
    // A frame that ends before its last row is refused; one of unknown length ends on a row.
    if ((knownLength && filled != bytes.size()) || filled == 0 || filled % rowBytes != 0) {
        result.error = kScanFailedMessage;
        return result;
    }
    const auto rows = int32_t(filled / rowBytes);
    auto rep = Graphics::BitmapImageRep::Create(int32_t(width), rows, 8, samples, false, false,
                                                rgb ? Graphics::ColorSpaceName::DeviceRGB : Graphics::ColorSpaceName::DeviceWhite,
                                                0, 0, 0);
    if (!rep) {
        result.error = kScanFailedMessage;
        return result;
    }
    for (int32_t y = 0; y < rows; ++y) {
        const uint8_t* src = bytes.data() + std::size_t(y) * rowBytes;
        uint8_t* dst = rep->BitmapData() + std::size_t(y) * std::size_t(rep->BytesPerRow());
        if (p.depth == 8)
            std::memcpy(dst, src, std::size_t(rowBytes));
        else
            for (uint64_t x = 0; x < width; ++x)
                dst[x] = (src[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
    }
    result.picture = std::move(rep);
    return result;
}

// --- cameras -----------------------------------------------------------------------

class GphotoSession {
public:
    GphotoSession()
    {
        m_context = gp_context_new();
        gp_abilities_list_new(&m_abilities);
        gp_port_info_list_new(&m_ports);
        m_ok = m_context && m_abilities && m_ports && gp_abilities_list_load(m_abilities, m_context) >= GP_OK &&
               gp_port_info_list_load(m_ports) >= GP_OK;
    }
    ~GphotoSession()
    {
        if (m_camera) {
            gp_camera_exit(m_camera, m_context);
            gp_camera_unref(m_camera);
        }
        if (m_ports)
            gp_port_info_list_free(m_ports);
        if (m_abilities)
            gp_abilities_list_free(m_abilities);
        if (m_context)
            gp_context_unref(m_context);
    }
    GphotoSession(const GphotoSession&) = delete;
    GphotoSession& operator=(const GphotoSession&) = delete;

    std::vector<CaptureDevice> Detect()
    {
        std::vector<CaptureDevice> out;
        CameraList* list = nullptr;
        if (!m_ok || gp_list_new(&list) < GP_OK)
            return out;
        if (gp_abilities_list_detect(m_abilities, m_ports, list, m_context) >= GP_OK) {
            const int n = gp_list_count(list);
            for (int i = 0; i < n; ++i) {
                const char *model = nullptr, *port = nullptr;
                gp_list_get_name(list, i, &model);
                gp_list_get_value(list, i, &port);
                if (!model || !port)
                    continue;
                out.push_back({model, port, model, kDeviceTypeCamera});
            }
        }
        gp_list_free(list);
        return out;
    }

    bool Init(const CaptureDevice& device, std::string& error)
    {
        if (!m_ok) {
            error = "The camera library cannot be used.";
            return false;
        }
        const int m = gp_abilities_list_lookup_model(m_abilities, device.model.c_str());
        const int p = gp_port_info_list_lookup_path(m_ports, device.identifier.c_str());
        CameraAbilities abilities;
        GPPortInfo port;
        if (m < GP_OK || p < GP_OK || gp_abilities_list_get_abilities(m_abilities, m, &abilities) < GP_OK ||
            gp_port_info_list_get_info(m_ports, p, &port) < GP_OK) {
            error = "The camera is not connected.";
            return false;
        }
        int r = gp_camera_new(&m_camera);
        if (r >= GP_OK)
            r = gp_camera_set_abilities(m_camera, abilities);
        if (r >= GP_OK)
            r = gp_camera_set_port_info(m_camera, port);
        if (r >= GP_OK)
            r = gp_camera_init(m_camera, m_context);
        if (r < GP_OK) {
            error = gp_result_as_string(r);
            if (m_camera)
                gp_camera_unref(m_camera);
            m_camera = nullptr;
            return false;
        }
        return true;
    }

    // Picture files in folder order, depth first.
    void Collect(const std::string& folder, int depth, std::size_t maxFiles, DownloadResult& out)
    {
        if (depth > kMaxCameraFolderDepth || out.files.size() >= maxFiles || !out.error.empty())
            return;
        CameraList* list = nullptr;
        if (gp_list_new(&list) < GP_OK)
            return;
        if (gp_camera_folder_list_files(m_camera, folder.c_str(), list, m_context) >= GP_OK) {
            const int n = gp_list_count(list);
            for (int i = 0; i < n && out.files.size() < maxFiles && out.error.empty(); ++i) {
                const char* name = nullptr;
                if (gp_list_get_name(list, i, &name) >= GP_OK && name && IsPicture(name))
                    Fetch(folder, name, out);
            }
        }
        std::vector<std::string> folders;
        gp_list_reset(list);
        if (gp_camera_folder_list_folders(m_camera, folder.c_str(), list, m_context) >= GP_OK) {
            const int n = gp_list_count(list);
            for (int i = 0; i < n; ++i) {
                const char* name = nullptr;
                if (gp_list_get_name(list, i, &name) >= GP_OK && name)
                    folders.emplace_back(name);
            }
        }
        gp_list_free(list);
        for (const auto& f : folders)
            Collect(folder == "/" ? "/" + f : folder + "/" + f, depth + 1, maxFiles, out);
    }

private:
    static bool IsPicture(const std::string& name)
    {
        const auto dot = name.rfind('.');
        if (dot == std::string::npos)
            return false;
        std::string ext = name.substr(dot + 1);
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        const auto& types = Graphics::Image::ReadableFileTypes();
        return std::find(types.begin(), types.end(), ext) != types.end();
    }

    void Fetch(const std::string& folder, const char* name, DownloadResult& out)
    {
        CameraFileInfo info{};
        if (gp_camera_file_get_info(m_camera, folder.c_str(), name, &info, m_context) >= GP_OK &&
            (info.file.fields & GP_FILE_INFO_SIZE) && info.file.size > kMaxCameraFileBytes)
            return;
        ::CameraFile* file = nullptr;
        if (gp_file_new(&file) < GP_OK)
            return;
        const int r = gp_camera_file_get(m_camera, folder.c_str(), name, GP_FILE_TYPE_NORMAL, file, m_context);
        const char* data = nullptr;
        unsigned long size = 0;
        if (r < GP_OK)
            out.error = gp_result_as_string(r);
        else if (gp_file_get_data_and_size(file, &data, &size) >= GP_OK && data && size > 0 && size <= kMaxCameraFileBytes)
            out.files.push_back({name, std::vector<uint8_t>(data, data + size)});
        gp_file_unref(file);
    }

    GPContext* m_context = nullptr;
    CameraAbilitiesList* m_abilities = nullptr;
    GPPortInfoList* m_ports = nullptr;
    Camera* m_camera = nullptr;
    bool m_ok = false;
};

class SystemBackend final : public ICaptureBackend {
public:
    std::vector<CaptureDevice> Devices(uint32_t typeMask) override
    {
        std::vector<CaptureDevice> out;
        if (typeMask & kDeviceTypeCamera) {
            std::lock_guard lock(g_libraryMutex);
            LibraryLeaksIgnored ignored;
            out = GphotoSession().Detect();
        }
        if (typeMask & kDeviceTypeScanner) {
            std::lock_guard lock(g_libraryMutex);
            LibraryLeaksIgnored ignored;
            auto scanners = SaneScanners();
            out.insert(out.end(), scanners.begin(), scanners.end());
        }
        return out;
    }

    bool Open(const CaptureDevice& device, std::string& error) override
    {
        if (device.type & kDeviceTypeScanner) {
            std::lock_guard lock(g_libraryMutex);
            LibraryLeaksIgnored ignored;
            SaneSession sane;
            SANE_Handle h = nullptr;
            const SANE_Status s = sane.Ok() ? sane_open(device.identifier.c_str(), &h) : SANE_STATUS_INVAL;
            if (s != SANE_STATUS_GOOD) {
                error = sane_strstatus(s);
                return false;
            }
            sane_close(h);
            return true;
        }
        if (device.type & kDeviceTypeCamera) {
            std::lock_guard lock(g_libraryMutex);
            LibraryLeaksIgnored ignored;
            GphotoSession session;
            return session.Init(device, error);
        }
        error = "The device is neither a camera nor a scanner.";
        return false;
    }

    ScanResult Scan(const CaptureDevice& device) override
    {
        std::lock_guard lock(g_libraryMutex);
        LibraryLeaksIgnored ignored;
        SaneSession sane;
        ScanResult result;
        SANE_Handle h = nullptr;
        SANE_Status s = sane.Ok() ? sane_open(device.identifier.c_str(), &h) : SANE_STATUS_INVAL;
        if (s != SANE_STATUS_GOOD) {
            result.error = sane_strstatus(s);
            return result;
        }
        SaneHandle handle(h);
        if (s = handle.Start(); s != SANE_STATUS_GOOD) {
            result.error = sane_strstatus(s);
            return result;
        }
        return ReadFrame(handle);
    }

    DownloadResult Download(const CaptureDevice& device, std::size_t maxFiles) override
    {
        std::lock_guard lock(g_libraryMutex);
        LibraryLeaksIgnored ignored;
        DownloadResult result;
        GphotoSession session;
        if (!session.Init(device, result.error))
            return result;
        session.Collect("/", 0, maxFiles, result);
        return result;
    }
};

} // namespace

std::shared_ptr<ICaptureBackend> SystemCaptureBackend()
{
    static const auto backend = std::make_shared<SystemBackend>();
    return backend;
}

} // namespace QorPlatform::ImageCapture
