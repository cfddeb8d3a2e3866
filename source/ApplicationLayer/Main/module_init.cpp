#include "source/ApplicationLayer/Main/module_init.h"

#include "platform/ui/application.h"
#include "runtime/base/byte_sequence.h"
#include "runtime/base/codepage.h"
#include "runtime/base/crc_callback_facade.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/base/pstring_wide.h"
#include "runtime/system/aspect_access_callback.h"
#include "runtime/system/file_objects.h"

namespace {

using ModuleInit = void (*)();
using ModuleShutdown = void (*)(int32_t phase);

// The order is fixed: later modules rely on what earlier ones set up (the heap before anything that
// creates elements or lists, the system variables before the modules that define settings, the
// scheduler before the communication stack, the configuration file before the modules that read their
// texts from it). A module that is not built yet has no row; the others keep their relative order.
const ModuleInit kInitOrder[] = {
    InitHeap,                             // typed heap
    InitCodePage,                         // code page and character classes
    InitStrings,                          // counted strings
    InitStringW,                          // wide strings
    InitFiles,                            // file layer
    InitByteSequences,                    // byte sequences
    [] { RegisterQuorAccessCallback(); }, // protocol-handler access call-back
    RegisterCRCFacade,                    // CRC call-back facade
};

const ModuleShutdown kShutdownOrder[] = {
    HeapModuleReset,           // typed heap
    ShutdownStrings,           // counted strings
    ReleaseQuorAccessCallback, // protocol-handler access call-back
    CRCFacadePhase,            // CRC call-back facade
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
