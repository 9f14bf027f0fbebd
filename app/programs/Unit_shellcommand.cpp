/*
 * A one-character state machine, readShellChar, reads a command line through the ShellQuote
 * states. shellQuoteAfter uses it to track quoting while expandPlaceholders copies text, and
 * splitShellWords uses it to gather arguments. quoteForShell writes a value so that, read from a
 * given state, it yields exactly that value and leaves the state unchanged. Placeholder values are
 * cut from the document name by placeholderFileName, placeholderFile and placeholderPath.
 */
#include "programs/Unit_shellcommand.h"

#include <QLatin1StringView>
#include <utility>

namespace {

// What one character of a command line does to the word being read.
struct ShellStep {
    ShellQuote next;
    QString text;           // what it adds to the word
    bool separates = false; // an unquoted blank: it ends the word
    bool startsWord = true; // the word exists from here on, even empty (as '' is an argument)
};

// A carriage return is not a blank, so outside quotes it stays part of a word.
bool isBlank(QChar c) {
    return c == ' ' || c == '\t' || c == '\n';
}

ShellStep readShellChar(ShellQuote state, QChar c) {
    switch (state) {
    case ShellQuote::None:
        // A blank outside quotes ends the current word and starts none, so runs of blanks give no
        // empty words.
        if (isBlank(c)) return {ShellQuote::None, {}, true, false};
        // An opening quote starts a word even if nothing follows, so '' or "" yields one empty
        // argument.
        if (c == '\'') return {ShellQuote::Single, {}};
        if (c == '"') return {ShellQuote::Double, {}};
        // The backslash itself adds nothing and starts no word; the character it quotes does.
        if (c == '\\') return {ShellQuote::Escaped, {}, false, false};
        return {ShellQuote::None, QString(c)};
    case ShellQuote::Escaped:
        // A backslash before a line feed joins the lines.
        if (c == '\n') return {ShellQuote::None, {}, false, false};
        return {ShellQuote::None, QString(c)};
    case ShellQuote::Single:
        if (c == '\'') return {ShellQuote::None, {}};
        return {ShellQuote::Single, QString(c)};
    case ShellQuote::Double:
        if (c == '"') return {ShellQuote::None, {}};
        if (c == '\\') return {ShellQuote::DoubleEscaped, {}};
        return {ShellQuote::Double, QString(c)};
    case ShellQuote::DoubleEscaped:
        if (c == '\n') return {ShellQuote::Double, {}};
        if (c == '\\' || c == '"' || c == '$' || c == '`') return {ShellQuote::Double, QString(c)};
        return {ShellQuote::Double, QString('\\') + c};
    }
    return {state, QString(c)};
}

// The placeholders, each with what it stands for.
std::pair<QLatin1StringView, QString> placeholderAt(const QString& text, qsizetype at,
                                                    const QString& documentName) {
    static const QLatin1StringView fileName("<filename>"), file("<file>"), path("<path>");
    const QStringView rest = QStringView(text).mid(at);
    if (rest.startsWith(fileName)) return {fileName, placeholderFileName(documentName)};
    if (rest.startsWith(file)) return {file, placeholderFile(documentName)};
    if (rest.startsWith(path)) return {path, placeholderPath(documentName)};
    // An empty placeholder view tells the caller that this "<" begins no placeholder and is copied
    // as text.
    return {};
}

} // namespace

QString placeholderFileName(const QString& documentName) {
    return documentName;
}

QString placeholderFile(const QString& documentName) {
    return documentName.mid(documentName.lastIndexOf('/') + 1);
}

QString placeholderPath(const QString& documentName) {
    return documentName.left(documentName.lastIndexOf('/') + 1);
}

ShellQuote shellQuoteAfter(ShellQuote state, QChar c) {
    return readShellChar(state, c).next;
}

QString quoteForShell(const QString& value, ShellQuote state) {
    // The backslash states have no quoting here; expandPlaceholders never calls this in them,
    // because a backslash-quoted "<" is not expanded.
    Q_ASSERT(state == ShellQuote::None || state == ShellQuote::Single || state == ShellQuote::Double);
    if (value.isEmpty()) return QString();
    QString quoted;
    if (state == ShellQuote::Double) {
        for (const QChar c : value) {
            // A "<" closes the double quotes, is written backslash-quoted, then the quotes reopen,
            // so the output still ends inside double quotes.
            if (c == '<')
                quoted += QLatin1StringView(R"("\<")");
            else if (c == '\\' || c == '"' || c == '$' || c == '`')
                quoted += QString('\\') + c;
            else
                quoted += c;
        }
        return quoted;
    }
    for (const QChar c : value) {
        // A single quote cannot be escaped inside single quotes, so it is written as close,
        // backslash-quoted quote, reopen. For example "it's" outside quotes becomes 'it'\''s'.
        if (c == '\'')
            quoted += QLatin1StringView(R"('\'')");
        else if (c == '<')
            quoted += QLatin1StringView(R"('\<')");
        else
            quoted += c;
    }
    // Inside single quotes the value is already enclosed; outside quotes it is wrapped, so the
    // state after it is unchanged in both cases.
    return state == ShellQuote::Single ? quoted : QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString expandPlaceholders(const QString& text, const QString& documentName, ShellQuote* quoting) {
    QString result;
    result.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const bool quotedByBackslash =
            quoting && (*quoting == ShellQuote::Escaped || *quoting == ShellQuote::DoubleEscaped);
        if (text[at] == '<' && !quotedByBackslash) {
            const auto [placeholder, value] = placeholderAt(text, at, documentName);
            if (!placeholder.isEmpty()) {
                // The quoted value returns to the state it started in, so *quoting is not advanced
                // over it.
                result += quoting ? quoteForShell(value, *quoting) : value;
                at += placeholder.size();
                continue;
            }
        }
        // Every copied character advances the state, so later placeholders are quoted for where
        // they land.
        if (quoting) *quoting = shellQuoteAfter(*quoting, text[at]);
        result += text[at];
        ++at;
    }
    return result;
}

QStringList splitShellWords(const QString& text) {
    QStringList words;
    QString word;
    bool inWord = false;
    ShellQuote state = ShellQuote::None;
    for (const QChar c : text) {
        const ShellStep step = readShellChar(state, c);
        state = step.next;
        // A separator emits the word only if one was started, so leading or repeated blanks add
        // nothing.
        if (step.separates) {
            if (inWord) words << word;
            word.clear();
            inWord = false;
            continue;
        }
        word += step.text;
        // inWord stays set once any step starts the word; this is how an empty quoted argument
        // survives.
        inWord = inWord || step.startsWord;
    }
    // A text ending right after a backslash keeps that backslash as a literal, so "a\" gives the
    // single argument a\. An unclosed quote simply keeps what it gathered.
    if (state == ShellQuote::Escaped || state == ShellQuote::DoubleEscaped) {
        word += '\\';
        inWord = true;
    }
    if (inWord) words << word;
    return words;
}
