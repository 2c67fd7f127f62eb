/*
 * Checks how the radio type index and the CI-V list index are turned into a running model, its bus
 * address and dialect flags. Start sets both indices, corrects the type with FixRadioType and then
 * derives the address and flags with SetRadioAddress for a given baud. SetupRadioModel does the
 * same from a settings file and also reads the "7600 FW2" flag there.
 */
#include <gtest/gtest.h>

#include "civ/radio_models.h"
#include "common/test_dir.h"

namespace {
// The type is corrected first, so the address is worked out for the corrected type; type 24, for
// example, ends as 18 with address 0x98.
void Start(int type, int civ, long baud = 19200) {
    g_radiotype = type;
    g_civindex = civ;
    FixRadioType();
    SetRadioAddress(baud);
}
}  // namespace

// Type 30 lies outside the list, so it falls back to type 0, which has its own address 0x5C
// regardless of CI-V index 207.
TEST(RadioModels, TypeOutsideTheListBecomesFirst) {
    Start(30, 207);
    EXPECT_EQ(g_radiotype, 0);
    EXPECT_EQ(g_radioadr, 0x5C);
    EXPECT_STREQ(RadioModelName(), "IC-756PRO");
}

TEST(RadioModels, Ic7610RunsAsIc7600) {
    Start(24, 207);
    SetFrequencyCommandFlag(0);
    EXPECT_EQ(g_radiotype, 18);
    EXPECT_EQ(g_radioadr, 0x98);
    EXPECT_EQ(g_model7610, 1);
    EXPECT_EQ(g_7600fw2, 1);
    EXPECT_STREQ(RadioModelName(), "IC7610");
    // Every model has its name in the settings list.
    for (const char* name : g_modelnames) EXPECT_STRNE(name, "");
    EXPECT_STREQ(g_modelnames[24], "IC7610");
}

TEST(RadioModels, FrequencyCommandFlag) {
    Start(23, 207);
    SetFrequencyCommandFlag(0);
    EXPECT_EQ(g_7600fw2, 1);
    Start(0, 207);
    SetFrequencyCommandFlag(1);
    EXPECT_EQ(g_7600fw2, 0);  // not read on this type
    Start(16, 207);
    SetFrequencyCommandFlag(1);
    EXPECT_EQ(g_7600fw2, 1);
    SetFrequencyCommandFlag(0);
    EXPECT_EQ(g_7600fw2, 0);
}

// Type 19 becomes Perseus, type 13, always at address 0xE1, even with CI-V index 50.
TEST(RadioModels, PerseusAlwaysE1) {
    Start(19, 50);
    EXPECT_EQ(g_radiotype, 13);
    EXPECT_EQ(g_perseus, 1);
    EXPECT_EQ(g_radioadr, 0xE1);
    EXPECT_STREQ(RadioModelName(), "Perseus");
}

// The same index can give different addresses: 127 yields 0x80 on type 21 but 0x66 on type 3.
TEST(RadioModels, AddressFromTheList) {
    Start(3, 147);
    EXPECT_EQ(g_radioadr, 0x94);
    Start(21, 127);
    EXPECT_EQ(g_radioadr, 0x80);
    Start(3, 127);
    EXPECT_EQ(g_radioadr, 0x66);
    Start(23, 300);
    EXPECT_EQ(g_radioadr, 0x94);
}

// On type 10 the dialect depends on the index and the baud rate together; the generic type 3
// always gets 0.
TEST(RadioModels, OldRadioDialects) {
    Start(10, 0x1E - 1, 1200);
    EXPECT_EQ(g_oldradio, 2);
    Start(10, 0x1E - 1, 9600);
    EXPECT_EQ(g_oldradio, 0);
    Start(10, 0x2C - 1, 1200);
    EXPECT_EQ(g_oldradio, 1);
    Start(10, 0x04 - 1, 9600);
    EXPECT_EQ(g_oldradio, 1);
    Start(3, 0x04 - 1, 9600);  // generic type only
    EXPECT_EQ(g_oldradio, 0);
}

TEST(RadioModels, SetupReadsTheFlagOnlyWhereItCounts) {
    TestDir dir;
    dir.write("qarv.ini", "[OPERATING STATUS]\r\n7600 FW2=1\r\n");
    g_radiotype = 18;
    g_civindex = 207;
    SetupRadioModel(dir.file("qarv.ini"), 19200);
    EXPECT_EQ(g_7600fw2, 1);
    g_radiotype = 2;
    SetupRadioModel(dir.file("qarv.ini"), 19200);
    EXPECT_EQ(g_7600fw2, 0);
    EXPECT_EQ(g_radioadr, 0x56);
}
