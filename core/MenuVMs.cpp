#include "core/MenuVMs.h"

#include "app/Dialogs.h"
#include "core/NetworkContext.h"
#include "core/Requests.h"
#include "platform/foundation/WorkerPool.h"

#include <glib.h>

#include <algorithm>
#include <bitset>
#include <cstring>
#include <string_view>
#include <utility>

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

// Sort keys under the user's locale, one a row, made once so that the sort
// compares plain bytes instead of collating at every comparison. They live
// end to end in one buffer: ten thousand rows make one allocation, not ten
// thousand.
class TitleKeys {
public:
    // Absent before every text.
    void add(const Text& title) {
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

    bool less(std::size_t a, std::size_t b) const {
        const Span& x = spans_[a];
        const Span& y = spans_[b];
        if (x.present != y.present) {
            return !x.present;
        }
        return std::string_view(keys_.data() + x.offset, x.length) < std::string_view(keys_.data() + y.offset, y.length);
    }

private:
    struct Span {
        std::size_t offset;
        std::size_t length;
        bool present;
    };
    std::string keys_;
    std::string normal_;
    std::vector<Span> spans_;
};

// Rows made from records a moment ago: each has its record, whose title is
// read in place rather than copied.
template <typename Row, typename Kind>
void sortByKindThenTitle(std::vector<std::shared_ptr<Row>>& rows, Kind kindOf) {
    TitleKeys titles;
    std::vector<std::pair<std::int32_t, std::size_t>> order;
    order.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        titles.add(rows[i]->Entry->Title);
        order.emplace_back(kindOf(*rows[i]), i);
    }
    std::stable_sort(order.begin(), order.end(), [&titles](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return titles.less(a.second, b.second);
    });
    std::vector<std::shared_ptr<Row>> sorted;
    sorted.reserve(rows.size());
    for (const auto& [kind, index] : order) {
        sorted.push_back(std::move(rows[index]));
    }
    rows = std::move(sorted);
}

} // namespace

ChildItemVM::ChildItemVM(Text title, std::int32_t count)
    : Entry(std::make_shared<ChildRecord>(std::move(title), count)), Count(count) {}

void ChildItemVM::Cleanup() {
    if (Entry) {
        Entry->Cleanup();
    }
    Entry = nullptr;
    ViewModelBase::Cleanup();
}

void EntryItemVM::Cleanup() {
    if (Entry) {
        Entry->Cleanup();
    }
    Entry = nullptr;
    ViewModelBase::Cleanup();
}

MainMenuVM::MainMenuVM() {
    LoadAsync().detach();
}

foundation::Task<void> MainMenuVM::LoadAsync() {
    Items = ChildItems{
        std::make_shared<ChildItemVM>(std::string(FirstTitle), 0),
        std::make_shared<ChildItemVM>(std::string(SecondTitle), 0),
        std::make_shared<ChildItemVM>(std::string(ThirdTitle), 0),
    };
    RaiseChanged();
    co_return;
}

void MainMenuVM::SetEntries(const std::optional<std::vector<std::shared_ptr<ChildRecord>>>& records) {
    if (!records) {
        Items = std::nullopt;
        return;
    }
    ChildItems rows;
    rows.reserve(records->size());
    for (const auto& record : *records) {
        rows.push_back(std::make_shared<ChildItemVM>(record->Title, record->Number));
    }
    // Every main-menu row is of one kind: only the titles order them.
    sortByKindThenTitle(rows, [](const ChildItemVM&) { return 0; });
    Items = std::move(rows);
}

NavigationMenuVM::NavigationMenuVM(Text title, Text code) : Code(std::move(code)), Title(std::move(title)) {}

NavigationMenuVM::NavigationMenuVM(Text title, const std::optional<EntryList>& entries) : Title(std::move(title)) {
    Items = entries ? std::optional<EntryItems>(MakeSortedRows(*entries)) : std::nullopt;
}

NavigationMenuVM::~NavigationMenuVM() {
    foundation::WorkerPool::release(std::move(Items));
}

EntryItems NavigationMenuVM::MakeSortedRows(const EntryList& entries) {
    EntryItems rows;
    rows.reserve(entries.size());
    for (const auto& entry : entries) {
        rows.push_back(std::make_shared<EntryItemVM>(entry));
    }
    sortByKindThenTitle(rows, [](const EntryItemVM& row) { return row.Kind(); });
    return rows;
}

foundation::Task<void> NavigationMenuVM::LoadAsync() {
    if (Code == std::string()) {
        co_return;
    }
    // A load may finish after its screen has gone; the view model stays alive until then.
    auto keepAlive = weak_from_this().lock();
    RaiseBusy();
    if (!NetworkContext::IsConnected()) {
        ui::Dialogs::ShowOfflineAlert();
    } else if (Title != MainMenuVM::SecondTitle && Title != MainMenuVM::ThirdTitle) {
        // The first fixed entry and every folder load the same way; only the code differs.
        FilteredRequest request(Code, {}, true);
        std::shared_ptr<EntryList> result = co_await request.ExecuteAsync();
        // The rows replaced are freed on a worker, not in the main loop.
        foundation::WorkerPool::release(
            std::exchange(Items, result ? std::optional<EntryItems>(MakeSortedRows(*result)) : std::nullopt));
    }
    RaiseChanged();
}

} // namespace vantrel::core
