#pragma once

// The experiment name is the name of the run's data file in the chosen folder (name + ".qstd"),
// so it must be a file name there: no path separators, no control characters, not a name the
// file systems reserve, short enough for a name and what is made from it.

#include "platform/CString.h"

enum eExperimentNameCheck
{
    EXPERIMENT_NAME_USABLE = 0,
    EXPERIMENT_NAME_BAD_CHARACTER = 1, // a path separator or a control character
    EXPERIMENT_NAME_RESERVED = 2,      // ".", ".." or a device name such as CON or COM1
    EXPERIMENT_NAME_TOO_LONG = 3,
};

// Bytes of the name in UTF-8: the data file's name and the names made from it (".qstd" and a
// kept previous file's suffix) stay within the 255 bytes a file system allows.
constexpr int kMaxExperimentNameBytes = 200;

// As the name is typed: its characters and its length only, so that a name may pass through a
// reserved one ("CON" on the way to "CONTROL").
int CheckTypedExperimentName(const CString& name);
// The name as typed with what cannot be typed taken out: separators and control characters
// dropped, cut (at a whole character) to kMaxExperimentNameBytes.
CString UsableTypedExperimentName(const CString& name);
// The whole name, before a run starts: the typed checks and the reserved names. An empty name is
// the caller's own message.
int CheckExperimentFileName(const CString& name);
