// music_test.cpp -- the round's music and channel volumes, with the audio device open
#include <gtest/gtest.h>

#include "headless.h"
#include "round_probe.h"

// Rounds here really play their music on the dummy audio device, so a fade-out takes its 1.5 s
// of real time; the tests keep to one real fade.
class MusicTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        start_headless(1);
        use_scratch_data_dir();
        limit_time_after_script(SCRIPT_GRACE_MS);
    }
};

static int volumes_in_round[8];
static int fading_seen;
static int music_was_loaded;
static void watch_round(void)
{
    if (fake_now() == 50) {
        music_was_loaded = ingame_music != nullptr;
        for (int channel = 0; channel < 8; channel++)
            volumes_in_round[channel] = Mix_Volume(channel, -1);
    }
    if (Mix_FadingMusic() == MIX_FADING_OUT)
        fading_seen = 1;
}

TEST_F(MusicTest, F10FadesTheMusicOutAndPutsVolumesBack)
{
    for (int channel = 0; channel < 8; channel++)
        Mix_Volume(channel, 100);
    schedule_key(200, SDLK_F10);
    set_delay_hook(watch_round);

    Uint32 real_start = SDL_GetTicks();
    EXPECT_EQ(play_round(), QUIT_CODE);
    Uint32 real_time = SDL_GetTicks() - real_start;

    ASSERT_TRUE(music_was_loaded);
    EXPECT_EQ(volumes_in_round[1], 48);
    EXPECT_EQ(volumes_in_round[2], 48);
    EXPECT_EQ(volumes_in_round[3], 48);
    EXPECT_EQ(volumes_in_round[4], 128);
    EXPECT_EQ(volumes_in_round[5], 100); // not the round's
    for (int channel = 0; channel < 8; channel++)
        EXPECT_EQ(Mix_Volume(channel, -1), 128) << channel;

    EXPECT_EQ(music_plays(), 1);
    EXPECT_TRUE(fading_seen);
    // Played once from the top, then faded over 1.5 s however often the game asked again.
    int fades = 0;
    for (int i = 0; i < mixer_log_count(); i++) {
        const MixerCall *c = mixer_log_entry(i);
        if (c->kind == MIXER_PLAY_MUSIC) {
            EXPECT_EQ(c->loops, 0);
        }
        if (c->kind == MIXER_FADE_OUT_MUSIC) {
            EXPECT_EQ(c->fade_ms, 1500);
            EXPECT_GE(c->at_ms, 200u) << "only after the F10";
            fades++;
        }
    }
    EXPECT_GE(fades, 1);
    EXPECT_GE(real_time, 1300u); // the fade's 1.5 s, give or take the mixer's buffer
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(ingame_music, nullptr);
}

// Ending the music (as its last pattern would) restarts it from the top in the next frame.
static Uint32 halted_at[2];
static int halts;
static void end_the_music(void)
{
    Uint32 now = fake_now();
    if ((now == 100 || now == 300) && halts < 2) {
        Mix_HaltMusic();
        halted_at[halts++] = now;
    }
    if (now >= 500)
        Mix_HaltMusic(); // from the F10 frame on: nothing left to fade, no real waiting
}

TEST_F(MusicTest, MusicStartsInTheFirstFrameAndRestartsWhenItEnds)
{
    halts = 0;
    schedule_key(495, SDLK_F10);
    set_delay_hook(end_the_music);

    EXPECT_EQ(play_round(), QUIT_CODE);

    ASSERT_EQ(music_plays(), 3);
    EXPECT_EQ(mixer_log_entry(0)->kind, MIXER_PLAY_MUSIC);
    EXPECT_EQ(mixer_log_entry(0)->at_ms, 0u); // the first frame, before its wait
    EXPECT_EQ(mixer_log_entry(0)->loops, 0);  // once: the game itself restarts it
    int restarts = 0;
    for (int i = 1; i < mixer_log_count(); i++)
        if (mixer_log_entry(i)->kind == MIXER_PLAY_MUSIC) {
            EXPECT_EQ(mixer_log_entry(i)->at_ms, halted_at[restarts]) << "restart " << restarts;
            EXPECT_EQ(mixer_log_entry(i)->loops, 0) << "restart " << restarts;
            restarts++;
        }
    EXPECT_EQ(restarts, 2);
}

// Before any round and after one, nothing is loaded: the top-ten screen's calls do nothing.
TEST_F(MusicTest, NoRoundMusicNoSound)
{
    ASSERT_EQ(ingame_music, nullptr);
    keep_music_playing();
    fade_out_music();
    EXPECT_EQ(music_plays(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}
