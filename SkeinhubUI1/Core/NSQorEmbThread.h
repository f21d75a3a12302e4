#pragma once
// A thread record as an object of the keyed archives (user defaults, pasteboards,
// documents): the thread travels as one container "thrd" chunk under "bytes".
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/Object.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

inline constexpr const char* kNSQorEmbThreadIDKey = "NSQorEmbThread-ID";
inline constexpr const char* kNSQorEmbThreadVersion = "NSQorEmbThread-v1";
inline constexpr const char* kNSQorEmbThreadBytesSizeKey = "bytesSize";
inline constexpr const char* kNSQorEmbThreadBytesKey = "bytes";
inline constexpr const char* kNSQorEmbThreadEncodeProblemName =
    "com.skeinhub.dirozarida1.qoruiframework.NSQorEmbThread.encodeProblem";
inline constexpr const char* kNSQorEmbThreadEncodeProblemReason = "Unable to encode a Qh4::CEmbThread";

class __attribute__((visibility("default"))) NSQorEmbThread : public QorPlatform::Foundation::Object,
                                                              public QorPlatform::Foundation::Coding {
    QOR_OBJECT(NSQorEmbThread, QorPlatform::Foundation::Object)
public:
    using CEmbThread = QorSoftware::Qh4::CEmbThread;

    NSQorEmbThread() = default;
    explicit NSQorEmbThread(const CEmbThread& thread) : m_thread(thread) {}
    // A marker, size or block that does not match fails the decode; so does a chunk that
    // does not read, with its reason, instead of throwing out of the decoder.
    explicit NSQorEmbThread(QorPlatform::Foundation::KeyedUnarchiver& coder);

    static std::shared_ptr<NSQorEmbThread> fromEmbThread(const CEmbThread& thread);
    CEmbThread embThread() const { return m_thread; }
    std::shared_ptr<NSQorEmbThread> copy() const;

    // The archiver fails with the encode problem's name and reason when the chunk cannot
    // be written.
    void EncodeWithCoder(QorPlatform::Foundation::KeyedArchiver& coder) const override;

    // A keyed archive of an object holding the thread; empty when it cannot be made.
    static std::vector<uint8_t> dataFromThread(const CEmbThread& thread);
    // The archived thread; for data that is missing or does not unarchive, a thread whose
    // every field is zero (not the default thread).
    static CEmbThread threadFromData(std::span<const uint8_t> data);
    static CEmbThread ZeroThread();

    // The thread as one "thrd" chunk, and back; false for bytes that hold none.
    static std::vector<uint8_t> ChunkBytes(const CEmbThread& thread);
    static bool ThreadFromChunkBytes(std::span<const uint8_t> bytes, CEmbThread& thread);

private:
    CEmbThread m_thread;
};
