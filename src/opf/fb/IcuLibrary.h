#pragma once

#include <QString>

namespace fb {

// The version of the ICU library the embedded engine is given at once ("72"), or empty when the system's
// loader searches for it as the engine asks (the library this program was built against is missing).
QString installedIcuVersion();

}  // namespace fb
