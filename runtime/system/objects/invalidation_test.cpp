#include "runtime/system/objects/invalidation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gCalls;

// Records every notice it gets; destroys itself when told of its trigger.
class Recorder : public InvalidationObj {
public:
    explicit Recorder(std::string name, void* trigger = nullptr)
        : name_(std::move(name)), trigger_(trigger) {}

    void ProgUnitDeleted(void* unit) override { Note("unit", unit); }
    void ProgInstDeleted(void* instance) override { Note("inst", instance); }

private:
    void Note(const char* kind, void* object) {
        gCalls.push_back(name_ + " " + kind);
        if (trigger_ != nullptr && object == trigger_)
            delete this;
    }

    std::string name_;
    void* trigger_;
};

class InvalidationTest : public testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    int object_ = 0;
    int other_ = 0;
};

TEST_F(InvalidationTest, EveryRegisteredObjectHearsNewestFirst) {
    Recorder a("a"), b("b");
    {
        Recorder c("c");
        InvalidationObj::NotifyProgUnitDeleted(&object_);
        InvalidationObj::NotifyProgInstDeleted(&object_);
    }
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c unit", "b unit", "a unit", "c inst", "b inst", "a inst"}));

    gCalls.clear();
    InvalidationObj::NotifyProgInstDeleted(&object_);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"b inst", "a inst"})) << "a destroyed object is gone";
}

TEST_F(InvalidationTest, ObjectsLeaveFromAnyPlace) {
    auto a = std::make_unique<Recorder>("a");
    auto b = std::make_unique<Recorder>("b");
    auto c = std::make_unique<Recorder>("c");
    b.reset(); // the middle
    InvalidationObj::NotifyProgUnitDeleted(&object_);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c unit", "a unit"}));

    gCalls.clear();
    c.reset(); // the head
    a.reset(); // the last one
    InvalidationObj::NotifyProgUnitDeleted(&object_);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(InvalidationTest, AnObjectMayDestroyItselfInItsNotice) {
    Recorder a("a");
    new Recorder("self", &object_); // between a and c; destroyed by the notice
    Recorder c("c");
    InvalidationObj::NotifyProgInstDeleted(&object_);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c inst", "self inst", "a inst"}));

    gCalls.clear();
    InvalidationObj::NotifyProgInstDeleted(&other_);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c inst", "a inst"})) << "it was unlinked";

    // The head and the last object destroying themselves.
    gCalls.clear();
    new Recorder("head", &other_);
    InvalidationObj::NotifyProgUnitDeleted(&other_);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"head unit", "c unit", "a unit"}));
}

TEST_F(InvalidationTest, NotifyingAnEmptyListDoesNothing) {
    InvalidationObj::NotifyProgUnitDeleted(nullptr);
    InvalidationObj::NotifyProgInstDeleted(&object_);
    EXPECT_TRUE(gCalls.empty());
}

} // namespace
