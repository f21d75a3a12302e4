/*
 * Declares three layers: a raw buffer, an owning list of such buffers, and a stream that keeps a
 * position and a written size over them. The stream takes new blocks from its base as writes need
 * them, and capacity is counted apart from content. Nothing here locks, so threads that share an
 * object must serialise their calls.
 */
#pragma once
// A growable in-memory byte stream kept in a chain of equal-sized blocks, so that
// growing it never moves bytes already written.
#include <vector>

// Owns its buffer and frees it with delete[], so a pointer given to setPData must come from new[],
// and the caller takes over the previous buffer.
class Block {
public:
    explicit Block(unsigned int size);
    virtual ~Block();
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    unsigned int GetDataSize() const { return m_dataSize; }
    unsigned int getDataSize() const { return m_dataSize; }
    void setDataSize(unsigned int size) { m_dataSize = size; }
    unsigned char* GetData() const { return pData; }
    unsigned char* getPData() const { return pData; }
    void setPData(unsigned char* data) { pData = data; }

private:
    unsigned int m_dataSize;
    unsigned char* pData;
};

class BlockedMemory {
public:
    BlockedMemory() = default;
    // A size of 0 becomes 1 because the stream divides by it.
    explicit BlockedMemory(unsigned int blockSize) : m_blockSize(blockSize ? blockSize : 1) {}
    virtual ~BlockedMemory();
    BlockedMemory(const BlockedMemory&) = delete;
    BlockedMemory& operator=(const BlockedMemory&) = delete;

    Block* AddNewBlock();
    // The index is not checked and must be below GetSize().
    Block* GetBlock(unsigned int index) const { return m_blocks[index]; }
    Block* operator[](unsigned int index) const { return m_blocks[index]; }
    unsigned int GetSize() const { return static_cast<unsigned int>(m_blocks.size()); }
    unsigned int GetBlockSize() const { return m_blockSize; }
    unsigned int getBlockSize() const { return m_blockSize; }
    void setBlockSize(unsigned int size) { m_blockSize = size ? size : 1; }
    unsigned int getTotDataSize() const { return m_totDataSize; }
    void setTotDataSize(unsigned int size) { m_totDataSize = size; }

private:
    unsigned int m_blockSize = 1000;
    // Allocated capacity, not bytes written: two blocks of 1000 count as 2000 even after the
    // stream is reset.
    unsigned int m_totDataSize = 0;
    // Owned: the destructor deletes every block still listed.
    std::vector<Block*> m_blocks;
};

class StreamedBlockMemory : public BlockedMemory {
public:
    // Starts without a block; the first write adds one of 1000 bytes.
    StreamedBlockMemory() = default;
    // Adds the first block at once.
    explicit StreamedBlockMemory(unsigned int blockSize);

    unsigned int Write(const unsigned char* bytes, unsigned int length);
    unsigned int Write(unsigned char byte) { return Write(&byte, 1); }
    unsigned int Read(unsigned char* bytes, unsigned int length);
    // Stops at the end; always 1.
    int Seek(unsigned int position);
    int SeekStart();
    int SeekEnd();
    unsigned int Tell() const { return m_streamPointer; }
    unsigned int GetStreamSize() const { return m_dataSize; }
    // Empties the stream; the blocks stay and are reused.
    void Reset();

    unsigned int getDataSize() const { return m_dataSize; }
    void setDataSize(unsigned int size) { m_dataSize = size; }
    unsigned int getStreamPointer() const { return m_streamPointer; }
    void setStreamPointer(unsigned int position) { m_streamPointer = position; }

private:
    void writeToBlock(unsigned int block, const unsigned char* bytes, unsigned int length);
    void readFromBlock(unsigned int block, unsigned char* bytes, unsigned int length);

    // End of the written content; Seek and Read are bounded by it.
    unsigned int m_dataSize = 0;
    unsigned int m_streamPointer = 0;
};
