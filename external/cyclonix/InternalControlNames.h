#pragma once

#include "platform/CString.h"

#include <vector>

// Target names that mark a well's internal control. Compared without regard to case
// and surrounding blanks; the list is a setting of the program.
std::vector<CString> GetInternalControlNames();
void SetInternalControlNames(const std::vector<CString>& names);
int IsInternalControlName(const CString& target);
