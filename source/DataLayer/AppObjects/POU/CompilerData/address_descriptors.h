#pragma once
// The address descriptors the compile step reads off placed instances: which value a reference
// names, how it is reached and where. The model fills them from the companions' offsets; what each
// address kind means at run time is the compile step's.
//
// Kinds as the model chooses them: 0 none; 1 direct, the first word the offset in the scope's own
// data (a control-module instance's data lies inside its holder's); 2 through the pointer kept by a
// by-reference parameter; 4 indexed through an instance, the first word the instance's POU offset,
// the second the offset inside it; 5 a communication variable, the first word its cell, the second
// the offset behind its status word.

#include <cstdint>

class DataInst;
class FBInst;
class ObjType;
class Parameter;
class POUInst;
class POUType;
class StructComponent;

inline constexpr uint32_t kAddressNone = 0;
inline constexpr uint32_t kAddressDirect = 1;
inline constexpr uint32_t kAddressIndirect = 2;
inline constexpr uint32_t kAddressThroughInstance = 4;
inline constexpr uint32_t kAddressCommunication = 5;

struct MemRef {
    uint32_t typeCode = 0; // the value's type code; 0 for a structured value or a POU instance
    uint32_t kind = kAddressNone;
    uint16_t first = 0;
    uint16_t second = 0;

    bool operator==(const MemRef&) const = default;
};

// The variable in its own scope.
MemRef GetMemRef(DataInst* variable);
// A variable of the type that holds an instance-bound type's one instance, seen from that type: the
// owner's data is reached like the scope's own.
MemRef GetMemRefInOwner(DataInst* variable, ObjType* owner);
// A variable of a program or function-block instance's type, reached through the instance.
MemRef GetMemRefInInstance(DataInst* variable, POUInst* instance);
// A variable of a control-module or diagram instance's type: inside its holder's data.
MemRef GetMemRefInModule(DataInst* variable, POUInst* instance);
// A structure component inside the value its parent's reference names.
MemRef GetMemRefInParent(DataInst* component, const MemRef& parent);
// For a reference without a simple value (type code 0), the reference of the first component, depth
// first, that has one, and that component; else the reference itself and no component.
MemRef GetFirstComponentMemRef(DataInst* variable, const MemRef& own, DataInst** component);

// The copy (from 1) of an extensible parameter: the parameter's reference moved by (index - 1) times
// the POU word of the type, or of the instance's type.
MemRef GetExtensionMemRef(Parameter* parameter, POUType* type, int32_t index);
MemRef GetExtensionMemRefInInstance(Parameter* parameter, POUInst* instance, int32_t index);

// A function-block or program instance's own reference: its POU offset in its holder.
MemRef GetInstanceMemRef(FBInst* instance);

// The reference of the value part of a hardware I/O structure: for a reference without a type code
// to a structured instance, the marked value component's (searched again below it; of several
// marked, the last), which also becomes the out component. Any other reference comes back as given.
MemRef GetValueComponentAddress(DataInst* instance, const MemRef& descriptor, StructComponent** component);
