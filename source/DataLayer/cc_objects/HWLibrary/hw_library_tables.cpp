#include "source/DataLayer/cc_objects/HWLibrary/hw_library_tables.h"

#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"

#include <memory>
#include <string>

namespace {

constexpr char kCopyRoutinesName[] = "CopyRoutines";
constexpr char kFirmwareFunctionsName[] = "FirmwareFunctions";
constexpr uint32_t kWholeFile = 2147483647u;

IHWLibraryTableServices* gTableServices = nullptr;

struct FileObjectDeleter {
    void operator()(DIWImportFile* file) const { delete file; }
};
using TableFile = std::unique_ptr<DIWImportFile, FileObjectDeleter>;

// The table's file object for one operation: named, "xml", owned by the library.
TableFile MakeTableFile(HWLibraryUnit& library, const char* name) {
    TableFile file(new DIWImportFile(name));
    file->SetExtension("xml");
    file->SetHWLibrary(&library);
    return file;
}

HRESULT AddTableFile(HWLibraryUnit& library, const char* name, const CString& sourcePath) {
    TableFile file = MakeTableFile(library, name);
    HRESULT status = S_OK;
    if (!sourcePath.IsEmpty()) {
        status = FileUtility::copyFileCreatingFolder(sourcePath, file->GetCompleteFileName());
        if (status < 0)
            return status;
    }
    const CString folder = file->GetFolderPath();
    std::string text;
    status = FileUtility::readFile(folder, file->GetFileName(), text, kWholeFile);
    if (status < 0)
        return status;
    status = FileUtility::writeFile(folder, file->GetFileName(), text);
    if (status < 0)
        return status;
    status = file->StoreInCentralStorage();
    if (status < 0)
        return status;
    return gTableServices != nullptr ? gTableServices->WriteHWLibrary(library) : E_NOTIMPL;
}

HRESULT ExtractTableFile(HWLibraryUnit& library, const char* name) {
    TableFile file = MakeTableFile(library, name);
    file->SetTimeStamp(library.GetTimeValue());
    const HRESULT status = file->ExtractFileToFolder(file->GetFolderPath());
    if (status < 0) {
        const CString path = file->GetCompleteFileName();
        if (FileUtility::exists(path))
            (void)FileUtility::deleteFile(path);
        if (FileUtility::exists(path)) {
            mPrint(2, "File could not be extracted from FSD, but exists on disk and could not be removed: %s",
                   path.GetString());
            AssertFailed("Shutting down to prevent use of possibly invalid file");
        }
    }
    return status;
}

} // namespace

void SetHWLibraryTableServices(IHWLibraryTableServices* services) {
    NoteHookSlot("SetHWLibraryTableServices", services != nullptr);
    gTableServices = services;
}

namespace HWLibraryTables {

HRESULT AddCopyRoutines(HWLibraryUnit& library, const CString& sourcePath) {
    return AddTableFile(library, kCopyRoutinesName, sourcePath);
}

HRESULT AddFirmwareFunctions(HWLibraryUnit& library, const CString& sourcePath) {
    return AddTableFile(library, kFirmwareFunctionsName, sourcePath);
}

HRESULT ExtractCopyRoutines(HWLibraryUnit& library) {
    if (library.GetVersion() < CVersion(6, 1, 0))
        return S_OK;
    return ExtractTableFile(library, kCopyRoutinesName);
}

HRESULT ExtractFirmwareFunctions(HWLibraryUnit& library) {
    return ExtractTableFile(library, kFirmwareFunctionsName);
}

HRESULT LoadCopyRoutines(HWLibraryUnit& library) {
    TableFile file = MakeTableFile(library, kCopyRoutinesName);
    DeleteHeapObject(library.CopyRoutines());
    library.CopyRoutines() = nullptr;
    if (!library.IsBasicLibrary())
        return S_OK;
    if (gTableServices == nullptr)
        return E_FAIL;
    // The built-in table stands in only where no file exists, never for a file that does not parse.
    const CString path = file->FileExists() ? file->GetCompleteFileName() : CString();
    library.CopyRoutines() = gTableServices->LoadCopyRoutines(path);
    return library.CopyRoutines() != nullptr ? S_OK : E_FAIL;
}

HRESULT LoadFirmwareFunctions(HWLibraryUnit& library) {
    TableFile file = MakeTableFile(library, kFirmwareFunctionsName);
    DeleteHeapObject(library.FirmwareFunctions());
    library.FirmwareFunctions() = nullptr;
    if (!file->FileExists())
        return S_OK;
    if (gTableServices == nullptr)
        return E_FAIL;
    bool ok = false;
    library.FirmwareFunctions() = gTableServices->LoadFirmwareFunctions(file->GetCompleteFileName(), ok);
    return ok ? S_OK : E_FAIL;
}

} // namespace HWLibraryTables
