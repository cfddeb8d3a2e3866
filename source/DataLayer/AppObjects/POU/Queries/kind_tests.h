#pragma once
// Kind tests that accept any heap object: the element type is checked first, then the object's own
// kind test; a wrong element type (or null) gives false. The unchecked forms are for callers that know
// the class already.

class ObjInst;
class ObjType;

bool IsObjTypeElement(const void* object);
bool IsObjInstElement(const void* object);

bool IsPOUTypeObject(const void* object);
bool IsProgTypeObject(const void* object);
bool IsModTypeObject(const void* object);
bool IsCMTypeObject(const void* object);
bool IsDiagramTypeObject(const void* object);
bool IsFBTypeObject(const void* object);
bool IsFuncTypeObject(const void* object);
bool IsDataTypeObject(const void* object);

bool IsPOUInstObject(const void* object);
bool IsProgInstObject(const void* object);
bool IsModInstObject(const void* object);
bool IsCMInstObject(const void* object);
bool IsDiagramInstObject(const void* object);
bool IsFBInstObject(const void* object);

bool IsRootModTypeOf(const ObjType& type);
bool IsSingleModTypeOf(const ObjType& type);
bool IsReusableTypeOf(const ObjType& type);
// The same of the instance's bound type; false without one.
bool IsInstOfSingleModType(const ObjInst& instance);
bool IsInstOfReusableType(const ObjInst& instance);
