#include "source/ApplicationLayer/VorarovIzazade/Link/ExportCom/export_com_config.h"

#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "runtime/base/list.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/file_organization_unit.h"

#include <cctype>
#include <cstring>
#include <new>

namespace {

// Same length, letters compared without regard to case.
bool SameName(const CountedString* name, const char* text) {
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    if (name == nullptr)
        return length == 0;
    if (StringLength(name) != length)
        return false;
    const char* own = StringTextPtr(name);
    for (size_t i = 0; i < length; ++i)
        if (std::toupper(static_cast<unsigned char>(own[i])) !=
            std::toupper(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

void FreeItem(void* element) {
    auto* item = static_cast<ExportComItem*>(element);
    TakeOut(item);
    DeleteString(&item->firstName);
    DeleteString(&item->secondName);
    FreeElem(&element);
}

} // namespace

ExportComConfig* CreateExportComConfig(FileOrganizationUnit* owner) {
    void* element = NewElem(0, sizeof(ExportComConfig), 0, vExportComConfig);
    auto* config = new (element) ExportComConfig{nullptr, owner, ChangeStamp()};
    __NewList(0, &config->items);
    return config;
}

void FreeExportComConfig(ExportComConfig* config) {
    if (config == nullptr)
        return;
    while (void* item = First(config->items))
        FreeItem(item);
    DisposeList(&config->items);
    void* element = config;
    FreeElem(&element);
}

ExportComItem* AddExportComItem(ExportComConfig* config, const char* firstName, const char* secondName,
                                int32_t number) {
    if (config == nullptr)
        return nullptr;
    void* element = NewElem(0, sizeof(ExportComItem), 0, vExportComConfigItem);
    auto* item = static_cast<ExportComItem*>(element);
    std::memset(item, 0, sizeof(ExportComItem));
    item->firstName = __CreateString(0, firstName != nullptr ? firstName : "");
    item->secondName = __CreateString(0, secondName != nullptr ? secondName : "");
    item->number = number;
    Into(item, config->items);
    return item;
}

ExportComItem* FindExportComItem(const ExportComConfig* config, const char* firstName,
                                 const char* secondName) {
    if (config == nullptr)
        return nullptr;
    for (void* e = First(config->items); e != nullptr; e = SuccElem(e)) {
        auto* item = static_cast<ExportComItem*>(e);
        if (SameName(item->firstName, firstName) && SameName(item->secondName, secondName))
            return item;
    }
    return nullptr;
}

int32_t RemoveExportComItems(ExportComConfig* config, const char* name) {
    if (config == nullptr)
        return 0;
    int32_t removed = 0;
    for (void* e = First(config->items); e != nullptr;) {
        void* next = SuccElem(e);
        if (SameName(static_cast<ExportComItem*>(e)->firstName, name)) {
            FreeItem(e);
            ++removed;
        }
        e = next;
    }
    if (removed > 0) {
        config->stamp.SetNow();
        if (config->owner != nullptr)
            config->owner->MarkChanged();
    }
    return removed;
}
