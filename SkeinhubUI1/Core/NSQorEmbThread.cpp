/*
 * Carries a thread record through keyed archives as a version marker, a byte count and a
 * serialized chunk. The encoder writes these three entries and the decoding constructor checks
 * them in the same order before it parses the chunk. Chunk parsing goes through ReadChunk for
 * archives and bare chunks alike. The data functions wrap this for callers who want plain bytes: a
 * failed write gives an empty vector and a failed read gives the zero thread, each with a log
 * line.
 */
#include "SkeinhubUI1/Core/NSQorEmbThread.h"

#include "Fundamentals/ArchiverStream.h"
#include "Platform/Foundation/Log.h"
#include "Qh4/Emb/EmbThreadChunk.h"
#include "Qh4/IO/Qh4Exception.h"

#include <exception>
#include <string>

namespace Foundation = QorPlatform::Foundation;
using QorSoftware::Qh4::CEmbThread;

namespace {

// A chunk no longer than the archive reader takes.
bool ReadChunk(std::span<const uint8_t> bytes, CEmbThread& thread, std::string& error)
{
    try {
        QorSoftware::Archivers::MemoryStreamRW stream(bytes.data(), bytes.size());
        // Parsing fills a local record that is moved out only on success, so the caller's thread
        // is unchanged after a skipped or malformed chunk.
        CEmbThread read;
        if (!QorSoftware::Qh4::SerializeReadAsChunk(read, stream)) {
            error = "the thread chunk was skipped";
            return false;
        }
        thread = std::move(read);
        return true;
    } catch (const QorSoftware::libQh4::Qh4Exception& e) {
        error = "the thread chunk is malformed (" + std::to_string(e.code) + ")";
    } catch (const std::exception& e) {
        error = std::string("the thread chunk is malformed (") + e.what() + ")";
    }
    return false;
}

} // namespace

NSQorEmbThread::NSQorEmbThread(Foundation::KeyedUnarchiver& coder)
{
    if (coder.DecodeString(kNSQorEmbThreadIDKey) != kNSQorEmbThreadVersion) {
        coder.FailWithError("the thread record is of another version");
        return;
    }
    const int64_t size = coder.DecodeInt64(kNSQorEmbThreadBytesSizeKey);
    if (size <= 0) {
        coder.FailWithError("the thread record holds no bytes");
        return;
    }
    const std::vector<uint8_t> bytes = coder.DecodeBytes(kNSQorEmbThreadBytesKey);
    // The stated size guards against a cut or altered block: 40 stated with 38 bytes present fails
    // here, before parsing starts.
    if (int64_t(bytes.size()) != size) {
        coder.FailWithError("the thread record's bytes are not of their stated size");
        return;
    }
    // When the chunk does not read, m_thread keeps its default value and the coder carries the
    // reason.
    std::string error;
    if (!ReadChunk(bytes, m_thread, error))
        coder.FailWithError(error);
}

std::shared_ptr<NSQorEmbThread> NSQorEmbThread::fromEmbThread(const CEmbThread& thread)
{
    return Foundation::Make<NSQorEmbThread>(thread);
}

std::shared_ptr<NSQorEmbThread> NSQorEmbThread::copy() const
{
    return Foundation::Make<NSQorEmbThread>(m_thread);
}

std::vector<uint8_t> NSQorEmbThread::ChunkBytes(const CEmbThread& thread)
{
    QorSoftware::Archivers::MemoryStreamRW stream;
    QorSoftware::Qh4::SerializeWriteAsChunk(thread, stream);
    return stream.Bytes();
}

// The reason for a failure is dropped; the caller gets only false and its thread as it was.
bool NSQorEmbThread::ThreadFromChunkBytes(std::span<const uint8_t> bytes, CEmbThread& thread)
{
    std::string error;
    return ReadChunk(bytes, thread, error);
}

void NSQorEmbThread::EncodeWithCoder(Foundation::KeyedArchiver& coder) const
{
    coder.EncodeString(kNSQorEmbThreadVersion, kNSQorEmbThreadIDKey);
    std::vector<uint8_t> bytes;
    // A throw leaves the vector empty, so a failed write and an empty chunk end in the same encode
    // failure below. The decoder would refuse a size of zero anyway.
    try {
        bytes = ChunkBytes(m_thread);
    } catch (const QorSoftware::libQh4::Qh4Exception&) {
    } catch (const std::exception&) {
    }
    if (bytes.empty()) {
        coder.FailWithError(std::string(kNSQorEmbThreadEncodeProblemName) + ": " + kNSQorEmbThreadEncodeProblemReason);
        return;
    }
    coder.EncodeInt64(int64_t(bytes.size()), kNSQorEmbThreadBytesSizeKey);
    coder.EncodeBytes(bytes, kNSQorEmbThreadBytesKey);
}

std::vector<uint8_t> NSQorEmbThread::dataFromThread(const CEmbThread& thread)
{
    std::string error;
    auto data = Foundation::KeyedArchiver::ArchivedData(Foundation::Value(fromEmbThread(thread)), &error);
    if (!data) {
        Foundation::Log("NSQorEmbThread: %s\n", error.c_str());
        return {};
    }
    return std::move(*data);
}

CEmbThread NSQorEmbThread::ZeroThread()
{
    // Starts from a default record and resets its fields one by one. A field added to the record
    // needs a line here if its default is not zero.
    CEmbThread zero;
    zero.colours.clear();
    zero.blend = 0;
    zero.manufacturerName.clear();
    zero.serialNumber.clear();
    zero.nickName.clear();
    zero.materialType = QorSoftware::Qh4::MaterialType(0);
    zero.threadWeight = 0;
    zero.colourEffect.reset();
    return zero;
}

CEmbThread NSQorEmbThread::threadFromData(std::span<const uint8_t> data)
{
    // Having no data is an ordinary case and is not logged, unlike data that fails to unarchive.
    if (data.empty())
        return ZeroThread();
    std::string error;
    const auto object = Foundation::UnarchivedObjectOfClass<NSQorEmbThread>(data, &error);
    if (!object) {
        Foundation::Log("NSQorEmbThread: no thread in the data (%s)\n", error.c_str());
        return ZeroThread();
    }
    return object->embThread();
}
