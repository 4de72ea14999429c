/*
 * Quotes a word for a shell, and splits a command line into words by blanks, quotes and
 * backslashes without expanding variables or patterns.
 */
#include "tools/corvessa-pak/ShellWords.h"

#include <optional>

namespace corvessa_pak {

std::string ShellQuoted(const std::string& word)
{
    // An empty word is quoted too, since bare it would vanish from the command line.
    if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./=+,:@%") ==
                             std::string::npos)
        return word;
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so each one closes them, adds an escaped
    // quote and opens them again: it's becomes 'it'\''s'.
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::vector<std::string> ShellWords(const std::string& text)
{
    std::vector<std::string> words;
    // Unset between words, set but empty once a word has begun: '' therefore gives an empty word,
    // while a run of blanks gives none.
    std::optional<std::string> word;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (word) words.push_back(*word);
            word.reset();
            continue;
        }
        if (!word) word.emplace();
        if (c == '\'') {
            const size_t end = text.find('\'', i + 1);
            if (end == std::string::npos) return {};
            *word += text.substr(i + 1, end - i - 1);
            i = end;
        } else if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Inside double quotes a backslash escapes only what would be special there.
                if (text[i] == '\\' && i + 1 < text.size() && std::string("\"\\$`").find(text[i + 1]) != std::string::npos) ++i;
                *word += text[i];
            }
            if (i >= text.size()) return {};
        } else if (c == '\\') {
            if (++i < text.size()) *word += text[i];
        } else {
            *word += c;
        }
    }
    if (word) words.push_back(*word);
    return words;
}

}  // namespace corvessa_pak
