#pragma once
// What the object operations of types and instances need of the layers above the model: the
// control-module diagram editor's pictures, the graphics engine's state, the online layer's instance
// handles and the project model's active unit. Each layer registers its part at its set-up; until then
// the model answers as if that layer were absent: pictures get the codes through their own object
// operation and nothing more, the system is offline, there is no active unit.

#include <cstdint>

class CMInst;
class CMType;
class ObjInst;
class ObjType;
class ProgInst;
class SourceCodeUnit;

// Where an instance's picture lies and how it is placed (the picture code's answer).
struct PictureExtent {
    double x = 0;
    double y = 0;
    double width = 1;
    double height = 1;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double translateX = 0;
    double translateY = 0;
};

// The control-module diagram editor and the graphics engine beneath it.
class IModulePictureOperations {
public:
    virtual ~IModulePictureOperations() = default;
    // The pass a picture gets after the members of its owner were visited.
    virtual void SecondPicturePass(void* picture, int32_t code, void* argument, uint32_t* result) = 0;
    // Offline, after an instance's picture: the picture operation of the module type.
    virtual void TypePictureOperation(CMType& type, int32_t code, void* argument, uint32_t* result) = 0;
    // The editor's default object of navigation.
    virtual void* DefaultObject() = 0;
    // Marks an instance's picture as touched by an operation through a reference.
    virtual void MarkPictureTouched(void* picture) = 0;
    // The extent of an instance's picture with the frame mode of a reference; false when unknown.
    virtual bool GetPictureExtent(CMInst& instance, int32_t frameMode, PictureExtent& extent) = 0;
    // The graphics engine's transformation and state.
    virtual void SaveGraphicsState() = 0;
    virtual void RestoreGraphicsState() = 0;
    // Whether picture operations are passed on through instance references.
    virtual bool IsForwarding() = 0;
};
void SetModulePictureOperations(IModulePictureOperations* operations);
// Null while no editor is registered.
IModulePictureOperations* ModulePictureOperations();

// The online layer: its state and the current online instance handle, and what the compiled layout
// says of instances and types.
class IOnlineHandleServices {
public:
    virtual ~IOnlineHandleServices() = default;
    // The editors work online (the online state is 1).
    virtual bool IsOnline() = 0;
    virtual uint16_t GetCurrentInstanceHandle() = 0;
    // Each change records where it was made.
    virtual void SetCurrentInstanceHandle(uint16_t handle, const char* source, int32_t line) = 0;
    // The base handle of the instance's layout record.
    virtual uint16_t GetBaseHandle(ObjInst& instance) = 0;
    // The online handle of an instance relative to its base.
    virtual uint16_t GetInstanceHandle(ObjInst& instance) = 0;
    // The number of handles an instance of the type spans (word 18 of the type's layout record).
    virtual int32_t GetHandleCount(ObjType& type) = 0;
    // A word of the instance's layout record (2: layout index, 6: the function-block mark).
    virtual int32_t GetLayoutWord(ObjInst& instance, int32_t index) = 0;
    // Sets the two refresh flags of the application's online object.
    virtual void RequestOnlineRefresh(SourceCodeUnit* application) = 0;
};
void SetOnlineHandleServices(IOnlineHandleServices* services);
// Offline stand-in while the online layer is not registered.
IOnlineHandleServices& OnlineHandleServices();

// The project model: units as the operations and paths see them.
class IModelUnitContext {
public:
    virtual ~IModelUnitContext() = default;
    virtual SourceCodeUnit* GetActiveProgramUnit() = 0;
    virtual void SetActiveProgramUnit(SourceCodeUnit* unit) = 0;
    // Makes the application active together with its current program instance.
    virtual void SetActiveApplication(SourceCodeUnit* application) = 0;
    virtual ProgInst* GetActiveProgramInstance() = 0;
    virtual void SetActiveProgramInstance(ProgInst* instance) = 0;
    virtual bool IsApplication(const SourceCodeUnit* unit) = 0;
    virtual CMInst* GetRootModule(const SourceCodeUnit* unit) = 0;
    // A unit of the project by name (the highest version).
    virtual SourceCodeUnit* FindUnitByName(const char* name) = 0;
    // The system library when it is loaded.
    virtual SourceCodeUnit* GetSystemLibrary() = 0;
    // Adds a new reusable type to the application and to its object structure.
    virtual void AddTypeToApplication(SourceCodeUnit* application, ObjType* type) = 0;
    // Rebuilds the object structure of the unit and of the units that use it.
    virtual void RebuildObjectStructWithUsers(SourceCodeUnit* unit) = 0;
    // Protected and the protection not overridden.
    virtual bool IsProtectedAndNotOverridden(const ObjType& type) = 0;
};
void SetModelUnitContext(IModelUnitContext* context);
// Null while the project model is not registered.
IModelUnitContext* ModelUnitContext();

// Saves the active unit and program instance and the current online instance handle, and puts them
// back at the end of its life.
class ActiveContextBracket {
public:
    ActiveContextBracket();
    ~ActiveContextBracket();
    ActiveContextBracket(const ActiveContextBracket&) = delete;
    ActiveContextBracket& operator=(const ActiveContextBracket&) = delete;

private:
    SourceCodeUnit* unit_ = nullptr;
    ProgInst* instance_ = nullptr;
    uint16_t handle_ = 0;
};
