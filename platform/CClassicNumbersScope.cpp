#include "platform/CClassicNumbersScope.h"

#include <locale.h>

namespace {

locale_t ClassicLocale()
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

} // namespace

CClassicNumbersScope::CClassicNumbersScope()
{
    // Per thread: other threads keep formatting numbers for the user.
    if (ClassicLocale()) {
        m_previous = uselocale(ClassicLocale());
    }
}

CClassicNumbersScope::~CClassicNumbersScope()
{
    if (m_previous) {
        uselocale(static_cast<locale_t>(m_previous));
    }
}
