#include "runtime/base/password_encoder.h"

#include "platform/crypto/crypto.h"
#include "runtime/base/session_log.h"

#include <cstdlib>
#include <cstring>

namespace pc = platform::crypto;

namespace {

// The pieces the built-in key material is put together from, so that it never stands in the
// program file as one text.
constexpr const char* kKeyTextPieces[] = {"Kq4n", "Vb7Z", "e2Lw", "Hx9P", "m5Rt", "Jc3Y", "u8Gd", "Fs6A"};
constexpr uint32_t kKeyBlockSeeds[] = {0x6D2B79F5u, 0x1F123BB5u};

// Added to both characters of every hexadecimal pair: mode 0 gives "A".."J" and "R".."W", mode 1
// gives "a".."j" and "r".."w".
constexpr char kModeOffset[2] = {0x11, 0x31};

constexpr uint32_t kOutputBuilt = 1000;

int PasswordHexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

PasswordEncoder::PasswordEncoder() : m_keyText(), m_keyBlock(), m_keyValid(1) {
    size_t at = 0;
    for (const char* piece : kKeyTextPieces) {
        std::memcpy(m_keyText + at, piece, 4);
        at += 4;
    }
    uint32_t x = kKeyBlockSeeds[0] ^ kKeyBlockSeeds[1];
    for (uint8_t& byte : m_keyBlock) {
        x = x * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(x >> 24);
    }

    if (const char* text = std::getenv(kPasswordKeyTextSetting)) {
        if (std::strlen(text) == sizeof m_keyText)
            std::memcpy(m_keyText, text, sizeof m_keyText);
        else
            m_keyValid = 0;
    }
    if (const char* hex = std::getenv(kPasswordKeyBlockSetting)) {
        if (std::strlen(hex) != 2 * sizeof m_keyBlock)
            m_keyValid = 0;
        for (size_t i = 0; m_keyValid && i < sizeof m_keyBlock; ++i) {
            int high = PasswordHexDigit(hex[2 * i]);
            int low = PasswordHexDigit(hex[2 * i + 1]);
            if (high < 0 || low < 0)
                m_keyValid = 0;
            else
                m_keyBlock[i] = static_cast<uint8_t>(high << 4 | low);
        }
    }
    if (!m_keyValid)
        mPrint(2,
               "PasswordEncoder: the settings %s and %s must hold 32 characters and 512 hexadecimal digits",
               kPasswordKeyTextSetting, kPasswordKeyBlockSetting);
}

PasswordEncoder::~PasswordEncoder() {
    pc::Cleanse(m_keyText, sizeof m_keyText);
    pc::Cleanse(m_keyBlock, sizeof m_keyBlock);
}

bool PasswordEncoder::EncodePassword(char* buffer, int32_t mode) {
    if (!buffer || (mode != 0 && mode != 1))
        return false;
    size_t length = strnlen(buffer, kPasswordMaxLength);
    if (length == 0)
        return true;
    if (!m_keyValid)
        return false;

    auto context = pc::Context::Acquire();
    if (!context) {
        mPrint(2, "PasswordEncoder: the cryptographic service is not available");
        return false;
    }
    uint8_t key[pc::kMd5Size];
    uint8_t text[kPasswordMaxLength];
    std::memcpy(text, buffer, length);
    bool hashed = mode == 0 ? context->Md5(m_keyText, sizeof m_keyText, key)
                            : context->Md5(m_keyBlock, sizeof m_keyBlock, key);
    bool ok = hashed && context->Rc4(key, sizeof key, text, length);
    pc::Cleanse(key, sizeof key);
    if (!ok) {
        pc::Cleanse(text, length);
        mPrint(2, "PasswordEncoder: the password could not be encoded");
        return false;
    }

    static const char kDigits[] = "0123456789ABCDEF";
    char out[kOutputBuilt];
    uint32_t built = 0;
    for (size_t i = length; i-- > 0 && built + 2 <= kOutputBuilt;) {
        out[built++] = static_cast<char>(kDigits[text[i] >> 4] + kModeOffset[mode]);
        out[built++] = static_cast<char>(kDigits[text[i] & 15] + kModeOffset[mode]);
    }
    pc::Cleanse(text, length);
    uint32_t copied = built < kPasswordMaxLength ? built : kPasswordMaxLength;
    std::memcpy(buffer, out, copied);
    buffer[copied] = '\0';
    return true;
}
