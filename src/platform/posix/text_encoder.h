// The terminal's text encoding: the game's UTF-8 as it is, or converted with
// iconv when the locale's codeset is GBK or GB18030.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace mzq::posix {

// Whether a locale's name alone shows that its text needs no conversion:
// the C locale (also an empty name) and any name with a UTF-8 codeset.
// Other names are loaded to learn their codeset.
bool known_plain_locale(std::string_view locale_name);

class text_encoder {
  public:
    // Reads the codeset of the user's locale (LC_CTYPE from the environment)
    // without changing the program's own locale.
    static text_encoder for_locale();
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

  private:
    static iconv_t none() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_ = none();
    std::string tail_;
};

}  // namespace mzq::posix
