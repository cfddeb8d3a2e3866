#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"

#include "runtime/base/list.h"
#include "runtime/base/string_edit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Lookups/unit_paths.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <string>

namespace {

void InsertByNaturalName(HWLibraryUnit& library, void*& list, HWObject* object) {
    TakeOut(object);
    if (list == nullptr)
        __NewList(0, &list);
    const CString name = object->GetName();
    void* before = First(list);
    while (before != nullptr &&
           NaturalCompare(static_cast<HWObject*>(before)->GetName().GetString(), name.GetString()) < 0)
        before = SuccElem(before);
    Into(object, before != nullptr ? before : list);
    object->SetHWLibrary(&library);
}

template <class Object>
Object* FindInLibraryList(void* list, bool (*match)(const Object&, const void*), const void* key) {
    for (void* member = First(list); member != nullptr; member = SuccElem(member))
        if (match(*static_cast<Object*>(member), key))
            return static_cast<Object*>(member);
    return nullptr;
}

void CloneListInto(HWLibraryUnit& copy, void* source, void*& destination) {
    for (void* member = First(source); member != nullptr; member = SuccElem(member))
        InsertByNaturalName(copy, destination, static_cast<HWObject*>(member)->Clone());
}

void CopyLibraryContents(const HWLibraryUnit& source, HWLibraryUnit& copy) {
    HWLibraryContents::CopyContents(source, copy);
}

} // namespace

namespace HWLibraryContents {

HWType* AddHWType(HWLibraryUnit& library, const CString& name, const CString& typeIdentifier) {
    auto* type = new HWType(name, typeIdentifier);
    InsertHWType(library, type);
    return type;
}

DIWImportFile* AddDIWImportFile(HWLibraryUnit& library, const CString& name, const CString& extension) {
    auto* file = new DIWImportFile(name);
    if (!extension.IsEmpty())
        file->SetExtension(extension);
    InsertDIWImportFile(library, file);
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
    InsertHWIconFile(library, file);
    return file;
}

void InsertHWType(HWLibraryUnit& library, HWType* type) {
    InsertByNaturalName(library, library.HWTypeList(), type);
}

void InsertDIWImportFile(HWLibraryUnit& library, DIWImportFile* file) {
    InsertByNaturalName(library, library.DeviceImportFileList(), file);
}

void InsertHWIconFile(HWLibraryUnit& library, HWIconFile* file) {
    InsertByNaturalName(library, library.IconFileList(), file);
}

void DeleteDIWImportFile(HWLibraryUnit&, DIWImportFile* file) {
    if (file == nullptr)
        return;
    if (DIWConfigFile* config = file->GetDIWConfigFile())
        (void)config->RemoveFromCentralStorage();
    (void)file->RemoveFromCentralStorage();
    delete file;
}

void DeleteHWHelpFile(HWLibraryUnit& library) {
    auto* file = static_cast<HWHelpFile*>(library.HelpFile());
    if (file == nullptr)
        return;
    (void)file->RemoveFromCentralStorage();
    library.HelpFile() = nullptr;
    delete file;
}

void DeleteHWIconFile(HWLibraryUnit&, HWIconFile* file) {
    if (file == nullptr)
        return;
    (void)file->RemoveFromCentralStorage();
    delete file;
}

void DeleteHWType(HWLibraryUnit& library, HWType* type) {
    if (type == nullptr)
        return;
    TakeOut(type);
    delete type;
    library.MarkChanged();
}

HWHelpFile* GetHelpFile(const HWLibraryUnit& library) {
    return static_cast<HWHelpFile*>(const_cast<HWLibraryUnit&>(library).HelpFile());
}

DIWImportFile* FindDIWImportFile(const HWLibraryUnit& library, const CString& name) {
    return FindInLibraryList<DIWImportFile>(
        const_cast<HWLibraryUnit&>(library).DeviceImportFileList(),
        [](const DIWImportFile& file, const void* key) {
            return file.GetName().CompareNoCase(*static_cast<const CString*>(key)) == 0;
        },
        &name);
}

HWIconFile* FindHWIconFile(const HWLibraryUnit& library, const CString& name) {
    return FindInLibraryList<HWIconFile>(
        const_cast<HWLibraryUnit&>(library).IconFileList(),
        [](const HWIconFile& file, const void* key) {
            return file.GetName().CompareNoCase(*static_cast<const CString*>(key)) == 0;
        },
        &name);
}

void DeleteHWTypes(HWLibraryUnit& library) {
    void* list = library.HWTypeList();
    while (void* first = First(list)) {
        TakeOut(first);
        delete static_cast<HWType*>(first);
    }
}

HWType* FindHWTypeByGUID(const HWLibraryUnit& library, const CString& guidText) {
    GUID guid{};
    return TryStringToGuid(guidText, guid) ? FindHWTypeByBinaryGUID(library, guid) : nullptr;
}

HWType* FindHWTypeByBinaryGUID(const HWLibraryUnit& library, const GUID& guid) {
    auto& unit = const_cast<HWLibraryUnit&>(library);
    return FindInLibraryList<HWType>(
        unit.HWTypeList(),
        [](const HWType& type, const void* key) {
            return type.GetGuidValue() == *static_cast<const GUID*>(key);
        },
        &guid);
}

HWType* FindOrAddHWType(HWLibraryUnit& library, const CString& name, const CString& text) {
    HWType* found = FindInLibraryList<HWType>(
        library.HWTypeList(),
        [](const HWType& type, const void* key) {
            return type.GetName().CompareNoCase(*static_cast<const CString*>(key)) == 0;
        },
        &name);
    if (found != nullptr) {
        found->SetTypeIdentifier(text);
        return found;
    }
    return AddHWType(library, name, text);
}

void CopyContents(const HWLibraryUnit& source, HWLibraryUnit& copy) {
    auto& from = const_cast<HWLibraryUnit&>(source);
    CloneListInto(copy, from.HWTypeList(), copy.HWTypeList());
    CloneListInto(copy, from.DeviceImportFileList(), copy.DeviceImportFileList());
    CloneListInto(copy, from.IconFileList(), copy.IconFileList());
    if (auto* help = static_cast<HWHelpFile*>(from.HelpFile())) {
        HWObject* clone = help->Clone();
        clone->SetHWLibrary(&copy);
        copy.HelpFile() = clone;
    }
}

} // namespace HWLibraryContents

void InitHWLibraryContents() {
    SetHWLibraryContentCopier(&CopyLibraryContents);
}
