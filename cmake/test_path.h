#pragma once
// Tests only, included in every test file by tavrin_test. The files a test reads and the programs it
// starts reach it as paths relative to the folder of its own executable (TAVRIN_TESTDATA_DIR and the
// like), resolved here when the test runs. So the compile line reads the same in every checkout and
// the compiler cache serves a clone in another folder, and a test executable runs from any folder.
// Lean on purpose: every test file includes it.

namespace tavrin_test {

// The path of `relative` from the folder of the running executable. The text lives as long as the
// process.
const char* PathBesideExecutable(const char* relative);

} // namespace tavrin_test
