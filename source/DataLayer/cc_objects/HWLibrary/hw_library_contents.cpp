#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"

#include "runtime/base/list.h"
#include "runtime/base/string_edit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

namespace {

// Before the first member whose name is not smaller in natural order; the list made on first use.
void InsertByNaturalName(void*& list, HWObject* object) {
    if (InList(object))
        TakeOut(object);
    if (list == nullptr)
        __NewList(0, &list);
    const CString name = object->GetName();
    for (void* member = First(list); member != nullptr; member = SuccElem(member)) {
        if (NaturalCompare(static_cast<HWObject*>(member)->GetName().GetString(), name.GetString()) >= 0) {
            IntoBefore(object, member);
            return;
        }
    }
    Into(object, list);
}

HWObject* FindByNameNoCase(void* list, const CString& name) {
    for (void* member = list != nullptr ? First(list) : nullptr; member != nullptr; member = SuccElem(member))
        if (static_cast<HWObject*>(member)->GetName().CompareNoCase(name.GetString()) == 0)
            return static_cast<HWObject*>(member);
    return nullptr;
}

} // namespace

HWType* AddHWType(HWLibraryUnit& library, const CString& name, const CString& typeIdentifier) {
    auto* type = new HWType(name, typeIdentifier);
    type->SetHWLibrary(&library);
    InsertByNaturalName(library.HWTypeList(), type);
    return type;
}

HWType* FindLibraryHWType(HWLibraryUnit& library, const GUID& guid) {
    void* list = library.HWTypeList();
    for (void* member = list != nullptr ? First(list) : nullptr; member != nullptr; member = SuccElem(member))
        if (static_cast<HWType*>(member)->GetGuidValue() == guid)
            return static_cast<HWType*>(member);
    return nullptr;
}

void DeleteLibraryHWType(HWLibraryUnit& library, HWType* type) {
    if (type == nullptr)
        return;
    if (InList(type))
        TakeOut(type);
    delete type;
    library.MarkChanged();
}

DIWImportFile* AddDIWImportFile(HWLibraryUnit& library, const CString& name, const CString& extension) {
    auto* file = new DIWImportFile(name);
    if (!extension.IsEmpty())
        file->SetExtension(extension);
    file->SetHWLibrary(&library);
    InsertByNaturalName(library.DeviceImportFileList(), file);
    return file;
}

HWHelpFile* AddHWHelpFile(HWLibraryUnit& library, const CString& name) {
    delete static_cast<HWHelpFile*>(library.HelpFile());
    auto* file = new HWHelpFile(name);
    file->SetHWLibrary(&library);
    library.HelpFile() = file;
    return file;
}

HWIconFile* AddHWIconFile(HWLibraryUnit& library, const CString& name) {
    auto* file = new HWIconFile(name);
    file->SetHWLibrary(&library);
    InsertByNaturalName(library.IconFileList(), file);
    return file;
}

HWHelpFile* GetLibraryHelpFile(HWLibraryUnit& library) {
    return static_cast<HWHelpFile*>(library.HelpFile());
}

DIWImportFile* FindDIWImportFile(HWLibraryUnit& library, const CString& name) {
    return static_cast<DIWImportFile*>(FindByNameNoCase(library.DeviceImportFileList(), name));
}

HWIconFile* FindHWIconFile(HWLibraryUnit& library, const CString& name) {
    return static_cast<HWIconFile*>(FindByNameNoCase(library.IconFileList(), name));
}

void DeleteDIWImportFile(HWLibraryUnit&, DIWImportFile* file) {
    if (file == nullptr)
        return;
    if (DIWConfigFile* config = file->GetDIWConfigFile())
        config->RemoveFromCentralStorage();
    file->RemoveFromCentralStorage();
    delete file;
}

void DeleteHWHelpFile(HWLibraryUnit& library) {
    auto* file = static_cast<HWHelpFile*>(library.HelpFile());
    if (file == nullptr)
        return;
    file->RemoveFromCentralStorage();
    delete file;
    library.HelpFile() = nullptr;
}

void DeleteHWIconFile(HWLibraryUnit&, HWIconFile* file) {
    if (file == nullptr)
        return;
    file->RemoveFromCentralStorage();
    if (InList(file))
        TakeOut(file);
    delete file;
}
