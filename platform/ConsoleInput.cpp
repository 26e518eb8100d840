/*
 * Reads one line from standard input while a scope object holds the terminal's echo off, so the
 * saved settings return on every way out of the read, an exception included.
 */
#include "platform/ConsoleInput.h"

#include <iostream>

#include <termios.h>
#include <unistd.h>

namespace {

// Echo off for as long as it lives; the terminal's own settings come back whatever happens.
class CEchoOffScope
{
public:
    CEchoOffScope() : m_bActive(isatty(STDIN_FILENO) != 0 && tcgetattr(STDIN_FILENO, &m_saved) == 0)
    {
        if (m_bActive) {
            termios hidden = m_saved;
            hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
        }
    }
    ~CEchoOffScope()
    {
        if (m_bActive) {
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
            std::cout << std::endl;
        }
    }
    CEchoOffScope(const CEchoOffScope&) = delete;
    CEchoOffScope& operator=(const CEchoOffScope&) = delete;

private:
    // Stays declared before m_bActive: its zeroing must come before the tcgetattr call in that
    // member's initialiser fills it.
    termios m_saved{};
    bool m_bActive;
};

} // namespace

bool ReadHiddenLine(std::string& line)
{
    const CEchoOffScope hidden;
    return static_cast<bool>(std::getline(std::cin, line));
}
