#include "source/ApplicationLayer/Main/product.h"

#include <iterator>

namespace {

struct ProductRow {
    int32_t number; // 0 ends the table
    int32_t family;
    const char* shortName;
    const char* displayName;
};

constexpr ProductRow kProducts[] = {
    {kProductTavrin, 0, "Tavrin", "Tavrin"},
    {0, -1, nullptr, nullptr},
};

// The product line's families, by family number.
constexpr const char* kFamilyNames[] = {"Caldro"};

int32_t gRunningNumber = 0;
const ProductRow* gRunningRow = nullptr;

const ProductRow* RowOf(int32_t number) {
    if (gRunningNumber < 1)
        return nullptr;
    if (number == gRunningNumber)
        return gRunningRow;
    for (const ProductRow* row = kProducts; row->number != 0; ++row)
        if (row->number == number)
            return row;
    return nullptr;
}

} // namespace

void SelectProduct(int32_t number) {
    gRunningNumber = 0;
    gRunningRow = nullptr;
    for (const ProductRow* row = kProducts; row->number != 0; ++row) {
        if (row->number == number) {
            gRunningNumber = number;
            gRunningRow = row;
            return;
        }
    }
}

int32_t GetProductId() {
    return gRunningNumber;
}

const char* GetProductDisplayName(int32_t number) {
    const ProductRow* row = RowOf(number);
    return row ? row->displayName : nullptr;
}

const char* GetProductShortName(int32_t number) {
    const ProductRow* row = RowOf(number);
    return row ? row->shortName : nullptr;
}

int32_t GetProductFamilyNumber() {
    return gRunningRow ? gRunningRow->family : -1;
}

const char* GetProductFamilyNameref() {
    int32_t family = GetProductFamilyNumber();
    if (family < 0 || family >= static_cast<int32_t>(std::size(kFamilyNames)))
        return nullptr;
    return kFamilyNames[family];
}
