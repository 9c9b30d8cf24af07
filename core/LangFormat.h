#pragma once
// The one safe way to fill a language text that holds printf-style directives.
//
// Language texts come from files a user may replace (the override file "Folvane.en_US.ini"),
// so a text is never handed to printf as its format: a text with "%n", with more directives
// than arguments, or with "%s" where a number is given, would read or write memory it does
// not own. FormatLang reads the directives itself and fills them one by one, in order, with
// the arguments it was given.
//
//     std::string text = LangText("globals", "status.perc.val", "%ld%% of all files");
//     std::string line = FormatLang(text, "%ld%% of all files", {share});
//
// Directives understood:
//     %%                                  a percent sign
//     %s                                  a text argument
//     %d %i %u %x %X %o                   an integer argument (64-bit; the length modifiers
//                                         h, hh, l, ll, I64, I32, z, j are accepted and ignored)
//     %f %F %e %E %g %G                   a double or an integer argument; %f rounds
//                                         half away from zero like every shown fraction
// each with the optional flags "-", "+", " ", "0", "#", a width and a precision (".N"), both
// at most 256. For %s the precision caps the bytes taken, cut on a character boundary.
//
// When the text does not fit the arguments - an unknown or malformed directive, a "*" width,
// more directives than arguments, or a directive of the wrong type - the built-in default is
// filled instead. Fewer directives than arguments is fine: the unused arguments are ignored,
// as a translation may leave a number out. If even the default does not fit (a programming
// error), the default is answered unfilled.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class LangArg {
public:
    enum class Kind { Text, Integer, Real };

    LangArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
    LangArg(const char* text) : kind_(Kind::Text), text_(text ? text : "") {}
    LangArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
    template <std::integral T>
    LangArg(T value) : kind_(Kind::Integer), integer_(static_cast<std::int64_t>(value)) {}
    LangArg(double value) : kind_(Kind::Real), real_(value) {}
    LangArg(float value) : kind_(Kind::Real), real_(value) {}

    Kind GetKind() const { return kind_; }
    std::string_view Text() const { return text_; }
    std::int64_t Integer() const { return integer_; }
    double Real() const { return real_; }

private:
    Kind kind_;
    std::string_view text_;
    std::int64_t integer_ = 0;
    double real_ = 0;
};

std::string FormatLang(std::string_view text, std::string_view builtInDefault, std::initializer_list<LangArg> args);

// True when every directive of text fits the arguments as described above.
bool LangTextFits(std::string_view text, std::initializer_list<LangArg> args);
