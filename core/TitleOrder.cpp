#include "core/TitleOrder.h"

#include <glib.h>

#include <algorithm>
#include <bitset>
#include <cstring>
#include <thread>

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

namespace {

// Below this many titles a part costs more to start than it saves.
constexpr std::size_t kTitlesAPart = 1000;
constexpr unsigned kMostParts = 4;

} // namespace

TitleKeys::TitleKeys(std::span<const Text* const> titles) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t parts = std::min<std::size_t>({kMostParts, cores, std::max<std::size_t>(1, titles.size() / kTitlesAPart)});
    const std::size_t each = (titles.size() + parts - 1) / std::max<std::size_t>(parts, 1);
    auto keyPart = [&](TitleKeys& keys, std::size_t part) {
        const auto from = std::min(titles.size(), part * each);
        const auto to = std::min(titles.size(), from + each);
        keys.spans_.reserve(to - from);
        for (std::size_t i = from; i < to; ++i) {
            keys.add(*titles[i]);
        }
    };
    // This thread keys the first part while the others key the rest.
    std::vector<TitleKeys> rest;
    for (std::size_t part = 1; part < parts; ++part) {
        rest.push_back(TitleKeys());
    }
    {
        std::vector<std::jthread> threads;
        threads.reserve(rest.size());
        for (std::size_t part = 1; part < parts; ++part) {
            threads.emplace_back([&, part] { keyPart(rest[part - 1], part); });
        }
        keyPart(*this, 0);
    }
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
