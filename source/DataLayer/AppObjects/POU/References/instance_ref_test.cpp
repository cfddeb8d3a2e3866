#include "source/DataLayer/AppObjects/POU/References/instance_ref.h"

#include "runtime/system/objects/object_operation.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Operations/model_fixture_test_util.h"
#include "source/DataLayer/AppObjects/POU/Operations/object_operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using model_fixture::NewPicture;
using model_fixture::PictureLog;

namespace {

class InstanceReferences : public ::testing::Test {
protected:
    InstanceReferences() {
        model_fixture::RegisterPictureHandler();
        PictureLog().clear();
        module = app.AddModule(app.rootType, "Valve");
        module->SetPicture(NewPicture(7));
    }

    model_fixture::RecordingPictureEditor editor;
    model_fixture::FakeOnline online;
    model_fixture::FakeUnitContext units;
    model_fixture::SmallApplication app{units};
    pou_test::FakeUnit library;
    CMInst* module = nullptr;
};

TEST_F(InstanceReferences, AnOperationRunsInTheReferencesContextAndRestoresTheOneBefore) {
    online.online = true;
    online.current = 11;
    online.baseHandles[module] = 3;
    units.active = library.AsUnit();
    InstanceRef* reference = NewInstanceRef(app.unit.AsUnit(), module, 20, 1);

    // Code 120 makes the picture show its handle: inside the bracket the reference's context holds.
    void* ref = reference;
    uint32_t result = 0;
    ObjectOperation(&ref, 120, &result, nullptr);
    EXPECT_EQ(PictureLog(), (std::vector<std::string>{"7:120"}));
    EXPECT_EQ(units.applicationActivations, 1);
    EXPECT_EQ(online.current, 11);
    EXPECT_EQ(units.active, library.AsUnit());
    EXPECT_EQ(editor.touched, 1);
    EXPECT_FALSE(IsOperatingThroughReference());
    // The handle went to 20 - 3 first.
    ActivateInstanceRef(*reference);
    EXPECT_EQ(online.current, 17);

    ObjectOperation(&ref, kObjOpDelete, &result, nullptr);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(app.rootType->FirstCMInst(), module); // the instance stays
}

TEST_F(InstanceReferences, ForwardedCodesReachTheInstanceOnlyWhileTheEngineForwards) {
    InstanceRef* reference = NewInstanceRef(app.unit.AsUnit(), module, 0, 0);
    void* ref = reference;
    uint32_t result = 0;
    ObjectOperation(&ref, 2, &result, nullptr);
    EXPECT_TRUE(PictureLog().empty());
    editor.forwarding = true;
    ObjectOperation(&ref, 2, &result, nullptr);
    EXPECT_EQ(PictureLog(), (std::vector<std::string>{"7:2", "type Valve:2", "second 7:2"}));
    ObjectOperation(&ref, kObjOpDelete, &result, nullptr);
}

TEST_F(InstanceReferences, ACopyAlwaysIncludesThePlacement) {
    InstanceRef* reference = NewInstanceRef(app.unit.AsUnit(), module, 9, 5);
    void* ref = reference;
    uint32_t result = 0;
    ObjectOperation(&ref, kObjOpCopyAlt, &result, nullptr);
    auto* copy = static_cast<InstanceRef*>(heap_detail::FromLink(result));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->instance, module);
    EXPECT_EQ(copy->handle, 9);
    EXPECT_EQ(copy->frameMode, 0);
    void* copyRef = copy;
    ObjectOperation(&copyRef, kObjOpDelete, &result, nullptr);
    ObjectOperation(&ref, kObjOpDelete, &result, nullptr);
}

TEST_F(InstanceReferences, TheRootModuleDrawsInAFixedFrame) {
    editor.extent = {3, 4, 10, 20, 2, 1, 0, 0, 0};
    InstanceRef* reference = NewInstanceRef(app.unit.AsUnit(), app.root, 0, 1);
    InstanceRefExtent extent;
    ASSERT_TRUE(GetInstanceRefExtent(*reference, extent));
    EXPECT_DOUBLE_EQ(extent.x, -0.5);
    EXPECT_DOUBLE_EQ(extent.y, -0.2);
    EXPECT_DOUBLE_EQ(extent.width, 2.0);
    EXPECT_DOUBLE_EQ(extent.height, 1.4);
    EXPECT_DOUBLE_EQ(extent.scaledWidth, 4.0);
    EXPECT_DOUBLE_EQ(extent.scaledHeight, 1.4);
    EXPECT_EQ(editor.lastFrameMode, 1);
    void* ref = reference;
    uint32_t result = 0;
    ObjectOperation(&ref, kObjOpDelete, &result, nullptr);
}

TEST_F(InstanceReferences, ThePictureIsFittedIntoTheBoxAndItsPlacementTakenOut) {
    const struct {
        PictureExtent extent;
        double aspect;
        int32_t frameMode;
        double x, y;       // a picture point
        double outX, outY; // where it lands
    } cases[] = {
        // Wider than the box: 1 / width across, centred vertically.
        {{0, 0, 2, 1, 1, 1, 0, 0, 0}, 1.0, 1, 2, 1, 1.0, 0.75},
        // Higher than the box: aspect / height down, centred horizontally.
        {{0, 0, 1, 4, 1, 1, 0, 0, 0}, 1.0, 1, 1, 4, 0.625, 1.0},
        // Frame mode 0 with one scale of 1: the inverse scaling is skipped, the translation taken out.
        {{0, 0, 2, 1, 1, 2, 0, 5, 5}, 1.0, 0, 5, 5, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        editor.extent = c.extent;
        InstanceRef* reference = NewInstanceRef(app.unit.AsUnit(), module, 0, c.frameMode);
        PictureTransformation transformation;
        ASSERT_TRUE(GetInstanceRefTransformation(*reference, c.aspect, transformation));
        double x = 0;
        double y = 0;
        transformation.Apply(c.x, c.y, x, y);
        EXPECT_NEAR(x, c.outX, 1e-9) << c.extent.width;
        EXPECT_NEAR(y, c.outY, 1e-9) << c.extent.width;
        void* ref = reference;
        uint32_t result = 0;
        ObjectOperation(&ref, kObjOpDelete, &result, nullptr);
    }
}

} // namespace
