// The SFC viewer follows a stored type: each chart whose viewer aspect is on is transferred, the type
// is completed only when every chart was taken, and one update shows at most one message box.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/sfc_viewer_manager.h"

#include "platform/storage/ny_storage.h"
#include "platform/ui/resource_library.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

class RecordingSFCViewer final : public INySFCViewer {
public:
    HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }
    HRESULT CheckAvailable() override { return available; }
    HRESULT TransferChart(GUID, const std::u16string& chart, const std::u16string&) override {
        transferred.push_back(std::string(chart.begin(), chart.end()));
        return answer;
    }
    HRESULT CompleteType(GUID) override {
        ++completed;
        return S_OK;
    }

    uint32_t refs = 1;
    HRESULT available = S_OK;
    HRESULT answer = S_OK;
    std::vector<std::string> transferred;
    int completed = 0;
};

std::vector<std::string>& ViewerBoxes() {
    static std::vector<std::string> boxes;
    return boxes;
}

class SFCViewerUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineRuntime();
        ViewerBoxes().clear();
        SetStorageMessageBox([](const char* text, const char*, uint32_t style) {
            ViewerBoxes().push_back(std::to_string(style & 0xF0) + " " + text);
            return 1;
        });
        type = new FBType(engine_testing::Id("Pump"));
    }
    void TearDown() override {
        SetStorageMessageBox(nullptr);
        delete type;
    }
    // One SFC code block named name with its viewer aspect on or off.
    void AddChart(const char* name, bool aspect) {
        auto* chart = new SeqBlock(engine_testing::Id(name));
        chart->SetViewerAspect(aspect ? 1 : 0);
        SeqRootBase* root = chart;
        type->AppendCodeBlock(new SequenceListType(root));
    }
    static std::string Text(uint32_t id) { return platform::ui::LoadResourceString(id); }

    FBType* type = nullptr;
    RecordingSFCViewer viewer;
};

TEST_F(SFCViewerUpdate, ChartsWithTheAspectOnAreTransferredAndTheTypeCompleted) {
    AddChart("Fill", true);
    AddChart("Hidden", false);
    AddChart("Drain", true);
    SFCViewerManager manager(&viewer);
    manager.Update(type);
    EXPECT_EQ(viewer.transferred, (std::vector<std::string>{"Fill", "Drain"}));
    EXPECT_EQ(viewer.completed, 1);
    EXPECT_TRUE(ViewerBoxes().empty());
}

TEST_F(SFCViewerUpdate, ATypeWithoutChartsWithTheAspectOnIsCompletedAtOnce) {
    AddChart("Hidden", false);
    SFCViewerManager manager(&viewer);
    manager.Update(type);
    EXPECT_TRUE(viewer.transferred.empty());
    EXPECT_EQ(viewer.completed, 1);
}

TEST_F(SFCViewerUpdate, TwoRefusedChartsShowOneWarningAndLeaveTheTypeUncompleted) {
    AddChart("Fill", true);
    AddChart("Drain", true);
    viewer.answer = S_FALSE;
    SFCViewerManager manager(&viewer);
    manager.Update(type);
    EXPECT_EQ(viewer.transferred.size(), 2u);
    EXPECT_EQ(viewer.completed, 0);
    EXPECT_EQ(ViewerBoxes(), (std::vector<std::string>{"48 " + Text(10066)}));
    // The next update may show its own box again.
    manager.Update(type);
    EXPECT_EQ(ViewerBoxes().size(), 2u);
}

TEST_F(SFCViewerUpdate, AFailingTransferShowsTheErrorBox) {
    AddChart("Fill", true);
    viewer.answer = E_FAIL;
    SFCViewerManager manager(&viewer);
    manager.Update(type);
    EXPECT_EQ(viewer.completed, 0);
    EXPECT_EQ(ViewerBoxes(), (std::vector<std::string>{"16 " + Text(10065)}));
}

TEST_F(SFCViewerUpdate, WithoutAViewerEveryUpdateShowsTheErrorBoxOnce) {
    AddChart("Fill", true);
    SFCViewerManager manager(nullptr);
    manager.Update(type);
    manager.Update(type);
    EXPECT_EQ(ViewerBoxes(), (std::vector<std::string>(2, "16 " + Text(10065))));
    viewer.available = E_FAIL;
    SFCViewerManager unavailable(&viewer);
    unavailable.Update(type);
    EXPECT_TRUE(viewer.transferred.empty());
    EXPECT_EQ(viewer.completed, 0);
    EXPECT_EQ(ViewerBoxes().size(), 3u);
}

TEST_F(SFCViewerUpdate, DuringAnAutomationUpdateNoBoxIsShown) {
    AddChart("Fill", true);
    viewer.answer = S_FALSE;
    const bool before = SourceStorageServices::SetAutomationUpdateActive(true);
    SFCViewerManager manager(&viewer);
    manager.Update(type);
    SourceStorageServices::SetAutomationUpdateActive(before);
    EXPECT_EQ(viewer.completed, 0);
    EXPECT_TRUE(ViewerBoxes().empty());
}

} // namespace
} // namespace TavSourceCodeStorage
