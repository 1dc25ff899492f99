// The game's texts in the player's language. Every text a player reads is
// written in Chinese, the game's own language, where it is used, and is looked
// up by that Chinese text in the catalogue of the language in force. Each
// other language is a gettext catalogue, po/LL.po, compiled into the program
// at build time. A text that a catalogue lacks stays Chinese.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Marks a text for the catalogue where it is defined (a table, a constant);
// tr() looks it up where it is used. NC_ marks one with a context.
#define N_(text) text
#define NC_(context, text) text

namespace mzq {

// The game's own language, which needs no catalogue.
inline constexpr std::string_view own_language = "zh";
// The language of the messages outside the game when the user's language is
// none the game speaks: what they were before the game spoke two languages.
inline constexpr std::string_view fallback_message_language = "en";

// The languages the game speaks: its own, then each compiled catalogue's.
std::vector<std::string_view> languages();
// The same, joined with "|" for the command line's help ("zh|en").
std::string language_list();
bool speaks(std::string_view code);

// The language of the game's screens (at first the game's own) and of the
// messages outside the game: the command line's help, its errors and what
// goes to standard error (at first English). Each takes a language the game
// speaks; any other leaves the setting as it was.
void set_screen_language(std::string_view code);
void set_message_language(std::string_view code);
std::string_view screen_language();

// A screen text in the screen language. The context tells apart one Chinese
// text used in two ways (each glyph of the title is a piece of it).
const char* tr(const char* text);
const char* tr(const char* context, const char* text);
// A message outside the game in the message language.
const char* tr_msg(const char* text);

// The text with each "%s" replaced by the next value, in order. Translations
// keep the placeholders of their Chinese text (msgfmt --check sees to it).
std::string fill(std::string_view text, std::initializer_list<std::string_view> values);

// The language a locale or language name asks for, as a code the game speaks:
// "en_GB.UTF-8", "en-US" and "en" give "en" (a catalogue for en_GB would be
// taken first); "" when the game speaks none of it.
std::string_view spoken_language(std::string_view name);

// The user's language as gettext finds it in the environment (get reads a
// variable, nullptr when it is unset). The locale is the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty; in a locale other than C
// or POSIX, a LANGUAGE list (first choice first) is asked before it. Returns
// the first language the game speaks, "" for the C locale or a language it
// does not speak, nullopt when no locale is set (the system's own language
// then decides, where it has one).
std::optional<std::string> environment_language(const std::function<const char*(const char*)>& get);

// The languages of a run from the user's language (a code the game speaks,
// or "" for none): the screens in the user's language when the game speaks
// it, else in its own; the messages outside the game in the user's language
// when the game speaks it, else in English, as they always were.
struct language_choice {
    std::string screens;
    std::string messages;
};
language_choice choose_languages(std::string_view user);

}  // namespace mzq
