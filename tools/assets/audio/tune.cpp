// tune.cpp -- the in-game tune "Pairs in Orbit": its score, and how the score becomes patterns
#include "audio/audio.h"

#include <stdio.h>
#include <string.h>

// F major, 135 beats a minute, a row per sixteenth note, 16 rows a bar and one pattern
// (four bars) per section. Form: intro, theme A (twice four bars), bridge B, theme A with
// a harmony voice, a lighter breakdown C that builds up again, theme A, and an ending on
// the home chord. It plays once and ends; the game starts it again.

enum {
    CH_LEAD,   // the melody
    CH_SECOND, // an echo of the melody, or a voice a third below it
    CH_CHORD1, // three voices of the chords, held (pad) or struck (keys)
    CH_CHORD2,
    CH_CHORD3,
    CH_ARP,    // bell arpeggios over the chords
    CH_BASS,
    CH_KICK,
    CH_SNARE,
    CH_HAT,
    CH_CRASH,
    TUNE_CHANNELS
};

// 0 is hard left, 15 hard right; the melody and the bass stay near the middle.
static const int CHANNEL_PAN[TUNE_CHANNELS] = {7, 11, 4, 11, 7, 4, 7, 7, 8, 10, 5};

enum { BAR_ROWS = 16, BARS = 4, HALF_BARS = BARS * 2, ECHO_DELAY = 3 };

enum { COMP_NONE, COMP_PAD, COMP_STAB };
enum { SECOND_NONE, SECOND_ECHO, SECOND_THIRDS };
enum { ARP_NONE, ARP_HIGH, ARP_LOW };

struct Chord {
    const char *name;
    int bass;     // root, in the bass register
    int voice[3]; // a close voicing around middle C, chosen to move little between chords
};

static const Chord CHORDS[] = {
    {"F", 41, {65, 69, 72}},  {"Dm", 38, {65, 69, 74}}, {"Bb", 34, {65, 70, 74}},
    {"C", 36, {64, 67, 72}},  {"Gm", 43, {67, 70, 74}}, {"Am", 45, {64, 69, 72}},
    {"C7", 36, {64, 67, 70}},
};
enum { CHORD_COUNT = sizeof CHORDS / sizeof CHORDS[0] };

// One section is one pattern. Melody bars are 16 rows: a note ("F5", "Bb5"), "." to hold,
// "-" to stop. Drums per bar: I intro (kick and hats), M main groove, F main with a snare
// fill, H half-time, E the final hit. Bass per bar: B bouncing, L long notes, E final note.
struct Section {
    const char *chords;        // eight half-bar chords
    const char *const *melody; // BARS bars
    const char *drums;
    const char *bass;
    int comp, second, arp;
    int crash;  // a crash cymbal on the first row
    int ending; // the last bar holds the home chord and fades out
};

static const char *REST_BAR = "- . . . . . . . . . . . . . . .";

// Theme A: the same lilting 3+3+2 rhythm in every bar.
static const char *THEME[8] = {
    "F5 . . A5 . . C6 . . . A5 . G5 . A5 .",
    "F5 . . . . . D5 . . . - . C5 . D5 .",
    "F5 . . Bb5 . . D6 . . . C6 . Bb5 . A5 .",
    "G5 . . . . . . . - . . . C5 . E5 .",
    "F5 . . A5 . . C6 . . . D6 . C6 . A5 .",
    "D6 . . . . . A5 . . . - . F5 . A5 .",
    "Bb5 . . A5 . . G5 . E5 . . . G5 . Bb5 .",
    "A5 . . . F5 . . . . . . . - . . .",
};

// Bridge B: longer notes that climb to E6 and turn home through C7.
static const char *BRIDGE[8] = {
    "D6 . . . . . C6 . . . Bb5 . . . C6 .",
    "E6 . . . . . . . - . . . C6 . D6 .",
    "E6 . . . . . D6 . . . C6 . . . A5 .",
    "D6 . . . . . . . - . . . A5 . C6 .",
    "D6 . . . . . C6 . . . Bb5 . . . C6 .",
    "E6 . . . . . G6 . . . E6 . . . C6 .",
    "D6 . . . . . Bb5 . . . G5 . . . Bb5 .",
    "C6 . . . . . . . Bb5 . . . G5 . E5 .",
};

// Breakdown C: a calmer line in long dotted notes, lower down.
static const char *BREAKDOWN[8] = {
    "A4 . . . . . D5 . . . . . F5 . . .",
    "F5 . . . . . D5 . . . . . Bb4 . . .",
    "C5 . . . . . F5 . . . . . A5 . . .",
    "G5 . . . . . . . - . . . . . . .",
    "A5 . . . . . F5 . . . . . D5 . . .",
    "D5 . . . . . F5 . . . . . Bb5 . . .",
    "A5 . . . . . C6 . . . . . A5 . . .",
    "G5 . . . . . . . E5 . . . G5 . Bb5 .",
};

static const char *HOME_NOTE = "F5 . . . . . . . . . . . . . . .";
static const char *PICKUP = "- . . . . . . . . . . . C5 . E5 .";

static const char *A_CHORDS = "F F Dm Dm Bb Bb C C";
static const char *A2_CHORDS = "F F Dm Dm Gm C F F";

static const char *A_BARS_1[BARS] = {THEME[0], THEME[1], THEME[2], THEME[3]};
static const char *A_BARS_2[BARS] = {THEME[4], THEME[5], THEME[6], THEME[7]};
static const char *B_BARS_1[BARS] = {BRIDGE[0], BRIDGE[1], BRIDGE[2], BRIDGE[3]};
static const char *B_BARS_2[BARS] = {BRIDGE[4], BRIDGE[5], BRIDGE[6], BRIDGE[7]};
static const char *C_BARS_1[BARS] = {BREAKDOWN[0], BREAKDOWN[1], BREAKDOWN[2], BREAKDOWN[3]};
static const char *C_BARS_2[BARS] = {BREAKDOWN[4], BREAKDOWN[5], BREAKDOWN[6], BREAKDOWN[7]};
static const char *INTRO_BARS[BARS] = {REST_BAR, REST_BAR, REST_BAR, PICKUP};
static const char *END_BARS[BARS] = {THEME[4], THEME[5], THEME[6], HOME_NOTE};

static const char *B_CHORDS_1 = "Bb Bb C C Am Am Dm Dm";
static const char *B_CHORDS_2 = "Bb Bb C C Gm Gm C7 C7";
static const char *C_CHORDS = "Dm Dm Bb Bb F F C C";

static const Section SECTIONS[] = {
    // chords    melody      drums   bass    comp       second         arp       crash end
    // intro: chords, bells and bass, the drums coming in; a pickup leads to the theme
    {A_CHORDS,   INTRO_BARS, "IIMF", "LLBB", COMP_PAD,  SECOND_NONE,   ARP_HIGH, 0, 0},
    {A_CHORDS,   A_BARS_1,   "MMMM", "BBBB", COMP_STAB, SECOND_ECHO,   ARP_NONE, 1, 0},
    {A2_CHORDS,  A_BARS_2,   "MMMF", "BBBB", COMP_STAB, SECOND_ECHO,   ARP_NONE, 0, 0},
    {B_CHORDS_1, B_BARS_1,   "MMMM", "BBBB", COMP_PAD,  SECOND_THIRDS, ARP_NONE, 1, 0},
    {B_CHORDS_2, B_BARS_2,   "MMMF", "BBBB", COMP_PAD,  SECOND_THIRDS, ARP_NONE, 0, 0},
    {A_CHORDS,   A_BARS_1,   "MMMM", "BBBB", COMP_STAB, SECOND_THIRDS, ARP_LOW,  1, 0},
    {A2_CHORDS,  A_BARS_2,   "MMMF", "BBBB", COMP_STAB, SECOND_THIRDS, ARP_LOW,  0, 0},
    // breakdown: bells, bass and melody alone at first; the chords come back to build up
    {C_CHORDS,   C_BARS_1,   "HHHH", "LLLL", COMP_NONE, SECOND_ECHO,   ARP_HIGH, 0, 0},
    {C_CHORDS,   C_BARS_2,   "HHMF", "LLBB", COMP_PAD,  SECOND_ECHO,   ARP_HIGH, 0, 0},
    {A_CHORDS,   A_BARS_1,   "MMMM", "BBBB", COMP_STAB, SECOND_ECHO,   ARP_LOW,  1, 0},
    // ending: the second half of the theme, landing on a long F major chord that fades
    {A2_CHORDS,  END_BARS,   "MMFE", "BBBE", COMP_STAB, SECOND_ECHO,   ARP_NONE, 0, 1},
};
enum { SECTION_COUNT = sizeof SECTIONS / sizeof SECTIONS[0] };

// Volumes, 0..64.
enum {
    VOL_LEAD = 40, VOL_ECHO = 18, VOL_THIRDS = 22, VOL_PAD = 16, VOL_STAB = 18,
    VOL_ARP_HIGH = 14, VOL_ARP_LOW = 11, VOL_BASS = 42, VOL_KICK = 56, VOL_SNARE = 50,
    VOL_SNARE_HALF = 40, VOL_HAT_ON = 16, VOL_HAT_OFF = 28, VOL_HAT_HALF = 14, VOL_CRASH = 30,
};

static S3mSong *song;
static int total_rows;

static S3mCell *cell_at(int row, int channel)
{
    if (row < 0 || row >= total_rows)
        return NULL;
    return &song->patterns[row / S3M_ROWS][row % S3M_ROWS][channel];
}

// A note (midi number) or S3M_NOTE_CUT on the song's row timeline.
static void put_note(int row, int channel, int note, int instrument, int volume)
{
    S3mCell *cell = cell_at(row, channel);
    if (!cell)
        return;
    if (note == S3M_NOTE_CUT) {
        cell->note = S3M_NOTE_CUT;
        cell->instrument = 0;
        cell->volume = S3M_NO_VOLUME;
        return;
    }
    cell->note = s3m_note(note);
    cell->instrument = (uint8_t)instrument;
    cell->volume = (uint8_t)volume;
}

static void put_volume(int row, int channel, int volume)
{
    S3mCell *cell = cell_at(row, channel);
    if (cell)
        cell->volume = (uint8_t)volume;
}

// "F5", "Bb4", "C#6" -> midi number; -1 when it is not a note.
static int parse_note(const char *token)
{
    static const int LETTER[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (token[0] < 'A' || token[0] > 'G')
        return -1;
    int pitch = LETTER[token[0] - 'A'];
    int i = 1;
    if (token[i] == '#')
        pitch++, i++;
    else if (token[i] == 'b')
        pitch--, i++;
    if (token[i] < '0' || token[i] > '8' || token[i + 1] != '\0')
        return -1;
    return (token[i] - '0' + 1) * 12 + pitch;
}

enum { HOLD = -2, REST = -3, BAD = -4 };

// Splits a bar into BAR_ROWS entries: midi note, HOLD or REST; 0 on success.
static int parse_bar(const char *text, int *rows)
{
    int count = 0;
    const char *p = text;
    while (*p) {
        while (*p == ' ')
            p++;
        if (!*p)
            break;
        char token[8];
        int n = 0;
        while (*p && *p != ' ' && n < (int)sizeof token - 1)
            token[n++] = *p++;
        token[n] = '\0';
        if (count == BAR_ROWS)
            return -1;
        if (!strcmp(token, "."))
            rows[count] = HOLD;
        else if (!strcmp(token, "-"))
            rows[count] = REST;
        else if ((rows[count] = parse_note(token)) < 0)
            return -1;
        count++;
    }
    return count == BAR_ROWS ? 0 : -1;
}

static const Chord *find_chord(const char *name, int length)
{
    for (int c = 0; c < CHORD_COUNT; c++)
        if ((int)strlen(CHORDS[c].name) == length && !strncmp(CHORDS[c].name, name, length))
            return &CHORDS[c];
    return NULL;
}

static int parse_chords(const char *text, const Chord **chords)
{
    int count = 0;
    const char *p = text;
    while (*p) {
        while (*p == ' ')
            p++;
        const char *start = p;
        while (*p && *p != ' ')
            p++;
        if (p == start)
            break;
        if (count == HALF_BARS || !(chords[count] = find_chord(start, (int)(p - start))))
            return -1;
        count++;
    }
    return count == HALF_BARS ? 0 : -1;
}

// The note a diatonic third below in F major (two scale steps down).
static int third_below(int note)
{
    static const int F_MAJOR[7] = {5, 7, 9, 10, 0, 2, 4};
    for (int d = 0; d < 7; d++)
        if (note % 12 == F_MAJOR[d]) {
            int target = F_MAJOR[(d + 5) % 7];
            int below = note - 1;
            while (below % 12 != target)
                below--;
            return below;
        }
    return note - 3;
}

static void write_melody(int start, const Section *s, const int *notes)
{
    for (int r = 0; r < BAR_ROWS * BARS; r++) {
        int n = notes[r];
        if (n == HOLD)
            continue;
        int note = n == REST ? S3M_NOTE_CUT : n;
        put_note(start + r, CH_LEAD, note, INST_LEAD, VOL_LEAD);
        if (s->second == SECOND_ECHO)
            put_note(start + r + ECHO_DELAY, CH_SECOND, note, INST_LEAD, VOL_ECHO);
        else if (s->second == SECOND_THIRDS)
            put_note(start + r, CH_SECOND, n == REST ? note : third_below(n), INST_LEAD,
                     VOL_THIRDS);
    }
}

static void write_chords(int start, const Section *s, const Chord **chords)
{
    static const int STAB_ROWS[2] = {2, 6}; // the off-beats of each half bar
    static const int ARP_STEPS[8] = {0, 1, 2, 3, 2, 1, 2, 1}; // 3 is the bottom voice an octave up
    for (int h = 0; h < HALF_BARS; h++) {
        const Chord *c = chords[h];
        int at = start + h * BAR_ROWS / 2;
        int final_bar = s->ending && h >= HALF_BARS - 2;
        if (final_bar)
            continue;
        if (s->comp == COMP_NONE) {
            // nothing: the bells carry the harmony
        } else if (s->comp == COMP_PAD) {
            if (h == 0 || chords[h - 1] != c)
                for (int v = 0; v < 3; v++)
                    put_note(at, CH_CHORD1 + v, c->voice[v], INST_PAD, VOL_PAD);
        } else {
            for (int k = 0; k < 2; k++)
                for (int v = 0; v < 3; v++)
                    put_note(at + STAB_ROWS[k], CH_CHORD1 + v, c->voice[v], INST_KEYS, VOL_STAB);
        }
        if (s->arp != ARP_NONE) {
            int octave = s->arp == ARP_HIGH ? 12 : 0;
            int volume = s->arp == ARP_HIGH ? VOL_ARP_HIGH : VOL_ARP_LOW;
            for (int r = 0; r < BAR_ROWS / 2; r++) {
                int step = ARP_STEPS[r];
                int note = step == 3 ? c->voice[0] + 12 : c->voice[step];
                put_note(at + r, CH_ARP, note + octave, INST_BELL, volume);
            }
        }
    }
    if (s->ending) {
        // The home chord, held on the pad and faded out row by row, with a bell on top.
        int at = start + (BARS - 1) * BAR_ROWS;
        const Chord *c = chords[HALF_BARS - 1];
        int pad = VOL_PAD + 4;
        for (int v = 0; v < 3; v++) {
            put_note(at, CH_CHORD1 + v, c->voice[v], INST_PAD, pad);
            for (int r = 4; r < BAR_ROWS - 1; r++)
                put_volume(at + r, CH_CHORD1 + v, pad * (BAR_ROWS - 1 - r) / (BAR_ROWS - 4));
            put_note(at + BAR_ROWS - 1, CH_CHORD1 + v, S3M_NOTE_CUT, 0, 0);
        }
        put_note(at, CH_ARP, c->voice[0] + 24, INST_BELL, VOL_ARP_HIGH + 6);
        for (int r = 4; r < BAR_ROWS - 1; r++) {
            put_volume(at + r, CH_LEAD, VOL_LEAD * (BAR_ROWS - 1 - r) / (BAR_ROWS - 4));
            put_volume(at + r, CH_SECOND, VOL_ECHO * (BAR_ROWS - 1 - r) / (BAR_ROWS - 4));
        }
        put_note(at + BAR_ROWS - 1, CH_LEAD, S3M_NOTE_CUT, 0, 0);
        put_note(at + BAR_ROWS - 1, CH_SECOND, S3M_NOTE_CUT, 0, 0);
    }
}

static void write_bass(int start, const Section *s, const Chord **chords)
{
    // Intervals above the root of the chord sounding at each row; -1 is silence.
    static const int BOUNCE[BAR_ROWS] = {0, -1, -1, 0, -1, -1, 12, -1, 0, -1, 7, -1, 12, -1, 7, -1};
    static const int LONG[BAR_ROWS] = {0, -1, -1, -1, -1, -1, 0, -1, -1, -1, -1, -1, 7, -1, -1, -1};
    for (int b = 0; b < BARS; b++) {
        const int *pattern = s->bass[b] == 'B' ? BOUNCE : s->bass[b] == 'L' ? LONG : NULL;
        for (int r = 0; r < BAR_ROWS; r++) {
            const Chord *c = chords[b * 2 + r / (BAR_ROWS / 2)];
            int at = start + b * BAR_ROWS + r;
            if (pattern && pattern[r] >= 0)
                put_note(at, CH_BASS, c->bass + pattern[r], INST_BASS, VOL_BASS);
            else if (s->bass[b] == 'E' && r == 0)
                put_note(at, CH_BASS, c->bass, INST_BASS, VOL_BASS);
        }
    }
}

static void write_drums(int start, const Section *s)
{
    if (s->crash)
        put_note(start, CH_CRASH, 60, INST_CRASH, VOL_CRASH);
    for (int b = 0; b < BARS; b++) {
        int at = start + b * BAR_ROWS;
        char style = s->drums[b];
        for (int r = 0; r < BAR_ROWS; r++) {
            int kick = 0, snare = 0, hat = 0;
            switch (style) {
            case 'I':
                kick = r == 0 || r == 8;
                hat = r % 2 == 0 ? (r % 4 ? VOL_HAT_OFF : VOL_HAT_ON) : 0;
                break;
            case 'M':
            case 'F':
                kick = r == 0 || r == 6 || r == 8;
                snare = r == 4 || r == 12 ? VOL_SNARE : 0;
                hat = r % 2 == 0 ? (r % 4 ? VOL_HAT_OFF : VOL_HAT_ON) : 0;
                if (style == 'F' && r >= 12) {
                    static const int FILL[4] = {34, 38, 44, 50};
                    snare = FILL[r - 12];
                    hat = 0;
                }
                break;
            case 'H':
                kick = r == 0 || r == 10;
                snare = r == 8 ? VOL_SNARE_HALF : 0;
                hat = r % 2 == 0 ? VOL_HAT_HALF : 0;
                break;
            case 'E':
                kick = r == 0;
                if (r == 0)
                    put_note(at, CH_CRASH, 60, INST_CRASH, VOL_CRASH);
                break;
            }
            if (kick)
                put_note(at + r, CH_KICK, 60, INST_KICK, VOL_KICK);
            if (snare)
                put_note(at + r, CH_SNARE, 60, INST_SNARE, snare);
            if (hat)
                put_note(at + r, CH_HAT, 60, INST_HAT, hat);
        }
    }
}

int compose_tune(S3mSong *target)
{
    song = target;
    total_rows = SECTION_COUNT * S3M_ROWS;
    snprintf(song->title, sizeof song->title, "Pairs in Orbit");
    song->channels = TUNE_CHANNELS;
    for (int c = 0; c < TUNE_CHANNELS; c++)
        song->pan[c] = CHANNEL_PAN[c];
    song->speed = TUNE_SPEED;
    song->tempo = TUNE_TEMPO;
    song->pattern_count = SECTION_COUNT;
    song->order_count = SECTION_COUNT;
    for (int i = 0; i < SECTION_COUNT; i++)
        song->orders[i] = (uint8_t)i;

    for (int i = 0; i < SECTION_COUNT; i++) {
        const Section *s = &SECTIONS[i];
        const Chord *chords[HALF_BARS];
        int notes[BAR_ROWS * BARS];
        if (parse_chords(s->chords, chords) != 0) {
            fprintf(stderr, "make_assets: section %d: bad chords \"%s\"\n", i, s->chords);
            return -1;
        }
        for (int b = 0; b < BARS; b++)
            if (parse_bar(s->melody[b], notes + b * BAR_ROWS) != 0) {
                fprintf(stderr, "make_assets: section %d bar %d: bad melody \"%s\"\n", i, b,
                        s->melody[b]);
                return -1;
            }
        int start = i * S3M_ROWS;
        write_melody(start, s, notes);
        write_chords(start, s, chords);
        write_bass(start, s, chords);
        write_drums(start, s);
    }
    return 0;
}
