#pragma once
// What opening a unit's contents needs of the layers above: the compiler's opening checks and the
// diagram editor's pictures of a new root module. Without a registration no check runs (the opening
// succeeds) and the root module has no pictures.

#include <cstdint>

class ApplicationUnit;
class CMInst;
class ObjType;
class Project;
class RootModType;
class SourceCodeUnit;

class IUnitOpeningServices {
public:
    virtual ~IUnitOpeningServices() = default;
    virtual bool OpenApplicationCheckPOUTypes(ApplicationUnit& application) = 0;
    virtual bool OpenProjectCheckPOUTypes(Project& project) = 0;
    // A picture for the type and an inverse picture for the instance, both over -10.0 to 10.0.
    virtual void CreateRootPictures(RootModType& type, CMInst& instance) = 0;
};
void SetUnitOpeningServices(IUnitOpeningServices* services);
IUnitOpeningServices& UnitOpeningServices();

// The type a member placed in the unit names: resolved with its qualifier as the unit sees types;
// nothing without a unit.
ObjType* LookUpTypeForPlacement(SourceCodeUnit* unit, const char* typeName, const char* qualifier,
                                int32_t idClass);
