#pragma once
// Save dates as the store keeps them: the text "YYYY-MM-DD-HH:MI:SS.TTT" of a day number (day 0 is
// 1979-12-31) and the millisecond of that day, in UTC.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::storage {

struct SaveDate {
    uint32_t day = 0;
    uint32_t ms = 0;

    friend auto operator<=>(const SaveDate&, const SaveDate&) = default;
};

// Exactly 23 characters of that form, a real calendar date from 1979-12-31 on.
bool ParseSaveDate(std::u16string_view text, SaveDate* date);
std::u16string FormatSaveDate(const SaveDate& date);
SaveDate SaveDateNow();
// One millisecond later.
SaveDate NextSaveDate(const SaveDate& date);

} // namespace platform::storage
