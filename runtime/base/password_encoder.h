#pragma once
// The encoded text of a project unit's password. The password itself is never kept: setting one
// stores its encoded text, and a candidate is encoded the same way and compared with it. The
// encoding is fixed by the texts already stored in projects: RC4 under the MD5 of key material of
// the installation, written as hexadecimal pairs from the last byte to the first, each pair shifted
// into a character range of its mode. It hides the text from a casual reader; it is no protection
// against anyone who holds the key material.

#include <cstdint>

// The longest text, and the size of the buffer that holds it with its terminator.
inline constexpr uint32_t kPasswordMaxLength = 999;
inline constexpr uint32_t kPasswordBufferSize = kPasswordMaxLength + 1;

// Settings that replace the built-in key material: 32 characters, and 256 bytes as 512 hexadecimal
// digits. Unset, the built-in values apply; texts stored under other values do not verify.
inline constexpr char kPasswordKeyTextSetting[] = "Tav_PasswordKeyText";
inline constexpr char kPasswordKeyBlockSetting[] = "Tav_PasswordKeyBlock";

class PasswordEncoder {
public:
    PasswordEncoder();
    ~PasswordEncoder();
    PasswordEncoder(const PasswordEncoder&) = delete;
    PasswordEncoder& operator=(const PasswordEncoder&) = delete;

    // Replaces the text in buffer (kPasswordBufferSize bytes) by its encoded form, cut to 999
    // characters; an empty text stays empty. Modes 0 (the older form) and 1. False, with the buffer
    // unchanged, for a nil buffer, another mode, unusable key settings or a failed cryptographic step.
    bool EncodePassword(char* buffer, int32_t mode);

private:
    char m_keyText[32];
    uint8_t m_keyBlock[256];
    uint8_t m_keyValid; // the key settings could be read
};
