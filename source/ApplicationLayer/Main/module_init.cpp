#include "source/ApplicationLayer/Main/module_init.h"

#include "platform/ui/application.h"
#include "runtime/base/byte_sequence.h"
#include "runtime/base/codepage.h"
#include "runtime/base/crc_callback_facade.h"
#include "runtime/base/heap.h"
#include "runtime/base/message_param.h"
#include "runtime/base/number_text.h"
#include "runtime/base/pstring.h"
#include "runtime/base/pstring_wide.h"
#include "runtime/base/super_str.h"
#include "runtime/system/clock/clock_host_services.h"
#include "runtime/system/clock/clock_os_services.h"
#include "runtime/system/clock/utc.h"
#include "runtime/system/files/coded_text.h"
#include "runtime/system/files/file_objects.h"
#include "runtime/system/host/integration_access_callback.h"
#include "runtime/system/host/permission_manager.h"
#include "runtime/system/logs/heap_settings.h"
#include "runtime/system/logs/system_log.h"
#include "runtime/system/logs/system_variables.h"
#include "runtime/system/objects/object_operation.h"
#include "runtime/system/scheduler/batch_job.h"
#include "runtime/system/scheduler/scheduler.h"
#include "runtime/system/scheduler/subsystem_poll.h"
#include "runtime/system/serial/modem_channel.h"
#include "runtime/system/text/color_table.h"
#include "runtime/system/text/small_helpers.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/Distribution/operating_mode.h"
#include "source/ApplicationLayer/Main/crash_handler.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_module.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_module.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"
#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/controller_objects.h"
#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/controller_storage_parts.h"
#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/task_model_services.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/tagged_value.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_model_module.h"
#include "source/DataLayer/AppObjects/POU/Binding/placeholder_types.h"
#include "source/DataLayer/AppObjects/POU/Resolve/generated_variables.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_reports.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_model_module.h"
#include "source/DataLayer/cc_objects/Base/config_file.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_type_info_model.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_object.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/hw_unit_type_info_model.h"
#include "source/UILayer/ApplicationUI/ApplicationComponents/GraphicsEngine/interaction_loop.h"

#include <cstring>

namespace {

using ModuleInit = void (*)();
using ModuleShutdown = void (*)(int32_t phase);
using TavSourceCodeStorage::InitSourceStorageServices;

// Each row carries the name of the routine as the order table names it; a step of the same module that
// the table does not list on its own carries its module's name.
struct InitRow {
    const char* name;
    ModuleInit init;
};
struct ShutdownRow {
    const char* name;
    ModuleShutdown shutdown;
};

// The POU model's own parts that its set-up runs or reads: the placeholder types and the texts its
// resolve messages take from the configuration file.
void InitPOUModelWithItsParts() {
    SetPlaceholderTypeCreator(&CreatePlaceholderTypes);
    SetPOUModelTextSource([](const char* key) {
        if (std::strcmp(key, "VISIBLERR") == 0)
            return VisibilityErrorText();
        if (std::strcmp(key, "INVALIDTASK") == 0)
            return InvalidTaskText();
        return CString(key);
    });
    SetResolveHeaderText(&ResolveErrorHeader);
    InitPOUModel();
}

// The order is fixed: later modules rely on what earlier ones set up (the heap before anything that
// creates elements or lists, the system variables before the modules that define settings, the
// scheduler before the communication stack, the configuration file before the modules that read their
// texts from it). A module that is not built yet has no row; the others keep their relative order.
const InitRow kInitOrder[] = {
    {"InitXmlParserCheck", InitXmlParserCheck},           // XML parser and open-interface schema
    {"InitIdentification", InitIdentification},           // identification record
    {"InitHeap", InitHeap},                               // typed heap
    {"UTChandl::Instance", [] { UTChandl::Instance(); }}, // time handling
    {"InitCodePage", InitCodePage},                       // code page and character classes
    {"InitSystemServices", InitSystemServices},           // operating-system services and batch jobs
    {"InitStrings", InitStrings},                         // counted strings
    {"InitStrings", InitRealFormats},                     //   and the constants of their number conversions
    {"InitStringW", InitStringW},                         // wide strings
    {"InitSuperStrings", InitSuperStrings},               // long texts
    {"InitFiles", InitFiles},                             // file layer
    {"InitFiles", RegisterCodedFileCoding},         //   and its coded files (the setup file may be coded)
    {"ReadSystemSetup", [] { ReadSystemSetup(); }}, // system-variable store and the system setup file
    {"InitScheduler", InitScheduler},               // scheduler
    {"InitSystemVariables", InitSystemVariables},   // system-log settings
    {"InitModemChannels", InitModemChannels},       // modem channels
    {"InitSubsystemLayer", InitSubsystemLayer},     // subsystem poll
    {"InitConfig", InitConfig},                     // configuration-file reader
    {"InitClock", InitClock},                       // clock services
    {"InitColorTable", InitColorTable},             // colour table
    {"InitXmlPlatform", RegisterScannersWithModel}, // compilers: the IEC scanners, also the POU model's
    {"InitProjectModel", InitProjectModel}, // project model: unit services, settings, workspace unit, project
    {"InitProductNameString", [] { InitProductNameString(); }}, // product-name buffer
    {"InitPOUModel",
     InitPOUModelWithItsParts}, // POU model: settings, texts, the system library's built-in types
    {"InitObjectOperations", InitObjectOperations},      // object operations
    {"InitObjectOperations", InitPOUModelObjects},       //   of the POU and type model, its revision counter
    {"InitObjectOperations", InitHWObjects},             //   and of the hardware model's records and files
    {"InitByteSequences", InitByteSequences},            // byte sequences
    {"InitSystemLog", InitSystemLog},                    // system log
    {"InitHWDefinitionSettings", InitTaggedValueModule}, // hardware definitions: tagged values,
    {"InitHWDefinitionSettings", HWTypeInfoHandler::ReadSettings},        //   settings and module lists
    {"InitHWDefinitionSettings", RegisterHWUnitTypeInfoModel},            //   and the hardware model's units
    {"InitHWDefinitionSettings", RegisterHWLibraryTypeInfoModel},         //   and the hardware libraries
    {"InitStringPar", InitStringPar},                                     // message parameters
    {"RegisterQuorAccessCallback", [] { RegisterQuorAccessCallback(); }}, // protocol-handler access call-back
    {"InitBatchDetection", InitBatchDetection},                           // the batch product
    {"InitBuildSingleton", RegisterTaskModelWithOpenInterface}, // build: the controllers' task model
    {"InitBuildSingleton", RegisterTaskModelWithProjectModel},  //   and the project model's task services
    // and the objects the controllers' configurations keep for the build and the linker
    {"InitBuildSingleton", RegisterControllerObjectsWithProjectModel},
    //   and the controller's parts the storage reads and writes with its document
    {"InitBuildSingleton", RegisterControllerPartsWithStorage},
    {"RegisterCRCFacade", RegisterCRCFacade},                   // CRC call-back facade
    {"InitHeapSettings", InitHeapSettings},                     // the heap's settings
    {"InitSourceCodeSchema", InitStorageModule},                // source-code storage back end
    {"InitSourceCodeSchema", InitSourceStorageServices}, //   and its services: quiet mode, reservations
    {"InitSourceCodeSchema", InitSourceStorageEngine}, //   and the engine: the source-code schema, call-backs
    {"InitSourceCodeSchema", [] { SetStorageOfflineQuery(IsOffline); }}, //   reads only while offline
    {"InitGraphInteract", InitGraphInteract},                            // interaction layer
};

const ShutdownRow kShutdownOrder[] = {
    {"HeapModuleReset", HeapModuleReset}, // typed heap
    {"InstallFatalHook",
     [](int32_t) { InstallFatalHook(); }},                // operating-system services: the fatal hook again
    {"ShutdownStrings", ShutdownStrings},                 // counted strings
    {"ShutdownSystemVariables", ShutdownSystemVariables}, // system variables
    {"ResetSchedulerTimer", ResetSchedulerTimer},         // scheduler timer
    {"ShutdownScheduler", ShutdownScheduler},             // scheduler
    {"ShutdownModemChannels", ShutdownModemChannels},     // modem channels
    {"ShutdownClock", ShutdownClock},                     // clock services
    {"ShutdownProjectModel", ShutdownProjectModel},       // project model: the system library, the project
    {"ShutdownPermissionManager", ShutdownPermissionManager},         // permission manager
    {"ShutdownPOUModel", ShutdownPOUModel},                           // POU model: the alarm collectors
    {"ShutdownHWDefinitions", HWTypeInfoHandler::ReleaseGlobalLists}, // hardware definitions: module lists
    {"ReleaseQuorAccessCallback", ReleaseQuorAccessCallback},         // protocol-handler access call-back
    {"ShutdownStorageQueue", ShutdownStorageModule}, // storage back end: the platform session ends
    {"ShutdownBuild", ReleaseControllerPartsFromStorage}, // build: the controller parts leave the storage
    {"CRCFacadePhase", CRCFacadePhase},              // CRC call-back facade
};

} // namespace

void InitAllModules() {
    for (const InitRow& row : kInitOrder) {
        row.init();
        // The start-up dialog lives on this thread: let it paint between the modules.
        platform::ui::ProcessPendingEvents();
    }
}

void ShutdownAllModules(int32_t phase) {
    // From the end on, a crash is not reported (and the graph views know the program is ending).
    if (phase == 3)
        SetCrashShuttingDown();
    for (const ShutdownRow& row : kShutdownOrder)
        row.shutdown(phase);
}

std::vector<std::string_view> InitOrderNames() {
    std::vector<std::string_view> names;
    for (const InitRow& row : kInitOrder)
        names.emplace_back(row.name);
    return names;
}

std::vector<std::string_view> ShutdownOrderNames() {
    std::vector<std::string_view> names;
    for (const ShutdownRow& row : kShutdownOrder)
        names.emplace_back(row.name);
    return names;
}
