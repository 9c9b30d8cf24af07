#pragma once
// The active language and the process-wide settings, shared by the engine, the desktop
// program and the command-line companion. Every function may be called from any thread.
//
// Texts are looked up by (section, key) with the English text compiled in as the default,
// so a missing language file, section or key still shows something sensible:
//     std::string title = LangText("stats", "time.old", "Two years and older");
// A component that reads many texts copies its section once with LoadSection.
#include <string>
#include <string_view>
#include <vector>

#include "Props.h"

// Makes the language of a locale code such as "en_US" or "ru_RU" active: the embedded
// language file of the code (resource LOCALE/"LANG.EN_US" ...) when the program has one,
// replaced by the override file "Folvane.<code>.ini" from the first of overrideFolders that
// holds a readable one (the program folder, then the application data folder). When the
// result has sections, the code becomes active and the lists "globals", "messages" and
// "variables" are copied from it ("variables" gains "app.name", "app.title" and
// "app.version"). False, with the earlier language kept, when nothing could be loaded for
// the code or the code is not a plain locale name (letters, digits, "_", "-", "@", ".").
bool SetLanguage(std::string_view code, const std::vector<std::string>& overrideFolders = {});
// Makes text, read as a language file, the active language under code (for languages the
// caller read itself, and for tests). False when the text has no sections.
bool SetLanguageText(std::string_view code, std::string_view text);
// The active code; empty before a language was set.
std::string LanguageCode();
// Forgets the language and empties the three lists.
void ResetLanguage();

// Copies the section of the active language (name without case) into target; a missing
// section leaves target empty. False when the section is missing.
bool LoadSection(std::string_view section, DProps& target);
// The text of key in section, or def when either is missing.
std::string LangText(std::string_view section, std::string_view key, std::string_view def);

// The application-wide copies of "globals", "messages" and "variables".
DProps& LangGlobals();
DProps& LangMessages();
DProps& LangVariables();

// The process-wide global settings list, filled with the defaults on first use.
DProps& GlobalSettings();
// Writes the start-up defaults into settings (entries already there are replaced).
void FillDefaultSettings(DProps& settings);
// Empties the global settings and fills them with the defaults again.
void ResetGlobalSettings();

// A strftime format ("%m/%d/%y") as a date/time picture ("MM/dd/yy"); conversions the
// pictures cannot show are left out, literal letters are quoted.
std::string PictureFromStrftime(std::string_view format);
// The process time locale's date and time formats as pictures.
std::string LocaleDatePicture();
std::string LocaleTimePicture();
// The locale's first day of the week: 0 = Sunday .. 6 = Saturday; Monday when unknown.
int FirstDayOfWeek();
