#pragma once
// The system's own version texts and its build date. Each text is stored once; callers keep the pointer
// and read through it.

// "6.1.1000.69": four dot-separated numbers.
const char* GetBuildVersionref();
// Sent after the build version in the communication stack's version record.
const char* GetBuildExtraref();
// "6.1.1": three dot-separated numbers.
const char* GetProductVersionref();
const char* GetProductRevisionref();

inline constexpr int kBuildDateFieldLength = 46;
// The compile date as YYYY-MM-DD followed by blanks up to 46 characters (then a zero byte). Filled on the
// first call; every call returns the same field.
const char* GetBuildDate();

namespace version_detail {
// Writes a compiler date text ("Mar  5 2021") into positions 1..10 of the field as YYYY-MM-DD.
void ConvertCompileDate(const char* compilerDate, char* field);
} // namespace version_detail
