#pragma once
// Whether a variable can show or take a value from the PC-side runtime that runs an application in
// test mode. Elementary and object values are looked up in the runtime directly; a structured value is
// reachable when one of its elementary or object components is; a value of the generic type is
// reachable on an instance of another type, and on one of the generic type while the runtime has a
// current program instance.

#include <cstdint>

class ObjInst;

// Where the compile step placed a value: type code, address kind, POU number, data offset.
struct RuntimeAddressDescriptor {
    int32_t typeCode = 0;
    int32_t addressKind = 0;
    uint16_t pouNumber = 0;
    uint16_t dataOffset = 0;
};

// The runtime access routines of the online communication client, which registers them; without
// them nothing is reachable.
class IRuntimeValueAccess {
public:
    virtual ~IRuntimeValueAccess() = default;
    // The descriptor resolves in the current program instance (with checking).
    virtual bool IsRuntimeAddressReachable(const RuntimeAddressDescriptor& descriptor) = 0;
    // The found flag of the data address look-up: the runtime has a current program instance.
    virtual bool FindsRuntimeDataAddress(const RuntimeAddressDescriptor& descriptor) = 0;
};
void SetRuntimeValueAccess(IRuntimeValueAccess* access);

// The word is passed on unchanged to the calls for the components.
bool IsValueReachableInRuntime(ObjInst* instance, RuntimeAddressDescriptor descriptor, uint32_t word);
