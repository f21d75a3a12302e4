/*
 * Forwards each file operation to the matching callback of the stream record, passing its context
 * along. The record's callbacks may be null, so each is tested before it is called. Byte counts
 * larger than the request are turned into 0, so callers never see more than they asked for.
 */
#include "Seamio/CInterface/Seamio_VFile.h"

// A callback the caller left null reads, writes and reports nothing.
int Seamio_VFile::Flush() { return m_stream.Flush && m_stream.Flush(m_stream.context) ? 1 : 0; }

void Seamio_VFile::GetSize(unsigned int& size) { size = m_stream.GetSize ? m_stream.GetSize(m_stream.context) : 0; }

// Without a callback the file counts as ended, so a loop that reads until the end stops.
int Seamio_VFile::IsEOF() { return !m_stream.IsEOF || m_stream.IsEOF(m_stream.context) ? 1 : 0; }

unsigned int Seamio_VFile::Read(unsigned char* buffer, unsigned int count)
{
    if (!m_stream.Read || !buffer) return 0;
    const unsigned int got = m_stream.Read(m_stream.context, buffer, count);
    // a stream that claims more than was asked for has not filled more
    return got > count ? 0 : got;
}

unsigned short Seamio_VFile::Seek(int offset, unsigned short origin)
{
    if (!m_stream.SetPos) return 0;
    switch (origin) {
    // A negative offset works through unsigned wrap-around: at position 100, an offset of -4 gives
    // 96.
    case 0: m_stream.SetPos(m_stream.context, Tell() + static_cast<unsigned int>(offset)); break;
    case 1: m_stream.SetPos(m_stream.context, static_cast<unsigned int>(offset)); break;
    case 2: {
        unsigned int size = 0;
        GetSize(size);
        m_stream.SetPos(m_stream.context, size);
        break;
    }
    default: break;
    }
    return 0;
}

unsigned int Seamio_VFile::Tell() { return m_stream.Tell ? m_stream.Tell(m_stream.context) : 0xFFFFFFFFu; }

unsigned int Seamio_VFile::Write(unsigned char* buffer, unsigned int count)
{
    if (!m_stream.Write || !buffer) return 0;
    const unsigned int put = m_stream.Write(m_stream.context, buffer, count);
    return put > count ? 0 : put;
}
