#include "source/DataLayer/cc_objects/HWUnit/hw_message_services.h"



#include "platform/os/hook_ledger.h"

namespace {

class NoHWMessageServices : public IHWMessageServices {
public:
    void AddMessageHW(MessageBucket&, int32_t, const CountedString*, const CHWAddress&, uint16_t, int32_t,
                      int32_t, int32_t, int32_t, const CountedString*, const CountedString*,
                      const CountedString*) override {}
};

NoHWMessageServices gNoHWMessageServices;
IHWMessageServices* gHWMessageServices = &gNoHWMessageServices;

} // namespace

void SetHWMessageServices(IHWMessageServices* services) {
    NoteHookSlot("SetHWMessageServices", services != nullptr);
    gHWMessageServices = services != nullptr ? services : &gNoHWMessageServices;
}

IHWMessageServices& HWMessageServices() {
    return *gHWMessageServices;
}
