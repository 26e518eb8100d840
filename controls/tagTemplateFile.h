#pragma once

#include "platform/CString.h"

// One entry of the experiment-template catalogue. The title (file name without folder and
// extension) is the key entries are found and kept unique by.
struct tagTemplateFile
{
    CString strPath;
    CString strFileName;
    CString strTitle;

    bool operator==(const tagTemplateFile& other) const = default;
};
