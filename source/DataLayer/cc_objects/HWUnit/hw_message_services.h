#pragma once
// Hardware messages of the compile outputs, which stand above the hardware model: the compile outputs
// register the maker of their hardware messages at their set-up. Until then the messages are dropped.

#include <cstdint>

class CHWAddress;
class MessageBucket;
struct CountedString;

class IHWMessageServices {
public:
    virtual ~IHWMessageServices() = default;
    // A hardware message by code appended to the bucket; texts may be null.
    virtual void AddMessageHW(MessageBucket& bucket, int32_t code, const CountedString* unitName,
                              const CHWAddress& address, uint16_t kind, int32_t a, int32_t b, int32_t c,
                              int32_t d, const CountedString* text1, const CountedString* text2,
                              const CountedString* text3) = 0;
};

// Null brings back the one that drops every message.
void SetHWMessageServices(IHWMessageServices* services);
IHWMessageServices& HWMessageServices();
