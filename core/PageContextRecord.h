#pragma once

#include "core/LoginResult.h"
#include "core/Text.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace vantrel::core {

// The page context handed to every dashboard page: the five values of the
// kept sign-in answer, immutable, with value semantics.
class PageContextRecord {
public:
    PageContextRecord(Text token, Text value1, Text value2, std::int32_t number, Text value3);
    static PageContextRecord FromLogin(const LoginResult& login);

    const Text& Token() const { return token_; }
    const Text& Value1() const { return value1_; }
    const Text& Value2() const { return value2_; }
    std::int32_t Number() const { return number_; }
    const Text& Value3() const { return value3_; }

    // Member by member in declaration order, stopping at the first difference.
    // No record equals none, nor an object of another type.
    bool Equals(const PageContextRecord* other) const;
    template <typename Other>
        requires(!std::is_convertible_v<const Other&, const PageContextRecord*> &&
                 !std::is_same_v<std::decay_t<Other>, PageContextRecord>)
    bool Equals(const Other&) const {
        return false;
    }
    bool operator==(const PageContextRecord& other) const { return Equals(&other); }

    // 32-bit, wrapping; equal records hash alike.
    std::int32_t GetHashCode() const;

    // The record's text form, through its format.
    std::string ToString() const;

    // Compact JSON: the five members in order under the names the pages read,
    // an absent text as null.
    std::string ToJson() const;

    // The hash of a text member: 0 for an absent text, 32-bit FNV-1a of the UTF-8 bytes otherwise.
    static std::int32_t TextHash(const Text& text);

private:
    Text token_;
    Text value1_;
    Text value2_;
    std::int32_t number_;
    Text value3_;
};

} // namespace vantrel::core
