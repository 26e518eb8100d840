#pragma once

// The login's user name: the kit's editable combo with its icon in the left margin, as the
// password field beside it shows one.

#include "controls/CMyInputCb.h"

class CLoginUserCb : public CMyInputCb
{
protected:
    bool ShowsIcon() const override { return true; }
};
