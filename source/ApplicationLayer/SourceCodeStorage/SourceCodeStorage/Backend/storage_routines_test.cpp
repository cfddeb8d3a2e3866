#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_routines.h"

#include <gtest/gtest.h>

namespace {

TEST(StorageRoutines, MergeUniqueAppendsWhatIsMissingInTheSourcesOrder) {
    int a = 0, b = 0, c = 0, d = 0;
    std::list<int*> destination{&a, &b};
    MergeUnique(destination, std::list<int*>{&c, &b, &d, &c});
    EXPECT_EQ(destination, (std::list<int*>{&a, &b, &c, &d}));
}

TEST(StorageRoutines, AGuidIsTakenFromItsTextOrBecomesZero) {
    GUID expected{};
    ASSERT_TRUE(GuidFromString("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", &expected));
    struct Case {
        const char* text;
        bool parses;
    };
    const Case kCases[] = {
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", true},
        {" {0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}\r\n", true},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f", false},
        {"not a guid", false},
        {"", false},
    };
    for (const Case& c : kCases) {
        GUID guid = expected;
        guid.Data1 ^= 1; // something to overwrite
        SetGuidFromText(guid, c.text);
        EXPECT_EQ(guid, c.parses ? expected : GUID_NULL) << c.text;
    }
}

} // namespace
