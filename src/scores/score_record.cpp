// score_record.cpp -- one 15-byte record of scores.dat, to and from a table row
#include "scores/scores.h"

#define TIME_OFFSET NAME_LENGTH
#define SCORE_OFFSET (NAME_LENGTH + 2)

void encode_score_record(const ScoreEntry *entry, unsigned char record[SCORE_RECORD_SIZE])
{
    for (int j = 0; j < NAME_LENGTH; j++)
        record[j] = entry->name[j];
    record[TIME_OFFSET] = (unsigned char)((entry->time >> 8) & 255);
    record[TIME_OFFSET + 1] = (unsigned char)(entry->time & 255);
    record[SCORE_OFFSET] = (unsigned char)((entry->score >> 16) & 255);
    record[SCORE_OFFSET + 1] = (unsigned char)((entry->score >> 8) & 255);
    record[SCORE_OFFSET + 2] = (unsigned char)(entry->score & 255);
}

// The bytes are unsigned, so 0xFF 0xFF reads as 65535 and never as a negative time.
void decode_score_record(const unsigned char record[SCORE_RECORD_SIZE], ScoreEntry *entry)
{
    for (int j = 0; j < NAME_LENGTH; j++)
        entry->name[j] = record[j];
    entry->time = 256 * record[TIME_OFFSET] + record[TIME_OFFSET + 1];
    entry->score = 65536 * record[SCORE_OFFSET] + 256 * record[SCORE_OFFSET + 1] + record[SCORE_OFFSET + 2];
}

void copy_name(unsigned char *to, const unsigned char *from)
{
    int j = 0;
    for (; j < NAME_LENGTH && from[j]; j++)
        to[j] = from[j];
    for (; j < NAME_LENGTH; j++)
        to[j] = 0;
}
