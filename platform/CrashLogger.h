#pragma once

// Logs a crash of the host process: each shared library that carries it holds one global
// CrashLogger, so the logger is installed when the library is loaded and the handlers that were
// in place before are put back when it is unloaded. On a fatal signal (segmentation fault, bus
// error, arithmetic error, illegal instruction, trap, abort) it appends a report to
// <program>.RPT (UTF-16LE, no byte-order mark, LF line ends), replaces <program>.DMP (layout in
// CrashDumpFormat.h), prints its message on standard error and lets the signal end the process.
// The handler runs on an alternate signal stack and only uses fixed buffers and system calls.

class CrashLogger
{
public:
    CrashLogger();
    ~CrashLogger();
    CrashLogger(const CrashLogger&) = delete;
    CrashLogger& operator=(const CrashLogger&) = delete;
};
