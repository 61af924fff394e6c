#include "core/TitleOrder.h"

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

TitleKeys::TitleKeys(std::size_t rows) : buffers_(ListParts::CountFor(rows)), spans_(rows) {}

void TitleKeys::Key(std::span<const Text* const> titles, std::size_t part, std::size_t from, std::size_t to) {
    std::string& keys = buffers_[part];
    std::string normal;
    // Offsets while the buffer grows; pointers once it is whole.
    std::vector<std::size_t> offsets;
    offsets.reserve(to - from);
    for (std::size_t row = from; row < to; ++row) {
        const Text& title = *titles[row];
        offsets.push_back(keys.size());
        if (!title) {
            spans_[row] = {nullptr, 0, false};
            continue;
        }
        normal.clear();
        appendCompatibilityForm(*title, normal);
        const std::size_t offset = keys.size();
        // Most keys fit in four bytes per byte of text; the rest take a second call.
        std::size_t room = normal.size() * 4 + 16;
        for (;;) {
            keys.resize(offset + room);
            const std::size_t length = std::strxfrm(keys.data() + offset, normal.c_str(), room);
            if (length < room) {
                keys.resize(offset + length);
                spans_[row] = {nullptr, length, true};
                break;
            }
            room = length + 1;
        }
    }
    for (std::size_t row = from; row < to; ++row) {
        spans_[row].key = keys.data() + offsets[row - from];
    }
}

} // namespace vantrel::core
