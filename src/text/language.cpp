// The language lookup and the choice of a run's languages; see language.h.
#include "text/language.h"

#include <cstdint>
#include <cstring>

#include "text/catalogues.h"

namespace mzq {
namespace {

// A compiled catalogue, read in place. A GNU .mo file holds two tables of
// (length, offset) pairs, the Chinese texts sorted by their bytes and their
// translations in the same order, so a lookup is a binary search.
class catalogue {
  public:
    explicit catalogue(const compiled_catalogue& c) : bytes_(c.bytes), size_(c.size) {
        if (size_ < 28) return;
        const std::uint32_t magic = word(0);
        swapped_ = magic == 0xde120495u;
        if (!swapped_ && magic != 0x950412deu) return;
        count_ = word(8);
        originals_ = word(12);
        translations_ = word(16);
        if (!table_fits(originals_) || !table_fits(translations_)) count_ = 0;
    }

    // The translation of key, or nullptr when the catalogue has none.
    const char* find(std::string_view key) const {
        std::uint32_t lo = 0, hi = count_;
        while (lo < hi) {
            const std::uint32_t mid = lo + (hi - lo) / 2;
            const int order = key.compare(text(originals_, mid));
            if (order == 0) return text(translations_, mid).data();
            if (order < 0) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        return nullptr;
    }

  private:
    std::uint32_t word(std::size_t at) const {
        std::uint32_t w;
        std::memcpy(&w, bytes_ + at, sizeof w);
        if (swapped_) {
            w = (w >> 24) | ((w >> 8) & 0xff00u) | ((w << 8) & 0xff0000u) | (w << 24);
        }
        return w;
    }
    bool table_fits(std::uint32_t table) const {
        return table <= size_ && (size_ - table) / 8 >= count_;
    }
    // The i-th text of a table; an entry that reaches past the end, or whose
    // text is not followed by its NUL, reads as empty.
    std::string_view text(std::uint32_t table, std::uint32_t i) const {
        const std::uint32_t length = word(table + 8 * std::size_t{i});
        const std::uint32_t offset = word(table + 8 * std::size_t{i} + 4);
        if (offset > size_ || size_ - offset <= length || bytes_[offset + length] != 0) return {};
        return {reinterpret_cast<const char*>(bytes_ + offset), length};
    }

    const unsigned char* bytes_;
    std::size_t size_;
    bool swapped_ = false;
    std::uint32_t count_ = 0, originals_ = 0, translations_ = 0;
};

// The compiled catalogues, read once; nullptr stands for the game's own
// language.
const catalogue* catalogue_of(std::string_view code) {
    static const std::vector<catalogue> all = [] {
        std::vector<catalogue> v;
        for (std::size_t i = 0; i < compiled_catalogue_count; ++i) {
            v.emplace_back(compiled_catalogues[i]);
        }
        return v;
    }();
    for (std::size_t i = 0; i < compiled_catalogue_count; ++i) {
        if (code == compiled_catalogues[i].code) return &all[i];
    }
    return nullptr;
}

// The languages in force, each a code from languages().
std::string_view screens = own_language;
std::string_view messages = fallback_message_language;

void set(std::string_view& setting, std::string_view code) {
    for (std::string_view known : languages()) {
        if (known == code) setting = known;
    }
}

// The empty text is a catalogue's header, never a text of the game.
const char* look_up(std::string_view language, const char* text) {
    if (*text == '\0') return text;
    const catalogue* table = catalogue_of(language);
    const char* found = table != nullptr ? table->find(text) : nullptr;
    return found != nullptr ? found : text;
}

bool is_c_locale(std::string_view locale) {
    return locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
}

}  // namespace

std::vector<std::string_view> languages() {
    std::vector<std::string_view> codes{own_language};
    for (std::size_t i = 0; i < compiled_catalogue_count; ++i) {
        codes.emplace_back(compiled_catalogues[i].code);
    }
    return codes;
}

std::string language_list() {
    std::string list;
    for (std::string_view code : languages()) {
        if (!list.empty()) list += '|';
        list += code;
    }
    return list;
}

bool speaks(std::string_view code) {
    return code == own_language || catalogue_of(code) != nullptr;
}

void set_screen_language(std::string_view code) {
    set(screens, code);
}
void set_message_language(std::string_view code) {
    set(messages, code);
}
std::string_view screen_language() {
    return screens;
}

const char* tr(const char* text) {
    return look_up(screens, text);
}

const char* tr(const char* context, const char* text) {
    const catalogue* table = catalogue_of(screens);
    if (table == nullptr) return text;
    // A catalogue keys a text with a context as the context, byte 4, the text.
    const char* found = table->find(std::string(context) + '\x04' + text);
    return found != nullptr ? found : text;
}

const char* tr_msg(const char* text) {
    return look_up(messages, text);
}

std::string fill(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    const std::string_view* next = values.begin();
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t mark = text.find("%s", at);
        if (mark == std::string_view::npos || next == values.end()) {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, mark - at);
        out += *next++;
        at = mark + 2;
    }
    return out;
}

std::string_view spoken_language(std::string_view name) {
    // Without its codeset and modifier ("en_GB.UTF-8@euro" -> "en_GB"); a
    // tag's "-" (browsers, Windows) as a locale's "_".
    name = name.substr(0, name.find_first_of(".@"));
    std::string full(name);
    for (char& ch : full) {
        if (ch == '-') ch = '_';
    }
    const std::string base = full.substr(0, full.find('_'));
    for (std::string_view code : languages()) {
        if (code == full) return code;
    }
    for (std::string_view code : languages()) {
        if (code == base) return code;
    }
    return {};
}

std::optional<std::string> environment_language(
    const std::function<const char*(const char*)>& get) {
    auto value = [&get](const char* name) {
        const char* v = get(name);
        return std::string_view(v != nullptr ? v : "");
    };
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = value(name);
        if (!locale.empty()) break;
    }
    if (locale.empty()) return std::nullopt;
    if (is_c_locale(locale)) return std::string();
    std::string_view list = value("LANGUAGE");
    if (list.empty()) return std::string(spoken_language(locale));
    // Like gettext, the first language of the list that the game speaks; a
    // list of none it speaks leaves the game untranslated.
    while (!list.empty()) {
        const std::size_t end = list.find(':');
        std::string_view code = spoken_language(list.substr(0, end));
        if (!code.empty()) return std::string(code);
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return std::string();
}

language_choice choose_languages(std::string_view user) {
    if (user.empty() || !speaks(user)) {
        return {std::string(own_language), std::string(fallback_message_language)};
    }
    return {std::string(user), std::string(user)};
}

}  // namespace mzq
