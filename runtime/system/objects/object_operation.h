#pragma once
// The one generic entry point of the older modules: an operation code applied to the heap element that a
// reference points to, handed to the handler of the element's type. The reference is the address of the
// variable holding the element, so that unpacking and disposal can replace it. Operation codes with a
// fixed meaning are in pack_stream.h (draw 9, initialise 34, pack 76, unpack 77, dispose 158); the
// others belong to the handlers. Status 0 is success.
//
// List heads, counted strings, octet strings and safe byte sequences are handled here; the modules that
// own the other element types register their handlers at start-up.

#include <cstdint>

using ObjectOperationHandler = void (*)(void** ref, int32_t operation, uint32_t* status, void* argument);

// Nothing happens when the reference holds no object or the type has no handler.
void ObjectOperation(void** ref, int32_t operation, uint32_t* status, void* argument);
// Packing and unpacking go through the object-reference step (the element's pack code, then its
// contents); every other operation goes to ObjectOperation.
void ObjectOperationEx(void** ref, int32_t operation, uint32_t* status, void* argument);

// A new element of the type (its registered size) in *ref, initialised with operation 34 and the
// argument.
void CreateInitObject(void** ref, uint32_t elemType, void* argument, uint32_t* status);
void CreatePermanentInitObject(void** ref, uint32_t elemType, void* argument, uint32_t* status);
// Operation 158 on the object, then a scheduling point.
void DisposeObject(void* object);

// Module initialisation: the two placeholders of unpacking, and the scheduler's scheduling point after
// every disposal.
void InitObjectOperations();

// Registration by the owning modules. The types handled here cannot be taken over (fatal assertion).
void SetObjectOperationHandler(uint32_t elemType, ObjectOperationHandler handler);
void SetObjectOperationHandlers(uint32_t firstType, uint32_t lastType, ObjectOperationHandler handler);
// The graphics engine's blink counter, ticked before every draw operation.
void SetObjectOperationBlinkTick(void (*tick)());
// The runtime emulation tells whether an array-of-code-calls extension is to be packed; one that is not
// is packed as an empty reference.
void SetCodeCallsExtensionPackFilter(bool (*toBePacked)(const void* extension));
// The scheduler's scheduling point, passed after every disposal.
void SetObjectOperationSchedulingPoint(void (*point)());

// Whether an element of the type can be unpacked: it has a handler, and not one that refuses unpacking.
bool ObjectOperationCanUnpack(uint32_t elemType);
// Whether the dispatcher hands the type to a handler of its own or a registered one (or refuses it).
bool ObjectOperationHasHandler(uint32_t elemType);

// The placeholder an unpack puts into a reference, typed as the element to create, until the element's
// handler creates it; and the one that carries the element count of a sized object to operation 34.
void* UnpackPlaceholder();
void* CountPlaceholder();
