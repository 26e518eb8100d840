#pragma once

#include "controls/CKitButton.h"

// A kit button whose lamp phase timer 6 flips.
class CKitBlinkButton : public CKitButton
{
public:
    ~CKitBlinkButton() override = default;

    BOOL blinkPhase = 1;

protected:
    CKitBlinkButton() = default;

    void OnTimer(UINT_PTR nIDEvent) override;
};
