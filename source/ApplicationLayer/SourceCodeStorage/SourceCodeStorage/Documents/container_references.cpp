#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_references.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_model_values.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_xml_translator.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Directory/storage_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_values.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Binding/module_editor_services.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"

namespace TavSourceCodeStorage {

void WriteConnectedLibraryList(XMLTextWriter& writer, const UnitReferenceList& libraries) {
    writer.StartElement("ConnectedLibraries");
    for (const FOUProperties& library : libraries) {
        writer.StartElement("ConnectedLibrary");
        writer.AddAttribute("Name", library.Name.str());
        WriteVersionAttributes(writer, library.Version);
        writer.AddAttribute("Guid", GuidTextOrEmpty(library.Guid).str());
        writer.AddAttribute("FilePath", library.FilePath.str());
        writer.EndElement();
    }
    writer.EndElement();
}

bool ReadConnectedLibraryList(const XMLNode& element, UnitReferenceList& libraries) {
    if (!element)
        return false;
    libraries.clear();
    bool complete = true;
    for (const XMLNode& child : ElementChildren(element))
        complete = ReadUnitReference(child, libraries.emplace_back()) && complete;
    return complete;
}

void WriteTypeReferenceList(XMLTextWriter& writer, SourceBlockList list,
                            const TypeReferenceList& references) {
    writer.StartElement(SourceBlockListElement(list));
    for (const TypeReference& reference : references) {
        writer.StartElement(SourceBlockRefElement(list));
        CString name;
        IdentToCString(reference.Name, name);
        name.TrimRight();
        writer.AddAttribute("Name", (name + "." + SourceBlockExtension(list)).str());
        writer.AddAttributeGuid("Guid", reference.Guid);
        writer.EndElement();
    }
    writer.EndElement();
}

bool ReadTypeReferenceList(const XMLNode& element, TypeReferenceList& references) {
    if (!element)
        return false;
    references.clear();
    bool complete = true;
    for (const XMLNode& child : ElementChildren(element)) {
        TypeReference& reference = references.emplace_back();
        CString name;
        complete = ReadTextAttribute(child, "Name", name) && complete;
        const int dot = name.ReverseFind('.');
        if (dot >= 0)
            name = name.Left(dot);
        CStringToIdent(name, reference.Name);
        complete = ReadGuidAttribute(child, "Guid", reference.Guid) && complete;
    }
    return complete;
}

void ListStoredTypeReferences(SourceBlockList list, const GUID& unit, TypeReferenceList& references) {
    using Listing = void (CStorageInterface::*)(const GUID&, std::list<StoredTypeRecord>&);
    struct Lister {
        Listing listing;
        const char* name;
    };
    static const Lister kListers[] = {
        {&CStorageInterface::ListDataTypes, "ListDataTypes"},
        {&CStorageInterface::ListFBTypes, "ListFBTypes"},
        {&CStorageInterface::ListCMTypes, "ListCMTypes"},
        {&CStorageInterface::ListDiagramTypes, "ListDiagramTypes"},
        {&CStorageInterface::ListDiagrams, "ListDiagrams"},
        {&CStorageInterface::ListPrograms, "ListPrograms"},
    };
    const Lister& lister = kListers[static_cast<int>(list)];
    std::list<StoredTypeRecord> records;
    try {
        (CStorageInterface::Instance().*lister.listing)(unit, records);
    } catch (const SourceError& error) {
        throw SourceError(kIdsSourceRead, CString(),
                          error.GetNativeMessage() + " (CStorageInterface::" + lister.name + ")", error,
                          true);
    }
    references.clear();
    for (const StoredTypeRecord& record : records) {
        TypeReference& reference = references.emplace_back();
        CopyIdent(record.name, reference.Name);
        reference.Guid = record.guid;
    }
}

void CollectConnectedLibraries(const SourceCodeUnit& unit, UnitReferenceList& libraries) {
    libraries.clear();
    for (LibraryRef* reference = unit.FirstLibraryReference(); reference != nullptr;
         reference = static_cast<LibraryRef*>(SuccElem(reference))) {
        FOUProperties& library = libraries.emplace_back();
        library.Name = reference->GetName();
        library.Version = reference->GetVersion();
        library.FilePath = GetLibraryPathFor(*reference, unit);
        const LibraryUnit* target = reference->GetTarget();
        library.Guid = target != nullptr ? target->GetIdentityGUID() : reference->GetGUID();
    }
}

void ConnectLibraryReferences(SourceCodeUnit& unit, const UnitReferenceList& entries,
                              LibraryConnection& result) {
    for (const FOUProperties& entry : entries) {
        auto* reference = new LibraryRef();
        reference->SetName(entry.Name);
        reference->SetVersion(entry.Version, true);
        reference->SetGUID(entry.Guid);
        reference->SetFilePath(FileUtility::mergePaths(unit.GetDirectory(), entry.FilePath));
        unit.InsertLibraryRef(reference);
        const LibraryUnit* library = reference->GetTarget();
        if (library == nullptr) {
            result.unresolved.push_back(entry);
            continue;
        }
        // A resolved reference carries the library's name and version, which the document should have.
        if (library->GetName().CompareNoCase(entry.Name.GetString()) != 0 ||
            !(library->GetVersion() == entry.Version))
            result.rewriteNeeded = true;
    }
}

void AttachNewControlModulePicture(CMType& type) {
    if (void* picture = ModuleEditorServices().NewControlModulePicture()) {
        type.SetPicture(picture);
        ModelPictureServices().AttachPicture(picture, static_cast<ObjType*>(&type));
    }
}

bool ReadAccessRecord(const XMLNode& element, AccessRecord& access) {
    bool complete = ReadGuidAttribute(element, "Guid", access.Guid);
    CString state;
    complete = ReadTextAttribute(element, "State", state) && complete;
    access.State = kUnitStateOpen;
    UnitStateFromText(state, access.State);
    return complete;
}

bool ReadAdminPassword(const XMLNode& element, const char* method, CString& encPassword, CString& plain) {
    CString specified;
    if (!XMLUtility::TryGetAttribute(element, "EncPassword", specified))
        RaiseDocumentAccessError(method, __LINE__, E_POINTER,
                                 CString("The element ") + element.Name().data() +
                                     " has no attribute EncPassword");
    if (element.IsAttributeSpecified("EncPassword")) {
        encPassword = specified;
        return true;
    }
    return ReadTextAttribute(element, "Password", plain);
}

} // namespace TavSourceCodeStorage
