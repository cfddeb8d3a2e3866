#pragma once
// The module operations: how the generic object operation reaches control-module instances and
// control-module types (drawing, picking, navigation, moving, copying, deleting, the project search),
// and the paste of one control-module type's content into another.

#include <cstdint>

class CMInst;
class CMType;

void ModInstOperation(CMInst* instance, int32_t code, void* argument, uint32_t* result);
void ModOperation(CMType* type, int32_t code, void* argument, uint32_t* result);
// 4, 19 and 21 work on the source alone; 27 and 28 fill the target from it (28 also adds the source's
// module instances under names unused in the target).
void PasteModTypeContent(CMType* source, int32_t code, CMType* target, uint32_t* result);

// What the control-module editor navigates through with codes 145 and 146.
inline constexpr int32_t kNavigateCodeBlocks = 29;
inline constexpr int32_t kNavigateModules = 69;
inline constexpr int32_t kNavigateOther = 70;
inline constexpr int32_t kNavigateBack = 67;
int32_t GetNavigationKind();
void SetNavigationKind(int32_t kind);

// Fits pasted module content into the target's picture (the picture layer registers it).
using PastedContentFitter = void (*)(CMType& target);
void SetPastedContentFitter(PastedContentFitter fitter);

// The picture operation of a module type: the editor's when it is registered, else the picture's own
// object operation; after drawing the scheduler gets a turn unless "LimitPictScheduling" is on.
void ModTypePictureOperation(CMType* type, int32_t code, void* argument, uint32_t* result);
