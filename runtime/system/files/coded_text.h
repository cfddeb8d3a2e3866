#pragma once
// Coded text files: a line-oriented text whose characters are scrambled with a rolling key and packed
// into records of 100 bytes and a line feed, after a header line of the byte 0x80, the format version
// and the initial key. The FILES layer reads and writes them through their plain text in memory,
// which the transcoder turns into the coded form and back.

#include <cstdint>
#include <string>
#include <string_view>

struct CountedString;
class CString;

// The format version writers use; files of other versions are read as well.
inline constexpr int32_t kCodedTextVersion = 3;

// One open coded or plain file of the transcoder.
struct CodedStream;

// mode: "w" writes (else reads), "C" asks for the coded form. A file with a header is read coded
// either way; a coded read of a file without one fails. Null when the file cannot be opened or its
// header is no valid one.
CodedStream* OpenCodedStream(const char* path, const char* mode);
// Ends a coded writer with the end-of-data character and closes the file: 1, or 0 when the last
// record or the close failed.
int32_t CloseCodedStream(CodedStream* stream);

// decode: a coded source into a plain target; else a plain source into a coded target. 1 success,
// 0 failure (the target may then hold part of the text). A coded source that ends without its end
// mark, and a plain text holding the end-of-data character 4 (which the coded form cannot carry),
// are refused.
int32_t TranscodeFile(const char* source, const char* target, bool decode);
int32_t TranscodeFile(const CString& source, const CString& target, bool decode);
// The same between a coded file and a plain text in memory, and from a plain text to its coded form
// in memory; the result is empty on failure.
int32_t DecodeFileToText(const char* source, std::string& text);
int32_t EncodeText(std::string_view text, std::string& coded);

// With unscramble 1: a coded source is written as plain text to the target (non-zero); a plain source,
// a file that cannot be opened or a read or write error give 0. With unscramble 0 the target receives
// the coded form of a plain source.
int32_t CopyScrambledFile(const CString& source, const CString& target, int32_t unscramble);

// Opens the file through the FILES layer as plain text and tells whether its first byte is 0x80.
bool IsCodedFile(const CountedString* name, const char* extension);

// Registers the coding with the FILES layer, so that its coded opens work.
void RegisterCodedFileCoding();
