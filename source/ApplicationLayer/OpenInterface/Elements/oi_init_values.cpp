#include "source/ApplicationLayer/OpenInterface/Elements/oi_init_values.h"

#include "platform/xml/xml.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/iec_identifier.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_checks.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/is_data_collection.h"

#include <exception>
#include <memory>

namespace {

namespace px = platform::xml;

constexpr uint32_t kOIMsgBadInstancePath = 21095;
constexpr uint32_t kOIMsgPathLeftOver = 21131;
// A record whose path is no instance path; the collection refuses it.
constexpr int32_t kPathStatusUnparsed = 2;

// An error of the reading that concerns the whole section of values, counted among the errors.
class InitValuesSectionMessage final : public MessageBase {
public:
    explicit InitValuesSectionMessage(const CString& text) : text_(text) {}
    int32_t GetLevel() const override { return 5; }
    bool GetText(CString& text) const override {
        text = text_;
        return true;
    }
    MessageBase* Copy() const override { return new InitValuesSectionMessage(text_); }

private:
    CString text_;
};

bool IsSingleType(const ObjType& type) {
    return type.IsRootModType() || type.IsSingleModType() || type.IsSingleProgType() ||
           type.IsSingleDiagramType();
}

// The empty path (the type itself) or dotted identifiers.
bool IsInstancePath(const CString& path) {
    if (path.IsEmpty())
        return true;
    CStringArray items;
    SplitPathItems(path, items);
    for (const CString& item : items)
        if (!IParsing_Util::IsValidIdent(item.str()))
            return false;
    return path.Right(1) != ".";
}

CString TrimmedText(const px::Node& node, const char* name) {
    CString text = OIAttributeText(node, name);
    text.Trim();
    return text;
}

// A new record of the path, marked when the path does not parse.
std::unique_ptr<ISDataPOU> NewRecord(const CString& path) {
    auto record = std::make_unique<ISDataPOU>(path);
    if (!IsInstancePath(path))
        record->SetStatus(kPathStatusUnparsed);
    return record;
}

// The root module first, then its single control modules, programs and diagrams by name.
POUType* SingleTypeDirectlyIn(SourceCodeUnit* application, const CString& name) {
    OIProjectModel& model = GetOIProjectModel();
    char ident[kIdentLength];
    if (!IParsing_Util::IsValidIdent(name.str()))
        return nullptr;
    TextToIdent(ident, name.GetString());
    ObjInst* instance = model.FindProgram(application, ident);
    if (instance == nullptr)
        instance = model.FindDiagram(application, ident);
    if (instance == nullptr) {
        ObjType* root = model.GetRootModType(application);
        if (root != nullptr && root->IsPOUType())
            for (void* cm = static_cast<POUType*>(root)->FirstCMInst(); cm != nullptr; cm = SuccElem(cm))
                if (CompareIdent32(static_cast<ObjInst*>(cm)->OwnIdent(), ident, false))
                    instance = static_cast<ObjInst*>(cm);
    }
    ObjType* type = instance != nullptr ? instance->GetType() : nullptr;
    return type != nullptr && type->IsPOUType() && IsSingleType(*type) ? static_cast<POUType*>(type)
                                                                       : nullptr;
}

// The change checks of a target of initial values: protection, its unit, its reservation.
HRESULT CheckTargetModifiable(OIComponent& component, POUType* target) {
    if (OpenIF* scope = component.GetScope())
        scope->SetObjectInWork(target);
    if (target == nullptr) {
        component.SetError(kOIMsgNoType);
        return OI_E_DOESNTEXIST;
    }
    return component.CheckTypeModifiable(target, false);
}

// The application of the path's first item (taken off, and given as name), with the failure set
// when there is none.
SourceCodeUnit* PopApplication(OIComponent& component, CString& path, CString& name) {
    name = PopFirstPathItem(path);
    SourceCodeUnit* application = GetOIProjectModel().FindApplicationByName(name);
    if (application == nullptr)
        component.SetErrorCode(OI_E_DOESNTEXIST, kOIMsgNoApplication);
    return application;
}

// A library of the path's first item answers 1 with nothing written.
bool NamesLibrary(const CString& path) {
    CString rest = path;
    OIProjectModel& model = GetOIProjectModel();
    SourceCodeUnit* unit = model.FindSourceCodeUnitByName(PopFirstPathItem(rest));
    return unit != nullptr && !model.IsApplication(unit);
}

CString OwnerPath(const CString& applicationName, POUType& target) {
    if (target.IsRootModType())
        return applicationName;
    return applicationName + "." + target.GetName();
}

// In document mode (or without scope) a new document whose first element takes the namespace.
void StartInitValuesDocument(XMLTextWriter& writer, const OIComponent& component) {
    const OpenIF* scope = component.GetScope();
    if (scope != nullptr && !scope->IsDocumentMode())
        return;
    writer.StartDocument();
    writer.SetDefaultNamespace(component.GetNamespace());
}

// The root must be "InitValues".
bool CheckInitValuesRoot(OIComponent& component, const px::Node& root) {
    if (root.Name() == "InitValues")
        return true;
    component.SetErrorCode(OI_E_XML, kOIMsgXmlRoot);
    return false;
}

} // namespace

void ReadInitValues(const OIComponent& component, const px::Node& element, POUType& owner,
                    const CString& ownerPath, MessageBucket& bucket) {
    auto collection = std::make_unique<ISDataCollection>(&owner);
    collection->ClearModified();
    ISDataPOU* record = nullptr;
    CString previousPath;
    for (px::Node child = element.FirstChild(); child; child = child.NextSibling()) {
        if (child.Type() != px::NodeType::Element)
            continue;
        const CString path = OIAttributeText(child, "POUPath");
        if (path != previousPath || record == nullptr)
            record = collection->Find(path);
        previousPath = path;
        if (record == nullptr) {
            std::unique_ptr<ISDataPOU> fresh = NewRecord(path);
            if (!collection->Insert(fresh.get())) {
                CString text = "Unable to save InitValues for " + ownerPath;
                if (!path.IsEmpty())
                    text += "." + path;
                bucket.Add(new InitValuesSectionMessage(text));
                return;
            }
            record = fresh.release();
        }
        record->AddValue(TrimmedText(child, "Name"), TrimmedText(child, "Value"));
    }
    if (!IsSingleType(owner))
        return;
    collection->SetModified(false);
    const OpenIF* scope = component.GetScope();
    if (scope == nullptr || !scope->IsVersionInfo())
        ReportChange(&owner, 1);
    owner.SetInitValues(collection.release());
}

POUType* ResolveInstanceTypePath(SourceCodeUnit* application, CString& path) {
    ObjType* root = GetOIProjectModel().GetRootModType(application);
    POUType* rootType = root != nullptr && root->IsPOUType() ? static_cast<POUType*>(root) : nullptr;
    if (path.IsEmpty())
        return rootType;
    CString rest = path;
    if (POUType* single = SingleTypeDirectlyIn(application, PopFirstPathItem(rest))) {
        path = rest;
        return single;
    }
    return rootType;
}

HRESULT SetAllInstancesInitVals(OpenIF* scope, const CString& pathToParent, const CString& content,
                                std::u16string* messages) {
    return RunOIOperation<OIInstanceSpecificInitVals>(
        scope, [&](OIInstanceSpecificInitVals& component) -> HRESULT {
            if (FAILED(component.CheckMessagesArgument(messages)))
                return E_INVALIDARG;
            CString path = pathToParent;
            CString applicationName;
            SourceCodeUnit* application = PopApplication(component, path, applicationName);
            if (application == nullptr)
                return OI_E_DOESNTEXIST;
            POUType* target = ResolveInstanceTypePath(application, path);
            if (!path.IsEmpty()) {
                component.SetErrorCode(OI_E_PATH, kOIMsgPathLeftOver);
                return OI_E_PATH;
            }
            MessageBucket bucket;
            HRESULT result = S_OK;
            try {
                px::Node root = component.ParseOpenIFDocument(content);
                if (!root) {
                    result = component.GetResult();
                } else {
                    result = CheckTargetModifiable(component, target);
                    if (SUCCEEDED(result) && !CheckInitValuesRoot(component, root))
                        result = OI_E_XML;
                    if (SUCCEEDED(result))
                        ReadInitValues(component, root, *target, OwnerPath(applicationName, *target), bucket);
                }
            } catch (const std::exception& error) {
                component.SetResult(E_FAIL);
                component.SetMessage(error.what());
                result = OI_E_XML;
            }
            *messages = OIMessageDocument(bucket, component.GetNamespace());
            return result;
        });
}

HRESULT SetOneInstanceInitVals(OpenIF* scope, const CString& instancePath, const CString& content,
                               std::u16string* messages) {
    return RunOIOperation<OIInstanceSpecificInitVals>(
        scope, [&](OIInstanceSpecificInitVals& component) -> HRESULT {
            if (FAILED(component.CheckMessagesArgument(messages)))
                return E_INVALIDARG;
            messages->clear();
            CString path = instancePath;
            CString applicationName;
            SourceCodeUnit* application = PopApplication(component, path, applicationName);
            if (application == nullptr)
                return OI_E_DOESNTEXIST;
            POUType* target = ResolveInstanceTypePath(application, path);
            HRESULT result = CheckTargetModifiable(component, target);
            if (FAILED(result))
                return result;
            MessageBucket bucket;
            try {
                px::Node root = component.ParseOpenIFDocument(content);
                if (!root) {
                    result = component.GetResult();
                } else if (!CheckInitValuesRoot(component, root)) {
                    result = OI_E_XML;
                } else {
                    std::unique_ptr<ISDataPOU> record = NewRecord(path);
                    for (px::Node child = root.FirstChild(); child; child = child.NextSibling())
                        if (child.Type() == px::NodeType::Element)
                            record->AddValue(TrimmedText(child, "Name"), TrimmedText(child, "Value"));
                    if (target->GetInitValues() == nullptr)
                        target->SetInitValues(new ISDataCollection(target));
                    if (target->GetInitValues()->Insert(record.get())) {
                        record.release();
                        result = S_OK;
                    } else {
                        component.SetError(kOIMsgBadInstancePath);
                        result = E_FAIL;
                    }
                }
            } catch (const std::exception& error) {
                component.SetResult(E_FAIL);
                component.SetMessage(error.what());
                result = OI_E_XML;
            }
            *messages = OIMessageDocument(bucket, component.GetNamespace());
            return result;
        });
}

HRESULT GetAllInstancesInitVals(OpenIF* scope, const CString& pathToParent, XMLTextWriter& writer) {
    return RunOIOperation<OIInstanceSpecificInitVals>(
        scope, [&](OIInstanceSpecificInitVals& component) -> HRESULT {
            CString path = pathToParent;
            CString applicationName;
            SourceCodeUnit* application = PopApplication(component, path, applicationName);
            if (application == nullptr)
                return NamesLibrary(pathToParent) ? 1 : OI_E_DOESNTEXIST;
            POUType* owner = ResolveInstanceTypePath(application, path);
            if (!path.IsEmpty()) {
                component.SetErrorCode(OI_E_PATH, kOIMsgPathLeftOver);
                return OI_E_PATH;
            }
            if (owner == nullptr) {
                component.SetErrorCode(OI_E_DOESNTEXIST, kOIMsgNoType);
                return OI_E_DOESNTEXIST;
            }
            if (const ISDataCollection* values = owner->GetInitValues()) {
                StartInitValuesDocument(writer, component);
                values->WriteInitValuesXML(writer);
            }
            return S_OK;
        });
}

HRESULT GetOneInstanceInitVals(OpenIF* scope, const CString& instancePath, XMLTextWriter& writer) {
    return RunOIOperation<OIInstanceSpecificInitVals>(
        scope, [&](OIInstanceSpecificInitVals& component) -> HRESULT {
            CString path = instancePath;
            CString applicationName;
            SourceCodeUnit* application = PopApplication(component, path, applicationName);
            if (application == nullptr)
                return NamesLibrary(instancePath) ? 1 : OI_E_DOESNTEXIST;
            POUType* owner = ResolveInstanceTypePath(application, path);
            const ISDataCollection* values = owner != nullptr ? owner->GetInitValues() : nullptr;
            const ISDataPOU* record = values != nullptr ? values->Find(path) : nullptr;
            if (record == nullptr)
                return 1;
            ISDataCollection one(owner);
            one.ClearModified();
            one.Insert(new ISDataPOU(*record));
            StartInitValuesDocument(writer, component);
            one.WriteInitValuesXML(writer);
            return S_OK;
        });
}

namespace {

// The single type of the path after its checks and reservation; null with the failure set.
POUType* InitValuesTargetForDelete(OIInstanceSpecificInitVals& component, CString& path, HRESULT& result) {
    CString applicationName;
    SourceCodeUnit* application = PopApplication(component, path, applicationName);
    if (application == nullptr) {
        result = OI_E_DOESNTEXIST;
        return nullptr;
    }
    POUType* target = ResolveInstanceTypePath(application, path);
    result = CheckTargetModifiable(component, target);
    if (SUCCEEDED(result))
        result = component.CheckReserved(OITypeReservationOwner(target));
    return SUCCEEDED(result) ? target : nullptr;
}

} // namespace

HRESULT DeleteAllInstancesInitVals(OpenIF* scope, const CString& pathToParent) {
    return RunOIOperation<OIInstanceSpecificInitVals>(scope, [&](OIInstanceSpecificInitVals& component) {
        CString path = pathToParent;
        HRESULT result = S_OK;
        POUType* target = InitValuesTargetForDelete(component, path, result);
        if (target == nullptr)
            return result;
        if (!path.IsEmpty()) {
            component.SetErrorCode(OI_E_PATH, kOIMsgPathLeftOver);
            return OI_E_PATH;
        }
        bool notify = false;
        if (ISDataCollection* values = target->GetInitValues())
            values->Clear(notify);
        return S_OK;
    });
}

HRESULT DeleteOneInstanceInitVals(OpenIF* scope, const CString& instancePath) {
    return RunOIOperation<OIInstanceSpecificInitVals>(scope, [&](OIInstanceSpecificInitVals& component) {
        CString path = instancePath;
        HRESULT result = S_OK;
        POUType* target = InitValuesTargetForDelete(component, path, result);
        if (target == nullptr)
            return result;
        ISDataCollection* values = target->GetInitValues();
        if (values == nullptr || values->Find(path) == nullptr) {
            component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
            return OI_E_PATH;
        }
        values->RemoveByName(path);
        return S_OK;
    });
}

HRESULT RenameInstanceDataPath(OpenIF* scope, const CString& oldPath, const CString& newPath) {
    return RunOIOperation<OIInstanceSpecificInitVals>(scope, [&](OIInstanceSpecificInitVals& component) {
        CString rest = oldPath;
        CString applicationName;
        SourceCodeUnit* application = PopApplication(component, rest, applicationName);
        if (application == nullptr)
            return OI_E_DOESNTEXIST;
        POUType* target = ResolveInstanceTypePath(application, rest);
        if (target == nullptr)
            return CheckTargetModifiable(component, target);
        if (OpenIF* current = component.GetScope())
            current->SetObjectInWork(target);
        const CString typePath = GetOIProjectModel().GetFullTypePath(target);
        const int length = typePath.GetLength();
        if (rest.IsEmpty() || newPath.GetLength() <= length + 1 ||
            newPath.Left(length).CompareNoCase(typePath.GetString()) != 0 || newPath[length] != '.') {
            component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
            return OI_E_PATH;
        }
        HRESULT result = CheckTargetModifiable(component, target);
        if (SUCCEEDED(result))
            result = component.CheckReserved(OITypeReservationOwner(target));
        if (FAILED(result))
            return result;
        const CString newRest = newPath.Mid(length + 1);
        if (!IsInstancePath(newRest)) {
            component.SetError(kOIMsgBadInstancePath);
            return E_FAIL;
        }
        bool changed = false;
        if (ISDataCollection* values = target->GetInitValues())
            values->RenamePrefix(rest, newRest, changed);
        if (changed)
            target->ReportChange(true);
        return S_OK;
    });
}
