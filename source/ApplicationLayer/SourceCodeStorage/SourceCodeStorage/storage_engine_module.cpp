#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/storage_engine_module.h"

#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/sc_entity_tracker.h"

#include <cstring>

// Generated from schemas/TavSourceCodeSchema3_0.xsd at configure time.
extern const char kSourceCodeSchemaText[];

namespace TavSourceCodeStorage {

namespace {

constexpr uint16_t kSourceCodeSchemaResource = 701;

// What the storage interface asks of the engine: after a failed commit the entity tracker can no
// longer tell what is dirty. A written file needs nothing: the tracker follows the central storage.
class EngineCallback final : public IStorageEngineCallback {
public:
    void ForceFullProjectRefresh() override { SCEntityTracker::Instance().ForceFullProjectRefresh(); }
    void SetCleanConditionally(const CString&, const CString&, uint64_t) override {}
};

} // namespace

} // namespace TavSourceCodeStorage

const char* SourceCodeSchemaText() {
    return kSourceCodeSchemaText;
}

void InitSourceStorageEngine() {
    static TavSourceCodeStorage::EngineCallback callback;
    RegisterResourceData("XML_SCHEMA", TavSourceCodeStorage::kSourceCodeSchemaResource, kSourceCodeSchemaText,
                         static_cast<uint32_t>(std::strlen(kSourceCodeSchemaText)));
    RegisterSourceCodeSchema();
    SetStorageEngineCallback(&callback);
}
