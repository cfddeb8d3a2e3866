#pragma once
// Services of the operating system in the controller system layer's terms: memory locking, privileges,
// process queries, free disk space, processor time, byte comparison, the controller's non-volatile
// register operations (which on the workstation only log) and the runtime emulation's crash test.

#include <cstdint>

// Locks every accessible region of the process in physical memory; callback (may be null) is called
// before each region of the first walk, so that the caller can serve the scheduler. True when every
// region could be locked.
using LockMemoryCallback = void (*)();
bool LockMemory(LockMemoryCallback callback);

// Privileges of the process ("SeDebugPrivilege", "SeLockMemoryPrivilege", ...) are the matching
// capabilities of its effective set. Only the process's own token exists.
using ProcessToken = int32_t;
inline constexpr ProcessToken kOwnProcessToken = 0;
bool SetPrivilege(ProcessToken token, const char* privilege, bool enable);

// Whether the process exists and has not ended; 0 is no process.
bool IsProcessRunning(uint32_t processId);
// The current process's identifier, also stored through processId when given.
uint32_t GetProcessIdentifier(uint32_t* processId);

// Free whole megabytes for this user on the disk of the current folder; 0 when the query fails. ok is
// always set.
uint32_t GetFreeDiskSpace(bool* ok);

// Kernel plus user time of the process in milliseconds, modulo one day (0 when the query fails), and the
// same in seconds.
uint32_t GetProcessCpuMs();
float GetProcessCpuSeconds();

// Compares length bytes: exactly, or after mapping each byte through the runtime emulation's character
// map (the identity until the runtime emulation registers its map of 256 entries).
bool CompareBytes(const uint8_t* a, const uint8_t* b, uint32_t length, bool exact);
void SetCompareCharacterMap(const uint8_t* map);

// Writes "%systemresult%" padded with blanks to 50 characters and the terminator (51 bytes).
inline constexpr uint32_t kSystemResultTagLength = 50;
void WriteSystemResultTag(char* buffer);

// The displacement of a relative jump at position to target: target - position - 4.
int32_t JumpDisplacement(int32_t position, int32_t target);

// Ends the program at the runtime emulation's request: the fatal exit with exit code 0, no dump.
[[noreturn]] void QuitProgram();

// The controller's non-volatile register operations: logged, nothing stored; done is set.
void SetE2Register(int32_t registerNumber, int32_t value, bool* done);
void BitwiseAndE2Register(int32_t registerNumber, int32_t value, bool* done);
void BitwiseOrE2Register(int32_t registerNumber, int32_t value, bool* done);
void UpdateE2Checksum();

// The runtime emulation's crash test: 1 or 2 arms it (kept as 101 or 102, result 1); 0 fires the armed
// test (101: the fatal exit with a crash dump, 102: without) and gives 0 when none is armed; other
// values give -1.
int32_t CrashTest(int32_t mode);
