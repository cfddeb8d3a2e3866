// "PARAMINFO": one parameter of the unit: its name and description, visibility and flags, data type
// and default, the value set it takes its values from, where its value goes, and its safe state.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_name_index.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_production_helpers.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <utility>

namespace {

constexpr int32_t kVisible = 0;
constexpr int32_t kHidden = 1;
constexpr int32_t kExternalVisible = 2;
constexpr int32_t kReadOnlyVisible = 3;
constexpr uint16_t kNoCorresponding = 0xFFFF;

// Which EnumRange parameters of the current block came before: they are to be listed visible ones
// first, then external-visible ones, then hidden ones.
bool gHiddenEnumRangeSeen = false;
bool gExternalVisibleEnumRangeSeen = false;

// What the parameter owns while it is read: freed unless a record takes it.
struct ParameterParts {
    hwd::StringListOwner compatibleNames;
    HWDefaultValue defaultValue{};
    int32_t dataType = kParamBool;
    HWOSPInfo* ospInfo = nullptr;
    HWxSPInfo* safeStateInfo = nullptr;

    ParameterParts() = default;
    ParameterParts(const ParameterParts&) = delete;
    ParameterParts& operator=(const ParameterParts&) = delete;
    ~ParameterParts() {
        if (dataType == kParamString)
            DeleteString(&defaultValue.String);
        if (ospInfo != nullptr)
            DeleteString(&ospInfo->OSPRefName);
        DisposeElem(&ospInfo);
        DisposeElem(&safeStateInfo);
    }
};

} // namespace

void HWDParser::ParamInfo(bool first) {
    if (first) {
        gHiddenEnumRangeSeen = false;
        gExternalVisibleEnumRangeSeen = false;
    }
    char name[kHWDMaxTokenLength + 1] = "";
    char description[kHWDMaxTokenLength + 1] = "";
    ParameterParts parts;
    int32_t visibility = kVisible;
    HWParamFlags flags;
    uint16_t corresponding = kNoCorresponding;
    int32_t compileType = 0;
    uint32_t parValIndex = 0;
    int32_t kind = 2;
    uint32_t number = 0;
    HWParamCode placement{};

    Expect(PARAMINFOSym, "ParamInfo");
    Expect(NAMESym, "Name");
    // Any token spelled as an identifier names the parameter, keywords too.
    if (m_bRunning && !IsIdentToken()) {
        SynErr(" IdentSym Expected");
    } else {
        if (m_bRunning) {
            GetTokenText(name, sizeof name);
            if (ParameterNames().Contains(name))
                ErrOrWarn("Parameter: Name already used");
        }
        Advance();
    }
    if (m_sym == COMPATIBLESTRINGSSym)
        CompatibleStrings(parts.compatibleNames.List(), true, true);
    Expect(DESCRIPTIONSym, "Description");
    if (Check(StringSym, "String")) {
        if (m_bRunning)
            GetString(description);
        Advance();
    }
    if (InSet(m_sym, kSetVisibility)) {
        visibility = m_sym == HIDDENSym            ? kHidden
                     : m_sym == EXTERNALVISIBLESym ? kExternalVisible
                                                   : kReadOnlyVisible;
        Advance();
    }
    // Each flag at most once, in this order.
    const std::pair<int32_t, uint8_t*> flagKeywords[] = {
        {CONSTANTSym, &flags.Constant},
        {ISCOMPUTEDSym, &flags.IsComputed},
        {HIDEFROMPHSym, &flags.HideFromPH},
        {USEINCOMPUTATIONSym, &flags.UseInComputation},
        {CHANGEREQUIRESRESTARTSym, &flags.ChangeRequiresRestart}};
    for (const auto& [keyword, flag] : flagKeywords) {
        if (m_sym == keyword) {
            *flag = 1;
            Advance();
        }
    }
    if (m_sym == CORRESPONDINGSym) {
        Advance();
        if (Check(IntSym, "Int")) {
            if (m_bRunning) {
                corresponding = hw_GetUShort();
                if (corresponding == kNoCorresponding)
                    SemErr("Corresponding value out of range");
            }
            Advance();
        }
    }
    if (m_sym == COMPILETYPESym) {
        Advance();
        hwd::ReadKeywordCode(*this, {{HWCONFIGSym, 1}, {IOCONNECTSym, 2}, {IOCONFIGSym, 4}}, 18, compileType);
    }
    hwd::ParamDatatype(*this, parts.dataType);
    if (m_bRunning && parts.dataType == kParamEnumRange) {
        if (visibility == kVisible || visibility == kReadOnlyVisible) {
            if (gHiddenEnumRangeSeen || gExternalVisibleEnumRangeSeen)
                ErrOrWarn("Visible EnumRange parameter after non visible EnumRange parameter");
        } else if (visibility == kExternalVisible) {
            if (gHiddenEnumRangeSeen)
                ErrOrWarn("ExternalVisible EnumRange parameter after hidden EnumRange parameter");
            gExternalVisibleEnumRangeSeen = true;
        } else {
            gHiddenEnumRangeSeen = true;
        }
    }
    Expect(DEFAULTSym, "Default");
    Default(parts.defaultValue, parts.dataType);
    const bool takesNoValueSet = parts.dataType == kParamString || parts.dataType == kParamBool;
    if (m_sym == PARVALINDEXSym) {
        Advance();
        if (Check(IntSym, "Int")) {
            if (m_bRunning) {
                parValIndex = hw_GetULong();
                if (takesNoValueSet)
                    ErrOrWarn("ParValIndex not allowed");
            }
            Advance();
        }
    } else if (m_bRunning && !takesNoValueSet) {
        ErrOrWarn("ParValIndex missing");
    }
    hwd::ParamType(*this, kind, number, placement);
    if (m_bRunning && (placement.ParamFlags & hwd::kStringParam) != 0) {
        if (parts.dataType != kParamString)
            SemErr("DataType String expected for StringParam");
        else if (kind != hwd::kCIGIOData)
            SemErr("ParamType CIGIOData expected for StringParam");
    }
    if (m_sym == OSPINFOSym)
        hwd::OSPInfo(*this, parts.ospInfo);
    else if (m_sym == SAFESTATEINFOSym)
        hwd::SafeStateInfo(*this, parts.safeStateInfo);
    if (m_bRunning && (placement.ParamFlags & hwd::kScaleToRange) != 0 && corresponding == kNoCorresponding)
        ErrOrWarn("ScaleToRange without Corresponding");
    Expect(ENDSym, "End");
    Expect(PARAMINFOSym, "ParamInfo");

    if (!m_bRunning)
        return;
    HWParamInfo* param =
        AddHWParamInfo(m_pUnit, name, parts.compatibleNames.Release(), description, parts.defaultValue,
                       parts.dataType, visibility, flags, corresponding, compileType, kind, parValIndex,
                       number, placement, parts.ospInfo, parts.safeStateInfo);
    parts.defaultValue = HWDefaultValue{};
    parts.ospInfo = nullptr;
    parts.safeStateInfo = nullptr;
    // The obsolete I/O data forms are read for the file's sake only.
    if (kind == hwd::kObsoleteIOData)
        ReleaseHWParamInfo(&param);
    else
        ParameterNames().Add(name);
}

void hwd::ParamDatatype(HWDParser& parser, int32_t& code) {
    parser.Expect(DATATYPESym, "Datatype");
    ReadKeywordCode(parser,
                    {{BOOLSym, kParamBool},
                     {INTSym, kParamInt},
                     {REALSym, kParamReal},
                     {ENUMSym, kParamEnum},
                     {ENUMRANGESym, kParamEnumRange},
                     {STRINGSym, kParamString},
                     {ENUMCONTROLSym, kParamEnumControl}},
                    19, code);
}
