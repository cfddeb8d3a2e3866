#pragma once
// The handlers through which the generic object operation reaches types and instances, and the list
// helpers they share. The model answers delete (21), copy (23, 27: the copy in the result word), query
// (37: result 0), delete of a whole list (41) and memory use (110) itself; control-module types and
// instances go to the module operations, every other code to the pictures. A result of 4 stops a
// list walk.

#include <cstdint>

class CMInst;
class ModInst;
class ObjInst;
class ObjType;

inline constexpr int32_t kObjOpDeleteList = 41;
inline constexpr int32_t kObjOpMemoryUse = 110;
inline constexpr int32_t kObjOpProjectSearch = 39;
inline constexpr uint32_t kObjResultStop = 4;
// The deepest nesting of instances under operation.
inline constexpr int32_t kInstanceStackLimit = 40;

// The handlers of element types 403 to 422 and 659, and 424 to 447.
void TypeOperation(ObjType* type, int32_t code, void* argument, uint32_t* result);
void InstanceOperation(ObjInst* instance, int32_t code, void* argument, uint32_t* result);

// The code applied to the member lists of a structured or control-module type. Delete is a fault
// ("DeleteOp").
void ModTypeMemberOperation(ObjType* type, int32_t code, void* argument, uint32_t* result);
// Once per visit stamp, and only for a type of the active application: its picture, then its member
// lists.
void ModTypeStampedOperation(ObjType* type, int32_t code, void* argument, uint32_t* result);

// The code applied to every element in order until the result is 4; 41 is applied as 21, and after
// a delete the list itself is disposed of (*list becomes null).
void ListOperation(void** list, int32_t code, void* argument, uint32_t* result);
// The code applied to every element; each object handed back in the result word is collected in a new
// list (an empty one for an empty source).
void ListOperationCollect(void* list, int32_t code, void** collected);

// The drawing codes (1, 2, 3, 6, 9, 11 to 16, 35, 36, 38, 74) of a module instance: its picture, then
// its type. Nothing beyond 40 nested instances.
void PictureInstanceOperation(ModInst* instance, int32_t code, uint32_t* result);
// The codes that walk the instance tree (4, 18, 19, 20, 22, 24, 26).
void InstanceTreeOperation(ModInst* instance, int32_t code, void* argument, uint32_t* result);
// A module operation on the object under edit; result 1 without one.
void EditedObjectOperation(int32_t code, void* argument, uint32_t* result);

// A new visit stamp, a turn for the scheduler, then one stamped pass of the project search over the
// module with the search's context; nothing while a pass runs.
void SearchModuleOnce(ObjType* module);
void SetModuleSearchContext(void* context);

// The stack of module instances under operation, innermost last. A push beyond the limit is refused
// (false) and its pop does nothing.
bool PushOperatedInstance(ObjInst* instance);
void PopOperatedInstance(bool pushed);
int32_t InstanceStackDepth();
// The instance at depth index from the top (0 the innermost); null beyond the stack.
ObjInst* InstanceStackAt(int32_t fromTop);

// Whether an operation runs through an instance reference.
bool IsOperatingThroughReference();
void SetOperatingThroughReference(bool on);

// The object handlers registered for the element types of types and instances.
void RegisterModelOperationHandlers();
