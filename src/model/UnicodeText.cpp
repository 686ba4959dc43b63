#include "model/UnicodeText.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace wrenfold::unicodetext {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool isValidUtf8(std::string_view text) {
    return toUtf8(fromUtf8(text)) == text;
}

QString canonical(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}

bool canonicallyEqual(const QString& a, const QString& b) {
    return a == b || canonical(a) == canonical(b);
}

QString lowercased(const QString& text) {
    return text.toLower();
}

QString trimmed(const QString& text) {
    return text.trimmed();
}

QString normalizedName(const QString& text) {
    return lowercased(trimmed(text));
}

bool namesMatch(const QString& a, const QString& b) {
    const QString left = normalizedName(a);
    return !left.isEmpty() && canonicallyEqual(left, normalizedName(b));
}

QStringList graphemes(const QString& text) {
    QStringList clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start) {
            clusters.append(text.mid(start, end - start));
        }
        start = end;
    }
    return clusters;
}

qsizetype graphemeCount(const QString& text) {
    return graphemes(text).size();
}

bool hasGraphemeSuffix(const QString& text, const QString& suffix) {
    const QStringList whole = graphemes(text);
    const QStringList tail = graphemes(suffix);
    if (tail.size() > whole.size()) {
        return false;
    }
    const qsizetype offset = whole.size() - tail.size();
    for (qsizetype i = 0; i < tail.size(); ++i) {
        if (!canonicallyEqual(whole[offset + i], tail[i])) {
            return false;
        }
    }
    return true;
}

QString droppingLastGraphemes(const QString& text, qsizetype count) {
    const QStringList clusters = graphemes(text);
    const qsizetype keep = std::max<qsizetype>(0, clusters.size() - count);
    QString result;
    for (qsizetype i = 0; i < keep; ++i) {
        result += clusters[i];
    }
    return result;
}

} // namespace wrenfold::unicodetext
