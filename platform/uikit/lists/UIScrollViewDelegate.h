#pragma once

namespace vantrel::uikit {

class UIScrollView;

// What a scroll view tells the object that follows it. Every notice is
// optional: a delegate overrides those it wants, the others do nothing.
//
// The list views reach their delegates and data sources through these C++
// interfaces rather than through the native class registry: the views and
// index paths they pass are not objects of the registry's boundary, and a
// reload asks one question per row, which the budget of a reload does not
// allow to go through boxed arguments. A screen registered with the registry
// exports the same operations as selectors for native callers; both routes
// end in the same member functions.
class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;

    // An animated scroll the program asked for (setContentOffset with
    // animation, or a list view's scroll to an item) has ended.
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView& /*scrollView*/) {}
};

} // namespace vantrel::uikit
