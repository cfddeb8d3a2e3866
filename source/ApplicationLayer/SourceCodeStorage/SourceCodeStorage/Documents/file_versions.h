#pragma once
// The file version summary of the session-log banner: one line per file of the installation that the
// program depends on, with the file's version, so that a log shows which builds were present.

#include <string>
#include <string_view>
#include <vector>

// Fills lines from the program's "FileVersions" resource (type "XML", number 136). Every failure
// becomes a line; each line ends with a newline.
void GetFileVersionSummary(std::vector<std::string>& lines);

namespace file_versions_detail {
// The same from a given resource text; null data means the resource could not be loaded.
void SummaryFromResource(const char* data, size_t size, std::vector<std::string>& lines);
// The version a file carries, "%d.%d.%d.%d": a shared object names its version after ".so." in its
// real file name (the name its links lead to). False when the file does not exist or names none.
bool FileVersionText(const std::string& path, std::string& version);
} // namespace file_versions_detail
