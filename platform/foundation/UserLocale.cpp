#include "platform/foundation/UserLocale.h"

#include "platform/foundation/DiagnosticLog.h"

#include <clocale>

namespace vantrel::foundation {

bool UserLocale::adopt() {
    bool adopted = std::setlocale(LC_ALL, "") != nullptr;
    if (!adopted) {
        DiagnosticLog::write("the user's locale is not installed; sorting in byte order");
        std::setlocale(LC_ALL, "C.UTF-8");
    }
    // A decimal comma would leak into numbers written for the wire.
    std::setlocale(LC_NUMERIC, "C");
    return adopted;
}

} // namespace vantrel::foundation
