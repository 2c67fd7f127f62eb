// Single keys whose reading or writing is more than a format: the checks on
// load, decorated and converted forms, conditional writes, port names.
#include <gtest/gtest.h>

#include "app/settings_checks.h"
#include "app/settings_hooks.h"
#include "base/band_plan.h"
#include "base/colour_names.h"
#include "base/device_options.h"
#include "base/panel_options.h"
#include "base/settings_options.h"
#include "civ/band_table.h"
#include "civ/civ_options.h"
#include "civ/radio_models.h"
#include "civ/transverters.h"
#include "common/test_dir.h"
#include "devices/cw_keyboard.h"
#include "devices/surface_keys.h"
#include "settings_test_util.h"

// Each out-of-range value comes back as a fixed replacement rather than being clamped: STEP3=0 and
// AMSTEP=-4 become 100 and 5000, STEP6=20001 becomes 10000, PBT_SCALE=3 becomes 8 through the same
// rule as ScaleStepOr8, while RIT_SCALE=16 is valid and stays.
TEST(SettingsChecks, OutOfRangeValuesFallBackOnLoad) {
    TestDir dir;
    dir.write("qarv.ini",
              "[OPERATING STATUS]\nSTEP3=0\nSTEP6=20001\nAMSTEP=-4\nFMSTEP=0\nPBT_SCALE=3\nRIT_SCALE=16\n"
              "TX FILTER=20\nRADIO TAVN=3\nROTOR TAVN=2\nHIGH SPEED TUNING FACTOR=101\nTUNE POWER=101\n"
              "CW FILTER POSITION=13\nSSB FILTER POSITION=0\nSTEP=500\nSTEPB=0\n");
    LoadAll();
    EXPECT_EQ(g_step3, 100);
    EXPECT_EQ(g_step6, 10000);
    EXPECT_EQ(g_amstep, 5000);
    EXPECT_EQ(g_fmstep, 1000);
    EXPECT_EQ(g_pbtscale, 8);
    EXPECT_EQ(g_ritscale, 16);
    EXPECT_EQ(g_txfilter, 11);
    EXPECT_EQ(g_radioTavn, 1);
    EXPECT_EQ(g_rotortavn, 2);
    EXPECT_EQ(g_highspeedtuningfactor, 1);
    EXPECT_EQ(g_tunepower, 25);
    EXPECT_EQ(g_cwfilterposition, 9);
    EXPECT_EQ(g_ssbfilterposition, 6);
    // STEPB=0 is not kept; it ends as 500, the STEP value in this same file.
    EXPECT_EQ(g_stepb, 500);
    // The corrected value is what the next save writes.
    const auto ini = SaveAndReadBack(dir);
    // The save writes the replacements, not the file's values, and STEPB is zero-padded to six
    // digits: 500 becomes "000500".
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "STEP3"), "100");
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "PBT_SCALE"), "8");
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "STEPB"), "000500");
}

// Loading one combined file shows several keys being overridden by others: both steps end at 10,
// the speed pot is forced off, word send is turned off, and POWER FACTOR=2.5 falls back to 1.0.
TEST(SettingsChecks, OptionsThatForceOthers) {
    TestDir dir;
    dir.write("qarv.ini",
              "[OPERATING STATUS]\nSTEP=1000\nSTEPB=50\nNO SPEED POT=0\nWORD SEND=1\nQARV=13\nGRIFFIN POWERMATE=0\n"
              "REMOTE POD PTT TOGGLE=0\nQARV START=1\nPOWER FACTOR=2.5\n"
              "[INTERFACE]\nRADIO SERVER=1\n");
    LoadAll();
    EXPECT_EQ(g_step, 10);
    EXPECT_EQ(g_stepb, 10);
    EXPECT_EQ(g_nospeedpot, 1);
    EXPECT_EQ(g_wordsend, 0);
    EXPECT_EQ(g_podptttoggle, 0);
    EXPECT_EQ(g_suppresstransverterwarnings, 1);  // forced for type 13, and its default there
    EXPECT_DOUBLE_EQ(g_powerfactor, 1.0);
}

// Each LoadAll rereads the whole file, so a value from the previous load does not carry over. Type
// 4 defaults the flag on, type 1 defaults it off, and an explicit 1 in the file wins over the type
// 1 default.
TEST(SettingsChecks, SuppressTransverterWarningsDefaultsByRadioType) {
    TestDir dir;
    dir.write("qarv.ini", "[OPERATING STATUS]\nQARV=4\n");
    LoadAll();
    EXPECT_EQ(g_suppresstransverterwarnings, 1);
    dir.write("qarv.ini", "[OPERATING STATUS]\nQARV=1\n");
    LoadAll();
    EXPECT_EQ(g_suppresstransverterwarnings, 0);
    dir.write("qarv.ini", "[OPERATING STATUS]\nQARV=1\nSUPPRESS TRANSVERTER WARNINGS=1\n");
    LoadAll();
    EXPECT_EQ(g_suppresstransverterwarnings, 1);
}

// Unlike the range checks above, these indexes are clamped to the ends of their tables:
// RESTORE3=99 stops at 41, -5 becomes 0 and 11 is kept, while LICENSE CLASS is kept within 0..4.
TEST(SettingsChecks, IndexesAreClampedIntoTheirTables) {
    TestDir dir;
    dir.write("qarv.ini", "[OPERATING STATUS]\nRESTORE3=99\nRESTORE4=-5\nRESTORE5=11\n[PREFERENCE]\nLICENSE CLASS=9\n");
    LoadAll();
    EXPECT_EQ(g_restore[3], 41);
    EXPECT_EQ(g_restore[4], 0);
    EXPECT_EQ(g_restore[5], 11);
    EXPECT_EQ(g_licenseclass, 4);
    dir.write("qarv.ini", "[PREFERENCE]\nLICENSE CLASS=-1\n");
    LoadAll();
    EXPECT_EQ(g_licenseclass, 0);
}

// Passband cuts are one byte on the radio: a damaged value never leaves.
TEST(SettingsChecks, PassbandCutsAreKeptToOneByte) {
    TestDir dir;
    dir.write("qarv.ini", "[OPERATING STATUS]\nLOCUT=900\nHICUT=-20\n"
                          "[20 Meters SSB]\nLocut=300\nHicut=355\n");
    LoadAll();
    // The operating cuts are clamped to 0..255: 900 becomes 255 and -20 becomes 0.
    EXPECT_EQ(g_locut, 255);
    EXPECT_EQ(g_hicut, 0);
    // 14.2 MHz selects the band row that the "20 Meters SSB" section fills, so the per-band arrays
    // can be checked at that row.
    const int row = PanelBandRow(14.2, kNoBandRow);
    // The band Locut of 300 is clamped to 255, but the Hicut of 355 is kept.
    EXPECT_EQ(g_bandlocut[std::size_t(row)], 255);
    EXPECT_EQ(g_bandhicut[std::size_t(row)], 355);  // "not stored" stays
}

// The checks see the radio as it runs: an IC-7610 entry runs as a DSP radio,
// the Perseus as its host type, an old generic radio with its own filter range.
TEST(SettingsChecks, ChecksUseTheRadioTypeAsItRuns) {
    {
        TestDir dir;
        // QARV=24 is checked as a DSP radio, so filter index 45 passes just as CheckBandFilter(45,
        // 1, 0) does.
        dir.write("qarv.ini", "[OPERATING STATUS]\nQARV=24\n[20 Meters CW]\nFilter=45\n");
        LoadAll();
        EXPECT_EQ(g_bandstack[4].filter, 45);
    }
    {
        TestDir dir;
        // QARV=19 sets g_perseus, and the checks then raise the tuning delay from 50 to 200 and
        // force transverter warnings off even though the file asks for 0.
        dir.write("qarv.ini",
                  "[OPERATING STATUS]\nQARV=19\nNEW TUNING DELAY=50\nSUPPRESS TRANSVERTER WARNINGS=0\n"
                  "[20 Meters CW]\nFilter=45\n");
        LoadAll();
        EXPECT_EQ(g_perseus, 1);
        EXPECT_EQ(g_tuningdelay, 200);
        EXPECT_EQ(g_suppresstransverterwarnings, 1);
        EXPECT_EQ(g_bandstack[4].filter, 45);
    }
    {
        TestDir dir;
        // QARV=10 with CIV=3 sets g_oldradio, and filter 5 survives the band check.
        dir.write("qarv.ini", "[OPERATING STATUS]\nQARV=10\nCIV=3\n[20 Meters CW]\nFilter=5\n");
        LoadAll();
        EXPECT_EQ(g_oldradio, 1);
        EXPECT_EQ(g_bandstack[4].filter, 5);
    }
}

TEST(SettingsChecks, BandFilterDependsOnTheRadiosFilters) {
    // When the second argument is 0, the third argument sets the accepted range and an index
    // outside it falls back to 2. With 0 the range reaches 3, so 4 gives 2. With 1 it reaches 6,
    // so 7 gives 2. With 2, the index 1 gives 2 and 9 is kept.
    EXPECT_EQ(CheckBandFilter(45, 1, 0), 45);  // DSP filters: any index
    EXPECT_EQ(CheckBandFilter(3, 0, 0), 3);
    EXPECT_EQ(CheckBandFilter(4, 0, 0), 2);
    EXPECT_EQ(CheckBandFilter(6, 0, 1), 6);
    EXPECT_EQ(CheckBandFilter(7, 0, 1), 2);
    EXPECT_EQ(CheckBandFilter(1, 0, 2), 2);
    EXPECT_EQ(CheckBandFilter(9, 0, 2), 9);
    // ScaleStepOr8 keeps 32 but replaces both 0 and 64 with 8.
    EXPECT_EQ(ScaleStepOr8(32), 32);
    EXPECT_EQ(ScaleStepOr8(0), 8);
    EXPECT_EQ(ScaleStepOr8(64), 8);
}

// Three load/save rounds show that decoration is stripped on load and added once on save. "(=)"
// stays "(=)" on disk but is held as "=" in memory. A bare "x" is saved as "(x)", and the absent
// AR CHAR is written as "(+)".
TEST(SettingsKeys, DecoratedProsignsNeverGrow) {
    TestDir dir;
    dir.write("qarv.ini", "[OPERATING STATUS]\nBT CHAR=(=)\nSK CHAR=x\n");
    for (int run = 0; run < 3; ++run) {
        LoadAll();
        SaveTraced();
    }
    const auto ini = ParseIni(dir.read("qarv.ini"));
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "BT CHAR"), "(=)");
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "SK CHAR"), "(x)");
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "AR CHAR"), "(+)");
    EXPECT_STREQ(g_btchar, "=");
}

// Text values become numbers, chars or colours on load and are turned back into text on save.
// "usb" reads as 1 and is written as "USB". AGC MODE is held as the character '3'. The colour
// "red" is 0x0000FF, with red in the low byte.
TEST(SettingsKeys, ConvertedForms) {
    TestDir dir;
    dir.write("qarv.ini",
              "[OPERATING STATUS]\nRTTY MODE=FSK\nRTTY MODE2=usb\nAGC MODE=3\nVFO-A FREQUENCY=7.1\nMEMORY1=CQ  TEST@\n"
              "[RADIO WINDOW]\nCALL COLOR=red\nCOLOR1 RED=1\nCOLOR1 GREEN=2\nCOLOR1 BLUE=3\nUTC TIME COLOR=COLOR1\n"
              "[TX OPTIONS WINDOW]\nLOCATION=14 359\n");
    LoadAll();
    EXPECT_EQ(g_rttymode, 2);
    EXPECT_EQ(g_rttymode2, 1);
    EXPECT_EQ(g_agcmodea, '3');
    EXPECT_EQ(g_callcolor, 0x0000FFu);
    // The COLOR1 mix uses the same byte order: red 1, green 2 and blue 3 give 0x030201.
    EXPECT_EQ(g_utctimecolor, 0x030201u);  // mixed from values read before the names
    // An '@' in a macro reads as a space, and on save every space is written back as '@', so "CQ
    // TEST@" becomes "CQ@@TEST@".
    EXPECT_STREQ(g_cwmacro[0], "CQ  TEST ");
    const auto ini = SaveAndReadBack(dir);
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "RTTY MODE"), "FSK");
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "RTTY MODE2"), "USB");
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "AGC MODE"), "3");
    // The frequency is written with a two-digit integer part and six decimals, and each LOCATION
    // number is padded to four characters.
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "VFO-A FREQUENCY"), "07.100000");
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "MEMORY1"), "CQ@@TEST@");
    EXPECT_EQ(IniValue(ini, "RADIO WINDOW", "CALL COLOR"), "RED");
    EXPECT_EQ(IniValue(ini, "RADIO WINDOW", "UTC TIME COLOR"), "COLOR1");
    EXPECT_EQ(IniValue(ini, "TX OPTIONS WINDOW", "LOCATION"), "0014 0359");
}

// Which keys are written depends on the radio type. Type 5 writes the user and userval slots,
// including the default "0" for userval 4, and AM FILTER 12 as 36.
TEST(SettingsKeys, ConditionalWritesFollowTheRadioType) {
    TestDir dir;
    dir.write("qarv.ini", "[OPERATING STATUS]\nQARV=5\nuser 2=Roof\n");
    LoadAll();
    auto ini = SaveAndReadBack(dir);
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "user 2"), "Roof");
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "userval 4"), "0");
    EXPECT_EQ(IniValue(ini, "PREFERENCE", "AM FILTER 12"), "36");

    // A separate directory is used so that the second save can show keys that are left out for
    // type 23: "user 1" is never written, while AM FILTER 1 is written as 1.
    TestDir other;
    other.write("qarv.ini", "[OPERATING STATUS]\nQARV=23\n[INTERFACE]\nMIRROR=1\n");
    LoadAll();
    ini = SaveAndReadBack(other);
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "user 1"), "<missing>");
    EXPECT_EQ(IniValue(ini, "PREFERENCE", "AM FILTER 1"), "1");
    EXPECT_EQ(IniValue(ini, "MR WINDOW", "LOCATION"), "0600 0100");  // where it opens with no place saved
}

// With Flex Knob on, the Flex keys are written, including the unset FLX KNOB DOUBLE as "VFOB".
// Keys for other surfaces are not written, except that a 302 key already present in the file stays
// as read.
TEST(SettingsKeys, OnlyTheActiveControlSurfaceIsWritten) {
    TestDir dir;
    dir.write("qarv.ini", "[OPERATING STATUS]\nFlex Knob=1\n[PREFERENCE]\nFLX AUX1 SINGLE=RIT\n302 PERIOD KEY=VOL\n");
    LoadAll();
    auto ini = SaveAndReadBack(dir);
    EXPECT_EQ(IniValue(ini, "PREFERENCE", "FLX AUX1 SINGLE"), "RIT");
    EXPECT_EQ(IniValue(ini, "PREFERENCE", "FLX KNOB DOUBLE"), "VFOB");
    EXPECT_EQ(IniValue(ini, "PREFERENCE", "TM2 MAIN"), "<missing>");
    EXPECT_EQ(IniValue(ini, "PREFERENCE", "302 PERIOD KEY"), "VOL");    // kept, not rewritten
    EXPECT_EQ(IniValue(ini, "PREFERENCE", "302 NUMERIC KEY 0"), "<missing>");

    // With CMD MICRO on instead, the 302 function keys are still left out.
    dir.write("qarv.ini", "[OPERATING STATUS]\nCMD MICRO=1\n");
    LoadAll();
    ini = SaveAndReadBack(dir);
    EXPECT_EQ(IniValue(ini, "PREFERENCE", "302 FUNCTION KEY 1"), "<missing>");
}

// With no file at all, the unused meter and rotor ports are written as "NONE" and LP100 as "0".
TEST(SettingsKeys, DevicePortsAndThePowerMeter) {
    TestDir dir;
    LoadAll();
    auto ini = SaveAndReadBack(dir);
    EXPECT_EQ(IniValue(ini, "INTERFACE", "LP100 COMPORT"), "NONE");
    EXPECT_EQ(IniValue(ini, "INTERFACE", "POWERMASTER COMPORT"), "NONE");
    EXPECT_EQ(IniValue(ini, "INTERFACE", "LP100"), "0");
    EXPECT_EQ(IniValue(ini, "INTERFACE", "ROTOR COMPORT"), "NONE");
    EXPECT_EQ(IniValue(ini, "INTERFACE", "LDG COMPORT"), "0");  // written as it stands

    TestDir meter;
    meter.write("qarv.ini", "[INTERFACE]\nPOWERMASTER COMPORT=COM3\nROTOR COMPORT=COM7\n");
    LoadAll();
    // Naming only a PowerMaster port makes the wattmeter type 3, and the LP100 flag is then left
    // out of the save while its port is still written as "NONE".
    EXPECT_EQ(g_wattmetertype, 3);
    ini = SaveAndReadBack(meter);
    EXPECT_EQ(IniValue(ini, "INTERFACE", "POWERMASTER COMPORT"), "COM3");
    EXPECT_EQ(IniValue(ini, "INTERFACE", "LP100 COMPORT"), "NONE");
    EXPECT_EQ(IniValue(ini, "INTERFACE", "LP100"), "<missing>");
    EXPECT_EQ(IniValue(ini, "INTERFACE", "ROTOR COMPORT"), "COM7");

    meter.write("qarv.ini", "[INTERFACE]\nLP100 COMPORT=COM4\nLP100=1\n");
    LoadAll();
    // An LP100 port together with LP100=1 gives type 2, and both keys are written.
    EXPECT_EQ(g_wattmetertype, 2);
    ini = SaveAndReadBack(meter);
    EXPECT_EQ(IniValue(ini, "INTERFACE", "LP100 COMPORT"), "COM4");
    EXPECT_EQ(IniValue(ini, "INTERFACE", "LP100"), "1");
}

// The current power goes to the key of the active input: with g_accinput 1 it is saved as ACC
// POWER, and MIKE POWER stays 0. After switching to input 0, the power is saved under MIKE POWER.
TEST(SettingsKeys, PowerIsKeptForItsInput) {
    TestDir dir;
    LoadAll();
    g_power = 42;
    g_accinput = 1;
    auto ini = SaveAndReadBack(dir);
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "ACC POWER"), "42");
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "MIKE POWER"), "0");
    g_accinput = 0;
    g_power = 17;
    ini = SaveAndReadBack(dir);
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "MIKE POWER"), "17");
}

// TV2 keys fill g_transverter[1] and band row kFirstTvRow + 1, so 435 MHz finds that row. A
// missing POWER LAST is limited to the transverter's power of 10.
TEST(SettingsKeys, TransvertersInUseAreWrittenInFull) {
    TestDir dir;
    dir.write("qarv.ini",
              "[OPERATING STATUS]\nTV2 LOWER LIMIT=430\nTV2 UPPER LIMIT=450\nTV2 IF=28\nTV2 POWER=10\n"
              "TV2 BUTTON=70cm\n");
    LoadAll();
    EXPECT_EQ(g_transverter[1].powerlast, 10);  // never above its power
    EXPECT_DOUBLE_EQ(g_bandstack[kFirstTvRow + 1].low, 430);
    EXPECT_EQ(BandStackRow(435), kFirstTvRow + 1);
    // A transverter in use has its limits and IF written with six decimals, and POWER LAST is
    // written too. An unused one gets only LOWER LIMIT "0", and its IF is left out.
    const auto ini = SaveAndReadBack(dir);
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "TV2 LOWER LIMIT"), "430.000000");
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "TV2 IF"), "28.000000");
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "TV2 POWER LAST"), "10");
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "TV2 BUTTON"), "70cm");
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "TV3 LOWER LIMIT"), "0");
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "TV3 IF"), "<missing>");
}

// Radio type 20 fills the first transverter entry with 430 to 450 MHz, power 100 and button "70",
// and CheckCoverage then returns 0 for 440 MHz.
TEST(SettingsKeys, SeventyCentimetresBuiltIntoSomeRadios) {
    TestDir dir;
    dir.write("qarv.ini", "[OPERATING STATUS]\nQARV=20\n");
    LoadAll();
    EXPECT_DOUBLE_EQ(g_transverter[0].lower, 430);
    EXPECT_DOUBLE_EQ(g_transverter[0].upper, 450);
    EXPECT_EQ(g_transverter[0].power, 100);
    EXPECT_STREQ(g_transverter[0].button, "70");
    EXPECT_EQ(CheckCoverage(440), 0);
}

// A band section overrides only its own row. Row 13 takes 14.25, the mode char '1' (ASCII 49),
// antenna 2, preamp 1 and drive 80. Row 12 keeps its built-in 7.2 MHz and drive 100, and it is
// still written out under "40 Meters SSB".
TEST(SettingsKeys, BandRowsReadTheirSectionsAndKeepBuiltInsOtherwise) {
    TestDir dir;
    dir.write("qarv.ini", "[20 Meters SSB]\nFrequency=14.250000\nMode=49\nMAINANT=2\nPREAMP=1\nAMP DRIVE=80\n");
    LoadAll();
    EXPECT_DOUBLE_EQ(g_bandstack[13].last, 14.25);
    EXPECT_EQ(g_bandstack[13].mode, '1');
    EXPECT_EQ(g_bandmainant[13], 2);
    EXPECT_EQ(g_bandpreamp[13], 1);
    EXPECT_EQ(g_ampdrive[13], 80);
    EXPECT_EQ(g_ampdrive[12], 100);
    EXPECT_DOUBLE_EQ(g_bandstack[12].last, 7.2);
    const auto ini = SaveAndReadBack(dir);
    EXPECT_EQ(IniValue(ini, "20 Meters SSB", "Frequency"), "14.250000");
    EXPECT_EQ(IniValue(ini, "20 Meters SSB", "AMP DRIVE"), "80");
    EXPECT_EQ(IniValue(ini, "40 Meters SSB", "Frequency"), "07.200000");
}

TEST(SettingsKeys, RttyModeTexts) {
    // Unknown text reads as 0, the same as LSB, and an out-of-range mode number 7 is written as
    // "LSB". NormalisePlace pads each number to four characters, counting the sign, so -20 becomes
    // "-020", and it leaves an empty string empty.
    EXPECT_EQ(RttyModeFromText("FSK"), 2);
    EXPECT_EQ(RttyModeFromText("LSB"), 0);
    EXPECT_EQ(RttyModeFromText("junk"), 0);
    EXPECT_STREQ(RttyModeText(1), "USB");
    EXPECT_STREQ(RttyModeText(7), "LSB");
    EXPECT_EQ(NormalisePlace("14 359"), "0014 0359");
    EXPECT_EQ(NormalisePlace("-20 5"), "-020 0005");
    EXPECT_EQ(NormalisePlace(""), "");
}

// A value of 2 is saved as 2; it is not reduced to an on/off flag.
TEST(SettingsKeys, SMeterLiteKeepsItsSecondMode) {
    TestDir dir;
    dir.write("qarv.ini", "[OPERATING STATUS]\nSMETER LITE=2\n");
    LoadAll();
    SaveTraced();
    EXPECT_EQ(IniValue(ParseIni(dir.read("qarv.ini")), "OPERATING STATUS", "SMETER LITE"), "2");
}

// A colour chosen by its COLOR2 name is still saved under that name after the mix changes, and the
// new red value of 99 is saved alongside it.
TEST(SettingsKeys, AColourWithoutANameKeepsTheFilesName) {
    TestDir dir;
    dir.write("qarv.ini", "[RADIO WINDOW]\nCALL COLOR=COLOR2\nCOLOR2 RED=1\n");
    LoadAll();
    g_color2red = 99;  // the operator changed the mix after choosing the colour
    const auto ini = SaveAndReadBack(dir);
    EXPECT_EQ(IniValue(ini, "RADIO WINDOW", "CALL COLOR"), "COLOR2");
    EXPECT_EQ(IniValue(ini, "RADIO WINDOW", "COLOR2 RED"), "99");
}

// An empty caption is ignored, so slot 0 keeps its built-in "60" and writes it back. Slots the
// file does not name, such as 11, keep built-ins like "SWL".
TEST(SettingsKeys, EmptyCaptionKeepsTheBuiltInOne) {
    TestDir dir;
    dir.write("qarv.ini", "[OPERATING STATUS]\ncaption 0=\ncaption 1=Net\n");
    LoadAll();
    EXPECT_STREQ(g_caption[0], "60");
    EXPECT_STREQ(g_caption[1], "Net");
    EXPECT_STREQ(g_caption[11], "SWL");
    const auto ini = SaveAndReadBack(dir);
    EXPECT_EQ(IniValue(ini, "OPERATING STATUS", "caption 0"), "60");
}
