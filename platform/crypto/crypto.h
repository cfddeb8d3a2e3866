#pragma once
// Our layer over the cryptographic library: the hashing and the stream cipher that stored formats
// of the system were written with. A context is acquired for each use and released after it, so
// that a missing cryptographic service shows as a failed acquisition, never as a half-done result.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::crypto {

inline constexpr size_t kMd5Size = 16;

class Context {
public:
    // Null when the algorithms cannot be provided (the service or its older-algorithm module is
    // missing).
    static std::unique_ptr<Context> Acquire();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    bool Md5(const void* data, size_t size, uint8_t (&digest)[kMd5Size]) const;
    // Enciphers size bytes in place with the RC4 stream under the key (deciphering is the same).
    bool Rc4(const uint8_t* key, size_t keySize, uint8_t* data, size_t size) const;

private:
    struct Impl;
    explicit Context(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Overwrites memory that held secrets; the compiler cannot drop it as a dead store.
void Cleanse(void* data, size_t size);

} // namespace platform::crypto
