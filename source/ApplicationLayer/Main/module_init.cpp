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
#include "runtime/system/logs/system_log.h"
#include "runtime/system/logs/system_variables.h"
#include "runtime/system/objects/object_operation.h"
#include "runtime/system/scheduler/batch_job.h"
#include "runtime/system/scheduler/scheduler.h"
#include "runtime/system/scheduler/subsystem_poll.h"
#include "runtime/system/serial/modem_channel.h"
#include "runtime/system/text/color_table.h"
#include "runtime/system/text/small_helpers.h"
#include "source/ApplicationLayer/Main/crash_handler.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_module.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_module.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/source_storage_services.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/tagged_value.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_model_module.h"
#include "source/DataLayer/cc_objects/config_file.h"
#include "source/UILayer/ApplicationUI/ApplicationComponents/GraphicsEngine/interaction_loop.h"

namespace {

using ModuleInit = void (*)();
using ModuleShutdown = void (*)(int32_t phase);
using TavSourceCodeStorage::InitSourceStorageServices;

// The order is fixed: later modules rely on what earlier ones set up (the heap before anything that
// creates elements or lists, the system variables before the modules that define settings, the
// scheduler before the communication stack, the configuration file before the modules that read their
// texts from it). A module that is not built yet has no row; the others keep their relative order.
const ModuleInit kInitOrder[] = {
    InitXmlParserCheck,                   // XML parser check and the open-interface schema
    InitIdentification,                   // identification record
    InitHeap,                             // typed heap
    [] { UTChandl::Instance(); },         // time handling
    InitCodePage,                         // code page and character classes
    InitSystemServices,                   // operating-system services and batch jobs
    InitStrings,                          // counted strings
    InitRealFormats,                      //   and the constants of their number conversions
    InitStringW,                          // wide strings
    InitSuperStrings,                     // long texts
    InitFiles,                            // file layer
    RegisterCodedFileCoding,              //   and its coded files (the setup file may be coded)
    [] { ReadSystemSetup(); },            // system-variable store and the system setup file
    InitScheduler,                        // scheduler
    InitSystemVariables,                  // system-log settings
    InitModemChannels,                    // modem channels
    InitSubsystemLayer,                   // subsystem poll
    InitConfig,                           // configuration-file reader
    InitClock,                            // clock services
    InitColorTable,                       // colour table
    [] { InitProductNameString(); },      // product-name buffer
    InitObjectOperations,                 // object operations
    InitPOUModelObjects,                  // POU and type model: object operations, revision counter
    InitProjectModel,                     // project model: unit services, settings, workspace unit, project
    InitByteSequences,                    // byte sequences
    InitSystemLog,                        // system log
    InitStringPar,                        // message parameters
    [] { RegisterQuorAccessCallback(); }, // protocol-handler access call-back
    RegisterCRCFacade,                    // CRC call-back facade
    InitStorageModule,                    // source-code storage back end
    InitSourceStorageServices,            // storage services: quiet mode, reservations
    InitTaggedValueModule,                // tagged values
    HWTypeInfoHandler::ReadSettings,      // hardware definitions: settings and module lists
    InitGraphInteract,                    // interaction layer
};

const ModuleShutdown kShutdownOrder[] = {
    ShutdownStorageModule,               // source-code storage back end: the platform session ends
    HeapModuleReset,                     // typed heap
    [](int32_t) { InstallFatalHook(); }, // operating-system services: the fatal hook again
    ShutdownStrings,                     // counted strings
    ShutdownSystemVariables,             // system variables
    ResetSchedulerTimer,                 // scheduler timer
    ShutdownScheduler,                   // scheduler
    ShutdownModemChannels,               // modem channels
    ShutdownClock,                       // clock services
    ShutdownPermissionManager,           // permission manager
    ReleaseQuorAccessCallback,           // protocol-handler access call-back
    CRCFacadePhase,                      // CRC call-back facade
    // hardware definitions: module lists
    HWTypeInfoHandler::ReleaseGlobalLists,
};

} // namespace

void InitAllModules() {
    for (ModuleInit init : kInitOrder) {
        init();
        // The start-up dialog lives on this thread: let it paint between the modules.
        platform::ui::ProcessPendingEvents();
    }
}

void ShutdownAllModules(int32_t phase) {
    // From the end on, a crash is not reported (and the graph views know the program is ending).
    if (phase == 3)
        SetCrashShuttingDown();
    for (ModuleShutdown shutdown : kShutdownOrder)
        shutdown(phase);
}
