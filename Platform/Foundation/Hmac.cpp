/*
 * Computes HMAC-SHA256 values, compares them in constant time and keeps the keys in private files.
 * LoadOrCreateKeyFile drives the file part: it reads the key, creates one only if the file is
 * missing, then reads it again, so a new key passes the same checks as an old one.
 */
#include "Platform/Foundation/Hmac.h"

#include "Platform/Foundation/Log.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QorPlatform::Foundation {

HmacSha256Value HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data)
{
    HmacSha256Value out{};
    unsigned int length = 0;
    // An empty span may hold a null pointer; this gives OpenSSL a real address, and the zero
    // length keeps the byte unread.
    static const std::uint8_t kNone = 0;
    HMAC(EVP_sha256(), key.empty() ? &kNone : key.data(), static_cast<int>(key.size()),
         data.empty() ? &kNone : data.data(), data.size(), out.data(), &length);
    return out;
}

bool ConstantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    return a.size() == b.size() && (a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0);
}

namespace {

// Reads the whole key, refusing anything but a private regular file of the right size.
std::optional<std::vector<std::uint8_t>> ReadKey(const std::string& path, std::size_t length, bool& missing)
{
    missing = false;
    // O_NOFOLLOW refuses a symbolic link as the last part of the path.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT lets the caller create a key; a file that exists but cannot be opened is
        // left alone.
        missing = errno == ENOENT;
        if (!missing)
            Log("Hmac - cannot open the key file %s: %s\n", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    struct stat st{};
    std::optional<std::vector<std::uint8_t>> key;
    // The checks use the open descriptor, so they describe the very file that is read below. The
    // mask 077 catches group and other permissions: 0640 leaves 040 and is refused, 0600 leaves 0.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        Log("Hmac - the key file %s is not private to this user\n", path.c_str());
    } else if (st.st_size != static_cast<off_t>(length)) {
        Log("Hmac - the key file %s holds %lld bytes, not %zu\n", path.c_str(), static_cast<long long>(st.st_size),
            length);
    } else {
        std::vector<std::uint8_t> bytes(length);
        std::size_t got = 0;
        // A read may return fewer bytes than asked for, so the loop continues from where it
        // stopped.
        while (got < length) {
            const ssize_t n = ::read(fd, bytes.data() + got, length - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        if (got == length)
            key = std::move(bytes);
        else
            Log("Hmac - cannot read the key file %s\n", path.c_str());
    }
    ::close(fd);
    return key;
}

bool MakeFolders(const std::string& path)
{
    // Starts after the leading slash and stops at the last one: /a/b/key makes /a and /a/b, never
    // a folder named key. Existing folders keep their mode.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// Writes the whole key into a private temporary file beside the target, then links it
// in place: the link fails when another process made the key first, and no reader
// ever sees a part of a key.
bool CreateKey(const std::string& path, std::size_t length)
{
    std::vector<std::uint8_t> key(length);
    if (RAND_bytes(key.data(), static_cast<int>(length)) != 1) {
        Log("Hmac - no random bytes for a new key\n");
        return false;
    }
    if (!MakeFolders(path))
        return false;
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    // The bytes reach the disk before the link gives them their final name.
    bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, key.data(), length) == static_cast<ssize_t>(length) &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // EEXIST counts as success: the other process's key stays, and the caller's second read picks
    // it up, so both use the same one.
    if (ok && ::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
        Log("Hmac - cannot make the key file %s: %s\n", path.c_str(), std::strerror(errno));
        ok = false;
    }
    ::unlink(temp.c_str());
    return ok;
}

} // namespace

std::optional<std::vector<std::uint8_t>> LoadOrCreateKeyFile(const std::string& utf8Path, std::size_t length)
{
    if (utf8Path.empty() || utf8Path[0] != '/' || length == 0)
        return std::nullopt;
    bool missing = false;
    if (auto key = ReadKey(utf8Path, length, missing))
        return key;
    if (!missing || !CreateKey(utf8Path, length))
        return std::nullopt;
    return ReadKey(utf8Path, length, missing);
}

} // namespace QorPlatform::Foundation
