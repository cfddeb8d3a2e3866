#pragma once
// The portability verification of a whole project: every name and text that holds a character
// outside 7-bit ASCII becomes one message, named by its object path and by a kind path of dotted
// lower-case kind words (application, library.fbtype.variable, controller.task ...) that tells the
// output pane what the message is about.

#include "runtime/base/cstring.h"

#include <cstdint>
#include <vector>

class CMType;
class ControlSystem;
class FileOrganizationUnit;
class MessageBucket;
class ObjInst;
class ObjType;
class SourceCodeUnit;

// What the verification needs of the layers above the model; each registers its part. The defaults
// name types and instances by the model's own paths, know no label texts, pictures, hardware trees,
// tasks or access variables.
class IPortabilityServices {
public:
    struct AccessVariable {
        int32_t number = 0;
        CString text;
    };
    virtual ~IPortabilityServices() = default;
    // The library's or application's name, ".", the type's name.
    virtual CString GetFullTypePath(const ObjType& type, bool currentUnit);
    // The full type path of the holding type, ".", the instance's name.
    virtual CString GetFullInstancePath(const ObjInst& instance);
    virtual CString GetLabelText(int32_t id);
    virtual void VerifyModuleGraphics(CMType&, MessageBucket&, const CString& /*kindPath*/) {}
    virtual void VerifyHardwareTree(ControlSystem&, MessageBucket&) {}
    virtual std::vector<CString> GetTaskNames(ControlSystem&) { return {}; }
    virtual std::vector<AccessVariable> GetAccessVariables(const CString& /*controller*/,
                                                           int32_t /*protocol*/) {
        return {};
    }
};
void SetPortabilityServices(IPortabilityServices* services);

// The current project: its name, the system library, its libraries, applications and controllers.
void VerifyProject(MessageBucket& bucket);
void VerifyUnit(SourceCodeUnit& unit, MessageBucket& bucket);
void VerifyType(ObjType& type, const CString& kindPath, MessageBucket& bucket);
void VerifyControllers(MessageBucket& bucket);
