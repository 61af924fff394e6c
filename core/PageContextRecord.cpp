/*
 * Gives the page context record member-wise equality, a wrapping 32-bit hash, a formatted text
 * form and a compact JSON form. The hash combines an FNV-1a value per text with the number, using
 * unsigned arithmetic, so equal records hash alike.
 */
#include "core/PageContextRecord.h"

#include "core/CoreConstants.h"
#include "platform/foundation/Format.h"

#include <nlohmann/json.hpp>

namespace vantrel::core {
namespace {

// Multiplication that wraps like the 32-bit signed arithmetic of the hash.
std::int32_t wrapMultiply(std::int32_t a, std::int32_t b) {
    // Signed overflow is undefined in C++. Doing the product in uint32_t wraps it modulo 2^32, and
    // the cast back gives the two's-complement result.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

nlohmann::ordered_json textJson(const Text& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

} // namespace

PageContextRecord::PageContextRecord(Text token, Text value1, Text value2, std::int32_t number, Text value3)
    : token_(std::move(token)), value1_(std::move(value1)), value2_(std::move(value2)), number_(number),
      value3_(std::move(value3)) {}

// The five values are copied as the login holds them at this call, so later changes to the login
// do not reach the record.
PageContextRecord PageContextRecord::FromLogin(const LoginResult& login) {
    return PageContextRecord(login.Token, login.Value1, login.Value2, login.Number, login.Value3);
}

bool PageContextRecord::Equals(const PageContextRecord* other) const {
    if (!other) {
        return false;
    }
    return token_ == other->token_ && value1_ == other->value1_ && value2_ == other->value2_ &&
           number_ == other->number_ && value3_ == other->value3_;
}

std::int32_t PageContextRecord::TextHash(const Text& text) {
    if (!text) {
        return 0;
    }
    // A present but empty text keeps this starting value, so it hashes differently from an absent
    // text, which gives 0.
    std::uint32_t hash = 2166136261u;
    for (unsigned char byte : *text) {
        hash ^= byte;
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

std::int32_t PageContextRecord::GetHashCode() const {
    constexpr std::int32_t seed = 17724471;
    constexpr std::int32_t factor = -1521134295;
    const std::int32_t memberHashes[] = {TextHash(token_), TextHash(value1_), TextHash(value2_), number_,
                                         TextHash(value3_)};
    // The result is ((((seed+h0)*factor+h1)*factor+h2)*factor+number)*factor+h3, all wrapping, so
    // swapping two member values generally changes the hash.
    std::int32_t hash = seed;
    for (std::size_t i = 0; i < std::size(memberHashes); ++i) {
        hash = wrapAdd(hash, memberHashes[i]);
        if (i + 1 < std::size(memberHashes)) {
            hash = wrapMultiply(hash, factor);
        }
    }
    return hash;
}

std::string PageContextRecord::ToString() const {
    // An absent text prints as an empty one, so the text form cannot tell the two apart.
    return foundation::FormatString(constants::PageContextTextFormat,
                                    {TextOrEmpty(token_), TextOrEmpty(value1_), TextOrEmpty(value2_),
                                     foundation::FormatNumber(number_), TextOrEmpty(value3_)});
}

std::string PageContextRecord::ToJson() const {
    nlohmann::ordered_json json;
    json[std::string(constants::ContextTokenJson)] = textJson(token_);
    json[std::string(constants::ContextValue1Json)] = textJson(value1_);
    json[std::string(constants::ContextValue2Json)] = textJson(value2_);
    json[std::string(constants::ContextNumberJson)] = number_;
    json[std::string(constants::ContextValue3Json)] = textJson(value3_);
    // The output is compact, and invalid UTF-8 in a text becomes U+FFFD instead of making dump
    // throw.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace vantrel::core
