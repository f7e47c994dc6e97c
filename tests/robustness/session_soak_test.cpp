// session_soak_test.cpp -- the whole session twenty-two times in one process: the heap, the
// resident memory and the open file descriptors must stay where the first sessions left them
//
// Every screen loads its pictures, sounds and music afresh and frees them at its end, so
// a session that loses anything, be it a surface, a chunk, the music or a FILE left open,
// shows here as steady growth. The plain heap is measured (not the sanitizers' allocator),
// so the sanitized build leaves this test out.
#include <gtest/gtest.h>

#include <dirent.h>
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "headless.h"
#include "session_plan.h"

#define WARM_UP_SESSIONS 2 // caches of SDL, the mixer and the C library settle in these
#define MEASURED_SESSIONS 20
// The C library's per-thread cache holds freed blocks that its statistics still count as in
// use, a few kilobytes that come and go. ctest turns the cache off for this test
// (GLIBC_TUNABLES), and the heap in use is then exact: twenty sessions leave it unchanged to
// the byte, and a slack of 1 KiB catches a loss of 60 bytes a session. Run by hand with the
// cache on, the test allows for it.
#define HEAP_SLACK_BYTES 1024
#define HEAP_SLACK_WITH_CACHE (64 * 1024)
#define RSS_SLACK_BYTES (256 * 1024) // pages first touched late, e.g. by the stack

static long heap_slack(void)
{
    const char *tunables = getenv("GLIBC_TUNABLES");
    return tunables && strstr(tunables, "tcache_count=0") ? HEAP_SLACK_BYTES : HEAP_SLACK_WITH_CACHE;
}

static long heap_in_use(void) { return (long)mallinfo2().uordblks; }

static long resident_bytes(void)
{
    long pages = 0, resident = 0;
    FILE *file = fopen("/proc/self/statm", "r");
    if (file) {
        if (fscanf(file, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        fclose(file);
    }
    return resident * 4096;
}

static int open_descriptors(void)
{
    int count = 0;
    DIR *dir = opendir("/proc/self/fd");
    if (!dir)
        return -1;
    while (struct dirent *entry = readdir(dir))
        if (entry->d_name[0] != '.')
            count++;
    closedir(dir);
    return count;
}

class SessionSoakTest : public HeadlessTest {};

TEST_F(SessionSoakTest, TwentySessionsLeaveMemoryAndDescriptorsFlat)
{
    start_headless(1);
    use_scratch_data_dir();

    SessionLog log;
    for (int i = 0; i < WARM_UP_SESSIONS; i++)
        ASSERT_EQ(play_session(&log), QUIT_CODE);
    long heap_before = heap_in_use();
    long rss_before = resident_bytes();
    int fds_before = open_descriptors();

    for (int i = 0; i < MEASURED_SESSIONS; i++) {
        ASSERT_EQ(play_session(&log), QUIT_CODE) << "session " << i;
        // Every session really went through every screen.
        ASSERT_EQ(log.pairs, 2);
        ASSERT_EQ(log.celebrations, 1);
        ASSERT_EQ(log.misses, 1);
        ASSERT_EQ(log.name_entries, 1);
        ASSERT_EQ(log.table_screens, 2);
        ASSERT_EQ(log.mode_switches, 2);
        EXPECT_EQ(open_descriptors(), fds_before) << "after session " << i;
    }

    long heap_growth = heap_in_use() - heap_before;
    long rss_growth = resident_bytes() - rss_before;
    RecordProperty("heap_growth_bytes", (int)heap_growth);
    RecordProperty("rss_growth_bytes", (int)rss_growth);
    EXPECT_LE(heap_growth, heap_slack());
    EXPECT_LE(rss_growth, RSS_SLACK_BYTES);
}
