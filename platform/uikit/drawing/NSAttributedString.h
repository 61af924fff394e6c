/*
 * Holds a string and the attributes for all of it, both fixed when it is made. There are only
 * getters, so an instance never changes afterwards.
 */
#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/uikit/drawing/TextAttributes.h"

#include <string>
#include <utility>

namespace vantrel::uikit {

// Text with one set of attributes over its whole length.
class NSAttributedString : public foundation::NSObject {
public:
    // Attributes left out take the defaults of TextAttributes.
    explicit NSAttributedString(std::string string, TextAttributes attributes = {})
        : string_(std::move(string)), attributes_(std::move(attributes)) {}

    const std::string& string() const { return string_; }
    const TextAttributes& attributes() const { return attributes_; }

private:
    std::string string_;
    TextAttributes attributes_;
};

} // namespace vantrel::uikit
