#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"



#include "platform/os/hook_ledger.h"

#include <cstring>

namespace {

class NoUnitServices final : public IModelUnitServices {
public:
    CString GetName(const SourceCodeUnit*) override { return CString(); }
    CString GetSourceCodePath(const SourceCodeUnit*) override { return CString(); }
    CString GetPrefixedFileName(const SourceCodeUnit*) override { return CString(); }
    CString GetFileName(const SourceCodeUnit*) override { return CString(); }
    CString GetQualifier(const SourceCodeUnit*) override { return CString(); }
    Reservable* GetReservable(SourceCodeUnit*) override { return nullptr; }
    bool IsSystemLibrary(const SourceCodeUnit*) override { return false; }
    void MarkChanged(SourceCodeUnit*) override {}
    const char* GetApplicationFileExtension() override { return "app"; }
    ObjType* FindDataTypeInScope(const char*) override { return nullptr; }
};

class NoInitValueServices final : public IInitValueServices {
public:
    ISDataCollection* CreateCollection(POUType*) override { return nullptr; }
    ISDataCollection* CopyCollection(POUType*, const ISDataCollection*) override { return nullptr; }
    void DeleteCollection(ISDataCollection*) override {}
};

class NoPictureServices final : public IModelPictureServices {
public:
    void AttachPicture(void*, void*) override {}
};

class NoMessageServices final : public IModelMessageServices {
public:
    void AddVariableTableMessage(MessageBucket&, const CString&, const CString&, int32_t, const CString&,
                                 const CString&) override {}
    void AddTypeMessages(MessageBucket&, POUType*) override {}
    void AddCodeTabMessage(MessageBucket&, const CString&, int32_t) override {}
};

NoUnitServices gNoUnits;
NoInitValueServices gNoInitValues;
NoPictureServices gNoPictures;
NoMessageServices gNoMessages;

IModelUnitServices* gUnits = &gNoUnits;
IInitValueServices* gInitValues = &gNoInitValues;
IModelPictureServices* gPictures = &gNoPictures;
IModelMessageServices* gMessages = &gNoMessages;
IdentifierCheck gIdentifierCheck = nullptr;

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool LexicalIdentifier(const char* text) {
    size_t length = std::strlen(text);
    if (length == 0 || length > 32)
        return false;
    if (!IsAsciiLetter(text[0]) && text[0] != '_')
        return false;
    for (size_t i = 1; i < length; ++i)
        if (!IsAsciiLetter(text[i]) && text[i] != '_' && !(text[i] >= '0' && text[i] <= '9'))
            return false;
    return true;
}

} // namespace

void SetModelUnitServices(IModelUnitServices* services) {
    NoteHookSlot("SetModelUnitServices", services != nullptr);
    gUnits = services != nullptr ? services : &gNoUnits;
}

IModelUnitServices& ModelUnitServices() {
    return *gUnits;
}

void SetInitValueServices(IInitValueServices* services) {
    NoteHookSlot("SetInitValueServices", services != nullptr);
    gInitValues = services != nullptr ? services : &gNoInitValues;
}

IInitValueServices& InitValueServices() {
    return *gInitValues;
}

void SetModelPictureServices(IModelPictureServices* services) {
    NoteHookSlot("SetModelPictureServices", services != nullptr);
    gPictures = services != nullptr ? services : &gNoPictures;
}

IModelPictureServices& ModelPictureServices() {
    return *gPictures;
}

void SetModelMessageServices(IModelMessageServices* services) {
    NoteHookSlot("SetModelMessageServices", services != nullptr);
    gMessages = services != nullptr ? services : &gNoMessages;
}

IModelMessageServices& ModelMessageServices() {
    return *gMessages;
}

void SetIdentifierCheck(IdentifierCheck check) {
    NoteHookSlot("SetIdentifierCheck", check != nullptr);
    gIdentifierCheck = check;
}

bool IsValidIdentifierText(const char* text) {
    if (text == nullptr)
        return false;
    return gIdentifierCheck != nullptr ? gIdentifierCheck(text) : LexicalIdentifier(text);
}

bool IsTypeNameText(const char* text) {
    return text != nullptr && LexicalIdentifier(text);
}
