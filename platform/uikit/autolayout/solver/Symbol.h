#pragma once

#include <cstdint>
#include <limits>

namespace vantrel::uikit::layout {

// The solver's name for one column of its tableau.
using Symbol = std::uint32_t;
inline constexpr Symbol noSymbol = std::numeric_limits<Symbol>::max();

// external: a caller's variable, unrestricted in sign.
// slack: ≥ 0, turns an inequality into an equation (also the artificial
//   variable of a row that has no subject).
// error: ≥ 0, how far a non-required constraint is violated; weighted in the
//   objective by the constraint's priority.
// dummy: always 0; marks a required equation so that it can be found again to
//   change its constant or remove it. Never enters the basis.
enum class SymbolKind : std::uint8_t { external, slack, error, dummy };

inline bool isRestricted(SymbolKind kind) {
    return kind == SymbolKind::slack || kind == SymbolKind::error;
}

} // namespace vantrel::uikit::layout
