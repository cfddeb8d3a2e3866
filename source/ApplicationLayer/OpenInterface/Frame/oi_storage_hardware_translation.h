#pragma once
// The hardware side of the object XML translation as the storage meets it: the writers and readers of
// the hardware-type, hardware-unit, task and access-variable documents, each in a storage scope of its
// own (source-code form).

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"

#include <string>

class CCO_HWUnit;
class ControlSystem;
class HWType;
class XMLTextWriter;

namespace TavSourceCodeStorage {
struct WriteTranslationOptions;
} // namespace TavSourceCodeStorage

using OIWriteOptions = TavSourceCodeStorage::WriteTranslationOptions;

// The writers: the document's root element into the writer; a failure leaves the scope's text in
// errorText.
HRESULT WriteOIHWTypeDocument(HWType& type, const OIWriteOptions& options, XMLTextWriter& writer,
                              CString& errorText);
HRESULT WriteOIHWUnitDocument(CCO_HWUnit& unit, ControlSystem& controller, const OIWriteOptions& options,
                              XMLTextWriter& writer, CString& errorText);
// A task is the build's, as the project model's task services hand it over.
HRESULT WriteOITaskDocument(void* task, ControlSystem& controller, const OIWriteOptions& options,
                            XMLTextWriter& writer, CString& errorText);
HRESULT WriteOIAccessVariablesDocument(ControlSystem& controller, const OIWriteOptions& options,
                                       XMLTextWriter& writer, CString& errorText);

// The readers of the stored documents.
HRESULT ReadOIHWTypeDocument(HWType& type, const std::u16string& text, CString& errorText);
HRESULT ReadOIHWUnitDocument(CCO_HWUnit& unit, const XMLNode& root, CString& errorText);
HRESULT ReadOITaskDocument(void* task, ControlSystem& controller, const std::u16string& text,
                           CString& errorText);
HRESULT ReadOIAccessVariablesDocument(ControlSystem& controller, const std::u16string& text,
                                      CString& errorText);

// The storage's read side of the hardware documents over the stand-in's other answers; the storage
// translation's registered services derive from it.
class OIHardwareRefreshServices : public TavSourceCodeStorage::RefreshModelServicesStandIn {
public:
    HRESULT SetHardwareUnit(CCO_HWUnit& unit, const XMLNode& root, bool, CString& errorText) override {
        return ReadOIHWUnitDocument(unit, root, errorText);
    }
    HRESULT SetTask(void* task, ControlSystem& controller, const std::u16string& text, bool,
                    CString& errorText) override {
        return ReadOITaskDocument(task, controller, text, errorText);
    }
    HRESULT SetAccessVariables(ControlSystem& controller, const std::u16string& text, bool,
                               CString& errorText) override {
        return ReadOIAccessVariablesDocument(controller, text, errorText);
    }
    HRESULT SetHWType(HWType& type, const std::u16string& text, bool, CString& errorText) override {
        return ReadOIHWTypeDocument(type, text, errorText);
    }
    // The definition parser parses a library's definition files only inside such a group.
    void NotifyHWDGroupParsing(bool start) override;
    bool IsHighIntegrityController(ControlSystem& controller) override;

protected:
    ~OIHardwareRefreshServices() = default;
};
