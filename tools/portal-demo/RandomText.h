#pragma once

#include <cstddef>
#include <string>

namespace vantrel::demo {

// Hex text of `bytes` bytes from the kernel's random source: tokens, session
// cookies and the generated page password. Raises an Error when the kernel
// cannot deliver.
std::string randomText(std::size_t bytes);

} // namespace vantrel::demo
