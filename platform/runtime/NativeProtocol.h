#pragma once

#include <string>
#include <vector>

namespace vantrel::runtime {

// A protocol that classes adopt by name. A class that adopts a declared
// protocol must answer its required selectors; the optional ones are asked
// only of the objects that answer them.
class NativeProtocol {
public:
    explicit NativeProtocol(std::string name, std::vector<std::string> required = {},
                            std::vector<std::string> optional = {})
        : name_(std::move(name)), required_(std::move(required)), optional_(std::move(optional)) {}

    const std::string& name() const { return name_; }
    const std::vector<std::string>& required() const { return required_; }
    const std::vector<std::string>& optional() const { return optional_; }

private:
    std::string name_;
    std::vector<std::string> required_;
    std::vector<std::string> optional_;
};

} // namespace vantrel::runtime
