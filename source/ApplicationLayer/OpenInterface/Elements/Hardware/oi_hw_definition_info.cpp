#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_definition_info.h"

#include "runtime/base/cstring.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_convert.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_configuration_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hwi_definition_queries.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <string>

namespace {

// The longest text read from a definition; a longer one is a read failure.
constexpr int32_t kDefinitionTextMaximum = kPooledStringMaximum;
constexpr uint32_t kLastExtendedStatusBit = 0x200000;
constexpr uint32_t kMaxCIGIOBuffers = 255;

// One counted string the accessors copy their texts into.
class TextBuffer {
public:
    TextBuffer() : text_(__NewString(0, kDefinitionTextMaximum)) {}
    ~TextBuffer() { DeleteString(&text_); }
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    pString get() { return text_; }
    std::string str() const { return std::string(StringTextPtr(text_), StringLength(text_)); }

private:
    pString text_;
};

std::string Decimal(int64_t value) {
    return std::to_string(value);
}

const char* ChannelDataTypeText(uint32_t code) {
    static const char* const kTexts[] = {"Bool_In",  "Bool_Out",  "Int_In", "Int_Out",  "Real_In",
                                         "Real_Out", "Status_In", "",       "Dword_In", "Dword_Out"};
    return code < sizeof kTexts / sizeof kTexts[0] ? kTexts[code] : "";
}

const char* ParameterDataTypeText(int32_t type) {
    static const char* const kTexts[] = {"",     "BOOL",      "INT",    "REAL",
                                         "ENUM", "ENUMRANGE", "STRING", "ENUMCONTROL"};
    return type >= 0 && type < 8 ? kTexts[type] : "";
}

const char* ParameterCodeText(int32_t code) {
    switch (code) {
    case kParamTypeNumbered:
        return "Numbered";
    case kParamTypeConfArea:
        return "ConfArea";
    case kParamTypeCIGIOData:
        return "CIGIOData";
    default:
        return "";
    }
}

const char* ControlSettingText(uint32_t setting) {
    static const char* const kTexts[] = {"HoldLastValue", "UseSafeValue", "ResetValue"};
    return setting < 3 ? kTexts[setting] : "";
}

class DefinitionWriter {
public:
    DefinitionWriter(XMLTextWriter& writer, IHWTypeInfo* info) : w_(writer), info_(info) {}

    // Each section leaves the status for the next; false ends the document early.
    bool Channels();
    bool Parameters();
    void Configuration(bool emptyConfig);
    void UnitStatus();

private:
    void Channel(HWChannelInfo* channel, const std::string& name);
    bool Parameter(HWParamInfo* param);
    bool ValueInfo(HWParamInfo* param, int32_t dataType);
    void AreaInitValues(HWConfigInfo* config, const char* element, int32_t areaType, bool input);

    XMLTextWriter& w_;
    IHWTypeInfo* info_;
    IHWDChannels* channels_ = CHWDChannels::GetInstance();
    IHWDParameters* parameters_ = CHWDParameters::GetInstance();
    IHWDConfigurationInfo* configuration_ = CHWDConfigurationInfo::GetInstance();
    TextBuffer text_;
};

bool DefinitionWriter::Channels() {
    HWChannelInfo* channel = channels_->GetFirstChannel(info_);
    if (channel == nullptr)
        return true;
    bool good = true;
    w_.StartElement("HWTChannels");
    for (; channel != nullptr; channel = channels_->GetNextChannel(channel)) {
        if (channels_->GetChannelName(channel, text_.get()) != kHWDOk) {
            good = false;
            break;
        }
        Channel(channel, text_.str());
    }
    w_.EndElement();
    return good;
}

void DefinitionWriter::Channel(HWChannelInfo* channel, const std::string& name) {
    w_.StartElement("HWTChannelInfo");
    w_.AddAttribute("Number", Decimal(channels_->GetChannelNumber(channel)));
    w_.AddAttribute("ChannelName", name);
    w_.AddAttributeBool("Hidden", channels_->IsHidden(channel) != 0);
    w_.AddAttribute("Datatype", ChannelDataTypeText(channels_->GetDataType(channel)));
    const uint16_t excluded = channels_->GetNrOfExcludedChannels(channel);
    if (excluded != 0) {
        std::string list;
        for (uint16_t i = 0; i < excluded; ++i)
            list += Decimal(channels_->GetExcludedChannel(channel, i)) + " ";
        list.pop_back();
        w_.AddAttribute("ExcludesChannels", list);
    }
    if (const uint16_t group = channels_->GetTaskRestrictionGroup(channel); group != 0)
        w_.AddAttribute("TaskRestrictionGroup", Decimal(group));

    HWChannelCopyInfo copy;
    HWIGetChannelCopyInfo(channel, copy);
    w_.StartElement("HWTCopyInfo");
    w_.AddAttribute("RoutineID", Decimal(channels_->GetCopyRoutine(channel)));
    w_.AddAttribute("ByteOffset", Decimal(copy.ByteOffset));
    w_.AddAttribute("BitOffset", Decimal(copy.BitOffset));
    w_.AddAttribute("BitLength", Decimal(copy.BitLength));
    w_.AddAttributeBool("ByteSwap", copy.ByteSwap);
    CString parameters;
    const uint16_t count = channels_->GetNrOfCopyParameters(channel);
    for (uint16_t i = 0; i < count; ++i) {
        CString one;
        one.Format(" 0x%x", channels_->GetCopyParameter(channel, i));
        parameters += one;
    }
    parameters.Trim();
    w_.WriteTextElement("HWTCopyParameters", parameters.str());
    w_.EndElement();
    w_.EndElement();
}

// The parameters the definition shows: hidden ones are passed over.
bool DefinitionWriter::Parameters() {
    HWParamInfo* param = parameters_->GetFirst(info_);
    while (param != nullptr && !parameters_->IsNotHidden(param))
        param = parameters_->GetNext(param);
    if (param == nullptr)
        return true;
    bool good = true;
    w_.StartElement("HWTParameters");
    for (; param != nullptr && good; param = parameters_->GetNext(param))
        if (parameters_->IsNotHidden(param))
            good = Parameter(param);
    w_.EndElement();
    return good;
}

bool DefinitionWriter::Parameter(HWParamInfo* param) {
    if (parameters_->GetDescription(param, text_.get()) != kHWDOk)
        return false;
    const int32_t dataType = parameters_->GetDataType(param);
    w_.StartElement("HWTParamInfo");
    w_.AddAttribute("Name", parameters_->GetName(param).str());
    w_.AddAttribute("Description", text_.str());
    w_.AddAttributeBool("Hidden", !parameters_->IsVisible(param));
    w_.AddAttribute("Datatype", ParameterDataTypeText(dataType));
    const HWValueCell initial = parameters_->GetDefaultValue(param);
    switch (dataType) {
    case kParamBool:
        w_.AddAttribute("Default", Decimal(static_cast<uint32_t>(initial.Value)));
        break;
    case kParamInt:
    case kParamEnum:
    case kParamEnumRange:
    case kParamEnumControl:
        w_.AddAttribute("Default", Decimal(CellInt(initial)));
        break;
    case kParamReal:
        w_.AddAttributeReal("Default", CellReal(initial));
        break;
    case kParamString: {
        CString value;
        pStringToCString(initial.String, value);
        w_.AddAttribute("Default", value.str());
        break;
    }
    default:
        w_.AddAttribute("Default", "");
        break;
    }

    // A numbered parameter has no flag word; its flags read as 0.
    uint32_t flagStatus = kHWDOk;
    const uint32_t flags = parameters_->GetParamFlags(param, flagStatus);
    const int32_t code = parameters_->GetParamType(param);
    w_.StartElement("HWTParamCode");
    w_.AddAttribute("ParamType", ParameterCodeText(code));
    w_.AddAttribute("Offset", Decimal(parameters_->GetOffset(param)));
    w_.AddAttribute("BitOffset", Decimal(parameters_->GetBitOffset(param)));
    w_.AddAttribute("Index", Decimal(parameters_->GetCIGIOIndex(param)));
    w_.AddAttribute("Flags", Decimal(flagStatus == kHWDOk ? flags : 0));
    w_.EndElement();

    w_.StartElement("HWTParValInfo");
    const bool good = ValueInfo(param, dataType);
    w_.EndElement();
    w_.EndElement();
    return good;
}

bool DefinitionWriter::ValueInfo(HWParamInfo* param, int32_t dataType) {
    uint32_t status = kHWDOk;
    if (dataType == kParamInt || dataType == kParamReal) {
        const HWValueCell cells[] = {parameters_->GetMin(param, status), parameters_->GetMax(param, status),
                                     parameters_->GetConfigMin(param, status),
                                     parameters_->GetConfigMax(param, status)};
        if (status != kHWDOk)
            return true;
        static const char* const kNames[] = {"MinValue", "MaxValue", "ConfigMinValue", "ConfigMaxValue"};
        w_.StartElement("HWTValueLimits");
        for (int i = 0; i < 4; ++i)
            w_.AddAttribute(kNames[i],
                            Decimal(dataType == kParamInt ? CellInt(cells[i])
                                                          : static_cast<int64_t>(CellReal(cells[i]))));
        w_.EndElement();
        return true;
    }
    if (dataType != kParamEnum && dataType != kParamEnumRange && dataType != kParamEnumControl)
        return true;
    const uint32_t count = parameters_->GetNrOfParVals(param, status);
    if (status != kHWDOk || count == 0)
        return true;
    const char* list = dataType == kParamEnum        ? "HWTValueList"
                       : dataType == kParamEnumRange ? "HWTValueRangeList"
                                                     : "HWTValueControlList";
    const std::string item = std::string(list) + "Item";
    bool good = true;
    w_.StartElement(list);
    for (uint32_t i = 0; i < count; ++i) {
        w_.StartElement(item);
        const bool described = parameters_->GetParValText(param, i, text_.get()) == kHWDOk;
        if (dataType == kParamEnumControl && !described) {
            // The item stays empty and the walk ends after this parameter.
            good = false;
            w_.EndElement();
            continue;
        }
        w_.AddAttribute("Description", text_.str());
        w_.AddAttribute("Value", Decimal(CellInt(parameters_->GetParValValue(param, i, status))));
        if (dataType == kParamEnumRange) {
            w_.AddAttribute("RangeMax", Decimal(parameters_->GetEnumRangeMax(param, i, status)));
            w_.AddAttribute("RangeMin", Decimal(parameters_->GetEnumRangeMin(param, i, status)));
            w_.AddAttribute("OverFlowBound",
                            Decimal(parameters_->GetEnumRangeOverFlowBound(param, i, status)));
            w_.AddAttribute("UnderFlowBound",
                            Decimal(parameters_->GetEnumRangeUnderFlowBound(param, i, status)));
            w_.AddAttributeBool("BiPolar", parameters_->GetEnumRangeBipolar(param, i, status) != 0);
        } else if (dataType == kParamEnumControl) {
            w_.AddAttribute("Setting", ControlSettingText(parameters_->GetEnumControl(param, i, status)));
        }
        w_.EndElement();
    }
    w_.EndElement();
    return good;
}

void DefinitionWriter::Configuration(bool emptyConfig) {
    HWConfigInfo* config = configuration_->GetConfigInfo(info_, emptyConfig);
    if (config == nullptr)
        return;
    const int32_t inType = configuration_->GetInAreaType(config);
    const int32_t outType = configuration_->GetOutAreaType(config);
    w_.StartElement("HWTConfiguration");
    w_.StartElement("HWTConfigInfo");
    w_.AddAttributeBool("EmptyConfig", emptyConfig);
    w_.AddAttribute("ModuleKey", Decimal(configuration_->GetModuleKey(config)));
    w_.AddAttribute("InAreaType", Decimal(inType));
    w_.AddAttribute("InAreaSize", Decimal(configuration_->GetInAreaSize(config)));
    w_.AddAttribute("OutAreaType", Decimal(outType));
    w_.AddAttribute("OutAreaSize", Decimal(configuration_->GetOutAreaSize(config)));
    AreaInitValues(config, "HWTInAreaInitValues", inType, true);
    AreaInitValues(config, "HWTOutAreaInitValues", outType, false);

    uint8_t synchronized = 0;
    if (configuration_->GetSynchronizedDataExchange(config, synchronized) == kHWDOk) {
        w_.StartElement("HWTCIGIOConnData");
        w_.AddAttributeBool("SynchronizedDataExchange", synchronized != 0);
        for (uint32_t index = 0; index < kMaxCIGIOBuffers; ++index) {
            uint8_t* data = nullptr;
            uint8_t length = 0;
            HWByteData* copy = nullptr;
            if (configuration_->GetCIGIOData(config, static_cast<uint8_t>(index), &data, &length, &copy) !=
                kHWDOk)
                break;
            std::string bytes;
            for (uint8_t i = 0; i < length; ++i)
                bytes += Decimal(data[i]) + " ";
            DisposeElem(&copy);
            w_.StartElement("HWTCIGIOData");
            w_.AddAttribute("CIGBufferIndex" + Decimal(index), bytes);
            w_.EndElement();
        }
        w_.EndElement();
    }
    w_.EndElement();
    w_.EndElement();
}

// A byte-addressed area (type 0) lists bytes, any other words; a word keeps its whole value.
void DefinitionWriter::AreaInitValues(HWConfigInfo* config, const char* element, int32_t areaType,
                                      bool input) {
    const bool bytes = areaType == 0;
    const uint32_t list =
        bytes ? (input ? kInByteValues : kOutByteValues) : (input ? kInWordValues : kOutWordValues);
    const uint32_t count = configuration_->GetNrOfInitialValues(config, list);
    if (count == 0)
        return;
    w_.StartElement(element);
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t offset = 0;
        uint32_t value = 0;
        if (bytes) {
            uint8_t byte = 0;
            if (configuration_->GetByteOffset(config, i, list, offset) != kHWDOk ||
                configuration_->GetByteInitialValue(config, i, list, byte) != kHWDOk)
                continue;
            value = byte;
        } else {
            uint16_t word = 0;
            if (configuration_->GetWordOffset(config, i, list, offset) != kHWDOk ||
                configuration_->GetWordInitialValue(config, i, list, word) != kHWDOk)
                continue;
            value = word;
        }
        w_.StartElement(bytes ? "HWTByteInfo" : "HWTWordInfo");
        w_.AddAttribute(bytes ? "ByteOffset" : "WordOffset", Decimal(offset));
        w_.AddAttribute("InitialValue", Decimal(value));
        w_.EndElement();
    }
    w_.EndElement();
}

void DefinitionWriter::UnitStatus() {
    w_.StartElement("HWTUnitstatusConfig");
    for (uint32_t i = 0; i < 32; ++i) {
        const uint32_t bit = 1u << i;
        const bool extended = bit <= kLastExtendedStatusBit;
        CString text, type, action, severity;
        HWIGetStatusBitText(info_, bit, text);
        HWIGetStatusBitSeverityTexts(info_, bit, type, action, severity);
        if (text.IsEmpty() && type.IsEmpty() && action.IsEmpty() && severity.IsEmpty())
            continue;
        CString code;
        HWIGetStatusCodeName(bit, extended ? 1 : 0, code);
        w_.StartElement("HWTUnitStatusItem");
        w_.AddAttribute("Bit", Decimal(i));
        w_.AddAttribute("Code", code.str());
        w_.AddAttribute("Text", text.str());
        w_.StartElement("HWTUnitStatusSeverity");
        w_.AddAttribute("Type", type.str());
        w_.AddAttribute("Action", action.str());
        w_.AddAttribute("Severity", severity.str());
        w_.AddAttribute("StatusType", extended ? "ExtendedStatus" : "ErrorsAndWarnings");
        w_.AddAttribute("NE107", HWIGetStatusBitNE107Text(info_, bit).str());
        w_.EndElement();
        w_.EndElement();
    }
    w_.EndElement();
}

} // namespace

HRESULT GetHardwareDefinitionInfo(OpenIF* scope, const HWType* type, XMLTextWriter& writer) {
    return RunOIOperation<OIHWType>(scope, [&](OIHWType& component) -> HRESULT {
        if (type == nullptr) {
            component.SetError(kOIMsgNoHWType);
            return OI_E_DOESNTEXIST;
        }
        if (scope == nullptr || scope->IsDocumentMode())
            StartOIDocumentElement(writer, component, "HWDefinitionInfo");
        else
            writer.StartElement("HWDefinitionInfo");
        writer.AddAttribute("Name", type->GetName().str());
        writer.AddAttribute("Guid", type->GetGUID().str());
        writer.AddAttribute("HWTypeId", type->GetTypeIdentifier().str());
        writer.AddAttribute("Icon", type->GetIcon().str());
        writer.AddAttribute("MaxNrOfSubUnits", std::to_string(type->GetMaxNrOfSubUnits()));

        IHWTypeInfo* info = type->GetHWTypeInfo();
        bool good = info != nullptr;
        if (good) {
            DefinitionWriter definition(writer, info);
            good = definition.Channels() && definition.Parameters();
            if (good) {
                definition.Configuration(false);
                definition.Configuration(true);
                definition.UnitStatus();
            }
        }
        writer.EndElement();
        if (!good) {
            CString text;
            text.Format("The hardware definition of %s could not be read.", type->GetName().GetString());
            component.SetMessage(text);
            return E_FAIL;
        }
        return S_OK;
    });
}
