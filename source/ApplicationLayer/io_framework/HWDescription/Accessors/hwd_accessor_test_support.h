#pragma once
// Shared pieces of the accessor tests: a type information over a record built in the test, counted
// strings the test owns, and the redirection of the session log for the fatal checks.

#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace hwd_accessor_test {

using namespace hwd_test;

class AccessorTest : public testing::Test {
protected:
    static void SetUpTestSuite() { InitModules(); }
};

// A type information that owns the record, as the registry's types do.
std::unique_ptr<CHWTypeInfo> TypeOver(HWUnitInfo* record);

// The text of a counted string; "(nil)" for nil.
std::string TextOf(const CountedString* text);

// A counted string of the maximum length that the test owns.
class OwnedString {
public:
    explicit OwnedString(int maximum) : string_(__NewString(0, maximum)) {}
    explicit OwnedString(const char* text) : string_(__CreateString(0, text)) {}
    ~OwnedString() { DeleteString(&string_); }
    OwnedString(const OwnedString&) = delete;
    OwnedString& operator=(const OwnedString&) = delete;
    pString get() const { return string_; }
    std::string text() const { return TextOf(string_); }

private:
    pString string_;
};

// The session log goes to standard error, where a death test looks for the fatal message.
void LogToStderr();

} // namespace hwd_accessor_test
