/*
 * Timer 6 flips the phase and repaints; the base sees every timer.
 */
#include "controls/CKitBlinkButton.h"

void CKitBlinkButton::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == 6) {
        blinkPhase = !blinkPhase;
        Invalidate(FALSE);
    }
    CKitButton::OnTimer(nIDEvent);
}
