// audio_scratch.cpp -- scratch data folders and a WAV reader for the audio tests
#include "audio_scratch.h"

#include "audio/audio.h"

#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// Builds the data folder the audio tests run on and reads files back for them. The first call to
// generated_data_dir makes a scratch folder, has write_sounds and write_music fill it, and keeps
// its path in shared_dir, which an exit handler uses to delete it. read_span and parse_wav work
// apart from that folder: one copies a bounded stretch of a file, the other checks bytes already
// in memory and reports trouble as text.
const char *const EFFECT_FILES[5] = {"sounds/option.wav", "sounds/touch.wav", "sounds/match.wav",
                                     "sounds/nomatch.wav", "sounds/combo.wav"};
const char *const MODULE_FILE = "music/ingame.s3m";

std::string make_scratch_dir(void)
{
    const char *tmp = getenv("TMPDIR");
    char path[1024];
    snprintf(path, sizeof path, "%s/quorb_audio_XXXXXX", tmp && *tmp ? tmp : "/tmp");
    // mkdtemp overwrites the six X characters in place, so path must be a writable array.
    if (!mkdtemp(path))
        return "";
    return std::string(path) + "/";
}

static int remove_entry(const char *path, const struct stat *, int, struct FTW *)
{
    return remove(path);
}

void remove_scratch_dir(const std::string &dir)
{
    // FTW_DEPTH visits a folder's contents before the folder itself, since remove fails on a
    // folder that still holds entries. FTW_PHYS has links removed, not followed.
    if (!dir.empty())
        nftw(dir.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

static std::string shared_dir;

static void remove_shared_dir(void)
{
    remove_scratch_dir(shared_dir);
}

const std::string &generated_data_dir(void)
{
    if (shared_dir.empty()) {
        shared_dir = make_scratch_dir();
        if (shared_dir.empty() || write_sounds(shared_dir.c_str()) != 0 ||
            write_music(shared_dir.c_str()) != 0) {
            fprintf(stderr, "cannot write the audio files into a scratch folder\n");
            abort();
        }
        atexit(remove_shared_dir);
    }
    return shared_dir;
}

std::vector<uint8_t> read_span(const std::string &path, long from, long count)
{
    std::vector<uint8_t> bytes(count > 0 ? (size_t)count : 0);
    FILE *f = fopen(path.c_str(), "rb");
    if (!f || fseek(f, from, SEEK_SET) != 0) {
        if (f)
            fclose(f);
        return std::vector<uint8_t>();
    }
    bytes.resize(fread(bytes.data(), 1, bytes.size(), f));
    fclose(f);
    return bytes;
}

static uint32_t le(const std::vector<uint8_t> &b, size_t at, int size)
{
    uint32_t v = 0;
    // Goes from the highest byte down, so bytes 34 12 give 0x1234. The caller must make sure that
    // at + size lies within b.
    for (int i = size - 1; i >= 0; i--)
        v = v << 8 | b[at + i];
    return v;
}

std::string parse_wav(const std::vector<uint8_t> &b, WavFile *wav)
{
    if (b.size() < 12 || memcmp(&b[0], "RIFF", 4) || memcmp(&b[8], "WAVE", 4))
        return "not RIFF/WAVE";
    // The RIFF size leaves out its own eight-byte header: a 1044-byte file must say 1036.
    if (le(b, 4, 4) != b.size() - 8)
        return "RIFF size does not match the file";
    bool have_format = false, have_data = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = le(b, at + 4, 4);
        if (at + 8 + size > b.size())
            return "chunk runs past the end";
        if (!memcmp(&b[at], "fmt ", 4)) {
            if (size < 16)
                return "short fmt chunk";
            wav->format = le(b, at + 8, 2);
            wav->channels = le(b, at + 10, 2);
            wav->rate = le(b, at + 12, 4);
            wav->byte_rate = le(b, at + 16, 4);
            wav->block_align = le(b, at + 20, 2);
            wav->bits = le(b, at + 22, 2);
            have_format = true;
        } else if (!memcmp(&b[at], "data", 4)) {
            if (!have_format || wav->bits != 16)
                return "data before a 16-bit fmt chunk";
            wav->samples.clear();
            for (uint32_t i = 0; i + 1 < size; i += 2)
                wav->samples.push_back((int16_t)le(b, at + 8 + i, 2));
            have_data = true;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte it doesn't count:
        // a 5-byte chunk at 12 puts the next at 26.
        at += 8 + size + (size & 1);
    }
    if (!have_format || !have_data)
        return "missing fmt or data chunk";
    return "";
}
