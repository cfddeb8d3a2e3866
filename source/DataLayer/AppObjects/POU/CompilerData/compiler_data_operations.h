#pragma once
// What the compile, build and download steps do with the companions through the model: sizes,
// offsets, the code items and compiler records they hang on a type, the running type number, and the
// value sizes of data instances. The compile step and the POU compiler register how their items and
// records are made and freed; the PC-side runtime registers how an any-type value is sized.

#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"

#include <cstdint>

class DataInst;
class FuncType;
class ObjInst;
class ObjType;
class POUType;
class POUInst;
class FBInstCompilerData;

// The instance size of the type's companion (created on demand); of the instance's type, 0 without.
uint16_t GetInstanceSize(ObjType* type);
uint16_t GetInstanceSize(const ObjInst* instance);
// The function's result size in words by its result type code.
uint16_t GetResultSize(const FuncType* function);
// The instance's type; null for a null instance.
ObjType* GetInstType(const ObjInst* instance);

struct CompilerItemServices {
    void (*freeCodeItem)(void* item) = nullptr;
    void* (*constructRecord)(void* source) = nullptr;
    void (*destroyRecord)(void* record) = nullptr;
};
void SetCompilerItemServices(const CompilerItemServices& services);

// Links the item at the end of the type's code items (the list is made on the first one).
void AppendCodeItem(POUType* type, void* item);
// Frees every code item, disposes the list and clears the count.
void ClearCodeItems(POUType* type);
// A record of the POU compiler made from the source, appended to the instance companion's records.
void* AddCompilerRecord(FBInstCompilerData* data, void* source);
// Empties the type's number set and destroys the compiler records of its function-block instances.
void ClearCompileRecords(POUType* type);
// Counts the active type's running number on and returns it; 0 without an active type.
uint16_t NextTypeNumber();
// The first byte of the instance companion's fields is not zero.
bool HasCompilerFlag(ObjInst* instance);
// The POU offset of a POU instance (low 16 bits of its placement); 0xFFFF while none is assigned.
uint16_t GetPOUOffset(POUInst* instance);
// The data offset of a data instance (low 16 bits of its placement); 0xFFFF while not placed.
uint16_t GetDataOffset(DataInst* instance);
// The active type's POU word; 0 without active object.
uint16_t GetActivePOUWord();
// The first record with that key holding an entry whose flag is set; the last hit is tried first.
RootModTypeCompilerData::RootTableRecord* FindRootTableRecord(RootModTypeCompilerData* data, uint16_t key);

// The words a data instance's value occupies, by the base type code of its type; ok is set true first
// and false when an any-type value cannot be reached. Codes 9 to 11, 17, 18 and above 20 leave words.
using AnyTypeValueSize = bool (*)(const DataInst& instance, int32_t* words);
void SetAnyTypeValueSizeSource(AnyTypeValueSize source);
void GetValueSize(const DataInst* instance, int32_t* words, bool* ok);
