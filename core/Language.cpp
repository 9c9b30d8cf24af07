/*
 * Keeps the active language in one mutex-guarded state, a parsed settings object and its code.
 * SetLanguage and SetLanguageText parse into a local object and replace the state only when it has
 * sections. ActivateLoaded then copies three sections into the static lists that LangText reads
 * for those names, while any other section is copied from the state under the mutex on each call.
 * The file also fills the global settings defaults, and turns the locale's strftime formats and
 * first weekday into the pictures and numbering Format.h uses.
 */
#include "Language.h"

#include <langinfo.h>

#include <cstdint>
#include <mutex>

#include "FileTime.h"
#include "FileUtil.h"
#include "Product.h"
#include "Resource.h"
#include "Settings.h"

namespace {

// language holds every section of the loaded file; code is the name last made active.
struct LanguageState {
    std::mutex mutex;
    DSettings language{"language"};
    std::string code;
};

LanguageState& State() {
    static LanguageState state;
    return state;
}

// Locale codes end up in a file name: refuse anything that could name another folder.
bool IsPlainLocaleCode(std::string_view code) {
    // Rejects empty, overlong and dot-led codes. "en_US.UTF-8" passes, while "/" is refused by the
    // loop and ".." by the final search.
    if (code.empty() || code.size() > 32 || code.front() == '.') return false;
    for (char c : code) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '@' || c == '.';
        if (!plain) return false;
    }
    return code.find("..") == std::string_view::npos;
}

std::string ResourceNameOf(std::string_view code) {
    std::string name = "LANG.";
    // Only ASCII lowercase letters are raised: "en_US" becomes "LANG.EN_US".
    for (char c : code) name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return name;
}

void CopySectionOrClear(const DSettings& language, std::string_view section, DProps& target) {
    // A section the new language lacks empties its list, so no text of the previous language stays
    // behind.
    if (!language.GetSection(section, target)) target.Clear();
}

// With the state's mutex held: the code becomes active and the three lists are refreshed.
bool ActivateLoaded(LanguageState& state, std::string_view code) {
    if (!state.language.HasSections()) return false;
    state.code.assign(code);
    CopySectionOrClear(state.language, "globals", LangGlobals());
    CopySectionOrClear(state.language, "messages", LangMessages());
    CopySectionOrClear(state.language, "variables", LangVariables());
    // Written after the copy, so these three values win over any the language file defines.
    LangVariables().Put("app.name", product::kFullName);
    LangVariables().Put("app.title", product::kTitle);
    LangVariables().Put("app.version", product::kVersionText);
    return true;
}

}  // namespace

bool SetLanguage(std::string_view code, const std::vector<std::string>& overrideFolders) {
    if (!IsPlainLocaleCode(code)) return false;
    LanguageState& state = State();
    std::lock_guard guard(state.mutex);

    // Parsed into a local object so that a failed load leaves the active language untouched.
    DSettings loaded("language");
    bool found = false;
    if (auto embedded = FindResource("LOCALE", ResourceNameOf(code))) {
        loaded.ParseText(*embedded);
        found = true;
    }
    // The override file name joins product::kWord, the code and ".ini".
    const std::string fileName = std::string(product::kWord) + "." + std::string(code) + ".ini";
    for (const std::string& folder : overrideFolders) {
        if (folder.empty()) continue;
        // A folder given with or without a trailing "/" yields the same path.
        const std::string path = folder + (folder.back() == '/' ? "" : "/") + fileName;
        // The first folder whose file exists and reads ends the search; that file is read into the
        // same object after the embedded text.
        if (FileExists(path) && loaded.ReadFromFile(path)) {
            found = true;
            break;
        }
    }
    // found alone is not enough: a file that reads but holds no sections keeps the earlier
    // language.
    if (!found || !loaded.HasSections()) return false;
    state.language = std::move(loaded);
    return ActivateLoaded(state, code);
}

bool SetLanguageText(std::string_view code, std::string_view text) {
    LanguageState& state = State();
    std::lock_guard guard(state.mutex);
    DSettings loaded("language");
    loaded.ParseText(text);
    if (!loaded.HasSections()) return false;
    state.language = std::move(loaded);
    return ActivateLoaded(state, code);
}

std::string LanguageCode() {
    LanguageState& state = State();
    std::lock_guard guard(state.mutex);
    return state.code;
}

void ResetLanguage() {
    LanguageState& state = State();
    std::lock_guard guard(state.mutex);
    state.language.Clear();
    state.code.clear();
    LangGlobals().Clear();
    LangMessages().Clear();
    LangVariables().Clear();
}

bool LoadSection(std::string_view section, DProps& target) {
    LanguageState& state = State();
    std::lock_guard guard(state.mutex);
    // The copy is made while the mutex is held, so a concurrent SetLanguage cannot swap the state
    // halfway through it.
    if (state.language.GetSection(section, target)) return true;
    target.Clear();
    return false;
}

std::string LangText(std::string_view section, std::string_view key, std::string_view def) {
    // The three lists are read without the state mutex. Any other section is copied whole on every
    // call, so a caller reading many keys should copy it once with LoadSection.
    if (NamesEqual(section, "globals")) return LangGlobals().GetString(key, def);
    if (NamesEqual(section, "messages")) return LangMessages().GetString(key, def);
    if (NamesEqual(section, "variables")) return LangVariables().GetString(key, def);
    DProps copy;
    if (!LoadSection(section, copy)) return std::string(def);
    return copy.GetString(key, def);
}

DProps& LangGlobals() {
    static DProps list;
    return list;
}

DProps& LangMessages() {
    static DProps list;
    return list;
}

DProps& LangVariables() {
    static DProps list;
    return list;
}

// ---------------------------------------------------------------- global settings

void FillDefaultSettings(DProps& settings) {
    // Each default is written with PutLong. The date and time pictures come from the process
    // locale at the time of the call: for a locale with "%m/%d/%y", "format.date" becomes
    // "MM/dd/yy" and dates show month first.
    struct Default {
        const char* name;
        std::int32_t value;
    };
    static constexpr Default kDefaults[] = {
        {"preview.visible", 1}, {"preview.hide.pdf", 1}, {"preview.hide.htm", 2}, {"exec.prior", 0},
        {"dups.opt.size", 1},   {"dups.opt.ext", 1},     {"dups.opt.time", 1},    {"dups.opt.name", 0},
        {"dups.opt.content", 0}, {"dups.exc.empty", 1},  {"dups.exc.system", 1},  {"panel.left.tab", 0},
        {"panel.right.tab", 0}, {"stats.extended", 0},   {"history.type", 0},     {"history.level", 2},
        {"history.display", 0},
    };
    for (const Default& d : kDefaults) settings.PutLong(d.name, d.value);
    settings.Put("format.date", LocaleDatePicture());
    settings.Put("format.time", LocaleTimePicture());
}

DProps& GlobalSettings() {
    // A function-local static, filled once on the first call, by whichever thread gets there
    // first.
    static DProps settings = [] {
        DProps filled;
        FillDefaultSettings(filled);
        return filled;
    }();
    return settings;
}

void ResetGlobalSettings() {
    DProps& settings = GlobalSettings();
    // Clear and refill happen under the list's own lock, so a thread taking the same lock never
    // sees the list half filled.
    DAutoLock guard(settings.LockObject());
    settings.Clear();
    FillDefaultSettings(settings);
}

// ---------------------------------------------------------------- locale

std::string PictureFromStrftime(std::string_view format) {
    std::string picture;
    std::string literal;  // pending literal text, quoted when it holds letters
    auto flushLiteral = [&] {
        bool hasLetter = false;
        for (char c : literal) hasLetter |= (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // Example: "%Hh%M" gives "HH'h'mm", while a run such as ". " between elements stays
        // unquoted.
        if (hasLetter) picture += '\'';
        // Quotes are doubled whether or not the run is quoted, and the picture reads either form
        // as one quote.
        for (char c : literal) picture += c == '\'' ? std::string("''") : std::string(1, c);
        if (hasLetter) picture += '\'';
        literal.clear();
    };
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            literal += format[i];
            continue;
        }
        // glibc flags and the E/O modifiers change padding or numerals only.
        bool unpadded = false;
        // Example: "%-d" reads as "d" and "%Ey" as "yy"; of these flags only "-" changes the
        // result.
        while (i + 1 < format.size() && std::string_view("-_0^#EO").find(format[i + 1]) != std::string_view::npos)
            unpadded |= format[++i] == '-';
        // A "%" at the very end, after any flags, is dropped.
        if (++i >= format.size()) break;
        const char* element = nullptr;
        switch (format[i]) {
            case 'a': element = "ddd"; break;
            case 'A': element = "dddd"; break;
            case 'b': case 'h': element = "MMM"; break;
            case 'B': element = "MMMM"; break;
            case 'd': element = unpadded ? "d" : "dd"; break;
            case 'e': element = "d"; break;
            case 'm': element = unpadded ? "M" : "MM"; break;
            case 'y': element = "yy"; break;
            case 'Y': element = "yyyy"; break;
            case 'H': element = unpadded ? "H" : "HH"; break;
            case 'k': element = "H"; break;
            case 'I': element = unpadded ? "h" : "hh"; break;
            case 'l': element = "h"; break;
            case 'M': element = "mm"; break;
            case 'S': element = "ss"; break;
            case 'p': case 'P': element = "tt"; break;
            case 'D': element = "MM/dd/yy"; break;
            case 'F': element = "yyyy-MM-dd"; break;
            case 'T': element = "HH:mm:ss"; break;
            case 'R': element = "HH:mm"; break;
            case 'r': element = "hh:mm:ss tt"; break;
            // "%n" and "%t" become a blank.
            case 'n': case 't': literal += ' '; break;
            case '%': literal += '%'; break;
            default: break;  // zone, week numbers and the like have no picture
        }
        // The pending literal is written only before an element or at the end, so literals around
        // a dropped conversion such as "%Z" are kept.
        if (element) {
            flushLiteral();
            picture += element;
        }
    }
    flushLiteral();
    return picture;
}

std::string LocaleDatePicture() {
    return PictureFromStrftime(nl_langinfo(D_FMT));
}

std::string LocaleTimePicture() {
    return PictureFromStrftime(nl_langinfo(T_FMT));
}

int FirstDayOfWeek() {
    // glibc gives the first weekday as a 1-based index into the week that starts on the
    // date _NL_TIME_WEEK_1STDAY, an integer YYYYMMDD (19971130, a Sunday, in most locales).
    constexpr int kMonday = 1;
    const char* firstWeekday = nl_langinfo(_NL_TIME_FIRST_WEEKDAY);
    const auto weekStart = static_cast<int>(reinterpret_cast<std::uintptr_t>(nl_langinfo(_NL_TIME_WEEK_1STDAY)));
    if (!firstWeekday || firstWeekday[0] < 1 || firstWeekday[0] > 7) return kMonday;
    CalendarTime start;
    start.year = weekStart / 10000;
    // The YYYYMMDD integer is split by division: the year from the top digits, the month and the
    // day from the last four.
    start.month = weekStart / 100 % 100;
    start.day = weekStart % 100;
    FileTime startTime = 0;
    // Joining and then splitting the start date both checks it and computes its weekday; if either
    // step fails, the answer is Monday.
    if (!JoinFileTime(start, startTime) || !SplitFileTime(startTime, start)) return kMonday;
    // Example: a start date on a Sunday (weekDay 0) and a first weekday of 2 give (0 + 2 - 1) % 7
    // = 1, Monday.
    return (start.weekDay + firstWeekday[0] - 1) % 7;
}
