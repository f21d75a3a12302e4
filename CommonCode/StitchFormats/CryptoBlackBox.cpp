#include "StitchFormats/CryptoBlackBox.h"

#include <cstring>

namespace QorSoftware::StitchFormats {

CryptoBlackBox::CryptoRotor::CryptoRotor(const std::uint8_t* bytes, int n)
{
    Load(bytes, n);
}

CryptoBlackBox::CryptoRotor::~CryptoRotor()
{
    delete[] m_data;
}

bool CryptoBlackBox::CryptoRotor::Load(const std::uint8_t* bytes, int n)
{
    if (m_data != nullptr || n <= 0)
        return false;
    m_data = new std::uint8_t[static_cast<size_t>(n)];
    std::memcpy(m_data, bytes, static_cast<size_t>(n));
    m_size = n;
    m_position = 0;
    return true;
}

int CryptoBlackBox::CryptoRotor::Set(int n)
{
    if (m_size == 0)
        return 0;
    m_position = n % m_size;
    if (m_position < 0)
        m_position += m_size;
    return n / m_size;
}

std::uint8_t CryptoBlackBox::CryptoRotor::operator++(int)
{
    const std::uint8_t b = m_data[m_position];
    if (++m_position >= m_size)
        m_position = 0;
    return b;
}

CryptoBlackBox::CryptoBlackBox(const char* password, eDir dir, eMode mode)
    : m_rotors(new CryptoRotor[kRotorCount]), m_dir(dir), m_mode(mode)
{
    if (password != nullptr && password[0] != 0)
        SetPassword(password);
}

CryptoBlackBox::~CryptoBlackBox()
{
    delete[] m_rotors;
}

void CryptoBlackBox::HashString(const std::uint8_t* source, int sourceLength, std::uint8_t* target, int targetLength)
{
    if (sourceLength <= 0)
        return;
    std::uint8_t a = 0;
    for (int i = 0; i < targetLength; ++i) {
        const std::uint8_t e = source[i % sourceLength];
        a = static_cast<std::uint8_t>((i + e) * kMultiplier + a);
        target[i] = static_cast<std::uint8_t>(e * a + source[(i + 1) % sourceLength]);
    }
}

bool CryptoBlackBox::SetPassword(const std::string& password)
{
    if (password.empty())
        return false;
    std::uint8_t stream[kKeyStreamLength];
    HashString(reinterpret_cast<const std::uint8_t*>(password.data()), static_cast<int>(password.size()), stream,
               kKeyStreamLength);
    const int base = (kKeyStreamLength - m_rotorCount * (m_rotorCount - 1) / 2) / m_rotorCount;
    if (base == 0)
        return false;
    bool all = true;
    int offset = 0;
    for (int j = 0; j < m_rotorCount; ++j) {
        const int n = base + j;
        if (!m_rotors[j].Empty() || !m_rotors[j].Load(stream + offset, n))
            all = false;
        offset += n;
    }
    return all;
}

void CryptoBlackBox::SetPtr(int n)
{
    for (int j = 0; j < m_rotorCount; ++j)
        m_rotors[j].Set(n);
}

void CryptoBlackBox::Reset()
{
    for (int j = 0; j < m_rotorCount; ++j)
        m_rotors[j].Reset();
}

std::uint8_t CryptoBlackBox::NextKey()
{
    std::uint8_t k = 0;
    for (int j = 0; j < m_rotorCount; ++j)
        if (!m_rotors[j].Empty())
            k ^= m_rotors[j]++;
    return k;
}

void CryptoBlackBox::TransformBuf(std::uint8_t* bytes, int n)
{
    for (int i = 0; i < n; ++i) {
        const std::uint8_t k = NextKey();
        const std::uint8_t b = bytes[i];
        if (m_dir == Decrypt) {
            bytes[i] = static_cast<std::uint8_t>(k ^ b ^ m_previousDecrypt);
            if (m_mode == Chained)
                m_previousDecrypt = b;
        } else {
            const std::uint8_t out = static_cast<std::uint8_t>(k ^ b ^ m_previousEncrypt);
            if (m_mode == Chained)
                m_previousEncrypt = out;
            bytes[i] = out;
        }
    }
}

} // namespace QorSoftware::StitchFormats
