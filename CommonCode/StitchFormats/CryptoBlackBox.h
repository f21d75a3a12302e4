#pragma once
// A small rotor stream cipher: three rings of key bytes (23, 24 and 25 long, filled
// from a password) that all step on by one per byte. VIP files encipher their colour
// table with it, chained to the previous ciphertext byte.
#include <cstdint>
#include <string>

namespace QorSoftware::StitchFormats {

class CryptoBlackBox {
public:
    enum eDir { Encrypt = 0, Decrypt = 1 };
    enum eMode { Plain = 0, Chained = 1 };

    class CryptoRotor {
    public:
        CryptoRotor() = default;
        CryptoRotor(const std::uint8_t* bytes, int n);
        ~CryptoRotor();
        CryptoRotor(const CryptoRotor&) = delete;
        CryptoRotor& operator=(const CryptoRotor&) = delete;

        // False when the rotor already holds bytes.
        bool Load(const std::uint8_t* bytes, int n);
        // Position = n mod size; returns the carry n / size.
        int Set(int n);
        std::uint8_t GetChar() const { return m_data[m_position]; }
        void Reset() { m_position = 0; }
        // The byte at the position, then one step on.
        std::uint8_t operator++(int);
        int Size() const { return m_size; }
        int Position() const { return m_position; }
        bool Empty() const { return m_data == nullptr; }

    private:
        std::uint8_t* m_data = nullptr;
        int m_size = 0;
        int m_position = 0;
    };

    static constexpr int kRotorCount = 3;
    static constexpr int kKeyStreamLength = 72;
    // Multiplier of the key-stream generator; a fixed choice of this implementation.
    static constexpr std::uint8_t kMultiplier = 0x9D;

    explicit CryptoBlackBox(const char* password = nullptr, eDir dir = Encrypt, eMode mode = Plain);
    ~CryptoBlackBox();
    CryptoBlackBox(const CryptoBlackBox&) = delete;
    CryptoBlackBox& operator=(const CryptoBlackBox&) = delete;

    // False when a rotor already held bytes (that rotor keeps them).
    bool SetPassword(const std::string& password);
    static void HashString(const std::uint8_t* source, int sourceLength, std::uint8_t* target, int targetLength);
    void SetDir(eDir dir) { m_dir = dir; }
    void SetMode(eMode mode) { m_mode = mode; }
    eMode GetMode() const { return m_mode; }
    void SetPtr(int n);
    void Reset();
    void TransformBuf(std::uint8_t* bytes, int n);
    const CryptoRotor& Rotor(int i) const { return m_rotors[i]; }

private:
    std::uint8_t NextKey();

    int m_rotorCount = kRotorCount;
    CryptoRotor* m_rotors;
    eDir m_dir;
    eMode m_mode;
    std::uint8_t m_previousDecrypt = 0;
    std::uint8_t m_previousEncrypt = 0;
};

} // namespace QorSoftware::StitchFormats
