/*
 * Tests the band-file code: ParseBandLine on single lines, ParseBandsText on a whole bands file,
 * ParseForeignText filling a band-plan class, ParseSegmentText splitting RTTY and SSB segments,
 * and LoadBandFiles, FreeBandList and RenameNewDataFiles against files written into a TestDir.
 * Parsed and Rejected wrap ParseBandLine for one line each, and F gives the value an edge has once
 * it is stored in single precision. The on-disk tests read their results from the shared globals
 * g_bandlist, g_bandplan, g_rttysegments and g_ssbsegments.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "base/band_files.h"
#include "common/test_dir.h"

namespace {

// Rounds through float and back, so expectations match single-precision edges: 14.0 survives
// unchanged, while 14.35 has no exact float and F(14.35) differs from the literal.
double F(double v) { return static_cast<double>(static_cast<float>(v)); }

BandLine Parsed(const std::string& line) {
    BandLine b;
    // Streaming the line makes a failing case name its input; on failure the default BandLine is
    // returned.
    EXPECT_TRUE(ParseBandLine(line, b)) << line;
    return b;
}

bool Rejected(const std::string& line) {
    BandLine b;
    return !ParseBandLine(line, b);
}

TEST(BandLine, AcceptedForms) {
    BandLine b = Parsed("20 Metres,14.000,14.350");
    EXPECT_EQ(b.name, "20 Metres");
    EXPECT_EQ(b.low, 14.0);
    EXPECT_EQ(b.high, F(14.35));

    // Empty fields between commas, spaces around an edge and words after the high edge are all
    // passed over.
    b = Parsed("x,,,14.0 , ,14.35 trailing words");
    EXPECT_EQ(b.low, 14.0);
    EXPECT_EQ(b.high, F(14.35));
    b = Parsed("x, 7.0 7.3\r");
    EXPECT_EQ(b.low, 7.0);
    EXPECT_EQ(b.high, F(7.3));
    // The name keeps its leading spaces; a '+' sign and an exponent are read as numbers.
    b = Parsed("  lead,+1.8,2e0");
    EXPECT_EQ(b.name, "  lead");
    EXPECT_EQ(b.low, F(1.8));
    EXPECT_EQ(b.high, 2.0);
}

TEST(BandLine, EdgesKeepSinglePrecision) {
    BandLine b = Parsed("FT8,14.0745,14.0775");
    EXPECT_EQ(b.low, F(14.0745));
    // The float nearest 14.0745 lies above it, so a frequency typed exactly at the edge falls
    // below the stored low edge: BandPlanAllows gives 0 there and 1 at 14.0746.
    EXPECT_GT(b.low, 14.0745);
    BandPlanClass rows{};
    rows[0] = {b.low, b.high, 0};
    EXPECT_EQ(BandPlanAllows(rows, 14.0745, '3'), 0);
    EXPECT_EQ(BandPlanAllows(rows, 14.0746, '3'), 1);
}

TEST(BandLine, MalformedLinesAreSkipped) {
    EXPECT_TRUE(Rejected(""));
    EXPECT_TRUE(Rejected("no comma at all"));
    EXPECT_TRUE(Rejected(",14.0,14.35"));         // empty name
    EXPECT_TRUE(Rejected("x,14.0"));              // no high edge
    EXPECT_TRUE(Rejected("x,14.0,"));
    EXPECT_TRUE(Rejected("x,14.0\t14.35"));       // a tab does not separate the edges
    EXPECT_TRUE(Rejected("x,abc,14.35"));
    EXPECT_TRUE(Rejected("x,14.0,def"));
    EXPECT_TRUE(Rejected("x,inf,14.35"));
    EXPECT_TRUE(Rejected("x,14.0,nan"));
    EXPECT_TRUE(Rejected("x,1e50,2"));            // beyond single precision
    EXPECT_TRUE(Rejected("x,+-1,2"));
    EXPECT_TRUE(Rejected(std::string("ab\0,1,2", 7)));  // the line ends at the NUL
    // The NUL ends the line after "ab,1,2", so "junk" never reaches the parser.
    EXPECT_EQ(Parsed(std::string("ab,1,2\0junk", 11)).name, "ab");
}

TEST(BandLine, LongNamesAreBoundedByTheLineLimit) {
    std::string name(250, 'N');
    BandLine b = Parsed(name + ",1,2");  // 254 characters
    EXPECT_EQ(b.name, name);

    // Past 255 characters the rest of the line is dropped, so the edges of a
    // long line are lost and the line is skipped, never overrun.
    EXPECT_TRUE(Rejected(std::string(300, 'N') + ",14.0,14.35"));
    // 254 names plus ",14.0,14.35" is 265 characters, past the 255 limit, so the edges are cut
    // off.
    EXPECT_TRUE(Rejected(std::string(254, 'N') + ",14.0,14.35"));
}

TEST(BandLine, DecimalPointWhateverTheLocale) {
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied now, since the string setlocale returns may be overwritten by the next
    // setlocale call.
    std::string restore = saved ? saved : "C";
    // scripts/install-deps generates the German locale.
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE"))
        << "no German locale here (scripts/install-deps generates de_DE.UTF-8)";
    BandLine b = Parsed("x,14.000,14.350");
    // The parse above ran under a locale whose decimal mark is a comma; the locale is put back
    // before the check.
    std::setlocale(LC_NUMERIC, restore.c_str());
    EXPECT_EQ(b.high, F(14.35));
}

TEST(BandsText, KeepsFileOrderAndSkipsBadLines) {
    // A CRLF ending, a comment, a blank line and a line with one edge; only the three full lines
    // remain.
    auto bands = ParseBandsText("40m,7.0,7.3\r\n# comment\n\n20m,14.0,14.35\nbroken,1.0\n10m,28,29.7");
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[0].name, "40m");
    EXPECT_EQ(bands[1].name, "20m");
    EXPECT_EQ(bands[2].name, "10m");
    EXPECT_EQ(bands[2].high, F(29.7));
    // A tail of an over-long line is not read as a line of its own.
    bands = ParseBandsText(std::string(260, 'x') + "tail,1.0,2.0\nok,3,4\n");
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].name, "ok");
}

TEST(BandsText, CBandObjDefaults) {
    CBandObj b;
    EXPECT_EQ(b.name, "NAME HERE");
    EXPECT_EQ(b.low, 10.0);
    EXPECT_EQ(b.high, 10.0);
}

// Lines("P", 2, 1.0) gives "P0,1.000000,1.500000\nP1,2.000000,2.500000\n", since std::to_string
// prints six decimals.
std::string Lines(const char* prefix, int n, double start) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += std::string(prefix) + std::to_string(i) + "," + std::to_string(start + i) + "," +
                std::to_string(start + i + 0.5) + "\n";
    return text;
}

TEST(ForeignText, ThirtyFiveLinesFillTwentyNineRows) {
    BandPlanClass rows{};
    EXPECT_EQ(ParseForeignText(Lines("P", 35, 1.0), rows), 29);
    EXPECT_EQ(rows[28].low, 29.0);
    EXPECT_EQ(rows[29].low, 0.0);
    EXPECT_EQ(BandPlanAllows(rows, 29.2, '0'), 1);
    EXPECT_EQ(BandPlanAllows(rows, 30.2, '3'), 0);
}

TEST(ForeignText, PhoneFlagFromTheFirstLetter) {
    BandPlanClass rows{};
    // The phone flag comes from a first letter 'P' in either case.
    ASSERT_EQ(ParseForeignText("Phone,3.6,4.0\nphone,7.1,7.3\nCW,14.0,14.1\nX,21.0,21.4\n", rows), 4);
    EXPECT_EQ(rows[0].phone, 1);
    EXPECT_EQ(rows[1].phone, 1);
    EXPECT_EQ(rows[2].phone, 0);
    EXPECT_EQ(rows[3].phone, 0);
    EXPECT_EQ(BandPlanAllows(rows, 7.2, '1'), 1);
    EXPECT_EQ(BandPlanAllows(rows, 14.05, '0'), 0);
    EXPECT_EQ(BandPlanAllows(rows, 14.05, '8'), 1);
    EXPECT_EQ(BandPlanAllows(rows, 21.1, '9'), 1);
}

TEST(ForeignText, EmptyOrGarbageLeavesTheClassEmpty) {
    BandPlanClass rows{};
    // A filled row shows that parsing clears the class before reading.
    rows[0] = {1.0, 2.0, 1};
    EXPECT_EQ(ParseForeignText("", rows), 0);
    EXPECT_EQ(rows[0].low, 0.0);
    EXPECT_EQ(ParseForeignText(std::string("\0\0\0\n,,,\nP,1\n", 12), rows), 0);
    EXPECT_EQ(BandPlanAllows(rows, 1.5, '3'), 0);
}

TEST(SegmentText, SortsLinesIntoTheTwoLists) {
    SegmentList rtty, ssb;
    // "RTTY 20" goes to rtty, both SSB lines to ssb; lowercase "rtty" and "AM" go to neither,
    // giving counts 1 and 2.
    ParseSegmentText("RTTY 20,14.08,14.1\nSSB 20,14.15,14.35\nrtty,1,2\nAM,3,4\nSSB40,7.1,7.3\n", rtty, ssb);
    ASSERT_EQ(rtty.count, 1);
    ASSERT_EQ(ssb.count, 2);
    EXPECT_TRUE(SegmentListHolds(rtty, 14.09));
    EXPECT_TRUE(SegmentListHolds(ssb, F(14.35)));
    EXPECT_TRUE(SegmentListHolds(ssb, 7.1));
    EXPECT_FALSE(SegmentListHolds(ssb, 1.5));
    EXPECT_FALSE(SegmentListHolds(rtty, 14.12));
}

TEST(SegmentText, AFullListDoesNotCutTheOtherShort) {
    SegmentList rtty, ssb;
    ParseSegmentText(Lines("RTTY", 29, 1.0) + Lines("SSB", 5, 100.0), rtty, ssb);
    EXPECT_EQ(rtty.count, 29);
    EXPECT_EQ(ssb.count, 5);

    // Each list stops at 29 on its own, so the trailing SSB lines at 500 are dropped while RTTY
    // still fills.
    ParseSegmentText(Lines("SSB", 40, 1.0) + Lines("RTTY", 40, 100.0) + Lines("SSB", 3, 500.0), rtty, ssb);
    EXPECT_EQ(ssb.count, 29);
    EXPECT_EQ(rtty.count, 29);
    EXPECT_EQ(ssb.seg[28].low, 29.0);
    EXPECT_FALSE(SegmentListHolds(ssb, 500.2));
}

class BandFilesOnDisk : public ::testing::Test {
protected:
    TestDir dir;
};

TEST_F(BandFilesOnDisk, LoadsAllThree) {
    dir.write("bands.dat", "40m,7.0,7.3\n20m,14.0,14.35\n");
    dir.write("foreign.dat", "P,14.0,14.35\n");
    dir.write("ssbrtty.dat", "RTTY,14.08,14.1\nSSB,14.15,14.35\n");
    // The return is the number of bands read; the single "P" line gives foreign row 0 its phone
    // flag and leaves row 1 empty.
    EXPECT_EQ(LoadBandFiles(), 2);
    ASSERT_EQ(g_bandlist.size(), 2u);
    EXPECT_EQ(g_bandlist[1].name, "20m");
    EXPECT_EQ(g_bandplan[kForeignClass][0].phone, 1);
    EXPECT_EQ(g_bandplan[kForeignClass][1].low, 0.0);
    EXPECT_EQ(g_rttysegments.count, 1);
    EXPECT_EQ(g_ssbsegments.count, 1);
    FreeBandList();
    EXPECT_TRUE(g_bandlist.empty());
}

TEST_F(BandFilesOnDisk, MissingBandsFileStillLoadsTheOtherTwo) {
    dir.write("foreign.dat", "P,14.0,14.35\n");
    dir.write("ssbrtty.dat", "RTTY,14.08,14.1\nSSB,14.15,14.35\n");
    // A missing bands.dat returns -1, yet the foreign plan loads and allows 14.2 under that class.
    EXPECT_EQ(LoadBandFiles(), -1);
    EXPECT_TRUE(g_bandlist.empty());
    g_licenseclass = kForeignClass;
    TxTuning t;
    t.vfoa = 14.2;
    t.modea = '0';
    EXPECT_EQ(IsTxAllowed(t), 1);
    EXPECT_EQ(g_rttysegments.count, 1);
    EXPECT_EQ(g_ssbsegments.count, 1);
}

TEST_F(BandFilesOnDisk, MissingForeignAndSegmentFilesLeaveThemEmpty) {
    dir.write("bands.dat", "");
    g_bandplan[kForeignClass][0] = {1.0, 2.0, 1};
    g_rttysegments.count = 3;
    // An empty bands.dat returns 0, and the missing foreign and segment files clear the values set
    // above.
    EXPECT_EQ(LoadBandFiles(), 0);
    EXPECT_EQ(g_bandplan[kForeignClass][0].low, 0.0);
    EXPECT_EQ(g_rttysegments.count, 0);
    EXPECT_EQ(g_ssbsegments.count, 0);
}

TEST_F(BandFilesOnDisk, AnOversizedFileIsToldAndReadAsEmptyAndTheOthersStillRead) {
    std::string text;
    while (text.size() <= kBandFileMaxBytes) text += "B,1,2.25\n";
    dir.write("bands.dat", text);
    dir.write("ssbrtty.dat", "SSB,14.1,14.35\n");
    EXPECT_EQ(LoadBandFiles(), 0);
    EXPECT_TRUE(g_bandlist.empty());
    EXPECT_EQ(g_ssbsegments.count, 1);
    EXPECT_EQ(dir.read("bands.dat"), text);
}

TEST_F(BandFilesOnDisk, NewFilesReplaceOnlyMissingOnes) {
    dir.write("ssbrtty.new", "SSB,1,2\n");
    dir.write("foreign.new", "P,1,2\n");
    dir.write("foreign.dat", "edited by the operator\n");
    // A .new file is renamed only where its .dat is missing, so the operator's foreign.dat stays.
    RenameNewDataFiles();
    EXPECT_FALSE(dir.exists("ssbrtty.new"));
    EXPECT_EQ(dir.read("ssbrtty.dat"), "SSB,1,2\n");
    EXPECT_TRUE(dir.exists("foreign.new"));
    EXPECT_EQ(dir.read("foreign.dat"), "edited by the operator\n");
    // Nothing to rename: nothing happens.
    RenameNewDataFiles();
    EXPECT_EQ(dir.read("ssbrtty.dat"), "SSB,1,2\n");
}

}  // namespace
