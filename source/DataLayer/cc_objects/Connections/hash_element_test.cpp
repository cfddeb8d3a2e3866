#include "source/DataLayer/cc_objects/Connections/hash_element.h"

#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using CC_Objects::ConnectionTable;
using CC_Objects::HashElement;

// An entry keyed by a fixed name whose table is whatever the test says it is now.
class NamedEntry : public HashElement {
public:
    NamedEntry(std::string key, ConnectionTable** table)
        : HashElement(nullptr), m_Key(std::move(key)), m_pTable(table) {}
    std::string GetKey() override { return m_Key; }
    bool FindTable() override {
        SetTable(*m_pTable);
        return GetTable() != nullptr;
    }

private:
    std::string m_Key;
    ConnectionTable** m_pTable;
};

class HashElementTest : public hw_model_testing::HWModelTest {
protected:
    void TearDown() override {
        delete table_;
        HWModelTest::TearDown();
    }
    NamedEntry* Add(const std::string& key) {
        auto* entry = new NamedEntry(key, &table_);
        table_->Insert(entry);
        return entry;
    }

    ConnectionTable* table_ = new ConnectionTable("VarTable", 1); // one chain for every key
};

TEST_F(HashElementTest, EqualKeysAreDuplicatesOfEachOtherWhateverTheirCase) {
    NamedEntry* a = Add("Tank.Level");
    Add("Tank.Volume"); // same chain, other key
    NamedEntry* b = Add("TANK.LEVEL");
    Add("Pump.Speed");
    NamedEntry* c = Add("tank.level");

    for (NamedEntry* entry : {a, b, c}) {
        SCOPED_TRACE(entry->GetKey());
        EXPECT_EQ(entry->GetNrOfDuplicates(), 2);
        EXPECT_EQ(entry->GetFirstWithKey(), c); // newest first
    }
    // Each finds one of the other two: the next in the chain, else the first before it.
    EXPECT_EQ(c->GetNextDuplicate(), b);
    EXPECT_EQ(b->GetNextDuplicate(), a);
    EXPECT_EQ(a->GetNextDuplicate(), c);
    EXPECT_EQ(c->GetNextWithSameKey(), b);
    EXPECT_EQ(a->GetNextWithSameKey(), nullptr);
    EXPECT_EQ(
        std::set<HashElement*>({a->GetNextDuplicate(), b->GetNextDuplicate(), c->GetNextDuplicate()}).size(),
        3u);
}

TEST_F(HashElementTest, AnEntryAloneHasNoDuplicate) {
    NamedEntry* only = Add("Signal_1");
    Add("Signal_2");
    EXPECT_EQ(only->GetNrOfDuplicates(), 0);
    EXPECT_EQ(only->GetNextDuplicate(), nullptr);
    EXPECT_EQ(only->GetHash(), NameHash("signal_1"));
    EXPECT_TRUE(only->HasKey("SIGNAL_1"));
}

TEST_F(HashElementTest, WithoutTableThereAreNoDuplicates) {
    NamedEntry* a = Add("x");
    Add("x");
    ConnectionTable* held = table_;
    table_ = nullptr; // the entry's application or controller is not listed
    EXPECT_EQ(a->GetNrOfDuplicates(), 0);
    EXPECT_EQ(a->GetNextDuplicate(), nullptr);
    EXPECT_EQ(a->GetTable(), nullptr);
    table_ = held; // a table made later is found
    EXPECT_EQ(a->GetNrOfDuplicates(), 1);
}

TEST_F(HashElementTest, AnEntryTakenOutOfItsChainFindsTheOthersAndEnds) {
    NamedEntry* a = Add("x");
    NamedEntry* b = Add("x");
    table_->Remove(a);
    EXPECT_EQ(a->GetNrOfDuplicates(), 1);
    EXPECT_EQ(a->GetNextDuplicate(), b);
    delete a;
}

} // namespace
