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
#include "runtime/system/integration_access_callback.h"
#include "runtime/system/clock_host_services.h"
#include "runtime/system/clock_os_services.h"
#include "runtime/system/file_objects.h"
#include "runtime/system/object_operation.h"
#include "runtime/system/utc.h"
#include "source/DataLayer/cc_objects/config_file.h"

namespace {

using ModuleInit = void (*)();
using ModuleShutdown = void (*)(int32_t phase);

// The order is fixed: later modules rely on what earlier ones set up (the heap before anything that
// creates elements or lists, the system variables before the modules that define settings, the
// scheduler before the communication stack, the configuration file before the modules that read their
// texts from it). A module that is not built yet has no row; the others keep their relative order.
const ModuleInit kInitOrder[] = {
    InitHeap,                             // typed heap
    [] { UTChandl::Instance(); },         // time handling
    InitCodePage,                         // code page and character classes
    InitStrings,                          // counted strings
    InitRealFormats,                      //   and the constants of their number conversions
    InitStringW,                          // wide strings
    InitSuperStrings,                     // long texts
    InitFiles,                            // file layer
    InitConfig,                           // configuration-file reader
    InitClock,                            // clock services
    InitObjectOperations,                 // object operations
    InitByteSequences,                    // byte sequences
    InitStringPar,                        // message parameters
    [] { RegisterQuorAccessCallback(); }, // protocol-handler access call-back
    RegisterCRCFacade,                    // CRC call-back facade
};

const ModuleShutdown kShutdownOrder[] = {
    HeapModuleReset,                     // typed heap
    [](int32_t) { InstallFatalHook(); }, // operating-system services: the fatal hook again
    ShutdownStrings,                     // counted strings
    ShutdownClock,                       // clock services
    ReleaseQuorAccessCallback,           // protocol-handler access call-back
    CRCFacadePhase,                      // CRC call-back facade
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
    for (ModuleShutdown shutdown : kShutdownOrder)
        shutdown(phase);
}
