#pragma once
// The cipher of protected source code. The documents of a unit whose protection password is set are
// stored enciphered: RC4 under the MD5 of a pass phrase, over the UTF-16 bytes of the text in the
// central storage and over its 8-bit bytes in files, each call starting the key stream anew (so a
// prefix deciphers on its own). The pass phrase of a unit is formed from its key GUID; an earlier
// scheme still opens older documents. The key material lives in settings whose built-in values are
// those every stored document was written with; none of it, nor any plain text, is ever logged.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::crypto {
class Context;
}

// Settings that replace the built-in key material; a value of another length makes every key
// derivation fail.
inline constexpr char kSourceKeyFirstSetting[] = "Tav_SourceKeyFirst";   // 40 characters
inline constexpr char kSourceKeySecondSetting[] = "Tav_SourceKeySecond"; // 40 characters
inline constexpr char kSourceKeyFixedSetting[] = "Tav_SourceKeyFixed";   // 36 characters
inline constexpr char kSourceKeySuffixSetting[] = "Tav_SourceKeySuffix"; // 4 characters

class CEncryptionDecryption {
public:
    CEncryptionDecryption();
    virtual ~CEncryptionDecryption();
    CEncryptionDecryption(const CEncryptionDecryption&) = delete;
    CEncryptionDecryption& operator=(const CEncryptionDecryption&) = delete;

    // Derives the key from the pass phrase, up to its first zero byte.
    virtual bool Init(const char* passPhrase);
    // Forgets the key and the provider.
    virtual bool Release();

    // In place, the text keeping its length; false with the error text on failure.
    bool EncryptBSTR(std::u16string& text);
    bool DecryptBSTR(std::u16string& text);
    bool EncryptCString(CString& text);
    bool DecryptCString(CString& text);
    bool DecryptBuffer(uint8_t* buffer, uint32_t length);
    bool EncryptBuffer(uint8_t* buffer, uint32_t length);

    const CString& GetErrorText() const { return m_errorText; }

protected:
    void SetErrorText(const char* text) { m_errorText = text; }

private:
    bool Cipher(uint8_t* data, size_t size);

    std::unique_ptr<platform::crypto::Context> m_provider;
    uint8_t m_key[16];
    bool m_hasKey = false;
    CString m_errorText;
};

class SCEncryptionDecryption : public CEncryptionDecryption {
public:
    SCEncryptionDecryption();
    ~SCEncryptionDecryption() override;

    bool Release() override;
    // The current scheme, used for every write and tried first on every read. A zero GUID takes the
    // process's phrase without a GUID; the key of the GUID already held is not derived again.
    virtual bool InitForGuid(const GUID& keyGuid);
    // The scheme older documents were written with.
    bool InitEarlierScheme(const GUID& keyGuid);

private:
    GUID m_guid{};
};

// A new text as long as the longer of a and b (and a zero byte): a[i] XOR b[i] while both have a
// byte, then the complement of the longer text's byte. False for a missing argument. Free with
// delete[].
bool CombineTexts(const char* a, const char* b, char** out);
