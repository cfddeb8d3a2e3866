#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_encryption.h"

#include "platform/crypto/crypto.h"
#include "runtime/system/logs/settings.h"

#include <cstring>
#include <mutex>

namespace pc = platform::crypto;

namespace {

// The built-in key material, put together at run time so that it never stands in the program file
// as one text. Documents stored by earlier runs were enciphered with these values.
constexpr const char* kFirstPieces[] = {"Iw[.N_;Q", "77%&*]PE", "Mi5D;EkT", "lv&^Vd?*", "{{9(zpRB"};
constexpr const char* kSecondPieces[] = {"4|i9?O~r", "okp{fX3z", "(]z@}l40", "tvuiMrW*", "LO(GE+D)"};
constexpr const char* kFixedPieces[] = {"g8Rt4,Le", "~7#Jb,%Z", "F^BewGh)", "nw(PX:%K", "pap:"};
constexpr const char* kSuffixPieces[] = {"%.E#"};

constexpr size_t kStoredTextLength = 40;
constexpr size_t kFixedLength = 36;
constexpr size_t kSuffixLength = 4;
constexpr size_t kGuidTextLength = 36;

const char kNoProvider[] = "The cryptographic service is not available.";
const char kBadKeySetting[] = "The key settings of protected source code do not have their lengths.";
const char kHashFailed[] = "The key could not be derived.";
const char kBadKey[] = "The key is not valid.";
const char kCipherFailed[] = "The cryptographic operation failed.";

// One piece of key material: the setting when it is set, else the built-in pieces. False when the
// setting does not have the length.
template <size_t N>
bool KeyMaterial(const char* setting, const char* const (&pieces)[N], size_t length, char* out) {
    if (const char* value = GetEnvRef(setting)) {
        if (std::strlen(value) != length)
            return false;
        std::memcpy(out, value, length);
    } else {
        size_t at = 0;
        for (const char* piece : pieces) {
            size_t n = std::strlen(piece);
            std::memcpy(out + at, piece, n);
            at += n;
        }
    }
    out[length] = '\0';
    return true;
}

// Holds a text of key material and wipes it when it goes.
template <size_t N> struct Secret {
    char text[N] = {};
    ~Secret() { pc::Cleanse(text, sizeof text); }
};

struct Phrase {
    char* text = nullptr;
    ~Phrase() {
        if (text) {
            pc::Cleanse(text, std::strlen(text));
            delete[] text;
        }
    }
};

// The phrase of the current scheme without a GUID, made once per process.
std::once_flag gNoGuidOnce;
Phrase gNoGuidPhrase;

} // namespace

bool CombineTexts(const char* a, const char* b, char** out) {
    if (a == nullptr || b == nullptr || out == nullptr)
        return false;
    size_t la = std::strlen(a), lb = std::strlen(b);
    const char* longer = la >= lb ? a : b;
    size_t n = la >= lb ? la : lb;
    size_t m = la >= lb ? lb : la;
    char* text = new char[n + 1];
    for (size_t i = 0; i < m; ++i)
        text[i] = static_cast<char>(a[i] ^ b[i]);
    for (size_t i = m; i < n; ++i)
        text[i] = static_cast<char>(~longer[i]);
    text[n] = '\0';
    *out = text;
    return true;
}

CEncryptionDecryption::CEncryptionDecryption() : m_key() {}

CEncryptionDecryption::~CEncryptionDecryption() {
    pc::Cleanse(m_key, sizeof m_key);
}

bool CEncryptionDecryption::Init(const char* passPhrase) {
    if (m_provider || m_hasKey)
        Release();
    m_errorText.Empty();
    if (passPhrase == nullptr) {
        m_errorText = kHashFailed;
        return false;
    }
    m_provider = pc::Context::Acquire();
    if (!m_provider) {
        m_errorText = kNoProvider;
        return false;
    }
    uint8_t digest[pc::kMd5Size];
    if (!m_provider->Md5(passPhrase, std::strlen(passPhrase), digest)) {
        m_errorText = kHashFailed;
        m_provider.reset();
        return false;
    }
    // A 128-bit key from the hash is the hash itself.
    std::memcpy(m_key, digest, sizeof m_key);
    pc::Cleanse(digest, sizeof digest);
    m_hasKey = true;
    return true;
}

bool CEncryptionDecryption::Release() {
    pc::Cleanse(m_key, sizeof m_key);
    m_hasKey = false;
    m_provider.reset();
    return true;
}

bool CEncryptionDecryption::Cipher(uint8_t* data, size_t size) {
    if (!m_hasKey || !m_provider) {
        m_errorText = kBadKey;
        return false;
    }
    if (!m_provider->Rc4(m_key, sizeof m_key, data, size)) {
        m_errorText = kCipherFailed;
        return false;
    }
    return true;
}

bool CEncryptionDecryption::EncryptBSTR(std::u16string& text) {
    return Cipher(reinterpret_cast<uint8_t*>(text.data()), text.size() * sizeof(char16_t));
}

bool CEncryptionDecryption::DecryptBSTR(std::u16string& text) {
    return Cipher(reinterpret_cast<uint8_t*>(text.data()), text.size() * sizeof(char16_t));
}

bool CEncryptionDecryption::EncryptCString(CString& text) {
    int length = text.GetLength();
    bool ok = Cipher(reinterpret_cast<uint8_t*>(text.GetBuffer(length)), static_cast<size_t>(length));
    text.ReleaseBuffer(length);
    return ok;
}

bool CEncryptionDecryption::DecryptCString(CString& text) {
    return EncryptCString(text);
}

bool CEncryptionDecryption::DecryptBuffer(uint8_t* buffer, uint32_t length) {
    if (buffer == nullptr && length != 0) {
        m_errorText = kCipherFailed;
        return false;
    }
    return Cipher(buffer, length);
}

bool CEncryptionDecryption::EncryptBuffer(uint8_t* buffer, uint32_t length) {
    return DecryptBuffer(buffer, length);
}

SCEncryptionDecryption::SCEncryptionDecryption() = default;

SCEncryptionDecryption::~SCEncryptionDecryption() = default;

bool SCEncryptionDecryption::Release() {
    bool ok = CEncryptionDecryption::Release();
    m_guid = GUID{};
    return ok;
}

bool SCEncryptionDecryption::InitForGuid(const GUID& keyGuid) {
    Secret<kStoredTextLength + 1> first;
    if (keyGuid == GUID{}) {
        std::call_once(gNoGuidOnce, [] {
            Secret<kStoredTextLength + 1> a, b;
            if (KeyMaterial(kSourceKeyFirstSetting, kFirstPieces, kStoredTextLength, a.text) &&
                KeyMaterial(kSourceKeySecondSetting, kSecondPieces, kStoredTextLength, b.text))
                CombineTexts(a.text, b.text, &gNoGuidPhrase.text);
        });
        m_guid = GUID{};
        if (gNoGuidPhrase.text == nullptr) {
            CEncryptionDecryption::Release();
            SetErrorText(kBadKeySetting);
            return false;
        }
        return Init(gNoGuidPhrase.text);
    }
    if (keyGuid == m_guid)
        return true;
    if (!KeyMaterial(kSourceKeyFirstSetting, kFirstPieces, kStoredTextLength, first.text)) {
        Release();
        SetErrorText(kBadKeySetting);
        return false;
    }
    std::string guidText = GuidToString(keyGuid);
    Phrase phrase;
    CombineTexts(first.text, guidText.c_str(), &phrase.text);
    pc::Cleanse(guidText.data(), guidText.size());
    bool ok = Init(phrase.text);
    m_guid = ok ? keyGuid : GUID{};
    return ok;
}

bool SCEncryptionDecryption::InitEarlierScheme(const GUID& keyGuid) {
    bool ok;
    if (keyGuid == GUID{}) {
        Secret<kFixedLength + 1> fixed;
        ok = KeyMaterial(kSourceKeyFixedSetting, kFixedPieces, kFixedLength, fixed.text) && Init(fixed.text);
    } else {
        Secret<kGuidTextLength + kSuffixLength + 1> phrase;
        std::string guidText = GuidToString(keyGuid);
        std::memcpy(phrase.text, guidText.data(), kGuidTextLength);
        pc::Cleanse(guidText.data(), guidText.size());
        ok = KeyMaterial(kSourceKeySuffixSetting, kSuffixPieces, kSuffixLength,
                         phrase.text + kGuidTextLength) &&
             Init(phrase.text);
    }
    if (!ok) {
        // No key of an earlier derivation may stay in use.
        CString error = GetErrorText().IsEmpty() ? CString(kBadKeySetting) : GetErrorText();
        CEncryptionDecryption::Release();
        SetErrorText(error);
    }
    m_guid = GUID{};
    return ok;
}
