#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser_interface.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "runtime/base/string_convert.h"
#include "runtime/system/files/file_objects.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/logs/message_box.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_model.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hwd_file_handler.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <deque>

namespace {

constexpr char kOrderMessage[] = "%s() is not allowed to be called at this point.";
constexpr char kCorruptFile[] = "Invalid HWUnitInfoCRC, the hardware definitions file is corrupt or empty.";
constexpr char kAlarmListPath[] = "LogFiles/DeviceSpecificAlarmsAndEvents.txt";
constexpr int32_t kReleasedLibrary = 2;

CString UnitDescriptionOf(const HWUnitInfo* record) {
    CString text;
    if (record != nullptr)
        pStringToCString(record->Description, text);
    return text;
}

CString Trim(const CString& text) {
    const std::string& s = text.str();
    size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return CString();
    size_t last = s.find_last_not_of(" \t\r\n");
    return CString(s.substr(first, last - first + 1));
}

} // namespace

HWDParserInterface* HWDParserInterface::GetInstance() {
    static HWDParserInterface* instance = new HWDParserInterface();
    return instance;
}

HWDParserInterface::HWDParserInterface()
    : m_NrOfLoadedUnits(0), m_pMessageBucket(nullptr), m_pParser(std::make_unique<HWDParser>()),
      m_pHWTypeInfoHandler(dynamic_cast<HWTypeInfoHandler*>(IHWTypeInfoHandler::GetInterface())),
      m_pAlarmListFile(nullptr), m_NrOfListedUnits(0), m_bGroupParsing(false), m_bSilent(false) {
    Assert(m_pParser != nullptr);
    Assert(m_pHWTypeInfoHandler != nullptr);
}

HWDParserInterface::~HWDParserInterface() {
    try {
        m_pMessageBucket = nullptr;
        m_pParser.reset();
        m_pHWTypeInfoHandler = nullptr;
        CloseAlarmList();
    } catch (...) {
        mPrint(3, "E: %s(): Unexpected exception.", "HWDParserInterface::~HWDParserInterface");
    }
}

void HWDParserInterface::CloseAlarmList() {
    if (m_pAlarmListFile != nullptr)
        FileObjClose(&m_pAlarmListFile);
}

void HWDParserInterface::Notify_HWDGroupParsingStart(bool silent) {
    if (m_bGroupParsing)
        mPrint(2, kOrderMessage, "HWDParserInterface::Notify_HWDGroupParsingStart");
    m_bGroupParsing = true;
    m_bSilent = silent;
    m_NrOfLoadedUnits = 0;
    mPrint(0, "Start parsing HWD files ...");
    if (HWTypeInfoHandler::PrintHWDAlarmsAndEvents()) {
        // A listing left open by an earlier group is closed before the new one replaces it.
        CloseAlarmList();
        pString name = __CreateString(0, kAlarmListPath);
        m_pAlarmListFile = OpenNamedFile(name, nullptr, kFileModeWrite, 0);
        DeleteString(&name);
        m_NrOfListedUnits = 0;
    }
}

void HWDParserInterface::Notify_HWDGroupParsingStart() {
    Notify_HWDGroupParsingStart(false);
}

void HWDParserInterface::Notify_HWDGroupParsingEnd() {
    if (!m_bGroupParsing)
        mPrint(2, kOrderMessage, "HWDParserInterface::Notify_HWDGroupParsingEnd");
    m_bGroupParsing = false;
    m_bSilent = false;
    if (HWTypeInfoHandler::PrintHWDAlarmsAndEvents() && m_pAlarmListFile != nullptr) {
        mPrint(3, "\n----------\n Alarms from %i HWDs printed\n----------", m_NrOfListedUnits);
        CloseAlarmList();
    }
    if (m_NrOfLoadedUnits > 0) {
        m_pHWTypeInfoHandler->ResolveAutoAttachedSubTypes();
        mPrint(0, "A total of %d HWD files were successfully loaded.\n", m_NrOfLoadedUnits);
    } else {
        mPrint(0, "No HWD files were loaded.\n");
    }
}

HRESULT HWDParserInterface::ParseHWDFile(const CString& fileName, HWLibraryUnit* library, uint8_t mode) {
    if (!m_bGroupParsing)
        mPrint(2, kOrderMessage, "HWDParserInterface::ParseHWDFile");
    std::deque<std::string> blocks;
    HRESULT result;
    {
        HWDFileHandler reader(m_pMessageBucket);
        result = reader.ReadHWUnitInfos(fileName, blocks);
    }
    if (FAILED(result)) {
        // The blocks that passed before the bad one are dropped with the file.
        ShowError("HWD CRC Error", kCorruptFile);
    } else {
        while (!blocks.empty() && SUCCEEDED(result)) {
            result = ParseHWUnitInfo(blocks.back(), library, mode);
            if (SUCCEEDED(result))
                ++m_NrOfLoadedUnits;
            blocks.pop_back();
        }
    }
    m_pParser->ReportFileResult(GetFileNameFromPath(fileName), SUCCEEDED(result));
    return result;
}

HRESULT HWDParserInterface::ParseAndUpdateHWDFile(const CString& fileName, HWLibraryUnit* library,
                                                  MessageBucket* messageBucket) {
    m_pMessageBucket = messageBucket;
    HRESULT result = ParseHWDFile(fileName, library, kHWDUpdate);
    m_pMessageBucket = nullptr;
    return result;
}

HRESULT HWDParserInterface::ParseHWUnitInfo(const std::string& unitText, HWLibraryUnit* library,
                                            uint8_t mode) {
    HWUnitInfo* record1 = nullptr;
    HWUnitInfo* record2 = nullptr;
    try {
        IHWTypeInfoModel& model = HWTypeInfoModel();
        const bool update = mode == kHWDUpdate;
        m_pParser->BeginPass(true);
        // Released libraries of the installation are known to be fine: their notes would only clutter.
        bool quiet = !HWTypeInfoHandler::HWDShowWarnings() && model.IsInHWLibrariesFolder(library) &&
                     model.GetLibraryState(library) == kReleasedLibrary;
        m_pParser->SetShowInformation(!quiet);
        m_pParser->SetMessageBucket(m_pMessageBucket);

        int32_t code = m_pParser->Parse(unitText, update, record1);
        if (code != kHWDParseOk) {
            ReleaseHWUnitInfo(&record1);
            ReleaseHWUnitInfo(&record2);
            switch (code) {
            case kHWDParseErrors:
                ShowError("Error", "Error in hardware definition file.");
                break;
            case kHWDParseSyntaxError:
                ShowError("Error", "Error when parsing hardware definition.");
                break;
            case kHWDParseUnsupported:
                ShowError("Error", "Syntax version in hardware definition is not supported.");
                break;
            default:
                mPrint(2, "Unknown error code hr=%d, errorCode=%d", static_cast<int>(E_FAIL), code);
                Assert(false);
            }
            return E_FAIL;
        }

        m_pParser->BeginPass(false);
        int32_t code2 = m_pParser->Parse(unitText, update, record2);
        Assertion(code2 == kHWDParseOk, "HWD parsing pass 2 failed");
        Assertion(CompareHWUnitInfoCRCs(record1, record2),
                  "Different CRC for same HWUnitInfo. Shutting down to prevent corruption.");
        ReleaseHWUnitInfo(&record2);

        GUID libraryGUID = model.GetLibraryGUID(library);
        IHWTypeInfo* existing = m_pHWTypeInfoHandler->FindHWTypeInfo(*record1->pHWUnitID, libraryGUID);
        CString description = UnitDescriptionOf(record1);
        if (mode == kHWDReplace && existing == nullptr) {
            mPrint(1, "Type to replace not found in replace operation. New type: \"%s\"",
                   description.GetString());
        } else if (mode == kHWDLoad && existing != nullptr) {
            // Two types of one identifier in one library: the second is refused, the first stays.
            CString oldName = UnitDescriptionOf(GetHWUnitInfo(existing));
            mPrint(2, "HWUnitID conflict. Old type: \"%s\", New type: \"%s\".", oldName.GetString(),
                   description.GetString());
            ReleaseHWUnitInfo(&record1);
            ShowError("Error", "Hardware type identifier conflict detected.");
            return E_FAIL;
        } else if (update && existing == nullptr) {
            mPrint(0, "Hardware type \"%s\" is new.", description.GetString());
        } else if (update) {
            HWFileObject* file = existing->GetHWType() != nullptr
                                     ? model.GetTypeFile(existing->GetHWType(), HWTypeFile::HWDFile)
                                     : nullptr;
            if (file != nullptr) {
                CString path = model.GetCompleteFileName(file);
                if (FAILED(model.ExtractFile(file)))
                    mPrint(2, "Extraction error for an already parsed HWD file \"%s\"", path.GetString());
                FileUtility::substituteLibrariesPath(path);
                if (IsStoredUnitTextUnchanged(path, unitText)) {
                    mPrint(0, "Hardware type \"%s\" is unchanged.", description.GetString());
                    ReleaseHWUnitInfo(&record1);
                    return S_OK;
                }
            }
        }

        HWUnitInfo* accepted = record1;
        HRESULT result = RegisterHWUnitInfo(record1, unitText, library, mode);
        // The type owns the record now, or has taken it back with itself.
        record1 = nullptr;
        if (SUCCEEDED(result) && HWTypeInfoHandler::PrintHWDAlarmsAndEvents())
            PrintAlarmsAndEvents(accepted);
        return result;
    } catch (...) {
        ReleaseHWUnitInfo(&record1);
        ReleaseHWUnitInfo(&record2);
        mPrint(2, "Unexpected exception in %s()", "HWDParserInterface::ParseHWUnitInfo");
        return E_FAIL;
    }
}

bool HWDParserInterface::CompareHWUnitInfoCRCs(const HWUnitInfo* record1, const HWUnitInfo* record2) {
    Assert(record1 != nullptr && record2 != nullptr);
    Assertion(record1->HWDCRC == record2->HWDCRC, "Different HWUnitInfoCRC");
    if (record1->UnitInfoCRC == record2->UnitInfoCRC)
        return true;
    CString id;
    if (record1->pHWUnitID != nullptr)
        record1->pHWUnitID->ToString(id, true);
    mPrint(2, "HWTypeID=%s CRC1:%X != CRC2:%X, HWDCRC:%X", id.GetString(), record1->UnitInfoCRC,
           record2->UnitInfoCRC, record1->HWDCRC);
    return false;
}

void HWDParserInterface::ShowError(const char* caption, const char* text) {
    mPrint(2, "%s", text);
    if (!m_bSilent)
        ShowSystemMessageBox(text, caption, MessageBoxIcon::Error);
}

// A stored file that cannot be read back, or holds more than one block, counts as changed: storing
// the new text repairs it.
bool HWDParserInterface::IsStoredUnitTextUnchanged(const CString& path, const std::string& unitText) {
    std::deque<std::string> blocks;
    HWDFileHandler reader(m_pMessageBucket);
    if (reader.ReadHWUnitInfos(path, blocks) != S_OK) {
        mPrint(2, "The HWD file is suddenly not parseable: \"%s\"", path.GetString());
        return false;
    }
    if (blocks.size() != 1) {
        mPrint(2, "A stored HWD file contained more than one HWUnitInfo: \"%s\"", path.GetString());
        return false;
    }
    return blocks.front() == unitText;
}

HRESULT HWDParserInterface::RegisterHWUnitInfo(HWUnitInfo*& record, const std::string& unitText,
                                               HWLibraryUnit* library, uint8_t mode) {
    if (record == nullptr)
        return S_OK;
    InsertParsedHWUnitInfo(record);
    CHWTypeInfo* newType = nullptr;
    m_pHWTypeInfoHandler->CreateHWTypeInfo(record, library, newType);
    IHWTypeInfo* old = nullptr;
    if (mode == kHWDReplace || mode == kHWDUpdate)
        old = m_pHWTypeInfoHandler->FindReplacedHWTypeInfo(newType);
    m_pHWTypeInfoHandler->AddHWTypeInfo(newType);

    HRESULT result = S_OK;
    if (mode == kHWDUpdate) {
        result = StoreUnitText(newType, unitText);
        if (FAILED(result)) {
            IHWTypeInfoModel& model = HWTypeInfoModel();
            IHWTypeInfo* taken = newType;
            if (old != nullptr) {
                if (HWType* hwType = old->GetHWType()) {
                    model.SetHWTypeInfo(hwType, old);
                    model.SetHWTypeName(hwType, UnitDescriptionOf(GetHWUnitInfo(old)));
                }
                m_pHWTypeInfoHandler->RemoveHWTypeInfo(taken);
            } else if (HWType* hwType = newType->GetHWType()) {
                // The type object takes its type information with it.
                model.DeleteAndReportChange(library, hwType);
            } else {
                m_pHWTypeInfoHandler->RemoveHWTypeInfo(taken);
            }
            record = nullptr;
            return result;
        }
    }
    if (mode == kHWDReplace || mode == kHWDUpdate)
        m_pHWTypeInfoHandler->ReplaceHWTypeInfo(newType, old, mode == kHWDUpdate);
    return result;
}

HRESULT HWDParserInterface::StoreUnitText(CHWTypeInfo* newType, const std::string& unitText) {
    HWType* hwType = newType->GetHWType();
    if (hwType == nullptr)
        return E_FAIL;
    IHWTypeInfoModel& model = HWTypeInfoModel();
    CString folder;
    CString fileName;
    CString extension;
    model.GetHWDFileNameParts(hwType, folder, fileName, extension);
    CString path = Trim(folder) + "\\" + Trim(fileName) + "." + Trim(extension);
    HWDFileHandler writer(m_pMessageBucket);
    HRESULT result = writer.WriteHWDFile(path, unitText);
    if (SUCCEEDED(result))
        model.RefreshHWDFile(hwType);
    return result;
}
