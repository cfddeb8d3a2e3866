#pragma once
// The object types of applications and the numbers their compiled POU types use, and the pictures
// that module types and instances hold.

#include <cstdint>
#include <set>
#include <vector>

class CMInst;
class CMType;
class ObjInst;
class ObjType;

// The object types of the applications (their root module instances), through the model's collector;
// flag bit 0 skips the application types, bit 1 keeps the reusable ones only.
void CollectObjectTypes(const std::vector<ObjInst*>& applicationRoots, uint32_t flags,
                        std::vector<ObjType*>& result);
// Cleared, then every number of the compiler data of every POU type of the application.
void CollectApplicationNumberSet(ObjInst* applicationRoot, std::set<int32_t>& numbers);

// A new picture for a module type: its system-generated variables go first, a different old picture is
// deleted, and the new one is attached to the type.
void SetModTypePicture(CMType& type, void* picture);
// The same for a control-module instance, which keeps no generated variables.
void SetCMInstPicture(CMInst& instance, void* picture);
