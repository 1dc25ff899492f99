// The terminal's text encoding: the game's UTF-8 as it is, or converted with
// iconv when the locale's codeset is GBK or GB18030; and the player's typing
// read back from that codeset, one character at a time.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace mzq::posix {

// Whether a locale's name alone shows that its text needs no conversion:
// the C locale (also an empty name) and any name with a UTF-8 codeset.
// Other names are loaded to learn their codeset.
bool known_plain_locale(std::string_view locale_name);

// The codeset of the user's locale (LC_CTYPE from the environment), read
// without changing the program's own locale: "UTF-8" for a name that says so.
std::string locale_codeset();

class text_encoder {
  public:
    // Converts to the named codeset; "UTF-8" or an unknown one passes through.
    explicit text_encoder(const std::string& codeset);
    text_encoder(text_encoder&& o) noexcept : cd_(o.cd_), tail_(std::move(o.tail_)) {
        o.cd_ = none();
    }
    text_encoder(const text_encoder&) = delete;
    text_encoder& operator=(const text_encoder&) = delete;
    ~text_encoder();

    // Converts UTF-8 to the terminal's codeset. An unfinished character at
    // the end is held until the rest arrives (a broken one too, until the
    // next write shows it broken); one the codeset lacks, or a broken one,
    // becomes "?".
    std::string operator()(std::string_view utf8);
    // The end of the text: a character still held is broken and becomes "?"
    // (empty when nothing is held).
    std::string finish();
    // Whether the text goes out as it is (a UTF-8 terminal).
    bool passes_through() const { return cd_ == none(); }

  private:
    static iconv_t none() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_ = none();
    std::string tail_;
};

// Typing in the terminal's codeset, read as line_editor's char_reader does:
// a GBK or GB18030 character becomes its UTF-8 through iconv (a two-byte
// glyph is one character, erased whole); any other codeset is read as UTF-8.
class text_decoder {
  public:
    explicit text_decoder(const std::string& codeset);
    text_decoder(const text_decoder&) = delete;
    text_decoder& operator=(const text_decoder&) = delete;
    ~text_decoder();

    // See char_reader in platform/input/line_editor.h.
    std::size_t read_char(std::string_view bytes, bool at_end, std::string& utf8);

  private:
    iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
    bool four_byte_ = false;  // GB18030's four-byte characters
};

}  // namespace mzq::posix
