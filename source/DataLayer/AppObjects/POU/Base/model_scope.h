#pragma once
// The model values that editors, compilers and builds read besides the active object: the object's
// type or instance, the current object whose GUID is reported, the visit stamp of graph walks, the
// build's SIL mode, the structure generation, the serial counter and the object under edit.

#include "runtime/base/guid.h"

#include <cstdint>

class ObjType;
class ObjInst;

// The active object's type: the object itself when it is a type, its type when it is an instance;
// null without active object. Any other kind of object is fatal ("Bad element type").
ObjType* GetActiveObjType();
// The active object, which must exist ("NULL") and be an instance ("Bad cast").
ObjInst* GetActiveInstance();

// The type and the instance whose GUID GetCurrentObjectGuid reports.
void SetCurrentObjects(ObjType* type, ObjInst* instance);
// The current type's GUID; else the current instance's type's (or the GUID the instance stores when it
// has no type); else sixteen zero bytes and false.
bool GetCurrentObjectGuid(GUID& guid);

// An object whose stamp equals the visit stamp was visited in this pass.
uint32_t GetVisitStamp();
uint32_t NewVisitStamp();

// The SIL mode of the build, 0, 1 or 2; another value is fatal.
int32_t GetSILMode();
void SetSILMode(int32_t mode);

// Counts type deletions, type renames and library-reference changes.
uint32_t GetStructureGeneration();
void BumpStructureGeneration();

// The model's serial counter, then counted on; after 0x7FFFFFFF it starts at 0 again.
int32_t NextSerialNumber();

// The object the editors currently edit.
void* GetObjectUnderEdit();
void SetObjectUnderEdit(void* object);

// The control-module type that the last resolve problem report concerned (kept by its identity, so a
// deleted type leaves nothing behind); null clears it. The editors ask whether an instance is of it.
void SetReportedObjectType(const ObjType* type);
bool IsOfReportedType(const ObjInst* instance);
