#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

namespace {

const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new pou_test::ModelEnvironment);

} // namespace
