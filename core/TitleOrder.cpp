#include "core/TitleOrder.h"

#include "core/ListParts.h"

#include <glib.h>

#include <algorithm>
#include <bitset>
#include <cstring>

namespace vantrel::core {
namespace {

// Which code points below the first combining mark are their own
// compatibility form: text of those alone needs no normalizing, as nothing in
// it decomposes and no two of them compose.
const std::bitset<0x300>& ownFormCodePoints() {
    static const std::bitset<0x300> table = [] {
        std::bitset<0x300> own;
        for (gunichar c = 1; c < own.size(); ++c) {
            char utf8[6];
            const int length = g_unichar_to_utf8(c, utf8);
            gchar* normal = g_utf8_normalize(utf8, length, G_NORMALIZE_ALL_COMPOSE);
            own[c] = normal && std::string_view(normal) == std::string_view(utf8, static_cast<std::size_t>(length));
            g_free(normal);
        }
        return own;
    }();
    return table;
}

bool isOwnCompatibilityForm(std::string_view text) {
    const auto& own = ownFormCodePoints();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            continue;
        }
        // Two bytes cover U+0080 to U+07FF; anything longer is beyond the table.
        if ((byte & 0xE0) != 0xC0 || i + 1 == text.size()) {
            return false;
        }
        const unsigned codePoint = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3Fu);
        if (codePoint >= own.size() || !own[codePoint]) {
            return false;
        }
    }
    return true;
}

// Compatibility forms first become their plain letters (a ligature sorts as
// its two letters), as the toolkit's own collation keys have them.
void appendCompatibilityForm(const std::string& title, std::string& out) {
    if (isOwnCompatibilityForm(title)) {
        out += title;
        return;
    }
    gchar* normal = g_utf8_normalize(title.data(), static_cast<gssize>(title.size()), G_NORMALIZE_ALL_COMPOSE);
    // Not valid UTF-8: collated as it came, as the reader of the answer never lets it in.
    out += normal ? normal : title.c_str();
    g_free(normal);
}

} // namespace

TitleKeys::TitleKeys(std::span<const Text* const> titles) {
    // Each part keys into its own buffer; this one keys the first.
    std::vector<TitleKeys> rest;
    for (std::size_t part = 1; part < ListParts::CountFor(titles.size()); ++part) {
        rest.push_back(TitleKeys());
    }
    ListParts::Run(titles.size(), [&](std::size_t part, std::size_t from, std::size_t to) {
        TitleKeys& keys = part == 0 ? *this : rest[part - 1];
        keys.spans_.reserve(to - from);
        for (std::size_t i = from; i < to; ++i) {
            keys.add(*titles[i]);
        }
    });
    for (const TitleKeys& keys : rest) {
        append(keys);
    }
}

void TitleKeys::append(const TitleKeys& other) {
    const std::size_t base = keys_.size();
    keys_ += other.keys_;
    spans_.reserve(spans_.size() + other.spans_.size());
    for (Span span : other.spans_) {
        span.offset += base;
        spans_.push_back(span);
    }
}

void TitleKeys::add(const Text& title) {
    if (!title) {
        spans_.push_back({0, 0, false});
        return;
    }
    normal_.clear();
    appendCompatibilityForm(*title, normal_);
    const std::size_t offset = keys_.size();
    // Most keys fit in four bytes per byte of text; the rest take a second call.
    std::size_t room = normal_.size() * 4 + 16;
    for (;;) {
        keys_.resize(offset + room);
        const std::size_t length = std::strxfrm(keys_.data() + offset, normal_.c_str(), room);
        if (length < room) {
            keys_.resize(offset + length);
            spans_.push_back({offset, length, true});
            return;
        }
        room = length + 1;
    }
}

} // namespace vantrel::core
