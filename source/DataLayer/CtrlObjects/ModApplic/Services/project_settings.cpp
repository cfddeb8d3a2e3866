#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_settings.h"

#include "runtime/base/pstring.h"
#include "runtime/system/logs/system_variables.h"

namespace {

constexpr int32_t kAnyInt32Minimum = -2147483647;
constexpr int32_t kAnyInt32Maximum = 2147483647;

const uint8_t* gReadOnlyIfNotReserved = nullptr;
const uint8_t* gEnableSelectiveOnline = nullptr;
const uint8_t* gOpenIFReadOnlyIfNotReserved = nullptr;
const uint8_t* gMigrateInSeparateTransactions = nullptr;
const uint8_t* gEnableReservation = nullptr;
const uint8_t* gLogFOUOpError = nullptr;
const int32_t* gOpenIFDebugPrintout = nullptr;

bool BoolOr(const uint8_t* value, bool deflt) {
    return value != nullptr ? *value != 0 : deflt;
}

// A trace level starts every session switched off, whatever the setup file holds.
const int32_t* DefineTraceLevel(const char* name) {
    int32_t* value = DefineSysVarInt(name, 0, kAnyInt32Minimum, kAnyInt32Maximum);
    if (value != nullptr)
        *value = 0;
    return value;
}

void DefineTextSetting(const char* name, const char* deflt) {
    pStringHolder text(deflt);
    DefineSysVarString(name, text.Get());
}

} // namespace

bool ReadOnlyIfNotReserved() {
    return BoolOr(gReadOnlyIfNotReserved, true);
}

bool EnableSelectiveOnline() {
    return BoolOr(gEnableSelectiveOnline, true);
}

bool OpenIFReadOnlyIfNotReserved() {
    return BoolOr(gOpenIFReadOnlyIfNotReserved, false);
}

bool MigrateInSeparateTransactions() {
    return BoolOr(gMigrateInSeparateTransactions, true);
}

bool EnableReservation() {
    return BoolOr(gEnableReservation, false);
}

bool LogFOUOpError() {
    return BoolOr(gLogFOUOpError, true);
}

int32_t OpenIFDebugPrintout() {
    return gOpenIFDebugPrintout != nullptr ? *gOpenIFDebugPrintout : 0;
}

void DefineProjectModelFolderSettings() {
    DefineTextSetting("LibraryFilePath", "Libraries:,Examples:");
    DefineTextSetting("ProgramFilePath", "KW_template:,Examples:,Libraries:");
}

void DefineProjectModelTraceSettings() {
    gMigrateInSeparateTransactions = DefineSysVarBool("MigrateInSeparateTransactions", true);
    gOpenIFDebugPrintout = DefineTraceLevel("OpenIFDebugPrintout");
    DefineTraceLevel("SourceDebugPrintout");
    DefineSysVarBool("SearchAndNavigation", false);
    gEnableReservation = DefineSysVarBool("EnableReservation", false);
    DefineSysVarBool("FSDDebug", false);
    DefineSysVarBool("SFCViewerTest", false);
    DefineSysVarBool("RTSFileTransferDebug", false);
}

void DefineProjectModelSettings() {
    gEnableSelectiveOnline = DefineSysVarBool("EnableSelectiveOnline", true);
    gReadOnlyIfNotReserved = DefineSysVarBool("ReadOnlyIfNotReserved", true);
    gOpenIFReadOnlyIfNotReserved = DefineSysVarBool("OpenIFReadOnlyIfNotReserved", false);
}

void DefineProjectModelLogSetting() {
    gLogFOUOpError = DefineSysVarBool("LogFOUOpError", true);
}
