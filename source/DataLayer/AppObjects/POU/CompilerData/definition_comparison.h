#pragma once
// Whether a compiled POU type still agrees with its runtime definition: six size and count figures of
// the type's member lists and compiler data must equal the definition's; a SIL3 type must also agree
// with the definition file that the safety build left in the project's "acof" folder.

#include "runtime/base/cstring.h"

#include <cstdint>

class ObjInst;
class POUType;

// The figures that a type and its runtime definition share (the definition's are 16-bit fields).
struct DefinitionFigures {
    uint32_t interfaceWords = 0;
    uint32_t localWords = 0;
    uint32_t subInstanceCount = 0;
    uint32_t runningNumber = 0;
    uint32_t subtreeSize = 0;
    uint32_t extensibleParameterWords = 0;
};

// The PC-side runtime's definitions and the folder of the safety build's files; the runtime registers
// it. Without it no definition can be read and none agrees.
class IRuntimeDefinitionAccess {
public:
    virtual ~IRuntimeDefinitionAccess() = default;
    virtual DefinitionFigures GetFigures(const void* definition) = 0;
    // The definition's file name; empty when it carries none.
    virtual CString GetFileName(const void* definition) = 0;
    // The open project's full folder joined with "acof".
    virtual CString GetAcofDirectory() = 0;
};
void SetRuntimeDefinitionAccess(IRuntimeDefinitionAccess* access);

// Reads unsigned 16-bit scalar fields of one record of a binary container file; throws on any failure
// (no container, no record, no field, a field of another kind). The compile outputs register it.
class IDefinitionFileReader {
public:
    virtual ~IDefinitionFileReader() = default;
    virtual void ReadUInt16Fields(const CString& path, int32_t record, const int32_t* fields, int32_t count,
                                  uint16_t* values) = 0;
};
void SetDefinitionFileReader(IDefinitionFileReader* reader);

// The data words of the list that begins with the element: the sum of each element's data size (as
// 16 bits) over the elements that need storage; 0 for null.
uint32_t SumStorageWords(const ObjInst* first);
// The type's six figures.
DefinitionFigures ComputeDefinitionFigures(const POUType& type);
// The five figures of a definition file (no subtree size); throws on failure.
void ReadDefinitionFileSizes(const CString& path, uint32_t& interfaceWords, uint32_t& localWords,
                             uint32_t& subInstanceCount, uint32_t& runningNumber,
                             uint32_t& extensibleParameterWords);
bool ComparePOUWithDefinition(const POUType* type, const void* definition);
