// music.cpp -- writes music/ingame.s3m: the synthesized instruments and the tune, as one module
#include "audio/audio.h"

static S3mSong song;

int write_music(const char *dir)
{
    char path[1024];
    if (make_output_path(path, sizeof path, dir, "music", "ingame.s3m") != 0)
        return -1;
    clear_song(&song);
    make_instruments(&song);
    if (compose_tune(&song) != 0)
        return -1;
    // A moderate level: the effects play over the music, the combo fanfare at full volume,
    // and the sum must stay clear of full scale in either player.
    song.global_volume = 48;
    song.master_volume = 48;
    return write_s3m(path, &song);
}
