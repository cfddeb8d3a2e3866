#include "source/DataLayer/cc_objects/HWLibrary/copy_routine_functions.h"

#include "platform/xml/xml.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_online_data.h"
#include "source/ApplicationLayer/io_framework/HWDescription/copy_routine_table.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <cstring>
#include <iterator>

namespace {

constexpr int32_t kUnknownCopyRoutine = 2002;
constexpr uint32_t kLastOwnRoutine = 999;
// Large enough for any table; a bigger file is not a copy-routine document.
constexpr uint32_t kMaxCopyRoutinesFile = 16u << 20;

struct NamedCode {
    const char* text;
    int32_t code;
};

const NamedCode kDataTypes[] = {
    {"eHWBool_In", eHWBool_In},     {"eHWBool_Out", eHWBool_Out}, {"eHWInt_In", eHWInt_In},
    {"eHWInt_Out", eHWInt_Out},     {"eHWReal_In", eHWReal_In},   {"eHWReal_Out", eHWReal_Out},
    {"eHWStatus_In", eHWStatus_In}, {"eHWDword_In", eHWDword_In}, {"eHWDword_Out", eHWDword_Out},
};

const NamedCode kParameterTypes[] = {
    {"eValueRef", kCopyParamValueRef},
    {"eChannelRangeRef", kCopyParamChannelRangeRef},
    {"eMaskType", kCopyParamMaskType},
    {"eValueType", kCopyParamValueType},
};

template <size_t N> bool CodeOfText(const NamedCode (&table)[N], const CString& text, int32_t& code) {
    for (const NamedCode& entry : table)
        if (std::strcmp(entry.text, text.GetString()) == 0) {
            code = entry.code;
            return true;
        }
    return false;
}

// Decimal digits only, the whole text; an empty text is 0.
bool ReadRoutineNumber(const platform::xml::Node& node, const char* name, uint32_t& value) {
    const CString text = XMLUtility::GetAttributeValue(node, name);
    uint64_t number = 0;
    for (const char* p = text.GetString(); *p != '\0'; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        number = number * 10 + static_cast<uint64_t>(*p - '0');
        if (number > 0xFFFFFFFFu)
            return false;
    }
    value = static_cast<uint32_t>(number);
    return true;
}

const CopyRoutineFunctions::CopyRoutine*
FindRoutine(const std::map<uint32_t, CopyRoutineFunctions::CopyRoutine>& routines, uint32_t routine) {
    const auto it = routines.find(routine);
    return it != routines.end() ? &it->second : nullptr;
}

} // namespace

bool CopyRoutineFunctions::ParseCopyRoutines(const platform::xml::Node& root) {
    m_Routines.clear();
    if (!root)
        return false;
    bool ok = true;
    for (platform::xml::Node node = root.FirstChild(); node && ok; node = node.NextSibling()) {
        if (node.Type() != platform::xml::NodeType::Element)
            continue;
        uint32_t id = 0;
        uint32_t count = 0;
        CopyRoutine routine;
        if (!ReadRoutineNumber(node, "RoutineID", id)) {
            ok = false;
        } else if (m_Routines.count(id) != 0) {
            mPrint(2, "Failed to parse CopyRoutines file, RoutineID \"%u\" is not unique.", id);
            ok = false;
        } else if (id > kLastOwnRoutine) {
            mPrint(2, "Failed to parse CopyRoutines file, RoutineID \"%u\" is out of range.", id);
            ok = false;
        } else if (!ReadRoutineNumber(node, "NbrOfParameters", count)) {
            mPrint(2,
                   "Failed to parse CopyRoutines file, error reading NbrOfParameters in CopyRoutine \"%u\".",
                   id);
            ok = false;
        } else if (!CodeOfText(kDataTypes, XMLUtility::GetAttributeValue(node, "DataType"),
                               routine.DataType)) {
            mPrint(2, "Failed to parse CopyRoutines file, DataType error in CopyRoutine \"%u\".", id);
            ok = false;
        }
        for (platform::xml::Node parameter = ok ? node.FirstChild() : platform::xml::Node(); parameter && ok;
             parameter = parameter.NextSibling()) {
            if (parameter.Type() != platform::xml::NodeType::Element)
                continue;
            int32_t code = 0;
            if (!CodeOfText(kParameterTypes, XMLUtility::GetAttributeValue(parameter, "Value"), code)) {
                mPrint(2, "Failed to parse CopyRoutines file, ParameterType error in CopyRoutine \"%u\".",
                       id);
                ok = false;
            } else {
                routine.ParameterTypes.push_back(code);
            }
        }
        if (ok && routine.ParameterTypes.size() != count) {
            mPrint(2,
                   "Failed to parse CopyRoutines file, NbrOfParameters differ from actual number of "
                   "parameters in "
                   "CopyRoutine \"%u\".",
                   id);
            ok = false;
        }
        if (ok)
            m_Routines.emplace(id, std::move(routine));
    }
    if (!ok)
        m_Routines.clear();
    return ok;
}

bool CopyRoutineFunctions::ParseText(const std::string& text) {
    XMLUtility utility;
    const XMLNode root = utility.LoadXML(std::string_view(text));
    if (!root) {
        m_Routines.clear();
        mPrint(2, "Failed to parse CopyRoutines file.\n    %s", utility.GetErrorText().GetString());
        return false;
    }
    return ParseCopyRoutines(root);
}

bool CopyRoutineFunctions::ParseCopyRoutinesFile(const std::string& path) {
    std::string text;
    const HRESULT result = FileUtility::readFile(CString(path.c_str()), text, kMaxCopyRoutinesFile);
    if (FAILED(result)) {
        m_Routines.clear();
        mPrint(2, "Failed to parse CopyRoutines file.\n    %s (0x%08X)", path.c_str(),
               static_cast<uint32_t>(result));
        return false;
    }
    return ParseText(text);
}

bool CopyRoutineFunctions::ParseCopyRoutinesResource() {
    uint32_t size = 0;
    const void* data = LoadResourceData(kCopyRoutinesResourceType, kCopyRoutinesResourceId, &size);
    if (data == nullptr) {
        m_Routines.clear();
        mPrint(2, "Failed to parse resource.");
        return false;
    }
    return ParseText(std::string(static_cast<const char*>(data), size));
}

int32_t CopyRoutineFunctions::GetCopyRoutineDataType(uint32_t routine, int32_t& status) const {
    status = kUnknownCopyRoutine;
    const CopyRoutine* entry = FindRoutine(m_Routines, routine);
    if (entry == nullptr) {
        mPrint(2, "Copy routine %i not defined in BasicHWLib.", static_cast<int>(routine));
        return 0;
    }
    status = 0;
    return entry->DataType;
}

uint16_t CopyRoutineFunctions::GetCopyRoutineParameterCount(uint32_t routine, int32_t& status) const {
    const CopyRoutine* entry = FindRoutine(m_Routines, routine);
    status = entry != nullptr ? 0 : kUnknownCopyRoutine;
    return entry != nullptr ? static_cast<uint16_t>(entry->ParameterTypes.size()) : 0;
}

int32_t CopyRoutineFunctions::GetCopyRoutineParameterType(uint32_t routine, uint16_t index,
                                                          int32_t& status) const {
    const CopyRoutine* entry = FindRoutine(m_Routines, routine);
    if (entry == nullptr || index >= entry->ParameterTypes.size()) {
        status = kUnknownCopyRoutine;
        return 0;
    }
    status = 0;
    return entry->ParameterTypes[index];
}

void InitCopyRoutineFunctions() {
    const std::string& text = BuiltInCopyRoutinesDocument();
    RegisterResourceData(kCopyRoutinesResourceType, kCopyRoutinesResourceId, text.data(),
                         static_cast<uint32_t>(text.size()));
}

HRESULT SetUpCopyRoutineFunctions(HWLibraryUnit& library, const CString& copyRoutinesPath) {
    if (!library.IsBasicLibrary())
        return S_OK;
    auto* table = new CopyRoutineFunctions();
    const bool parsed = copyRoutinesPath.IsEmpty()
                            ? table->ParseCopyRoutinesResource()
                            : table->ParseCopyRoutinesFile(copyRoutinesPath.GetString());
    if (!parsed) {
        delete table;
        return E_FAIL;
    }
    delete static_cast<CopyRoutineFunctions*>(library.CopyRoutines());
    library.CopyRoutines() = table;
    return S_OK;
}

CopyRoutineFunctions* GetCopyRoutineFunctions(const char* controllerName) {
    ControlSystem* controller =
        CurrentProject != nullptr ? CurrentProject->GetControlSystem(controllerName) : nullptr;
    Assertion(controller != nullptr, "Could not get a ControlSystem from the provided name");
    HWLibraryUnit* library = controller->GetBasicHWLibrary();
    return library != nullptr ? static_cast<CopyRoutineFunctions*>(library->CopyRoutines()) : nullptr;
}

bool CheckCopyRoutinesCompatibility(const char* controllerName) {
    if (controllerName == nullptr || *controllerName == '\0')
        return true;
    ControlSystem* controller =
        CurrentProject != nullptr ? CurrentProject->GetControlSystem(controllerName) : nullptr;
    if (controller == nullptr) {
        mPrint(2, "Failed to check compatibility of CopyRoutines, controller \"%s\" is NULL.",
               controllerName);
        return false;
    }
    HWLibraryUnit* library = controller->GetBasicHWLibrary();
    if (library == nullptr) {
        mPrint(2, "Failed to check compatibility of CopyRoutines, basic HWLib is NULL.");
        return false;
    }
    const auto* table = static_cast<const CopyRoutineFunctions*>(library->CopyRoutines());
    if (table == nullptr) {
        mPrint(2,
               "Failed to check compatibility of CopyRoutines, CopyRoutineFunctions have not been created.");
        return false;
    }
    if (table->GetRoutines().empty())
        return false;
    for (const auto& [id, routine] : table->GetRoutines()) {
        int32_t status = 0;
        const int32_t dataType = ::GetCopyRoutineDataType(id, status);
        if (status != 0) {
            mPrint(2, "CopyRoutines are incompatible, CopyRoutine \"%u\" is missing.", id);
            return false;
        }
        if (dataType != routine.DataType) {
            mPrint(2, "CopyRoutines are incompatible, data types differ in CopyRoutine \"%u\".", id);
            return false;
        }
        if (routine.ParameterTypes.size() > ::GetCopyRoutineParameterCount(id, status)) {
            mPrint(2, "CopyRoutines are incompatible, parameters are missing in CopyRoutine \"%u\".", id);
            return false;
        }
        for (uint16_t index = 0; index < routine.ParameterTypes.size(); ++index)
            if (routine.ParameterTypes[index] != GetCopyRoutineParameterClass(id, index, status)) {
                mPrint(2,
                       "CopyRoutines are incompatible, parameter types differ for parameter %u in "
                       "CopyRoutine \"%u\".",
                       static_cast<uint32_t>(index), id);
                return false;
            }
    }
    return true;
}
