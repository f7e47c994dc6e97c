// score_file.cpp -- scores.dat read into score_table and written back, and the table's font
#include "scores/scores.h"
#include "app/app.h"
#include "gfx/gfx.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

ScoreTable score_table;
SDL_Surface *table_font;

ScoreEntry score_row(int row)
{
    ScoreEntry entry;
    for (int j = 0; j < NAME_LENGTH; j++)
        entry.name[j] = score_table.names[row][j];
    entry.time = score_table.times[row];
    entry.score = score_table.scores[row];
    return entry;
}

void set_score_row(int row, const ScoreEntry *entry)
{
    for (int j = 0; j < NAME_LENGTH; j++)
        score_table.names[row][j] = entry->name[j];
    score_table.times[row] = entry->time;
    score_table.scores[row] = entry->score;
}

// One record, byte by byte; 0 when the file ends (or fails) before its last byte.
static int read_record(FILE *file, unsigned char record[SCORE_RECORD_SIZE])
{
    for (int j = 0; j < SCORE_RECORD_SIZE; j++) {
        int c = getc(file);
        if (c == EOF)
            return 0;
        record[j] = (unsigned char)c;
    }
    return 1;
}

void load_score_table(void)
{
    table_font = load_t8(data_file("fonts/score2.T8"));
    set_green_key(table_font);

    // Rows the file cannot give come from the default table: a missing, unreadable or short
    // file then still shows a full table, and a new result still finds its place.
    int row = 0;
    FILE *file = fopen(score_file_to_read(), "rb");
    if (file) {
        unsigned char record[SCORE_RECORD_SIZE];
        for (; row < NUM_SCORE_ROWS && read_record(file, record); row++) {
            ScoreEntry entry;
            decode_score_record(record, &entry);
            set_score_row(row, &entry);
        }
        fclose(file);
    }
    for (; row < NUM_SCORE_ROWS; row++) {
        ScoreEntry entry = default_score_row(row);
        set_score_row(row, &entry);
    }
}

void save_score_table(void)
{
    const char *path = score_file_path();

    // Update in place, so whatever follows the ten records survives; only a file that is not
    // there at all is created (never truncate one that merely refuses to open).
    FILE *file = fopen(path, "rb+");
    if (!file && errno == ENOENT)
        file = fopen(path, "wb");
    if (!file) {
        fprintf(stderr, "Can't save the high scores to %s: %s\n", path, strerror(errno));
        return;
    }

    int written = 1;
    for (int row = 0; row < NUM_SCORE_ROWS; row++) {
        unsigned char record[SCORE_RECORD_SIZE];
        ScoreEntry entry = score_row(row);
        encode_score_record(&entry, record);
        for (int j = 0; j < SCORE_RECORD_SIZE; j++)
            if (putc(record[j], file) == EOF)
                written = 0;
    }
    // A full disk often shows only when the buffer is flushed on closing.
    if (fclose(file) != 0)
        written = 0;
    if (!written)
        fprintf(stderr, "Can't save the high scores to %s: %s\n", path, strerror(errno));
}

void free_table_font(void)
{
    SDL_FreeSurface(table_font);
    table_font = NULL;
}
