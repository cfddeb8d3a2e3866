#include "source/ApplicationLayer/VorarovIzazade/Link/ExportCom/export_com_config.h"

#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ExportComList : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static const bool ready = [] {
            InitHeap();
            InitStrings();
            return true;
        }();
        (void)ready;
    }
    void SetUp() override { config = CreateExportComConfig(owner.get()); }
    void TearDown() override { FreeExportComConfig(config); }

    std::string Items() const {
        std::string text;
        for (void* e = First(config->items); e != nullptr; e = SuccElem(e)) {
            auto* item = static_cast<ExportComItem*>(e);
            text += std::string(StringTextPtr(item->firstName), StringLength(item->firstName)) + ">" +
                    std::string(StringTextPtr(item->secondName), StringLength(item->secondName)) + ";";
        }
        return text;
    }

    // Units live on the typed heap.
    std::unique_ptr<ControlSystem> owner = std::make_unique<ControlSystem>("PLC", "");
    ExportComConfig* config = nullptr;
};

TEST_F(ExportComList, ANewListIsEmptyWithAClearedStampAndItemsKeepTheirOrder) {
    EXPECT_TRUE(Empty(config->items));
    EXPECT_FALSE(config->stamp.IsValid());
    EXPECT_EQ(config->owner, owner.get());
    ExportComItem* first = AddExportComItem(config, "App", "PLC2");
    AddExportComItem(config, "App", "PLC3", 7);
    EXPECT_EQ(Items(), "App>PLC2;App>PLC3;");
    EXPECT_EQ(first->number, kDefaultExportComNumber);
    EXPECT_EQ(first->firstIdentifier[0], 0);
    EXPECT_EQ(FindExportComItem(config, "app", "plc3")->number, 7);
    EXPECT_EQ(FindExportComItem(config, "App", "PLC"), nullptr) << "same length only";
}

TEST_F(ExportComList, RemovingANameStampsTheListAndMarksTheOwnerOnlyWhenAnItemWent) {
    AddExportComItem(config, "App", "PLC2");
    AddExportComItem(config, "Other", "PLC2");
    AddExportComItem(config, "APP", "PLC3");
    ASSERT_FALSE(owner->GetChangeStamp().IsValid());

    EXPECT_EQ(RemoveExportComItems(config, "Ap"), 0);
    EXPECT_FALSE(config->stamp.IsValid());
    EXPECT_FALSE(owner->GetChangeStamp().IsValid());

    EXPECT_EQ(RemoveExportComItems(config, "app"), 2);
    EXPECT_EQ(Items(), "Other>PLC2;");
    EXPECT_TRUE(config->stamp.IsValid());
    EXPECT_TRUE(owner->GetChangeStamp().IsValid());
}

} // namespace
