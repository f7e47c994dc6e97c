// json_out.cpp -- the measurers' results as JSON, written as they go, one value a line
#include "measure.h"

#include <math.h>

// Streams JSON straight to a file, keeping only the nesting depth and a count of values at each
// level. Every value goes through value_start, which places the comma and indentation unless
// json_key has just done so. Callers must pair each begin with its end and write a key before each
// value in an object. Write errors are not reported until json_close.
int json_open(JsonOut *j, const std::string &path)
{
    *j = JsonOut();
    j->file = fopen(path.c_str(), "w");
    return j->file != nullptr;
}

int json_close(JsonOut *j)
{
    fputc('\n', j->file);
    int ok = !ferror(j->file);
    // fclose comes first in the test so that the file is closed even after a failed write; ferror
    // had to be read while the stream was still open.
    return fclose(j->file) == 0 && ok;
}

// Before any value: the comma after the one before it and the value's own line, unless a key
// has just put it on its line.
static void next_value(JsonOut *j, int after_key)
{
    if (after_key)
        return;
    // The empty string padded to width depth is the indentation: a second value at depth 2 gets a
    // comma, a newline and two spaces.
    if (j->depth > 0)
        fprintf(j->file, "%s\n%*s", j->count[j->depth] ? "," : "", j->depth, "");
    j->count[j->depth]++;
}

static void value_start(JsonOut *j)
{
    next_value(j, j->key_written);
    j->key_written = 0;
}

static void write_text(JsonOut *j, const std::string &text)
{
    fputc('"', j->file);
    // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and get escaped as
    // control characters.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\')
            fprintf(j->file, "\\%c", c);
        else if (c < 0x20)
            fprintf(j->file, "\\u%04x", c);
        else
            fputc(c, j->file);
    }
    fputc('"', j->file);
}

void json_key(JsonOut *j, const char *key)
{
    next_value(j, 0);
    write_text(j, key);
    fputs(": ", j->file);
    j->key_written = 1;
}

static void begin(JsonOut *j, char bracket)
{
    value_start(j);
    fputc(bracket, j->file);
    if (j->depth + 1 < JSON_DEPTH)
        j->depth++;
    // An earlier sibling at this depth left its count here, which would put a comma before the
    // first value.
    j->count[j->depth] = 0;
}

static void end(JsonOut *j, char bracket)
{
    // Read before depth drops, since it belongs to the level being closed; an empty container
    // stays on one line, as {} or [].
    int had = j->count[j->depth];
    j->depth--;
    if (had)
        fprintf(j->file, "\n%*s", j->depth, "");
    fputc(bracket, j->file);
}

void json_begin_object(JsonOut *j) { begin(j, '{'); }
void json_end_object(JsonOut *j) { end(j, '}'); }
void json_begin_list(JsonOut *j) { begin(j, '['); }
void json_end_list(JsonOut *j) { end(j, ']'); }

void json_number(JsonOut *j, double value)
{
    value_start(j);
    if (isnan(value) || isinf(value))
        fputs("null", j->file);
    else
        fprintf(j->file, "%.12g", value);
}

void json_string(JsonOut *j, const std::string &text)
{
    value_start(j);
    write_text(j, text);
}

void json_bool(JsonOut *j, int value)
{
    value_start(j);
    fputs(value ? "true" : "false", j->file);
}

void json_raw(JsonOut *j, const std::string &json)
{
    value_start(j);
    // Drops the trailing newline of a JSON text, so that the next comma directly follows the
    // value.
    size_t end = json.find_last_not_of(" \t\r\n");
    fwrite(json.data(), 1, end == std::string::npos ? 0 : end + 1, j->file);
}

void json_field(JsonOut *j, const char *key, double value)
{
    json_key(j, key);
    json_number(j, value);
}

void json_field(JsonOut *j, const char *key, const std::string &text)
{
    json_key(j, key);
    json_string(j, text);
}
