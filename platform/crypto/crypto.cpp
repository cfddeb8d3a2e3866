#include "platform/crypto/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <climits>

namespace platform::crypto {

// The library context and its providers; RC4 lives in the "legacy" provider.
struct Context::Impl {
    OSSL_LIB_CTX* library = nullptr;
    OSSL_PROVIDER* base = nullptr;
    OSSL_PROVIDER* legacy = nullptr;
    EVP_MD* md5 = nullptr;
    EVP_CIPHER* rc4 = nullptr;

    ~Impl() {
        EVP_CIPHER_free(rc4);
        EVP_MD_free(md5);
        if (legacy)
            OSSL_PROVIDER_unload(legacy);
        if (base)
            OSSL_PROVIDER_unload(base);
        OSSL_LIB_CTX_free(library);
    }
};

Context::Context(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Context::~Context() = default;

std::unique_ptr<Context> Context::Acquire() {
    auto impl = std::make_unique<Impl>();
    impl->library = OSSL_LIB_CTX_new();
    if (!impl->library)
        return nullptr;
    impl->base = OSSL_PROVIDER_load(impl->library, "default");
    impl->legacy = OSSL_PROVIDER_load(impl->library, "legacy");
    if (!impl->base || !impl->legacy)
        return nullptr;
    impl->md5 = EVP_MD_fetch(impl->library, "MD5", nullptr);
    impl->rc4 = EVP_CIPHER_fetch(impl->library, "RC4", nullptr);
    if (!impl->md5 || !impl->rc4)
        return nullptr;
    return std::unique_ptr<Context>(new Context(std::move(impl)));
}

bool Context::Md5(const void* data, size_t size, uint8_t (&digest)[kMd5Size]) const {
    unsigned int length = 0;
    return EVP_Digest(data, size, digest, &length, impl_->md5, nullptr) == 1 && length == kMd5Size;
}

bool Context::Rc4(const uint8_t* key, size_t keySize, uint8_t* data, size_t size) const {
    if (!key || keySize == 0 || keySize > INT_MAX || size > INT_MAX || (!data && size != 0))
        return false;
    EVP_CIPHER_CTX* cipher = EVP_CIPHER_CTX_new();
    if (!cipher)
        return false;
    int out = 0;
    int last = 0;
    bool ok = EVP_EncryptInit_ex2(cipher, impl_->rc4, nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_set_key_length(cipher, static_cast<int>(keySize)) == 1 &&
              EVP_EncryptInit_ex2(cipher, nullptr, key, nullptr, nullptr) == 1 &&
              (size == 0 || EVP_EncryptUpdate(cipher, data, &out, data, static_cast<int>(size)) == 1) &&
              EVP_EncryptFinal_ex(cipher, data + out, &last) == 1 &&
              static_cast<size_t>(out) + static_cast<size_t>(last) == size;
    EVP_CIPHER_CTX_free(cipher);
    return ok;
}

void Cleanse(void* data, size_t size) {
    if (data && size)
        OPENSSL_cleanse(data, size);
}

} // namespace platform::crypto
