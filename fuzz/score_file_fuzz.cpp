// score_file_fuzz.cpp -- libFuzzer target for reading and rewriting scores.dat
//
// Any bytes go in as scores.dat. Reading must give the file's records for the rows it holds
// in full and the default rows for the rest; saving must rewrite exactly the first 150 bytes
// (creating them where the file was shorter) and keep every byte after them.
#include "fuzz_support.h"
#include "app/app.h"
#include "gfx/gfx.h"
#include "scores/scores.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#define MAX_FILE 65536

static uint8_t saved[MAX_FILE + 1];

// A font of 91 one-pixel cells, so that loading the table's font costs next to nothing.
static void write_tiny_font(void)
{
    uint8_t font[T8_PIXELS_OFFSET + FONT_GLYPHS] = {0};
    font[7] = FONT_GLYPHS; // width 91, height 1
    font[9] = 1;
    char fonts[256];
    snprintf(fonts, sizeof fonts, "%sfonts", data_dir());
    mkdir(fonts, 0700);
    if (!write_bytes(data_file("fonts/score2.T8"), font, sizeof font))
        fuzz_fail("could not write the font");
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    start_fuzz_video();
    set_data_dir(fuzz_scratch_dir());
    write_tiny_font();
    return 0;
}

static int same_row(int row, const ScoreEntry *want)
{
    ScoreEntry got = score_row(row);
    return memcmp(got.name, want->name, NAME_LENGTH) == 0 && got.time == want->time && got.score == want->score;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > MAX_FILE)
        return 0;
    const char *path = data_file("scores.dat");
    if (!write_bytes(path, data, size))
        fuzz_fail("could not write scores.dat");

    load_score_table();
    int whole_rows = (int)(size / SCORE_RECORD_SIZE);
    for (int row = 0; row < NUM_SCORE_ROWS; row++) {
        ScoreEntry want;
        if (row < whole_rows)
            decode_score_record(data + row * SCORE_RECORD_SIZE, &want);
        else
            want = default_score_row(row);
        if (!same_row(row, &want))
            fuzz_fail("a row differs from the file or the default table");
        if (score_row(row).time < 0 || score_row(row).score < 0)
            fuzz_fail("a negative time or score was read");
    }

    save_score_table();
    free_table_font();

    long length = read_bytes(path, saved, sizeof saved);
    size_t want_length = size > SCORE_FILE_SIZE ? size : SCORE_FILE_SIZE;
    if (length < 0 || (size_t)length != want_length)
        fuzz_fail("the saved file has the wrong length");
    for (int row = 0; row < NUM_SCORE_ROWS; row++) {
        unsigned char record[SCORE_RECORD_SIZE];
        ScoreEntry entry = score_row(row);
        encode_score_record(&entry, record);
        if (memcmp(saved + row * SCORE_RECORD_SIZE, record, SCORE_RECORD_SIZE) != 0)
            fuzz_fail("a saved record differs from its row");
        if (row < whole_rows && memcmp(record, data + row * SCORE_RECORD_SIZE, SCORE_RECORD_SIZE) != 0)
            fuzz_fail("a record read and saved again changed");
    }
    if (size > SCORE_FILE_SIZE && memcmp(saved + SCORE_FILE_SIZE, data + SCORE_FILE_SIZE, size - SCORE_FILE_SIZE) != 0)
        fuzz_fail("the bytes after the table changed");
    return 0;
}
