/*
 * Translates between Qt key codes and virtual-key codes: letters and digits first, then F1 to F24,
 * then a table searched from the top. Both directions give 0 for a key outside these sets. Some Qt
 * keys share a virtual key, so a round trip can change the key: Enter becomes VK_RETURN and comes
 * back as Return.
 */
#include "platform/QtKeyMap.h"

#include "platform/WindowDefs.h"

#include <Qt>

#include <utility>

namespace {

// Keys without a letter, digit or function-key number. The first row of a virtual key wins
// when translating back.
constexpr std::pair<int, UINT> namedKeys[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
};

} // namespace

UINT VirtualKeyFor(int qtKey)
{
    // Both sides use the ASCII codes of capital letters and digits here, so the number passes
    // unchanged.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return static_cast<UINT>(qtKey);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        // F5 lies 4 after F1 on both sides.
        return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
    }
    for (const auto& [key, virtualKey] : namedKeys) {
        if (key == qtKey) {
            return virtualKey;
        }
    }
    return 0;
}

int QtKeyFor(UINT virtualKey)
{
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
        return static_cast<int>(virtualKey);
    }
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 24) {
        return Qt::Key_F1 + static_cast<int>(virtualKey - VK_F1);
    }
    for (const auto& [key, named] : namedKeys) {
        // VK_TAB stops at the Tab row, so Backtab is never returned.
        if (named == virtualKey) {
            return key;
        }
    }
    return 0;
}
