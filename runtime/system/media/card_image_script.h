#pragma once
// The partitioning script of a card, carried out by our own code on a card drive (card_image.h).
// One command a line, keywords in any case:
//   select volume <letter>            the card of that drive letter (it must be a card, not a folder)
//   select partition <n>              entry n (1 to 4) of its partition table
//   delete partition                  empties the selected entry
//   create partition primary size=<n> a new entry of n MiB in the first free entry and the first free
//                                     space from 1 MiB on; it becomes the selected partition
//   active                            marks the selected partition as the one to start from
//   format fs=FAT label="<text>" [override]
//                                     a FAT16 volume on the selected partition
//   exit                              ends the script
// Empty lines are skipped; the text ends at its first zero byte.

#include "platform/os/win_error.h"

#include <string_view>

// 0 when every command was carried out; otherwise the error of the first command that failed, and
// the commands after it are not run: kErrorInvalidFunction for an unknown command,
// kErrorInvalidParameter for a bad argument or a command without the selection it needs,
// kErrorInvalidData for a card without partition table, kErrorDiskFull when a new partition does not
// fit, else the error of the card.
platform::os::WinError RunCardScript(std::string_view script);
