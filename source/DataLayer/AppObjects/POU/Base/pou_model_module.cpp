#include "source/DataLayer/AppObjects/POU/Base/pou_model_module.h"

#include "platform/registry/registry.h"
#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/ident.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "runtime/system/logs/system_variables.h"
#include "source/DataLayer/AppObjects/POU/Base/config_texts.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scope.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Traversal/model_statics.h"
#include "source/DataLayer/AppObjects/POU/Types/built_in_types.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kKindCount = 6;
constexpr int32_t kInstanceKindCount = 7;
// The lines of a type-kind section are stored in file order for these id classes.
constexpr int32_t kKindLineClass[kKindCount] = {1, 2, 0, 3, 4, 5};

const char* const kBatchComponentKey = "CLSID\\{2AA899A8-3F50-4E62-A54D-28F01229C653}\\InprocServer32";
constexpr size_t kMaxPathBytes = 260;

struct POUModelTexts {
    std::array<std::array<CString, kKindCount>, 4> typeKinds;
    std::array<std::array<CString, kInstanceKindCount>, 2> instanceKinds;
    char scanGroupParameter[kIdentLength];
    std::array<CString, 6> moduleDialog;
    CString invalidTask;
    std::array<CString, 3> resolveHeaders;
    CString foundParameter;
    CString visibilityError;
    std::array<CString, 1> isStatus;
    std::array<CString, 5> isDataPOUStatus;
    std::array<CString, 6> isInitValueStatus;
    std::array<CString, 10> subKinds;
    CString defaultSubKind;
    CString rootModule;
    CString singleProgram;
};

POUModelTexts gTexts;
TypeDefs* (*gSystemLibraryTypes)() = nullptr;
void (*gCreatePlaceholders)() = nullptr;
bool gBatchProductFound = false;

const uint8_t* gCheckParChanges = nullptr;
const uint8_t* gAutoCheck = nullptr;
const uint8_t* gLimitPictScheduling = nullptr;
const uint8_t* gPromptForUniqueNames = nullptr;
pString gTimePresFormat = nullptr;
pString gDateAndTimeFormat = nullptr;

bool BoolSetting(const uint8_t* value, bool deflt) {
    return value != nullptr ? *value != 0 : deflt;
}

CString TextSetting(pString value, const char* deflt) {
    if (value == nullptr)
        return CString(deflt);
    return CString(StringTextPtr(value), StringLength(value));
}

template <size_t N> bool ReadSection(const char* name, std::array<CString, N>& slots) {
    return ReadConfigSectionTexts(name, slots.data(), static_cast<int32_t>(N));
}

bool ReadOneText(const char* name, CString& text) {
    return ReadConfigSectionTexts(name, &text, 1);
}

void ReadTypeKinds(const char* name, TypeKindForm form) {
    std::array<CString, kKindCount> lines;
    ReadSection(name, lines);
    for (int32_t line = 0; line < kKindCount; ++line)
        gTexts.typeKinds[static_cast<size_t>(form)][kKindLineClass[line]] = lines[line];
}

void DefineSettings() {
    gCheckParChanges = DefineSysVarBool("CheckParChanges", true);
    SetObjectUnderEdit(nullptr);
    gAutoCheck = DefineSysVarBool("AutoCheck", true);
    gLimitPictScheduling = DefineSysVarBool("LimitPictScheduling", true);
    SetSymTableMinLimitSource(DefineSysVarInt("SymTableMinLimit", 12, -2147483647, 2147483647));
}

void DefineFormatSettings() {
    pStringHolder timeDefault("DHMST");
    pStringHolder dateDefault("YYYY-MM-DD-HH:MI:SS.TTT");
    gTimePresFormat = DefineSysVarString("TimePresFormat", timeDefault.Get());
    gDateAndTimeFormat = DefineSysVarString("DateAndTimeFormat", dateDefault.Get());
    gPromptForUniqueNames = DefineSysVarBool("PromptForUniqueNames", true);
}

// The init-value dialogs cannot work without their status texts: a missing section ends the program.
void ReadInitValueStatusTexts() {
    if (!ReadSection("ISSTATUS", gTexts.isStatus) ||
        !ReadSection("ISDATAPOUSTATUS", gTexts.isDataPOUStatus) ||
        !ReadSection("ISINITVALSTATUS", gTexts.isInitValueStatus))
        ErrorHandlerText(2, 5, "Unable to locate config section", 2);
}

bool BatchComponentFileExists() {
    namespace registry = platform::registry;
    registry::Key key;
    if (registry::Key::Open(registry::Root::Classes, kBatchComponentKey, registry::Access::Read, key) !=
        platform::os::kErrorSuccess)
        return false;
    std::string file;
    if (key.GetString("", file) != platform::os::kErrorSuccess || file.empty() ||
        file.size() >= kMaxPathBytes || file.find('\0') != std::string::npos)
        return false;
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr)
        return false;
    std::fclose(stream);
    return true;
}

} // namespace

void SetSystemLibraryTypesSource(TypeDefs* (*source)()) {
    NoteHookSlot("SetSystemLibraryTypesSource", source != nullptr);
    gSystemLibraryTypes = source;
}

void SetPlaceholderTypeCreator(void (*create)()) {
    NoteHookSlot("SetPlaceholderTypeCreator", create != nullptr);
    gCreatePlaceholders = create;
}

void InitPOUModel() {
    ReadTypeKinds("TYPESTRS", TypeKindForm::Plain);
    ReadTypeKinds("TYPECSTRS", TypeKindForm::Capitalised);
    ReadTypeKinds("TYPESSTRS", TypeKindForm::Plural);
    ReadTypeKinds("TYPENOTFSTRS", TypeKindForm::NotFound);
    ReadSection("INSTCSTRS", gTexts.instanceKinds[0]);
    ReadSection("INST1CSTRS", gTexts.instanceKinds[1]);
    ReadSection("SUBKINDSTRS", gTexts.subKinds);
    ReadOneText("SUBKINDDEF", gTexts.defaultSubKind);
    ReadOneText("ROOTMODSTR", gTexts.rootModule);
    ReadOneText("SINGPROGSTR", gTexts.singleProgram);
    if (gCreatePlaceholders != nullptr)
        gCreatePlaceholders();
    DefineSettings();

    std::memset(gTexts.scanGroupParameter, ' ', kIdentLength);
    CString scanGroup;
    if (ReadOneText("SCANGRPPARID", scanGroup))
        CStringToIdent(scanGroup, gTexts.scanGroupParameter);
    ReadSection("MODDIAERRMES", gTexts.moduleDialog);
    ReadOneText("INVALIDTASK", gTexts.invalidTask);
    if (!ReadSection("RESERRORHDR", gTexts.resolveHeaders))
        gTexts.resolveHeaders = {};
    ReadOneText("FOUNDPARSTR", gTexts.foundParameter);

    DefineFormatSettings();
    ReadOneText("VISIBLERR", gTexts.visibilityError);
    ResetRevisionCounters();
    ReadInitValueStatusTexts();
    CreateAlarmCollectors();

    // The built-in types of the system library, created here so that the settings of their string
    // lengths are registered in this module's place of the order.
    if (gSystemLibraryTypes != nullptr)
        if (TypeDefs* library = gSystemLibraryTypes())
            CreateBuiltInTypes(*library);
}

void ShutdownPOUModel(int32_t phase) {
    if (phase == 3)
        DeleteAlarmCollectors();
}

void InitBatchDetection() {
    gBatchProductFound = BatchComponentFileExists();
    mPrint(0, "%s",
           gBatchProductFound ? "Batch: Pravix Batch was found." : "Batch: Pravix Batch was not found.");
}

bool IsBatchProductFound() {
    return gBatchProductFound;
}

bool CheckParChanges() {
    return BoolSetting(gCheckParChanges, true);
}

bool AutoCheck() {
    return BoolSetting(gAutoCheck, true);
}

bool LimitPictScheduling() {
    return BoolSetting(gLimitPictScheduling, true);
}

bool PromptForUniqueNames() {
    return BoolSetting(gPromptForUniqueNames, true);
}

CString TimePresFormat() {
    return TextSetting(gTimePresFormat, "DHMST");
}

CString DateAndTimeFormat() {
    return TextSetting(gDateAndTimeFormat, "YYYY-MM-DD-HH:MI:SS.TTT");
}

CString TypeKindText(TypeKindForm form, int32_t idClass) {
    const auto f = static_cast<size_t>(form);
    if (f >= gTexts.typeKinds.size() || idClass < 0 || idClass >= kKindCount)
        return CString();
    return gTexts.typeKinds[f][idClass];
}

CString InstanceKindText(int32_t set, int32_t index) {
    if (set < 0 || set > 1 || index < 0 || index >= kInstanceKindCount)
        return CString();
    return gTexts.instanceKinds[set][index];
}

const char* ScanGroupParameterIdent() {
    if (gTexts.scanGroupParameter[0] == '\0')
        std::memset(gTexts.scanGroupParameter, ' ', kIdentLength);
    return gTexts.scanGroupParameter;
}

namespace {
template <size_t N> CString Slot(const std::array<CString, N>& slots, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < N ? slots[index] : CString();
}
} // namespace

CString ModuleDialogText(int32_t index) {
    return Slot(gTexts.moduleDialog, index);
}

CString InvalidTaskText() {
    return gTexts.invalidTask;
}

CString ResolveErrorHeader(int32_t index) {
    return Slot(gTexts.resolveHeaders, index);
}

CString FoundParameterText() {
    return gTexts.foundParameter;
}

CString VisibilityErrorText() {
    return gTexts.visibilityError;
}

CString InitValueStatusText(int32_t section, int32_t index) {
    switch (section) {
    case 0:
        return Slot(gTexts.isStatus, index);
    case 1:
        return Slot(gTexts.isDataPOUStatus, index);
    case 2:
        return Slot(gTexts.isInitValueStatus, index);
    default:
        return CString();
    }
}

CString SubKindText(int32_t subKind) {
    return Slot(gTexts.subKinds, subKind - 1);
}

CString DefaultSubKindText() {
    return gTexts.defaultSubKind;
}

CString RootModuleKindText() {
    return gTexts.rootModule;
}

CString SingleProgramKindText() {
    return gTexts.singleProgram;
}

CString HiddenBoundText() {
    return CString("Hidden");
}
