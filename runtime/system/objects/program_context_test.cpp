#include "runtime/system/objects/program_context.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// The context as the runtime emulation and the project model keep it.
void* gInstance = nullptr;
void* gUnit = nullptr;
std::vector<void*> gInstanceSets;

class ProgramContextTest : public testing::Test {
protected:
    void SetUp() override {
        gInstance = nullptr;
        gUnit = nullptr;
        gInstanceSets.clear();
        SetProgramInstanceAccess([] { return gInstance; },
                                 [](void* instance) {
                                     gInstanceSets.push_back(instance);
                                     gInstance = instance;
                                 });
        SetProgramUnitAccess([] { return gUnit; }, [](void* unit) { gUnit = unit; });
    }
    void TearDown() override {
        SetProgramInstanceAccess(nullptr, nullptr);
        SetProgramUnitAccess(nullptr, nullptr);
    }

    int a_ = 0, b_ = 0, c_ = 0;
};

TEST_F(ProgramContextTest, InstanceGuardPutsBackWhatWasCurrent) {
    gInstance = &a_;
    {
        AutoSaveRestoreProgInst guard;
        gInstance = &b_;
    }
    EXPECT_EQ(gInstance, &a_);

    gInstance = nullptr;
    {
        AutoSaveRestoreProgInst guard;
        gInstance = &b_;
    }
    EXPECT_EQ(gInstance, nullptr) << "none was current: none is restored";
    EXPECT_EQ(gInstanceSets, (std::vector<void*>{&a_, nullptr}));
}

TEST_F(ProgramContextTest, DeletedInstanceIsNeverRestored) {
    gInstance = &a_;
    {
        AutoSaveRestoreProgInst guard;
        gInstance = &b_;
        InvalidationObj::NotifyProgInstDeleted(&c_);
        InvalidationObj::NotifyProgUnitDeleted(&a_); // a unit notice does not concern this guard
    }
    EXPECT_EQ(gInstance, &a_) << "another instance's deletion leaves the saved one";

    {
        AutoSaveRestoreProgInst guard;
        gInstance = &b_;
        InvalidationObj::NotifyProgInstDeleted(&a_);
    }
    EXPECT_EQ(gInstance, nullptr);
}

TEST_F(ProgramContextTest, NestedGuardsRestoreInReverseOrder) {
    gInstance = &a_;
    gUnit = &c_;
    {
        AutoSaveRestoreProgInst outer;
        gInstance = &b_;
        {
            AutoSaveRestoreProgInst inner;
            AutoSaveRestoreProgUnit unitGuard;
            gInstance = &c_;
            gUnit = &a_;
        }
        EXPECT_EQ(gInstance, &b_);
        EXPECT_EQ(gUnit, &c_);
    }
    EXPECT_EQ(gInstance, &a_);
    EXPECT_EQ(gInstanceSets, (std::vector<void*>{&b_, &a_}));
}

TEST_F(ProgramContextTest, UnitGuardForgetsADeletedUnit) {
    gUnit = &a_;
    {
        AutoSaveRestoreProgUnit guard;
        gUnit = &b_;
        InvalidationObj::NotifyProgInstDeleted(&a_); // an instance notice does not concern this guard
    }
    EXPECT_EQ(gUnit, &a_);

    {
        AutoSaveRestoreProgUnit guard;
        gUnit = &b_;
        InvalidationObj::NotifyProgUnitDeleted(&a_);
    }
    EXPECT_EQ(gUnit, nullptr);
}

TEST_F(ProgramContextTest, GuardsRestoreWhenTheOperationThrows) {
    gInstance = &a_;
    gUnit = &b_;
    try {
        AutoSaveRestoreProgInst instanceGuard;
        AutoSaveRestoreProgUnit unitGuard;
        gInstance = &c_;
        gUnit = &c_;
        throw std::runtime_error("edit failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(gInstance, &a_);
    EXPECT_EQ(gUnit, &b_);
}

TEST_F(ProgramContextTest, GuardsWithoutContextAccessDoNothing) {
    SetProgramInstanceAccess(nullptr, nullptr);
    SetProgramUnitAccess(nullptr, nullptr);
    gInstance = &a_;
    {
        AutoSaveRestoreProgInst instanceGuard;
        AutoSaveRestoreProgUnit unitGuard;
        gInstance = &b_;
    }
    EXPECT_EQ(gInstance, &b_);
    EXPECT_TRUE(gInstanceSets.empty());
}

} // namespace
