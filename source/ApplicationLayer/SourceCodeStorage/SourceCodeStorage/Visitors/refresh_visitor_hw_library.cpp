// The refresh visitor's visits of a hardware library's objects: each hardware type with its files, the
// library's help, icon and device-import files, and its firmware-function and copy-routine files. Each
// file is made present locally; a definition file that changed is parsed again, and a changed
// protocol-handler binary makes the units of its type let go of their facades.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_source_code_visitor.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/hw_type_as_stored.h"

#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/hw_type_source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kIdsHWFile = 23012;
constexpr uint32_t kIdsHWFileMissing = 23050;
constexpr uint32_t kIdsHWDParseFailed = 23081;
constexpr uint32_t kIdsFacadesNotReleased = 23119;

// The library's name and version, ", " and the name of the object that holds the file.
CString LibraryObjectBlock(const HWObject& object) {
    HWLibraryUnit* library = object.GetHWLibrary();
    CString block = library != nullptr ? library->GetNamedVersion() : CString();
    return block + ", " + object.GetName();
}

} // namespace

void RefreshSourceCodeVisitor::VisitHWLibraryObjects(HWLibraryUnit* library) {
    RefreshModelServices& services = GetRefreshModelServices();
    services.NotifyHWDGroupParsing(true);
    for (void* e = First(library->HWTypeList()); e != nullptr; e = SuccElem(e)) {
        try {
            static_cast<HWObject*>(e)->Accept(*this);
        } catch (const SourceError& error) {
            ReportUnitError(error);
        }
    }
    services.NotifyHWDGroupParsing(false);
    auto visitFile = [&](void* file) {
        try {
            static_cast<HWObject*>(file)->Accept(*this);
        } catch (const SourceError& error) {
            library->SetLoadState(2);
            ReportUnitError(error);
        }
    };
    auto visitFiles = [&](void* list) {
        for (void* e = First(list); e != nullptr; e = SuccElem(e))
            visitFile(e);
    };
    if (library->HelpFile() != nullptr)
        visitFile(library->HelpFile());
    visitFiles(library->IconFileList());
    visitFiles(library->DeviceImportFileList());
    const CString named = library->GetNamedVersion();
    if (services.HasFirmwareFiles(*library)) {
        HRESULT hr = services.ExtractFirmwareFunctions(*library);
        if (FAILED(hr))
            mPrint(
                1,
                "Failed to extract firmware functions file from FSD for hardware library %s. Error code: %X.",
                named.GetString(), static_cast<unsigned>(hr));
        hr = services.ExtractCopyRoutines(*library);
        if (FAILED(hr))
            mPrint(1,
                   "Failed to extract copy routine functions file from FSD for hardware library %s. Error "
                   "code: %X.",
                   named.GetString(), static_cast<unsigned>(hr));
    }
    HRESULT hr = services.ParseFirmwareFunctions(*library);
    if (FAILED(hr))
        mPrint(1, "Failed to parse firmware functions in hardware library %s. Error code: %X.",
               named.GetString(), static_cast<unsigned>(hr));
    hr = services.ParseCopyRoutines(*library);
    if (FAILED(hr))
        mPrint(1, "Failed to parse copy routine functions in hardware library %s. Error code: %X.",
               named.GetString(), static_cast<unsigned>(hr));
}

void RefreshSourceCodeVisitor::HandleHWFileObject(HWFileObject* file) {
    const HRESULT hr = file->UpdateLocalFile();
    if (SUCCEEDED(hr))
        return;
    HWLibraryUnit* library = file->GetHWLibrary();
    CString block = library != nullptr ? library->GetNamedVersion() + ", " : CString();
    if (HWObject* owner = file->GetOwner())
        block += owner->GetName() + ", ";
    block += file->GetFileName();
    throw SourceError(hr, kIdsHWFile, __FILE__,
                      "TavSourceCodeStorage::RefreshSourceCodeVisitor::HandleHWFileObject", __LINE__, block,
                      kIdsHWFileMissing, true);
}

void RefreshSourceCodeVisitor::VisitHWType(HWType* type) {
    const char* method = "TavSourceCodeStorage::RefreshSourceCodeVisitor::VisitHWType";
    RefreshModelServices& services = GetRefreshModelServices();
    // Without a view of the layers above, the type's own: its document is read all the same.
    HWTypeAsStored own(*type);
    IStoredHWType* stored = services.GetStoredHWType(*type);
    if (stored == nullptr)
        stored = &own;
    {
        HWTypeSourceCodeReader reader(stored);
        const bool loaded = stored->GetSourceCodeStatus() == 1;
        reader.Read(loaded && !m_bFullRead ? stored->GetSaveDate() : 0);
        if (!reader.GetText().empty()) {
            CString errorText;
            const HRESULT hr = services.SetHWType(*type, reader.GetText(), m_bReReadAfterWrite, errorText);
            if (FAILED(hr)) {
                stored->SetSourceCodeStatus(2);
                throw SourceError(hr, kIdsSourceRefresh, __FILE__, method, __LINE__,
                                  LibraryObjectBlock(*type), errorText + " (OpenIF::SetHWType)", true);
            }
            MarkContentRead();
        }
        for (HWFileObject* file = type->GetFirstFileObject(); file != nullptr;
             file = type->GetFileAfter(file)) {
            try {
                file->Accept(*this);
            } catch (const SourceError& error) {
                stored->SetSourceCodeStatus(2);
                throw SourceError(error);
            }
        }
        stored->SetSourceCodeStatus(1);
    }
}

void RefreshSourceCodeVisitor::VisitPHTavrinFile(PHTavrinFile* file) {
    HandleHWFileObject(file);
    if (!file->NeedsReload())
        return;
    auto* type = dynamic_cast<HWType*>(file->GetOwner());
    CString unitPath;
    if (type != nullptr && !GetRefreshModelServices().ReleaseFacadesOfType(*type, unitPath))
        throw SourceError(E_FAIL, kIdsHWFile, __FILE__,
                          "TavSourceCodeStorage::RefreshSourceCodeVisitor::VisitPHTavrinFile", __LINE__,
                          LibraryObjectBlock(*type) + ", " + unitPath, kIdsFacadesNotReleased, true);
    file->SetReload(false);
}

void RefreshSourceCodeVisitor::VisitHWDFile(HWDFile* file) {
    HandleHWFileObject(file);
    if (!file->NeedsReload())
        return;
    auto* type = dynamic_cast<HWType*>(file->GetOwner());
    const bool hadInfo = type != nullptr && type->GetHWTypeInfo() != nullptr;
    const HRESULT hr = file->Parse(hadInfo);
    if (FAILED(hr)) {
        CString block = type != nullptr ? LibraryObjectBlock(*type) + ", " : CString();
        throw SourceError(hr, kIdsHWFile, __FILE__,
                          "TavSourceCodeStorage::RefreshSourceCodeVisitor::VisitHWDFile", __LINE__,
                          block + file->GetFileName(), kIdsHWDParseFailed, true);
    }
    if (type != nullptr)
        GetRefreshModelServices().OnHWDefinitionParsed(*type, hadInfo);
}

void RefreshSourceCodeVisitor::VisitDIWImportFile(DIWImportFile* file) {
    HandleHWFileObject(file);
    if (DIWConfigFile* config = file->GetDIWConfigFile())
        config->Accept(*this);
}

void RefreshSourceCodeVisitor::VisitPHControllerFile(PHControllerFile* file) {
    HandleHWFileObject(file);
}

void RefreshSourceCodeVisitor::VisitFWFile(FWFile* file) {
    HandleHWFileObject(file);
}

void RefreshSourceCodeVisitor::VisitUpdateFile(UpdateFile* file) {
    HandleHWFileObject(file);
}

void RefreshSourceCodeVisitor::VisitFWIdxFile(FWIdxFile* file) {
    HandleHWFileObject(file);
}

void RefreshSourceCodeVisitor::VisitPHIdxFile(PHIdxFile* file) {
    HandleHWFileObject(file);
}

void RefreshSourceCodeVisitor::VisitHWHelpFile(HWHelpFile* file) {
    HandleHWFileObject(file);
}

void RefreshSourceCodeVisitor::VisitDIWConfigFile(DIWConfigFile* file) {
    HandleHWFileObject(file);
}

void RefreshSourceCodeVisitor::VisitHWIconFile(HWIconFile* file) {
    HandleHWFileObject(file);
}

} // namespace TavSourceCodeStorage
