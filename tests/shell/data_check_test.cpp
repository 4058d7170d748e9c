// A damaged data file is refused with a message naming the object.
#include <gtest/gtest.h>

#include "shell/data_check.h"
#include "shell/data_objects.h"
#include "support/allegro_env.h"

// Each test starts Allegro with no display first, because make_test_datafile and the damage
// functions create bitmaps with create_bitmap_ex.
class DataCheck : public ::testing::Test {
protected:
    void SetUp() override { start_allegro_headless(); }
};

TEST_F(DataCheck, ACompleteCatalogueIsAccepted)
{
    DATAFILE *d = make_test_datafile();
    // make_test_datafile leaves the three XM entries null, and this test expects a complete
    // catalogue to have them filled, so each one borrows object 0's pointer.
    for (int i : {CLOSING_MUSIC, TITLE_MUSIC, GAME_MUSIC}) d[i].dat = d[0].dat;  // any non-null
    // An empty string is how check_game_data reports that it found no fault.
    EXPECT_EQ(check_game_data(d), "");
}

TEST_F(DataCheck, DamagedCataloguesNameTheObject)
{
    // Each case holds a label that is printed only on failure, a function that breaks exactly one
    // object, and a fragment that the returned message must contain.
    struct Case {
        const char *what;
        void (*damage)(DATAFILE *);
        const char *message;
    } cases[] = {
        {"too few objects", [](DATAFILE *d) { d[40].type = DAT_END; },
         "vurlo.dat holds 40 objects, object 40 is missing"},
        {"a palette where a picture belongs", [](DATAFILE *d) { d[FOND_BMP].type = DAT_PALETTE; },
         "object 36 is not a picture"},
        {"a small background", [](DATAFILE *d) { d[FOND_BMP].dat = create_bitmap_ex(8, 640, 400); },
         "object 36 is 640x400, smaller than 640x463"},
        {"a picture where the music belongs", [](DATAFILE *d) { d[GAME_MUSIC].type = DAT_BITMAP; },
         "object 41 is not an XM module"},
        {"a ball frame larger than the first", [](DATAFILE *d) { d[20].dat = create_bitmap_ex(8, 90, 82); },
         "object 20 is larger than the first ball frame"},
        {"a truecolour title", [](DATAFILE *d) { d[TITLE_BMP].dat = create_bitmap_ex(24, 640, 480); },
         "object 43 is not an 8-bit picture"},
        {"a short banner", [](DATAFILE *d) { d[BANNER_BMP].dat = create_bitmap_ex(8, 446, 100); },
         "object 45 is 446x100"},
        {"no closing palette", [](DATAFILE *d) { d[CLOSING_PAL].type = DAT_DATA; },
         "object 46 is not a palette"},
    };
    // Every case builds a fresh datafile, so the damage from one case never carries into the next.
    for (auto &c : cases) {
        DATAFILE *d = make_test_datafile();
        for (int i : {CLOSING_MUSIC, TITLE_MUSIC, GAME_MUSIC}) d[i].dat = d[0].dat;
        // The damage comes after the XM entries are filled. For example, the GAME_MUSIC case only
        // retypes an entry that would otherwise pass.
        c.damage(d);
        std::string message = check_game_data(d);
        // The test uses find rather than equality, so the message may hold more text around the
        // expected fragment.
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        // An rfind that starts at position 0 can only match at the very start, so this checks that
        // the message begins with the prefix.
        EXPECT_EQ(message.rfind("Fatal error : ", 0), 0u) << c.what;
    }
}
