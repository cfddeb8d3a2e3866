#include "source/ApplicationLayer/OpenInterface/Xml/oi_module.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_adapter.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_translation.h"

#include "source/ApplicationLayer/OpenInterface/Elements/oi_new_types.h"

#include "platform/xml/xml.h"
#include "runtime/base/clock_values.h"
#include "runtime/system/clock/clock.h"
#include "runtime/system/logs/message_box.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_controller_tree.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_built_in_types.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_instance_lists.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_pou_collections.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_calls.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_model_hardware.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_applications.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_model_adapter.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_schema_set.h"

#include <exception>

namespace {

bool gOptimizeRefresh = false;
TimeValue gOptimizeRefreshTime;

// The counterpart of creating and running a document object of the parser: a document that parses a
// text of its own.
bool XmlParserWorks() {
    try {
        platform::xml::Document probe;
        return probe.LoadXml("<probe/>") && probe.DocumentElement();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

void InitXmlParserCheck() {
    // The system library's structured types are read from their documents when the POU model is set up.
    RegisterBuiltInTypeCreator();
    RegisterOIModelHardware();
    RegisterOIControllerTree();
    RegisterOIProjectModel();
    RegisterApplicationWriters();
    RegisterOIPOUCollectionWriters();
    RegisterOIInstanceListReaders();
    TavSourceCodeStorage::RegisterOpenInterfaceStorage();
    RegisterOIStorageTranslation();
    TavSourceCodeStorage::RegisterOpenInterfaceStorageCalls();
    RegisterOITypeDocumentReaders();
    if (!XmlParserWorks()) {
        ShowSystemMessageBox(
            "The XML parser MSXML6 is not properly installed. Tavrin M can not function without "
            "it. Please close the program and install MSXML6 before restarting the program "
            "again.",
            "MSXML6 is not properly installed", MessageBoxIcon::Warning, true);
        return;
    }
    RegisterOISchemas();
    gOptimizeRefresh = false;
    SetTimeStamp(gOptimizeRefreshTime);
}

bool IsOptimizeRefresh() {
    return gOptimizeRefresh;
}

void SetOptimizeRefresh(bool on) {
    gOptimizeRefresh = on;
    SetTimeStamp(gOptimizeRefreshTime);
}

const TimeValue* GetOptimizeRefreshTime() {
    return &gOptimizeRefreshTime;
}
