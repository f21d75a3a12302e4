/*
 * Implements the block chain and the stream on top of it. One stream pointer serves both reading
 * and writing: divided by the block size it gives the block, and the remainder gives the offset
 * inside that block. Write and Read cut a request at block borders and hand the pieces to
 * writeToBlock and readFromBlock, which copy the bytes and move the pointer. To read back what was
 * just written, seek back first.
 */
#include "Seamio/Services/StreamedBlockMemory.h"

#include <algorithm>
#include <cstring>

Block::Block(unsigned int size) : m_dataSize(size), pData(new unsigned char[size]) {}

Block::~Block() { delete[] pData; }

BlockedMemory::~BlockedMemory()
{
    for (Block* block : m_blocks) delete block;
    m_blocks.clear();
}

Block* BlockedMemory::AddNewBlock()
{
    Block* block = new Block(m_blockSize);
    m_blocks.push_back(block);
    m_totDataSize += m_blockSize;
    return block;
}

StreamedBlockMemory::StreamedBlockMemory(unsigned int blockSize) : BlockedMemory(blockSize) { AddNewBlock(); }

void StreamedBlockMemory::writeToBlock(unsigned int block, const unsigned char* bytes, unsigned int length)
{
    // Writes fill the chain in order, so at most one block is ever missing.
    while (GetSize() < block + 1) AddNewBlock();
    if (length) std::memcpy(GetBlock(block)->GetData() + m_streamPointer % GetBlockSize(), bytes, length);
    m_streamPointer += length;
    // The size only grows here, so overwriting bytes in the middle keeps the tail.
    if (m_streamPointer > m_dataSize) m_dataSize = m_streamPointer;
}

void StreamedBlockMemory::readFromBlock(unsigned int block, unsigned char* bytes, unsigned int length)
{
    if (length) std::memcpy(bytes, GetBlock(block)->GetData() + m_streamPointer % GetBlockSize(), length);
    m_streamPointer += length;
}

unsigned int StreamedBlockMemory::Write(const unsigned char* bytes, unsigned int length)
{
    const unsigned int n = GetBlockSize();
    unsigned int done = 0;
    while (done < length) {
        // With blocks of 1000 and the pointer at 950, a write of 100 puts 50 bytes into block 0
        // and 50 into block 1.
        unsigned int room = n - m_streamPointer % n;
        unsigned int chunk = std::min(room, length - done);
        writeToBlock(m_streamPointer / n, bytes + done, chunk);
        done += chunk;
    }
    return length;
}

unsigned int StreamedBlockMemory::Read(unsigned char* bytes, unsigned int length)
{
    if (m_streamPointer >= getTotDataSize()) return 0;
    // Blocks kept by Reset still count in the total, so the written size must bound the read as
    // well.
    unsigned int count = std::min({length, getTotDataSize() - m_streamPointer, m_dataSize - m_streamPointer});
    const unsigned int n = GetBlockSize();
    unsigned int done = 0;
    while (done < count) {
        unsigned int room = n - m_streamPointer % n;
        unsigned int chunk = std::min(room, count - done);
        readFromBlock(m_streamPointer / n, bytes + done, chunk);
        done += chunk;
    }
    return count;
}

int StreamedBlockMemory::Seek(unsigned int position)
{
    // Clamping keeps a later write from leaving a gap of unwritten bytes.
    m_streamPointer = std::min(position, m_dataSize);
    return 1;
}

int StreamedBlockMemory::SeekStart()
{
    m_streamPointer = 0;
    return 1;
}

int StreamedBlockMemory::SeekEnd()
{
    m_streamPointer = m_dataSize;
    return 1;
}

void StreamedBlockMemory::Reset()
{
    m_dataSize = 0;
    m_streamPointer = 0;
}
