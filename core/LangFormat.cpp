/*
 * Fills language texts without ever handing them to printf as a format. Render walks the text and
 * copies the literal runs. For each "%" it lets ReadDirective parse one directive into a
 * Directive, lets Fits check it against the next argument, and lets AppendText or AppendNumber
 * write it. With a null output Render only validates, which is all LangTextFits needs. Numbers
 * reach snprintf only through a format rebuilt by NumericFormat from the checked parts, and %f
 * goes through AppendFixed so it rounds like FormatNumber.
 */
#include "LangFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Format.h"

namespace {

// Cap for width and precision; a larger number makes the directive unreadable, which also bounds
// how much snprintf is asked to pad.
constexpr int kMaxWidth = 256;

// Flags are kept in the order read; width and precision stay -1 when the directive has none.
struct Directive {
    std::string flags;
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the digits at i into value; with no digits value is 0 and i is unchanged. It stops as soon
// as the number passes kMaxWidth, so "%300d" fails at its third digit and value never overflows.
bool ReadNumber(std::string_view text, size_t& i, int& value) {
    value = 0;
    while (i < text.size() && IsDigit(text[i])) {
        value = value * 10 + (text[i++] - '0');
        if (value > kMaxWidth) return false;
    }
    return true;
}

// Reads the directive that starts after the "%" at text[i]; i ends after it. False when it
// is not one FormatLang understands.
bool ReadDirective(std::string_view text, size_t& i, Directive& d) {
    while (i < text.size() && text[i] != '\0' && std::strchr("-+ 0#", text[i])) d.flags += text[i++];
    if (!ReadNumber(text, i, d.width)) return false;
    // The flags loop already took every leading "0", so a width of 0 only means that no digits
    // were there.
    if (d.width == 0) d.width = -1;
    if (i < text.size() && text[i] == '.') {
        ++i;
        // "%.f" reads as precision 0, as in printf.
        if (!ReadNumber(text, i, d.precision)) return false;
    }
    // Longer modifiers come first so "hh" is not read as "h" followed by the conversion 'h'; at
    // most one modifier is skipped, and none is passed on.
    static constexpr std::string_view kLengths[] = {"hh", "h", "ll", "l", "I64", "I32", "z", "j", "L"};
    for (std::string_view length : kLengths) {
        if (text.substr(i, length.size()) == length) {
            i += length.size();
            break;
        }
    }
    // A lone "%" at the very end of the text fails here.
    if (i >= text.size()) return false;
    d.conversion = text[i++];
    // strchr also finds the terminating null, hence the extra test; a "*" width lands here as the
    // conversion and fails.
    return std::strchr("diuxXofFeEgGs", d.conversion) != nullptr && d.conversion != '\0';
}

bool IsIntegerConversion(char c) {
    return std::strchr("diuxXo", c) != nullptr;
}

// An integer argument is accepted for a floating conversion and converted in AppendNumber; a real
// is never accepted for an integer conversion.
bool Fits(const Directive& d, const LangArg& arg) {
    if (d.conversion == 's') return arg.GetKind() == LangArg::Kind::Text;
    if (IsIntegerConversion(d.conversion)) return arg.GetKind() == LangArg::Kind::Integer;
    return arg.GetKind() != LangArg::Kind::Text;
}

// Integer conversions get "ll" because AppendNumber always passes a 64-bit value; floating
// conversions get no modifier.
std::string NumericFormat(const Directive& d, const char* lengthModifier) {
    std::string format = "%" + d.flags;
    if (d.width > 0) format += std::to_string(d.width);
    if (d.precision >= 0) format += "." + std::to_string(d.precision);
    format += lengthModifier;
    format += d.conversion;
    return format;
}

void AppendText(const Directive& d, std::string_view value, std::string& out) {
    if (d.precision >= 0 && value.size() > static_cast<size_t>(d.precision)) {
        size_t cut = static_cast<size_t>(d.precision);
        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
        value = value.substr(0, cut);
    }
    // Width counts bytes, and the "0" flag has no effect on text: padding is always blanks.
    const size_t pad = d.width > 0 && value.size() < static_cast<size_t>(d.width) ? d.width - value.size() : 0;
    const bool leftAlign = d.flags.find('-') != std::string::npos;
    if (!leftAlign) out.append(pad, ' ');
    out += value;
    if (leftAlign) out.append(pad, ' ');
}

// %f the way every displayed fraction is rounded: half away from zero (printf rounds ties
// to even). False for the cases left to printf: other conversions, "#", infinities, NaN and
// precisions beyond FormatNumber's.
bool AppendFixed(const Directive& d, double value, std::string& out) {
    const int precision = d.precision < 0 ? 6 : d.precision;
    if ((d.conversion != 'f' && d.conversion != 'F') || precision > 20 || !std::isfinite(value) ||
        d.flags.find('#') != std::string::npos)
        return false;
    std::string body = FormatNumber(value, precision, false);
    std::string sign;
    if (!body.empty() && body.front() == '-') {
        sign = "-";
        body.erase(0, 1);
    } else if (d.flags.find('+') != std::string::npos) {
        sign = "+";
    } else if (d.flags.find(' ') != std::string::npos) {
        sign = " ";
    }
    const size_t length = sign.size() + body.size();
    const size_t pad = d.width > 0 && length < static_cast<size_t>(d.width) ? d.width - length : 0;
    if (d.flags.find('-') != std::string::npos) {
        out += sign + body;
        out.append(pad, ' ');
    } else if (d.flags.find('0') != std::string::npos) {
        out += sign;
        out.append(pad, '0');
        out += body;
    } else {
        out.append(pad, ' ');
        out += sign + body;
    }
    return true;
}

// The format strings below are built from a directive that was checked character by
// character, so they hold exactly one conversion of the type of the value passed.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void AppendNumber(const Directive& d, const LangArg& arg, std::string& out) {
    char buffer[1024];
    int n = 0;
    if (IsIntegerConversion(d.conversion)) {
        const std::string format = NumericFormat(d, "ll");
        if (d.conversion == 'd' || d.conversion == 'i') {
            n = std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<long long>(arg.Integer()));
        } else {
            // The 64-bit pattern is printed, so -1 with "%x" gives ffffffffffffffff.
            n = std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<unsigned long long>(arg.Integer()));
        }
    } else {
        const double value = arg.GetKind() == LangArg::Kind::Real ? arg.Real() : static_cast<double>(arg.Integer());
        if (AppendFixed(d, value, out)) return;
        n = std::snprintf(buffer, sizeof buffer, NumericFormat(d, "").c_str(), value);
    }
    // snprintf answers the length it wanted; the min keeps only what the buffer holds, less its
    // terminator.
    if (n > 0) out.append(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}
#pragma GCC diagnostic pop

// Fills text with args into out (when out is given); false when the text does not fit.
bool Render(std::string_view text, std::initializer_list<LangArg> args, std::string* out) {
    const LangArg* next = args.begin();
    size_t i = 0;
    while (i < text.size()) {
        const size_t percent = text.find('%', i);
        // Copies the literal run up to the next "%", or the rest of the text when there is none.
        if (out) out->append(text.substr(i, percent == std::string_view::npos ? text.npos : percent - i));
        if (percent == std::string_view::npos) break;
        i = percent + 1;
        if (i < text.size() && text[i] == '%') {
            if (out) *out += '%';
            ++i;
            continue;
        }
        Directive d;
        if (!ReadDirective(text, i, d)) return false;
        // More directives than arguments fails; arguments left over are never looked at.
        if (next == args.end() || !Fits(d, *next)) return false;
        if (out) {
            if (d.conversion == 's') {
                AppendText(d, next->Text(), *out);
            } else {
                AppendNumber(d, *next, *out);
            }
        }
        ++next;
    }
    return true;
}

}  // namespace

bool LangTextFits(std::string_view text, std::initializer_list<LangArg> args) {
    return Render(text, args, nullptr);
}

std::string FormatLang(std::string_view text, std::string_view builtInDefault, std::initializer_list<LangArg> args) {
    std::string out;
    if (Render(text, args, &out)) return out;
    // Drops whatever the failed rendering appended before it stopped.
    out.clear();
    if (Render(builtInDefault, args, &out)) return out;
    return std::string(builtInDefault);
}
