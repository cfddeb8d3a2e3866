#pragma once
// The products this program can be, compiled into it, and the one that runs. The program file
// selects its product before start-up.

#include <cstdint>

inline constexpr int32_t kProductTavrin = 1;

// Makes the product with this number the running one; a number without a row selects none.
void SelectProduct(int32_t number);

// The running product's number; 0 while none is selected.
int32_t GetProductId();
// The names of a product by number: the running product's for the running number, else the matching
// row's; null when no row matches or no product is selected.
const char* GetProductDisplayName(int32_t number);
const char* GetProductShortName(int32_t number);
// The running product's family number and the family's name; -1 and null when no product is selected.
int32_t GetProductFamilyNumber();
const char* GetProductFamilyNameref();
