// json_text.cpp -- the little JSON the DevTools client needs: text quoted into a message, and
// members, items, strings and numbers found in a reply without building a tree
#include "driver.h"

#include <stdio.h>
#include <stdlib.h>

// Builds the whole literal, outer quotes included, so the result can be put straight into a
// message.
std::string json_quote(const std::string &text)
{
    std::string out = "\"";
    // The unsigned type matters: as signed chars, UTF-8 bytes from 0x80 up would be negative and
    // pass for control characters below. Here they are copied through unchanged.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20) {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += (char)c;
        }
    }
    return out + "\"";
}

static size_t skip_space(const std::string &s, size_t i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t'))
        i++;
    return i;
}

// The end of the value that starts at i (past its last character); s.size() when it runs off.
static size_t skip_value(const std::string &s, size_t i)
{
    if (i >= s.size())
        return s.size();
    if (s[i] == '"') {
        for (i++; i < s.size(); i++) {
            // The character after a backslash is stepped over unseen, so an escaped quote doesn't
            // end the string.
            if (s[i] == '\\')
                i++;
            else if (s[i] == '"')
                return i + 1;
        }
        return s.size();
    }
    if (s[i] == '{' || s[i] == '[') {
        int depth = 0;
        for (; i < s.size(); i++) {
            char c = s[i];
            if (c == '"') {
                // Strings are skipped whole, so brackets inside them don't count towards the
                // depth. The step back by one makes up for the loop's own increment.
                i = skip_value(s, i) - 1;
            } else if (c == '{' || c == '[') {
                depth++;
            } else if (c == '}' || c == ']') {
                if (--depth == 0)
                    return i + 1;
            }
        }
        return s.size();
    }
    while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && s[i] != ' ' && s[i] != '\n')
        i++;
    return i;
}

// Gives the member's value as raw JSON text, a string still in its quotes, or "" when the object
// is malformed before the name is found or lacks it. With duplicate names the first wins.
std::string json_member(const std::string &object, const char *name)
{
    size_t i = skip_space(object, 0);
    if (i >= object.size() || object[i] != '{')
        return "";
    i++;
    for (;;) {
        i = skip_space(object, i);
        if (i >= object.size() || object[i] != '"')
            return "";
        size_t key_end = skip_value(object, i);
        // The key is decoded before it is compared, so one written with escapes still matches.
        std::string key = json_string_value(object.substr(i, key_end - i));
        i = skip_space(object, key_end);
        if (i >= object.size() || object[i] != ':')
            return "";
        size_t start = skip_space(object, i + 1), end = skip_value(object, start);
        if (key == name)
            return object.substr(start, end - start);
        i = skip_space(object, end);
        if (i >= object.size() || object[i] != ',')
            return "";
        i++;
    }
}

// With the path "a.b" and {"a":{"b":7}}, the first round leaves {"b":7} and the second 7. A
// missing step gives "" and ends the walk; arrays can't be entered, as json_member takes objects
// only.
std::string json_path(const std::string &json, const std::string &path)
{
    std::string value = json;
    size_t start = 0;
    while (start <= path.size() && !value.empty()) {
        size_t dot = path.find('.', start);
        if (dot == std::string::npos)
            dot = path.size();
        value = json_member(value, path.substr(start, dot - start).c_str());
        start = dot + 1;
    }
    return value;
}

// Items stay raw text: [1, "a,b"] gives 1 and "a,b" with its quotes. Malformed input ends the list
// early, keeping the items found so far.
std::vector<std::string> json_items(const std::string &array)
{
    std::vector<std::string> items;
    size_t i = skip_space(array, 0);
    if (i >= array.size() || array[i] != '[')
        return items;
    i = skip_space(array, i + 1);
    if (i < array.size() && array[i] == ']')
        return items;
    while (i < array.size()) {
        size_t end = skip_value(array, i);
        items.push_back(array.substr(i, end - i));
        i = skip_space(array, end);
        if (i >= array.size() || array[i] != ',')
            break;
        i = skip_space(array, i + 1);
    }
    return items;
}

static void append_utf8(std::string *out, unsigned code)
{
    // The lead byte tells the length and each later byte carries six bits: 0xe9 becomes 0xc3 0xa9.
    if (code < 0x80) {
        *out += (char)code;
    } else if (code < 0x800) {
        *out += (char)(0xc0 | code >> 6);
        *out += (char)(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        *out += (char)(0xe0 | code >> 12);
        *out += (char)(0x80 | (code >> 6 & 0x3f));
        *out += (char)(0x80 | (code & 0x3f));
    } else {
        *out += (char)(0xf0 | code >> 18);
        *out += (char)(0x80 | (code >> 12 & 0x3f));
        *out += (char)(0x80 | (code >> 6 & 0x3f));
        *out += (char)(0x80 | (code & 0x3f));
    }
}

// Takes a raw value as json_member or json_items returns it; anything not starting with a quote
// gives "".
std::string json_string_value(const std::string &raw)
{
    std::string out;
    if (raw.size() < 2 || raw[0] != '"')
        return out;
    for (size_t i = 1; i + 1 < raw.size(); i++) {
        char c = raw[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        c = ++i < raw.size() ? raw[i] : '\\';
        switch (c) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
            unsigned code = (unsigned)strtoul(raw.substr(i + 1, 4).c_str(), NULL, 16);
            // Leaves i on the last hex digit, so a second half would begin at i + 1 and the loop's
            // increment moves past the escape.
            i += 4;
            // A character beyond the first 65536 comes as two halves.
            if (code >= 0xd800 && code < 0xdc00 && i + 6 < raw.size() && raw[i + 1] == '\\' &&
                raw[i + 2] == 'u') {
                unsigned low = (unsigned)strtoul(raw.substr(i + 3, 4).c_str(), NULL, 16);
                // Each half carries ten bits: d83d and de00 give 0x10000 + 0xf400 + 0x200 =
                // 0x1f600.
                code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                i += 6;
            }
            append_utf8(&out, code);
            break;
        }
        default: out += c; break; // \" \\ \/
        }
    }
    return out;
}

// A missing member reads as 0, just like a real zero; so does a number in quotes, because strtod
// stops at the quote.
double json_number(const std::string &raw)
{
    return raw.empty() ? 0 : strtod(raw.c_str(), NULL);
}
