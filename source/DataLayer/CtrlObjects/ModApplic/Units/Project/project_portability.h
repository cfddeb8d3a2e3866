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
class LibraryUnit;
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
    // The output's result tab for the explorer command: selected, its bucket emptied; null without
    // an output. The opening line (with the start time), the closing summary (counts and the elapsed
    // time) and showing the tab are the output's.
    virtual MessageBucket* SelectResultBucket() { return nullptr; }
    virtual void BeginResultRun(MessageBucket&) {}
    virtual void EndResultRun(MessageBucket&, int64_t /*elapsedMilliseconds*/) {}
    virtual void ShowResultTab() {}
};
void SetPortabilityServices(IPortabilityServices* services);

// The explorer command: the whole project into the output's result tab.
void VerifyProjectPortability();
// The current project: its name, the system library, its libraries, applications and controllers.
void VerifyProject(MessageBucket& bucket);
void VerifyUnit(SourceCodeUnit& unit, MessageBucket& bucket);
void VerifyType(ObjType& type, const CString& kindPath, MessageBucket& bucket);
void VerifyControllers(MessageBucket& bucket);
// The constants that carry the library's values, or the project's overrides when no library is given.
void VerifyUnitConstants(LibraryUnit* library, MessageBucket& bucket);
