// The checks of a finished unit record, run once its text parsed without a stopping error and before
// its CRC: every check reports and goes on, so that one parse shows every fault of a definition. The
// checks also complete the record: derived attribute bits, parameter order and numbers, the links to
// value sets and diagnostic values, and the hidden unit-status channel.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "runtime/base/string_convert.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"
#include "source/ApplicationLayer/io_framework/HWDescription/copy_routine_table.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/safety_copy_routines.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kConnectableAttribute = 0x20;
constexpr uint32_t kHasIOChannelsAttribute = 0x40;
constexpr uint32_t kGroup700Attribute = 0x80;
constexpr uint32_t kGroup800Attribute = 0x100;
constexpr uint32_t kGroup100Attribute = 0x200;
constexpr uint32_t kGroup200Attribute = 0x400;
constexpr uint32_t kDeprecatedAutoAttachAttribute = 0x8000;
constexpr uint32_t kCIGIOSystemType = 4;
constexpr uint32_t kCIGInterface = 24;
constexpr int32_t kControllerIcon = 41;
constexpr uint32_t kStatusRoutine = 900;
constexpr uint32_t kStatusCopyParameter = 0x50000;
constexpr int32_t kSafetyIOSIL = 2;
// Plain session-log lines, as the parse messages are written.
constexpr int32_t kCopyRoutineNoteLevel = 3;
constexpr uint16_t kMaxEnumRangeParameters = 65535;
// Classes of a copy parameter's value, in its high 16 bits.
constexpr uint32_t kInAreaClass = 3;
constexpr uint32_t kOutAreaClass = 4;

template <class T> std::vector<T*> ElementsOf(void* list, int32_t type = -1) {
    std::vector<T*> elements;
    for (void* e = list != nullptr ? First(list) : nullptr; e != nullptr; e = SuccElem(e))
        if (type < 0 || ElemType(e) == static_cast<uint32_t>(type))
            elements.push_back(static_cast<T*>(e));
    return elements;
}

std::string TextOf(const CountedString* s) {
    if (s == nullptr)
        return {};
    CString text;
    pStringToCString(s, text);
    return text.str();
}

std::string LowerText(const CountedString* s) {
    std::string text = TextOf(s);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

// The type identifier as the messages show it: filled with zeros to eight characters.
std::string TypeIdText(const HWUnitInfo* unit) {
    if (unit->pHWUnitID == nullptr)
        return "00000000";
    CString text;
    unit->pHWUnitID->ToString(text, true);
    std::string id = text.str();
    if (id.size() < 8)
        id.insert(0, 8 - id.size(), '0');
    return id;
}

std::string Formatted(const char* format, auto... values) {
    CString text;
    text.Format(format, values...);
    return text.str();
}

// Blanks and line feeds at both ends go.
void TrimText(pString& s) {
    if (s == nullptr)
        return;
    const std::string text = TextOf(s);
    const size_t first = text.find_first_not_of(" \n");
    const std::string trimmed = first == std::string::npos
                                    ? std::string()
                                    : text.substr(first, text.find_last_not_of(" \n") - first + 1);
    if (trimmed.size() == text.size())
        return;
    DeleteString(&s);
    s = __CreateString(0, trimmed.c_str());
}

// The checks, in their order; each works on the parser's record and reports through the parser.
class UnitChecks {
public:
    UnitChecks(HWDParser& parser) : m_parser(parser), m_unit(*parser.Unit()) {}

    void Run();

private:
    void Header();
    void DeprecatedAutoAttach();
    void CheckParameterNames();
    uint32_t CheckEnumRanges();
    void ParameterBitOffsets();
    void OrderParameters();
    void LinkValueSets();
    void Channels();
    void AddStatusChannel();
    void CheckChannelNames();
    void CheckCopyRoutine(HWChannelInfo* channel, uint32_t enumRanges);
    void Diagnostics();
    void DiagValues();
    void LinkDiagInfos();
    void Configuration();
    void CheckCIGIOData();

    bool AllowedToReport() const { return !m_parser.HasErrors(); }

    HWDParser& m_parser;
    HWUnitInfo& m_unit;
    uint32_t m_groups = 0;
    bool m_allSafety = true;
    HWChannelInfo* m_statusChannel = nullptr;
};

void UnitChecks::Run() {
    Header();
    DeprecatedAutoAttach();
    CheckParameterNames();
    const uint32_t enumRanges = CheckEnumRanges();
    ParameterBitOffsets();
    OrderParameters();
    LinkValueSets();
    m_unit.NrOfParameters = Cardinality(m_unit.lParamInfo);
    Channels();
    AddStatusChannel();
    CheckChannelNames();
    if (!m_unit.ChannelNamesAreIdentifiers)
        m_parser.Info("Channel names are not channel identifiers.", true);
    m_unit.Attributes |= m_groups;
    for (HWChannelInfo* channel : ElementsOf<HWChannelInfo>(m_unit.lChannelInfo))
        if (channel->DataType != kChannelStatusIn)
            m_unit.Attributes |= kHasIOChannelsAttribute;
    if (m_parser.SafetyIO() && !m_allSafety)
        m_parser.SemErr("Attribute SafetyIO on unit which uses non-safety copy routines.");
    for (HWChannelInfo* channel : ElementsOf<HWChannelInfo>(m_unit.lChannelInfo))
        CheckCopyRoutine(channel, enumRanges);
    Diagnostics();
    DiagValues();
    LinkDiagInfos();
    Configuration();
    CheckCIGIOData();
    if (!Empty(m_unit.lDiagInfo) && m_unit.puHWIoUnitStatus != nullptr)
        m_parser.SemErr("Not allowed to define both Diagnostics and IoUnitStatus.");
}

void UnitChecks::Header() {
    TrimText(m_unit.Description);
    TrimText(m_unit.Information);
    if (m_unit.pHWUnitID != nullptr && (m_unit.pHWUnitID->GetIntValue() & 0xFF800000u) == 0x0F000000u)
        m_unit.IconType = kControllerIcon;
    if (m_unit.ConnectType != 0)
        m_unit.Attributes |= kConnectableAttribute;
    if (m_unit.IoSysType == kCIGIOSystemType && (m_unit.Attributes & kConnectableAttribute) == 0) {
        m_parser.ErrOrWarn("IoSysType requires ConnectType, IoSysType ignored");
        m_unit.IoSysType = 0;
    }
    const HWConfigInfo* empty = m_unit.puHWEmptyConfigInfo;
    if (m_unit.ConnectType == 2 && empty == nullptr)
        m_parser.Info("ConnectType AllUnits without EmptyConfig.", true);
    else if (m_unit.ConnectType == 3 && empty == nullptr)
        m_parser.Info("ConnectType AllUnitsSkipCheck without EmptyConfig.", true);
}

void UnitChecks::DeprecatedAutoAttach() {
    if ((m_unit.Attributes & kDeprecatedAutoAttachAttribute) == 0)
        return;
    if (m_unit.pAutoAttachInfo == nullptr || m_parser.AutoAttachReinterpreted()) {
        if (m_unit.CLSID_Tav != GUID_NULL &&
            (m_unit.IoSysType == kCIGIOSystemType || m_unit.Interface == kCIGInterface)) {
            if (m_unit.pAutoAttachInfo == nullptr)
                m_unit.pAutoAttachInfo = NewAutoAttachInfo({}, m_unit.CLSID_Tav);
            else
                m_unit.pAutoAttachInfo->AutoAttachTo = m_unit.CLSID_Tav;
        } else {
            m_parser.ErrOrWarn("Reinterpretation of deprecated Attribute AutoAttach failed.");
        }
    } else {
        m_parser.SemErr("Attribute AutoAttach not allowed with AutoAttachInfo");
    }
    m_unit.Attributes &= ~kDeprecatedAutoAttachAttribute;
}

void UnitChecks::CheckParameterNames() {
    const std::vector<HWParamInfo*> params = ElementsOf<HWParamInfo>(m_unit.lParamInfo);
    std::set<std::string> names;
    for (HWParamInfo* param : params)
        names.insert(LowerText(param->Name));
    for (HWParamInfo* param : params)
        for (pString s : ElementsOf<CountedString>(param->lCompatibleStrings))
            if (!names.insert(LowerText(s)).second)
                m_parser.SemErr(
                    Formatted("Parameter name is not unique: \"%s\".", TextOf(s).c_str()).c_str());
}

uint32_t UnitChecks::CheckEnumRanges() {
    const std::vector<HWParamInfo*> params = ElementsOf<HWParamInfo>(m_unit.lParamInfo);
    uint32_t count = 0;
    for (HWParamInfo* param : params)
        if (param->DataType == kParamEnumRange)
            ++count;
    if (count >= kMaxEnumRangeParameters)
        m_parser.ErrOrWarn(
            Formatted("Too many EnumRange parameters. ID: '%s'\n", TypeIdText(&m_unit).c_str()).c_str());
    for (HWParamInfo* param : params)
        if (param->Corresponding != kNoCorrespondingParam && param->Corresponding >= count)
            m_parser.ErrOrWarn(Formatted("Illegal Corresponding Value (=%d), (max=%d). ID: '%s'\n",
                                         int(param->Corresponding), int(count) - 1,
                                         TypeIdText(&m_unit).c_str())
                                   .c_str());
    return count;
}

void UnitChecks::ParameterBitOffsets() {
    for (HWParamInfo* param : ElementsOf<HWParamInfo>(m_unit.lParamInfo)) {
        if (param->ParamCode.BitOffset == 0)
            continue;
        if ((param->ParamCode.ParamFlags & kParamFlagRealParam) != 0)
            m_parser.ErrOrWarn("Parameter with DataType Real has BitOffset");
        else if ((param->ParamCode.ParamFlags & kParamFlagStringParam) != 0)
            m_parser.SemErr("Parameter with DataType String has BitOffset");
    }
}

// Externally visible parameters go behind the others and hidden ones behind those; then the numbers.
void UnitChecks::OrderParameters() {
    if (m_unit.lParamInfo == nullptr)
        return;
    std::vector<HWParamInfo*> params = ElementsOf<HWParamInfo>(m_unit.lParamInfo);
    auto rank = [](const HWParamInfo* p) {
        return p->Visibility == kParamExternalVisible ? 1 : p->Visibility == kParamHidden ? 2 : 0;
    };
    std::stable_sort(params.begin(), params.end(),
                     [&](const HWParamInfo* a, const HWParamInfo* b) { return rank(a) < rank(b); });
    uint32_t index = 0;
    for (HWParamInfo* param : params) {
        TakeOut(param);
        Into(param, m_unit.lParamInfo);
        param->Index = index++;
    }
}

bool DefaultFits(const HWParamInfo* param, const HWParVal* set) {
    const uint32_t value = param->DefaultValue.Value;
    switch (param->DataType) {
    case kParamInt: {
        const HWLimits& limits = *ParValLimits(const_cast<HWParVal*>(set));
        const auto v = static_cast<int32_t>(value);
        return v >= static_cast<int32_t>(limits.Min) && v <= static_cast<int32_t>(limits.Max);
    }
    case kParamReal: {
        const HWLimits& limits = *ParValLimits(const_cast<HWParVal*>(set));
        float v, min, max;
        std::memcpy(&v, &value, sizeof v);
        std::memcpy(&min, &limits.Min, sizeof min);
        std::memcpy(&max, &limits.Max, sizeof max);
        return !(v < min) && !(v > max);
    }
    case kParamEnum:
    case kParamEnumRange:
    case kParamEnumControl:
        return value < set->NrOfValues;
    default:
        return true;
    }
}

void UnitChecks::LinkValueSets() {
    const std::vector<HWParVal*> sets = ElementsOf<HWParVal>(m_unit.lSystemData, vHWParVal);
    for (HWParamInfo* param : ElementsOf<HWParamInfo>(m_unit.lParamInfo)) {
        param->puHWParVal = nullptr;
        if (param->DataType == kParamBool || param->DataType == kParamString)
            continue;
        for (HWParVal* set : sets)
            if (set->ParValIndex == param->ParValIndex && set->DataType == param->DataType) {
                param->puHWParVal = set;
                break;
            }
        if (param->puHWParVal == nullptr) {
            m_parser.SemErr(Formatted("ParValIndex %d mismatch on '%s', ID: '%s'", int(param->ParValIndex),
                                      TextOf(param->Description).c_str(), TypeIdText(&m_unit).c_str())
                                .c_str());
        } else if (!DefaultFits(param, param->puHWParVal)) {
            m_parser.ErrOrWarn(Formatted("Parameter using ParValIndex %d has illegal default value.",
                                         int(param->ParValIndex))
                                   .c_str());
        }
    }
}

void UnitChecks::Channels() {
    bool afterStatus = false;
    bool lastReported = false;
    const HWChannelInfo* previous = nullptr;
    for (HWChannelInfo* channel : ElementsOf<HWChannelInfo>(m_unit.lChannelInfo)) {
        const uint32_t routine = channel->Routine;
        if (IsCopyRoutineGroup700(routine))
            m_groups |= kGroup700Attribute;
        if (IsCopyRoutineGroup800(routine))
            m_groups |= kGroup800Attribute;
        if (IsCopyRoutineGroup100(routine))
            m_groups |= kGroup100Attribute;
        if (IsCopyRoutineGroup200(routine))
            m_groups |= kGroup200Attribute;
        m_allSafety = m_allSafety && (IsSafetyCopyRoutine(routine) || routine == kStatusRoutine);
        if (afterStatus && !lastReported) {
            m_parser.SemErr("UnitStatus channel must be last.");
            lastReported = true;
        }
        if (channel->DataType == kChannelStatusIn) {
            afterStatus = true;
            m_statusChannel = channel;
        }
        if (previous != nullptr && previous->Number == channel->Number)
            m_parser.SemErr(
                Formatted("Duplicate Channel Number (16#%04X)", unsigned(channel->Number)).c_str());
        if (m_parser.SafetyIO() && routine != kStatusRoutine)
            channel->SIL = kSafetyIOSIL;
        previous = channel;
    }
}

void UnitChecks::AddStatusChannel() {
    if (m_statusChannel == nullptr) {
        uint32_t number = 0;
        if (m_unit.lChannelInfo != nullptr && !Empty(m_unit.lChannelInfo))
            number = static_cast<HWChannelInfo*>(Last(m_unit.lChannelInfo))->Number + 1u;
        if (number > 0xFFFF) {
            m_parser.SemErr("Could not add UnitStatus channel.");
        } else {
            const uint32_t parameter = kStatusCopyParameter;
            m_statusChannel =
                AddHWChannelInfo(&m_unit, static_cast<uint16_t>(number), "UnitStatus", nullptr, 1, 0,
                                 kChannelStatusIn, kStatusRoutine, 1, &parameter, 0, nullptr, 0, 0);
        }
    }
    m_unit.NrOfChannels = m_unit.lChannelInfo != nullptr ? Cardinality(m_unit.lChannelInfo) : 0;
}

void UnitChecks::CheckChannelNames() {
    const std::vector<HWChannelInfo*> channels = ElementsOf<HWChannelInfo>(m_unit.lChannelInfo);
    std::set<std::string> names;
    for (HWChannelInfo* channel : channels)
        if (!channel->Hidden)
            names.insert(LowerText(channel->ChannelName));
    for (HWChannelInfo* channel : channels)
        for (pString s : ElementsOf<CountedString>(channel->lCompatibleStrings)) {
            if (!m_unit.ChannelNamesAreIdentifiers) {
                m_parser.SemErr(
                    "CompatibleStrings for ChannelName is only allowed when the ChannelName is used "
                    "for identification.");
                return;
            }
            if (!names.insert(LowerText(s)).second)
                m_parser.SemErr(Formatted("Channel name is not unique: \"%s\".", TextOf(s).c_str()).c_str());
        }
}

void UnitChecks::CheckCopyRoutine(HWChannelInfo* channel, uint32_t enumRanges) {
    const uint32_t routine = channel->Routine;
    if (routine >= 1000 && routine <= 1999)
        return;
    bool reported = false;
    auto error = [&](const std::string& text) {
        m_parser.SemErr(text.c_str());
        reported = true;
    };
    auto strictError = [&](const std::string& text) {
        m_parser.ErrOrWarn(text.c_str());
        reported = true;
    };
    int32_t status = 0;
    const int32_t dataType = GetCopyRoutineDataType(routine, status);
    if (status != 0) {
        error("Invalid RoutineID for copyroutine");
    } else if (AllowedToReport()) {
        const uint16_t count = GetCopyRoutineParameterCount(routine, status);
        if (status != 0) {
            error("Invalid RoutineID for copyroutine");
        } else if (channel->DataType != dataType) {
            error("Assigned copyroutine of wrong datatype");
        } else if (channel->NrOfCopyParameters != count) {
            error("Wrong number of copyparameters");
        } else {
            const HWConfigInfo* config = m_unit.puHWConfigInfo;
            for (uint16_t i = 0; i < count && AllowedToReport(); ++i) {
                const int32_t kind = GetCopyRoutineParameterClass(routine, i, status);
                if (status != 0) {
                    error("Unable to fetch CopyRoutineParameterType");
                    continue;
                }
                const uint32_t parameterClass = channel->CopyParameters[i] >> 16;
                const uint32_t value = channel->CopyParameters[i] & 0xFFFF;
                if (kind == kCopyParamValueRef &&
                    (parameterClass == kInAreaClass || parameterClass == kOutAreaClass)) {
                    if (config == nullptr)
                        strictError("No memory size specified");
                    else if (value >=
                             (parameterClass == kInAreaClass ? config->InAreaSize : config->OutAreaSize))
                        error("Offset larger than specified memory size");
                } else if (kind == kCopyParamChannelRangeRef && value >= enumRanges) {
                    strictError(
                        Formatted("Invalid ChannelRangeRef %i, max %i", int(value), int(enumRanges) - 1));
                }
            }
        }
    }
    if (reported)
        mPrint(kCopyRoutineNoteLevel, "Description '%s', ID: '%s', Channel: %d",
               TextOf(m_unit.Description).c_str(), TypeIdText(&m_unit).c_str(), int(channel->Number));
}

void UnitChecks::Diagnostics() {
    const std::vector<HWDiagInfo*> infos = ElementsOf<HWDiagInfo>(m_unit.lDiagInfo);
    if (AllowedToReport())
        for (size_t i = 0; i < infos.size(); ++i)
            for (size_t j = i + 1; j < infos.size(); ++j)
                if (infos[i]->Number == infos[j]->Number)
                    m_parser.ErrOrWarn(
                        Formatted("Multiple diagnostics channels with number %i", int(infos[j]->Number))
                            .c_str());
    if (m_unit.ConnectType == 0) {
        if (m_unit.ModuleOffset != 0)
            m_parser.SemErr("ModuleOffset is only allowed on connectable units.");
        if (m_unit.CompileRule != 0)
            m_parser.SemErr("CompileRule is only allowed on connectable units.");
    }
}

void UnitChecks::DiagValues() {
    if (!AllowedToReport())
        return;
    std::set<uint32_t> indexes;
    // Only value sets narrower than 32 bits take part: a full-width set holds any value.
    for (HWDiagVal* values : ElementsOf<HWDiagVal>(m_unit.lSystemData, vHWDiagVal)) {
        if (values->DiagDataSize >= 32)
            continue;
        if (!indexes.insert(values->DiagValueIndex).second)
            m_parser.SemErr(
                Formatted("More than one DiagValue has DiagValueIndex '%d'", int(values->DiagValueIndex))
                    .c_str());
        const uint64_t limit = uint64_t{1} << values->DiagDataSize;
        for (uint32_t i = 0; i < values->NrOfValues; ++i)
            if (values->Values[i].Value >= limit) {
                m_parser.SemErr(Formatted("DiagValue does not zid within DataSize \n \"%s\"\t16#%08X",
                                          TextOf(values->Values[i].Text).c_str(), values->Values[i].Value)
                                    .c_str());
                break;
            }
    }
}

void UnitChecks::LinkDiagInfos() {
    const std::vector<HWDiagVal*> values = ElementsOf<HWDiagVal>(m_unit.lSystemData, vHWDiagVal);
    for (HWDiagInfo* info : ElementsOf<HWDiagInfo>(m_unit.lDiagInfo)) {
        if (m_statusChannel != nullptr && info->Number <= m_statusChannel->Number)
            m_parser.SemErr(
                Formatted("DiagInfo Channel Number '%d' is not larger than the UnitStatus Channel "
                          "Number '%d'",
                          int(info->Number), int(m_statusChannel->Number))
                    .c_str());
        info->puHWDiagVal = nullptr;
        if (info->DataType != kDiagEnumDiag)
            continue;
        HWDiagVal* found = nullptr;
        for (HWDiagVal* set : values)
            if (set->DiagValueIndex == info->DiagValueIndex) {
                found = set;
                break;
            }
        if (found == nullptr)
            m_parser.SemErr(Formatted("DiagInfo Number '%d' has invalid DiagValueIndex '%d'",
                                      int(info->Number), int(info->DiagValueIndex))
                                .c_str());
        else if (found->DataType != info->DataType)
            m_parser.SemErr(
                Formatted("Data type mismatch fo DiagInfo Number '%d'", int(info->Number)).c_str());
        else
            info->puHWDiagVal = found;
    }
}

// The offsets of a value list against the size of its area; the first that does not fit is reported.
void CheckAreaOffsets(HWDParser& parser, const HWUnitInfo& unit, const void* list, uint16_t size,
                      const char* format) {
    if (list == nullptr)
        return;
    std::vector<uint32_t> offsets;
    if (ElemType(list) == vHWWord) {
        const auto* words = static_cast<const HWWord*>(list);
        for (uint32_t i = 0; i < words->NrOfValues; ++i)
            offsets.push_back(words->Values[i].WordOffset);
    } else {
        const auto* bytes = static_cast<const HWByte*>(list);
        for (uint32_t i = 0; i < bytes->NrOfValues; ++i)
            offsets.push_back(bytes->Values[i].ByteOffset);
    }
    for (uint32_t offset : offsets)
        if (offset >= size) {
            parser.SemErr(
                Formatted(format, TextOf(unit.Description).c_str(), TypeIdText(&unit).c_str(), int(offset))
                    .c_str());
            return;
        }
}

void UnitChecks::Configuration() {
    const HWConfigInfo* config = m_unit.puHWConfigInfo;
    if (config == nullptr)
        return;
    CheckAreaOffsets(m_parser, m_unit, config->puInValues, config->InAreaSize,
                     "Definition '%s', ID: '%s' \n Invalid InAreaOffset %i");
    CheckAreaOffsets(m_parser, m_unit, config->puOutValues, config->OutAreaSize,
                     "Definition '%s', ID: '%s'\nInvalid OutOffset %i");
    // The configuration data has no area of its own to be checked against.
    if (config->puHWCIGIOConnData != nullptr && config->puHWCIGIOConnData->SynchronizeDataExchange &&
        (m_unit.Attributes & kConnectableAttribute) == 0)
        m_parser.ErrOrWarn("SynchronizeDataExchange without ConnectionInfo.");
}

void UnitChecks::CheckCIGIOData() {
    const HWCIGIOConnData* conn =
        m_unit.puHWConfigInfo != nullptr ? m_unit.puHWConfigInfo->puHWCIGIOConnData : nullptr;
    const uint32_t packages = conn != nullptr ? conn->NrOfPackages : 0;
    auto sizeOf = [&](uint32_t index) {
        const HWByteData* package = conn->Packages[index];
        return package != nullptr ? uint32_t{package->Length} : 0u;
    };
    IHWDParameters* accessor = CHWDParameters::GetInstance();
    for (HWParamInfo* param : ElementsOf<HWParamInfo>(m_unit.lParamInfo)) {
        if (param->ParamType != kParamTypeCIGIOData)
            continue;
        const HWParamCode& code = param->ParamCode;
        if (code.CIGIOIndex >= packages) {
            m_parser.ErrOrWarn(Formatted("Illegal CIGIOData index (%d).", int(code.CIGIOIndex)).c_str());
            continue;
        }
        const uint32_t required = accessor->GetEndOffset(param);
        if (sizeOf(code.CIGIOIndex) < required)
            m_parser.ErrOrWarn(
                Formatted("Illegal CIGIOData Offset (%d %d %d). Buffer size actual (%d), required (%d)",
                          int(code.Offset), int(code.BitOffset), int(code.CIGIOIndex),
                          int(sizeOf(code.CIGIOIndex)), int(required))
                    .c_str());
    }
    const HWRedundancyInfo* redundancy = m_unit.puHWRedundancyInfo;
    if (redundancy == nullptr || !redundancy->CIGIOData)
        return;
    if (redundancy->CIGIOIndex >= packages)
        m_parser.SemErr(
            Formatted("Illegal CIGIOData index in RedundancyInfo (%d).", int(redundancy->CIGIOIndex))
                .c_str());
    else if (redundancy->CIGIOByteOffset >= sizeOf(redundancy->CIGIOIndex))
        m_parser.SemErr(Formatted("Illegal CIGIOData Offset in RedundancyInfo (%d %d %d). Buffer size (%d).",
                                  int(redundancy->CIGIOByteOffset), int(redundancy->CIGIOBitOffset),
                                  int(redundancy->CIGIOIndex), int(sizeOf(redundancy->CIGIOIndex)))
                            .c_str());
}

} // namespace

void HWDParser::ValidateHWUnitInfo() {
    UnitChecks(*this).Run();
}
