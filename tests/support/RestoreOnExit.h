#pragma once

// Puts variables back to the values they had when the guard was made, when it goes. Tests that
// change process-wide state (screen scales, fonts, language) hold one, so the tests after them
// see what they would see alone.

#include <tuple>

template <typename... T> class RestoreOnExit
{
public:
    explicit RestoreOnExit(T&... variables) : m_variables(variables...), m_saved(variables...) {}
    ~RestoreOnExit() { m_variables = m_saved; }
    RestoreOnExit(const RestoreOnExit&) = delete;
    RestoreOnExit& operator=(const RestoreOnExit&) = delete;

private:
    std::tuple<T&...> m_variables;
    std::tuple<T...> m_saved;
};
