#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

namespace wrenfold::unicodetext {

// The one place where text is compared, cased, trimmed and counted the way people read it: canonically
// equivalent strings are equal, lower-casing uses full case mapping, and characters are grapheme clusters.
// UTF-8 identifiers and record fields compare through CanonicalText.h.

QString fromUtf8(std::string_view text);
std::string toUtf8(const QString& text);
// True when the bytes are well-formed UTF-8 (what a JSON writer accepts as text).
bool isValidUtf8(std::string_view text);

// Canonical composition (NFC): canonically equivalent strings get the same form.
QString canonical(const QString& text);
bool canonicallyEqual(const QString& a, const QString& b);

// Locale-independent lower-casing with full case mapping (one character may become several).
QString lowercased(const QString& text);
// Removes white space and line breaks (Unicode separators, tab, line feed … U+0085) from both ends.
QString trimmed(const QString& text);
// How names of applications and window titles are compared: trimmed, then lower-cased.
QString normalizedName(const QString& text);
// True when `a` normalises to something non-empty that is canonically equal to the normalised `b`.
bool namesMatch(const QString& a, const QString& b);

// User-perceived characters.
QStringList graphemes(const QString& text);
qsizetype graphemeCount(const QString& text);
// True when the last grapheme clusters of `text` are canonically equal to those of `suffix`.
bool hasGraphemeSuffix(const QString& text, const QString& suffix);
// `text` without its last `count` grapheme clusters (empty when it has no more than that).
QString droppingLastGraphemes(const QString& text, qsizetype count);

} // namespace wrenfold::unicodetext
