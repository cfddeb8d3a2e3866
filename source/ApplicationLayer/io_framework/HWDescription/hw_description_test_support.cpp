#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"

#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/system/files/file_objects.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/tagged_value.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hwd_test {

void InitModules() {
    static bool done = false;
    if (done)
        return;
    done = true;
    InitHeap();
    InitStrings();
    InitFiles();
    InitTaggedValueModule();
    HWTypeInfoHandler::ReadSettings();
}

LogCapture::LogCapture() {
    testing::internal::CaptureStdout();
}

LogCapture::~LogCapture() {
    Text();
}

std::string LogCapture::Text() {
    if (open_) {
        std::fflush(stdout);
        text_ = testing::internal::GetCapturedStdout();
        open_ = false;
    }
    return text_;
}

int LogCapture::Count(const std::string& text) {
    const std::string& all = Text();
    int count = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size()))
        ++count;
    return count;
}

HWUnitInfo* NewUnit(uint32_t number, const char* description) {
    return NewHWUnitInfo(new HWTypeIdentifier(number), description, "", kDefaultIconType, 0, 0, 0, 0, 0, 0);
}

HWUnitInfo* NewUnit(const GUID& guid, const char* description) {
    return NewHWUnitInfo(new HWTypeIdentifier(guid), description, "", kDefaultIconType, 0, 0, 0, 0, 0, 0);
}

void* StringList(const std::vector<const char*>& texts) {
    void* list = nullptr;
    __NewList(0, &list);
    for (const char* text : texts)
        AddStringToList(text, list);
    return list;
}

GUID MakeGuid(uint32_t data1, uint8_t last) {
    GUID guid{};
    guid.Data1 = data1;
    guid.Data4[7] = last;
    return guid;
}

std::string MutateText(const std::string& seed, const std::vector<std::string>& fragments, int maxEdits,
                       std::mt19937& random) {
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
    std::string text = seed;
    for (int edits = 1 + static_cast<int>(pick(static_cast<size_t>(maxEdits))); edits > 0; --edits) {
        switch (pick(5)) {
        case 0:
            if (!text.empty())
                text[pick(text.size())] = static_cast<char>(random());
            break;
        case 1:
            text.insert(pick(text.size() + 1), fragments[pick(fragments.size())]);
            break;
        case 2:
            if (!text.empty())
                text.erase(pick(text.size()), 1 + pick(16));
            break;
        case 3: {
            size_t from = pick(text.size() + 1);
            text.insert(pick(text.size() + 1), text.substr(from, pick(80)));
            break;
        }
        default:
            text.resize(pick(text.size() + 1));
            break;
        }
    }
    return text;
}

HWUnitInfo* NewFullUnit() {
    HWUnitInfo* u = NewHWUnitInfo(new HWTypeIdentifier(0x0AB10001u), "DI test unit", "Sixteen inputs",
                                  kDefaultIconType, 0x808, 7, 64, 1000, 1, 0);
    u->SessionID = {0x11223344, 0x5566, 0x7788, {0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01}};
    u->AutoCreateSubUnits = 2;
    u->DiscreteNumbering = 1;

    SubUnitType entries[2];
    entries[0].pHWUnitID = new HWTypeIdentifier(0x0AB20001u);
    entries[0].Instances = 2;
    entries[0].Positions = {1, 2, 3};
    entries[0].DefaultPositions = {1};
    entries[0].FixedPositions = {1};
    entries[1].pHWUnitID = new HWTypeIdentifier(GUID{0xA1B2C3D4, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}});
    u->pSubUnitTypes = NewSubUnitTypes(2, entries);
    u->NrOfSubUnits = 3;
    u->puHWLogicalVal = NewHWLogicalVal({1, 2, 3});
    u->puAllowedSiblingPositions = NewHWPositions({0, 4});
    u->NrOfChannels = 2;
    u->NrOfParameters = 2;
    SetInterfaceInfo(u, 5, 0, 1, GUID{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}},
                     GUID_NULL);
    SetConnectionInfo(u, 1, 1, 2);

    IoUnitStatusEntry status{3, {1, 2, 3, 4}};
    IoUnitStatusEntry extStatus{0x80, {5, 6, 7, 8}};
    u->puHWIoUnitStatus = NewHWIoUnitStatus(1, &status, 1, &extStatus);
    uint32_t statusType = 3;
    uint32_t extStatusType = 0x80;
    pString text = __CreateString(0, "Error");
    pString extText = __CreateString(0, "Ext");
    u->puHWUnitStatusText = NewHWUnitStatusText(1, &statusType, &text, 1, &extStatusType, &extText);
    uint32_t bit = 0x10;
    int32_t indication = 1, trigger = 2, severity = 3, ne107 = 4;
    u->puHWUnitStatusSeverity = NewHWUnitStatusSeverity(2, &bit, &indication, &trigger, &severity, &ne107, 1);
    const uint8_t redundancyBytes[] = {0xDE, 0xAD};
    u->puHWRedundancyInfo =
        NewHWRedundancyInfo(38, 1, 1, 0, 1, 0, NewHWByteData(redundancyBytes, 2), 1, 4, 3, 0, 1);
    u->puHWExtConfigInfo = NewHWExtConfigInfo(1, 0, 1, 0);
    u->pAutoAttachInfo = NewAutoAttachInfo({{MakeGuid(0xAAAA0001), {0, 1}}}, MakeGuid(0xBBBB0001));

    const uint32_t copy2[] = {0x10000, 2};
    AddHWChannelInfo(u, 1, "Ch2", StringList({"Alt2"}), 0, 0, kChannelBoolIn, 100, 2, copy2, 0, nullptr, 0,
                     0);
    const uint32_t copy1[] = {7};
    const uint16_t excl1[] = {1};
    AddHWChannelInfo(u, 0, "Ch1", StringList({"A", "B"}), 1, 3, kChannelBoolOut, 101, 1, copy1, 1, excl1, 2,
                     1);

    EnumValue enumValues[2] = {{__CreateString(0, "0..10 V"), 0, StringList({"V10"})},
                               {__CreateString(0, "4..20 mA"), 1, nullptr}};
    HWParVal* enumSet = AddEnumParVal(u, 5, "", 2, enumValues);
    AddLimitsParVal(u, 6, kParamInt, "ms", HWLimits{1, 100, 2, 50});
    EnumRangeValue rangeValue{__CreateString(0, "R"), 3, 10, 0, 11, 1, 12, 2, 1, nullptr};
    AddEnumRangeParVal(u, 7, "", 1, &rangeValue);
    EnumControlValue controlValue{__CreateString(0, "Hold"), 0, 0, nullptr};
    AddEnumControlParVal(u, 8, "", 1, &controlValue);
    EnumDiagValue diagValues[2] = {{__CreateString(0, "b"), 1, 1, 0x4, 0},
                                   {__CreateString(0, "b"), 2, 32, 0, 0x2}};
    HWDiagVal* diagSet = AddHWDiagVal(u, 2, 8, 2, diagValues);

    HWDefaultValue enumDefault{};
    enumDefault.Value = 1;
    HWParamInfo* range = AddHWParamInfo(
        u, "Range", nullptr, "Input range", enumDefault, kParamEnum, 0, HWParamFlags{1, 0, 0, 1, 0}, 0xFFFF,
        1, 0, 5, 3, HWParamCode{2, 1, 0, 0x40}, NewHWOSPInfo(1, 3, "Out", 4, 5), NewHWxSPInfo(1, 3, 9));
    range->Index = 0;
    range->puHWParVal = enumSet;
    HWDefaultValue textDefault{};
    textDefault.String = __CreateString(0, "abc");
    HWParamInfo* tag = AddHWParamInfo(u, "Tag", StringList({"Name"}), "", textDefault, kParamString, 2,
                                      HWParamFlags{}, 1, 0, 1, 0, 0, HWParamCode{}, nullptr, nullptr);
    tag->Index = 1;

    const HWWordEntry inWord{0x1234, 0};
    const HWByteEntry outByte{0xAB, 1};
    const uint8_t package[] = {1, 2, 3};
    HWByteData* packages[] = {NewHWByteData(package, 3)};
    SetHWConfigInfo(u, HWConfigAreas{0x21, kWordArea, 8, 0, 8, kByteArea, 4, 0, 4}, NewHWWord(1, &inWord),
                    NewHWByte(1, &outByte), nullptr, NewHWCIGIOConnData(1, packages, 1), 0);
    SetHWConfigInfo(u, HWConfigAreas{0x22, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr, nullptr, nullptr, nullptr, 1);

    HWDiagInfo* diag = AddHWDiagInfo(u, 20, "x", "y", 0, 4, 2, 1, 2, 3, 1);
    diag->puHWDiagVal = diagSet;
    AddHWDiagInfo(u, 21, nullptr, nullptr, 0, 1, 0, 0, 0, 0, 0);

    u->HWDCRC = 0x1A2B;
    SetDiagnosticsInfo(u, 2, 2);
    u->BackgroundUnderOverflow = 0;
    return u;
}

// ---- FakeModel ----

namespace {

FakeType* ToFake(const HWType* type) {
    return reinterpret_cast<FakeType*>(const_cast<HWType*>(type));
}
FakeLibrary* ToFake(const HWLibraryUnit* library) {
    return reinterpret_cast<FakeLibrary*>(const_cast<HWLibraryUnit*>(library));
}
FakeFile* ToFake(const HWFileObject* file) {
    return reinterpret_cast<FakeFile*>(const_cast<HWFileObject*>(file));
}

} // namespace

FakeModel::FakeModel() {
    SetHWTypeInfoModel(this);
}

FakeModel::~FakeModel() {
    // Units that went to the process-wide undefined type when their type was removed leave it with the
    // model, so that no later test finds them there.
    if (IHWTypeInfo* undefined = HWTypeInfoHandler::GetInstance()->GetUndefinedHWTypeInfo()) {
        for (auto& unit : units)
            undefined->RemoveHWUnitReference(AsUnit(unit.get()));
    }
    SetHWTypeInfoModel(nullptr);
}

FakeLibrary* FakeModel::AddLibrary(const char* name, const GUID& guid) {
    libraries.push_back(std::make_unique<FakeLibrary>());
    libraries.back()->name = name;
    libraries.back()->guid = guid;
    return libraries.back().get();
}

FakeType* FakeModel::AddType(FakeLibrary* library, const char* idText, const GUID& guid) {
    library->types.push_back(std::make_unique<FakeType>());
    FakeType* type = library->types.back().get();
    type->library = library;
    type->idText = idText;
    type->guid = guid;
    return type;
}

FakeUnit* FakeModel::AddUnit(IHWTypeInfo* type, FakeConfiguration* configuration) {
    units.push_back(std::make_unique<FakeUnit>());
    FakeUnit* unit = units.back().get();
    unit->type = type;
    unit->configuration = configuration;
    if (type != nullptr)
        type->AddHWUnitReference(AsUnit(unit));
    return unit;
}

HWType* FakeModel::GetOrCreateHWType(HWLibraryUnit* library, const CString& idText, const CString& name) {
    FakeLibrary* fake = ToFake(library);
    if (fake == nullptr)
        return nullptr;
    for (auto& type : fake->types) {
        if (type->idText.CompareNoCase(idText) == 0) {
            type->name = name;
            return AsHWType(type.get());
        }
    }
    FakeType* type = AddType(fake, idText, MakeGuid(++nextGuid));
    type->name = name;
    type->changed = true;
    return AsHWType(type);
}

GUID FakeModel::GetLibraryGUID(const HWLibraryUnit* library) {
    return ToFake(library)->guid;
}

CString FakeModel::GetLibraryName(const HWLibraryUnit* library) {
    return ToFake(library)->name;
}

bool FakeModel::IsInHWLibrariesFolder(const HWLibraryUnit* library) {
    return ToFake(library)->inHWLibrariesFolder;
}

int32_t FakeModel::GetLibraryState(const HWLibraryUnit* library) {
    return ToFake(library)->state;
}

// As a library type object's destructor does: its type information leaves the registry.
void FakeModel::DeleteAndReportChange(HWLibraryUnit* library, HWType* type) {
    FakeLibrary* fake = ToFake(library);
    FakeType* deleted = ToFake(type);
    if (deleted->typeInfo != nullptr)
        HWTypeInfoHandler::GetInstance()->RemoveHWTypeInfo(deleted->typeInfo);
    std::erase_if(fake->types, [deleted](const std::unique_ptr<FakeType>& t) { return t.get() == deleted; });
    ++fake->deletedTypes;
}

void FakeModel::SetHWTypeName(HWType* type, const CString& name) {
    ToFake(type)->name = name;
}

void FakeModel::GetHWDFileNameParts(const HWType* type, CString& folder, CString& fileName,
                                    CString& extension) {
    folder = ToFake(type)->folder;
    fileName = ToFake(type)->hwdFileName;
    extension = "hwd";
}

void FakeModel::RefreshHWDFile(HWType* type) {
    FakeType* fake = ToFake(type);
    ++fake->refreshes;
    files.push_back(std::make_unique<FakeFile>());
    files.back()->path = fake->folder + "/" + fake->hwdFileName + ".hwd";
    fake->files[HWTypeFile::HWDFile] = files.back().get();
}

HRESULT FakeModel::ExtractFile(HWFileObject* file) {
    ++ToFake(file)->extractions;
    return ToFake(file)->extractResult;
}

GUID FakeModel::GetHWTypeGUID(const HWType* type) {
    return ToFake(type)->guid;
}

HWLibraryUnit* FakeModel::GetHWLibrary(const HWType* type) {
    return AsLibrary(ToFake(type)->library);
}

void FakeModel::SetHWTypeInfo(HWType* type, IHWTypeInfo* typeInfo) {
    ToFake(type)->typeInfo = typeInfo;
}

void FakeModel::SetChanged(HWType* type) {
    ToFake(type)->changed = true;
}

HWFileObject* FakeModel::GetTypeFile(const HWType* type, HWTypeFile file) {
    auto found = ToFake(type)->files.find(file);
    return found != ToFake(type)->files.end() ? AsFile(found->second) : nullptr;
}

std::vector<HWFileObject*> FakeModel::GetPHControllerFiles(const HWType* type) {
    std::vector<HWFileObject*> result;
    for (FakeFile* file : ToFake(type)->phControllerFiles)
        result.push_back(AsFile(file));
    return result;
}

CString FakeModel::GetCompleteFileName(const HWFileObject* file) {
    return ToFake(file)->path;
}

CString FakeModel::GetFileVersion(const HWFileObject* file) {
    return ToFake(file)->version;
}

int64_t FakeModel::GetFileTimeStamp(const HWFileObject* file) {
    return ToFake(file)->timeStamp;
}

CString FakeModel::GetFirmwareBuildVersion(const HWFileObject* firmwareFile) {
    return ToFake(firmwareFile)->buildVersion;
}

void FakeModel::SetUndefinedHWType(CC_Objects::IHWUnit* unit) {
    FakeUnit* fake = FromUnit(unit);
    IHWTypeInfo* undefined = HWTypeInfoHandler::GetInstance()->GetUndefinedHWTypeInfo();
    if (fake->type == undefined)
        return;
    if (fake->type != nullptr)
        fake->type->RemoveHWUnitReference(unit);
    fake->type = undefined;
    undefined->AddHWUnitReference(unit);
}

void FakeModel::SetHWTypeRef(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo) {
    FakeUnit* fake = FromUnit(unit);
    if (fake->type != nullptr)
        fake->type->RemoveHWUnitReference(unit);
    fake->type = typeInfo;
    typeInfo->AddHWUnitReference(unit);
}

void FakeModel::UnlinkFromHWTypeInfo(CC_Objects::IHWUnit* unit) {
    ++FromUnit(unit)->unlinks;
}

void FakeModel::LinkToHWTypeInfo(CC_Objects::IHWUnit* unit) {
    ++FromUnit(unit)->links;
}

CC_Objects::IHWConfiguration* FakeModel::GetHWConfiguration(CC_Objects::IHWUnit* unit) {
    return AsConfiguration(FromUnit(unit)->configuration);
}

void FakeModel::StoreHWUnits(const HWUnitReferenceList& list, bool flag) {
    EXPECT_TRUE(flag);
    std::vector<FakeUnit*> stored;
    for (CC_Objects::IHWUnit* unit : list)
        stored.push_back(FromUnit(unit));
    storedLists.push_back(stored);
}

IHWTypeInfo* FakeModel::GetHWTypeInfo(CC_Objects::IHWUnit* unit) {
    return FromUnit(unit)->type;
}

bool FakeModel::IsPositionFree(CC_Objects::IHWUnit* unit, uint16_t position) {
    return FromUnit(unit)->taken.count(position) == 0;
}

bool FakeModel::CanAddSubUnit(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo, uint16_t position) {
    return typeInfo != nullptr && !typeInfo->IsNotInsertable() &&
           FromUnit(unit)->refused.count(position) == 0;
}

bool FakeModel::IsPositionAvailable(CC_Objects::IHWUnit* unit, IHWTypeInfo*, uint16_t position) {
    return FromUnit(unit)->taken.count(position) == 0 && FromUnit(unit)->refused.count(position) == 0;
}

bool FakeModel::IsCompatiblePHControllerFile(const CString& path, uint32_t, uint32_t, const CString&,
                                             CString& errorText) {
    checkedFiles.push_back(path.str());
    for (auto& library : libraries) {
        for (auto& type : library->types) {
            for (FakeFile* file : type->phControllerFiles) {
                if (file->path == path) {
                    errorText = file->errorText;
                    return file->compatible;
                }
            }
        }
    }
    return false;
}

} // namespace hwd_test
