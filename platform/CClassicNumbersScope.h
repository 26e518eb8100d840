#pragma once

// While alive, the calling thread writes and reads numbers the C way ('.' as the decimal point),
// whatever the user's locale says. For libraries that print numbers into files with printf.
class CClassicNumbersScope
{
public:
    CClassicNumbersScope();
    ~CClassicNumbersScope();
    CClassicNumbersScope(const CClassicNumbersScope&) = delete;
    CClassicNumbersScope& operator=(const CClassicNumbersScope&) = delete;

private:
    void* m_previous = nullptr;
};
