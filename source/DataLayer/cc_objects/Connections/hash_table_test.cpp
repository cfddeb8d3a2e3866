#include "source/DataLayer/cc_objects/Connections/hash_table.h"

#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A chain element that counts its destructions, so a test sees that the table frees each one once.
class CountedElement {
public:
    explicit CountedElement(std::string key, int* destroyed)
        : m_Key(std::move(key)), m_pDestroyed(destroyed) {}
    ~CountedElement() { ++*m_pDestroyed; }

    uint32_t GetHash() { return m_Hash = NameHash(m_Key); }
    uint32_t KnownHash() const { return m_Hash; }
    bool HasKey(const std::string& key) const { return NamesEqualNoCase(m_Key, key); }
    CountedElement* GetNext() const { return m_pNext; }
    void SetNext(CountedElement* next) { m_pNext = next; }

private:
    std::string m_Key;
    uint32_t m_Hash = 0;
    int* m_pDestroyed;
    CountedElement* m_pNext = nullptr;
};

using NameTable = CHashTable<const std::string, CountedElement>;

class HashTableTest : public hw_model_testing::HWModelTest {
protected:
    CountedElement* Add(NameTable& table, const std::string& key) {
        auto* element = new CountedElement(key, &destroyed_);
        table.Insert(element);
        return element;
    }

    int destroyed_ = 0;
};

TEST(NameHashTest, IgnoresLetterCaseAndGivesZeroForEmpty) {
    EXPECT_EQ(NameHash(""), 0u);
    EXPECT_EQ(NameHash("ab"), 97u * 33u + 98u);
    EXPECT_EQ(NameHash("Motor.Speed_1"), NameHash("MOTOR.speed_1"));
    EXPECT_NE(NameHash("1.2.3"), NameHash("1.2.4"));
    EXPECT_TRUE(NamesEqualNoCase("Tank.Level", "tANK.lEVEL"));
    EXPECT_FALSE(NamesEqualNoCase("Tank.Level", "Tank.Level2"));
    EXPECT_FALSE(NamesEqualNoCase("a_1", "a-1"));
}

TEST_F(HashTableTest, FindsKeysWithoutRegardToCaseAndReportsTheBucket) {
    auto* table = new NameTable("ChannelHash", kConnectionHashBuckets);
    EXPECT_EQ(ElemType(table), static_cast<uint32_t>(vHashTable));
    EXPECT_STREQ(table->GetName(), "ChannelHash");
    CountedElement* a = Add(*table, "1.2.3");
    CountedElement* b = Add(*table, "Plant.Valve");
    EXPECT_EQ(table->GetCount(), 2u);

    uint32_t bucket = 12345;
    EXPECT_EQ(table->Find("PLANT.valve", &bucket), b);
    EXPECT_EQ(bucket, NameHash("plant.valve") % 997u);
    EXPECT_EQ(table->Find("1.2.3"), a);
    EXPECT_EQ(table->Find("1.2.30", &bucket), nullptr);
    EXPECT_EQ(bucket, NameHash("1.2.30") % 997u);
    delete table;
    EXPECT_EQ(destroyed_, 2);
}

TEST_F(HashTableTest, EqualKeysChainNewestFirstAndRemoveUnlinksByIdentity) {
    NameTable table("VarTable", 1); // one bucket: every element shares one chain
    CountedElement* first = Add(table, "x");
    CountedElement* other = Add(table, "y");
    CountedElement* second = Add(table, "X");
    EXPECT_EQ(table.Find("x"), second);

    table.Remove(second);
    EXPECT_EQ(table.Find("x"), first);
    EXPECT_EQ(second->GetNext(), nullptr);
    EXPECT_EQ(table.GetCount(), 2u);

    // An element the table does not hold is ignored, even one with a held key.
    table.Remove(second);
    EXPECT_EQ(table.GetCount(), 2u);
    table.Remove(first); // the chain's tail
    EXPECT_EQ(table.Find("x"), nullptr);
    EXPECT_EQ(table.Find("Y"), other);
    EXPECT_EQ(table.GetBucket(0), other);
    EXPECT_EQ(other->GetNext(), nullptr);
    delete first;
    delete second;
    EXPECT_EQ(destroyed_, 2);
}

TEST_F(HashTableTest, DestructionFreesEveryElementOfEveryBucketOnce) {
    auto* table = new NameTable("SignalHash", 7);
    for (int i = 0; i < 50; ++i)
        Add(*table, "Signal_" + std::to_string(i));
    uint32_t used = 0;
    for (uint32_t i = 0; i < table->GetBucketCount(); ++i)
        used += table->GetBucket(i) != nullptr ? 1 : 0;
    EXPECT_GT(used, 1u);
    EXPECT_EQ(table->GetCount(), 50u);
    delete table;
    EXPECT_EQ(destroyed_, 50);
}

} // namespace
