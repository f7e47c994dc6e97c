// board_read_test.cpp -- reading faces off the board when the name box covers part of it
#include "bot.h"

#include <gtest/gtest.h>

#include <string.h>

static Art sheet;

// The board with every chip showing the given face, over black, as the game draws it.
static void draw_board_of(Frame *f, int face)
{
    memset(f->px, 0, sizeof f->px);
    for (int chip = 0; chip < NUM_CHIPS; chip++) {
        int x, y;
        chip_origin(chip, &x, &y);
        for (int j = 0; j < CHIP_H; j++)
            for (int i = 0; i < CHIP_W; i++) {
                size_t k = (size_t)(CHIP_H * face + j) * sheet.w + i;
                if (sheet.solid[k])
                    f->px[y + j][x + i] = sheet.px[k];
            }
    }
}

static void draw_name_box(Frame *f)
{
    for (int y = NAME_BOX_Y; y < NAME_BOX_Y + NAME_BOX_H; y++)
        for (int x = NAME_BOX_X; x < NAME_BOX_X + NAME_BOX_W; x++)
            f->px[y][x] = rgb565(96, 96, 96);
}

class UnderNameBox : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(load_art(std::string(E2E_DATA_DIR) + "/gfx/chips.T8", 1, &sheet));
    }
};

// The last pair ends the round, and the name box comes one frame later: a chip under it must
// still read as its own face and as no other, though a plain comparison no longer knows it.
TEST_P(UnderNameBox, ChipReadsAsItsOwnFaceOnly)
{
    int chip = GetParam();
    static Frame clean, boxed;
    for (int face = 1; face <= NUM_FACES; face++) {
        draw_board_of(&boxed, face);
        draw_name_box(&boxed);
        Face seen;
        read_face(&boxed, chip, &seen);
        for (int other = 1; other <= NUM_FACES; other++) {
            draw_board_of(&clean, other);
            Face known;
            read_face(&clean, chip, &known);
            EXPECT_EQ(same_face_outside(&known, &seen, chip, NAME_BOX_X, NAME_BOX_Y, NAME_BOX_W,
                                        NAME_BOX_H),
                      other == face)
                << "chip " << chip << ", face " << face << " under the box, known face " << other;
            if (other == face) {
                EXPECT_FALSE(same_face(&known, &seen)) << "the box no longer hides chip " << chip;
            }
        }
    }
}

// The four chips of the third row that the box covers.
INSTANTIATE_TEST_SUITE_P(Chips, UnderNameBox, ::testing::Values(18, 19, 20, 21));
