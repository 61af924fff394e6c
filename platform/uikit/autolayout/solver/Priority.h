#pragma once

namespace vantrel::uikit::layout {

// How strongly a constraint holds, on the platform's scale: 1000 must hold;
// anything lower is a preference that gives way to stronger ones.
struct Priority {
    static constexpr double required = 1000;
    // What a required constraint that conflicts with earlier ones is kept at.
    static constexpr double broken = 999;
    static constexpr double high = 750;
    static constexpr double low = 250;
    static constexpr double weak = 1;
};

} // namespace vantrel::uikit::layout
