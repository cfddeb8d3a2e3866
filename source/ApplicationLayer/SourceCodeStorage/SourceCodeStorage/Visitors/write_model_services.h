#pragma once
// What the write family of visitors needs of the layers above the storage: the object XML
// translation's writers of the unit documents (types, hardware types and units, tasks, access
// variables, a library's project constants) and the access-variable table's save date. Those layers
// register the implementation; until they do, the type documents go through the object XML services
// and the hardware, task and access-variable writers answer S_FALSE: the model holds nothing of them
// yet, so the visitor stores nothing and leaves the stored documents as they are.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class CCO_HWUnit;
class ControlSystem;
class HWType;
class LibraryUnit;
class ObjType;
class Project;
class XMLTextWriter;

namespace TavSourceCodeStorage {


// The options of one translation scope that the visitor hands to each writer.
struct WriteTranslationOptions {
    // Referenced types are written with their identities ("TypeGuid").
    bool typeGuids = false;
    // The variables the system generated are written too.
    bool generatedVariables = true;
    // A hardware unit's document carries its sub-units too ("HWUnits").
    bool subUnits = false;
};

class WriteModelServices {
public:
    // Each writes the document's root element with its body into the writer; a negative result
    // leaves the scope's error text in errorText, S_FALSE writes nothing and nothing is stored.
    // writerName names the type's translation ("GetDataType" ...).
    virtual HRESULT WriteType(ObjType& type, const char* writerName, const WriteTranslationOptions& options,
                              XMLTextWriter& writer, CString& errorText);
    virtual HRESULT GetHWType(HWType& type, const WriteTranslationOptions& options, XMLTextWriter& writer,
                              CString& errorText);
    virtual HRESULT GetHardwareUnit(CCO_HWUnit& unit, ControlSystem& controller,
                                    const WriteTranslationOptions& options, XMLTextWriter& writer,
                                    CString& errorText);
    // A task of the controller's list, as the project model's task services hand it over.
    virtual HRESULT GetTask(void* task, ControlSystem& controller, const WriteTranslationOptions& options,
                            XMLTextWriter& writer, CString& errorText);
    virtual HRESULT GetAccessVariables(ControlSystem& controller, const WriteTranslationOptions& options,
                                       XMLTextWriter& writer, CString& errorText);
    // The project's overrides and a library's values: the document of the project model's own writer.
    virtual HRESULT GetProjectConstants(Project& project, const WriteTranslationOptions& options,
                                        XMLTextWriter& writer, CString& errorText);
    virtual HRESULT GetLibraryProjectConstants(LibraryUnit& library, Project* project,
                                               const WriteTranslationOptions& options, XMLTextWriter& writer,
                                               CString& errorText);
    virtual void SetAccessVariablesSaveDate(ControlSystem& controller, uint64_t date);
    // The unit's hardware type has the attribute "HardwareUnitAsEntity" set.
    virtual bool IsHardwareUnitAsEntityType(CCO_HWUnit& unit);

protected:
    ~WriteModelServices() = default;
};

// Null goes back to the stand-in.
void SetWriteModelServices(WriteModelServices* services);
WriteModelServices& GetWriteModelServices();

} // namespace TavSourceCodeStorage
