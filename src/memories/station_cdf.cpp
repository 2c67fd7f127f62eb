/*
 * Converts the station list to and from comma-separated .cdf text and maps filter words between
 * the file's form and the radio's filter table. Export builds one CdfLine per station and writes
 * the whole text at once. Import reads the file within a size bound, cuts it into lines, parses
 * each through SplitCdfFields and ImportFilterWord, and only then replaces g_stationlist and
 * reports the line numbers it skipped. GetMemoryFilterIndex turns a stored filter word back into
 * the radio's index for a recall. Throughout, HasNamedFilters chooses between width-named filters
 * and numbered "FILn" filters.
 */
#include "memories/station_cdf.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/memory_options.h"
#include "base/settings_store.h"
#include "base/trace_log.h"
#include "civ/band_table.h"
#include "civ/radio_models.h"
#include "memories/memory_file_panel.h"
#include "memories/stations.h"
#include "panel/filter_table.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/types.h"

namespace {
// Upper bound on the named filter rows used; NamedCount falls back to it.
constexpr int kNamedFilters = 41;

// SplitCdfFields splits on every comma and knows no quoting, so a comma inside a text field would
// shift every later field on re-import; blanks take their place.
std::string NoCommas(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == ',') c = ' ';
    return out;
}

// Width 9 with six decimals: 9.58 gives " 9.580000" and 15.445 gives "15.445000"; import reads it
// back with atof, which skips the leading blank.
std::string Fixed(double mhz) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%9.6f", mhz);
    return buf;
}


// g_filtercount when it is 1..40, otherwise 41; an unset count of 0 gives 41.
int NamedCount() { return g_filtercount > 0 && g_filtercount < kNamedFilters ? g_filtercount : kNamedFilters; }

}  // namespace

bool HasNamedFilters() { return ModelCap(g_hasfilterwidth) != 0; }

bool UsesAmFilterNames(const std::string& modeWord) {
    return ModelCap(g_hasamfmwidth) && (modeWord == "AM" || modeWord == "SAM" || modeWord == "FM");
}

// The token is the word up to its first blank, at most 10 characters. A token followed by "kHz"
// becomes Hz; otherwise its dots are dropped, and a short dotted token is padded with zeros to
// four characters.
std::string CdfFilterField(const std::string& word) {
    const std::size_t blank = word.find(' ');
    const std::string token = word.substr(0, std::min<std::size_t>(blank == std::string::npos ? word.size() : blank, 10));
    // A width in kHz goes out in Hz, so "10.0 kHz " and "1.0 kHz " stay apart.
    if (blank != std::string::npos && word.compare(blank + 1, 3, "kHz") == 0) {
        char* end = nullptr;
        const double khz = std::strtod(token.c_str(), &end);
        // The end test requires the whole token to be a number; adding 0.5 rounds, so "10.0 kHz "
        // gives "10000" and "3.6 kHz " gives "3600".
        if (end != token.c_str() && *end == '\0' && khz >= 0 && khz < 1000) return std::to_string(int(khz * 1000 + 0.5));
    }
    std::string out;
    for (char c : token)
        if (c != '.') out += c;
    // A dotted token with no "kHz" after it, such as "2.4", becomes "24" and then "2400"; a
    // five-character token such as "12.34" stays "1234".
    if (token.find('.') != std::string::npos && token.size() < 5)
        while (out.size() < 4) out += '0';
    return out;
}

// Fields go out in the order ParseCdfLine reads them back (name, frequency, mode, filter, country,
// language, second frequency). Notes are not written. The second frequency is added only when one
// is set.
std::string CdfLine(const CStation& s) {
    std::string line = NoCommas(s.name) + "," + Fixed(s.frequency) + "," + NoCommas(s.mode) + "," +
                       NoCommas(CdfFilterField(s.filter)) + "," + NoCommas(s.country) + "," + NoCommas(s.language);
    if (s.frequency2 > 0.0001) line += "," + Fixed(s.frequency2);
    return line;
}

// Turns a file's filter field into a word of the model's own table. A field of 1..9 is taken as
// kHz. On named-filter models it picks the row where the width first drops to the field's Hz or
// below; otherwise it picks a numbered filter.
std::string ImportFilterWord(const std::string& field, const std::string& modeWord) {
    int n = std::atoi(field.c_str());
    // An empty or non-numeric field, such as "FIL2", counts as 6000 Hz.
    if (n == 0) n = 6000;
    if (n > 0 && n < 10) {
        char buf[32];
        // "2.4" reads as 2 with atoi, so the value is rebuilt from atof: 2.4 * 1000 prints as
        // "2400.00" and reads back as 2400.
        std::snprintf(buf, sizeof buf, "%1.2f", std::atof(field.c_str()) * 1000);
        n = std::atoi(buf);
    }
    if (!HasNamedFilters()) {
        // Numbered filters keep their word; anything else is the middle one.
        const int k = field.size() == 4 && field.compare(0, 3, "FIL") == 0 ? field[3] - '0' : 0;
        // Only one digit is read, so filters above 9 cannot be named this way.
        return k >= 1 && k <= g_filtercount && k <= 9 ? field : "FIL2";
    }
    const bool am = UsesAmFilterNames(modeWord);
    const int count = NamedCount();
    // When the Hz is below every width in the table, the last row is used.
    int row = count;
    // 16000 Hz or more, or anything at least as wide as row 1, takes row 1.
    if (n >= 16000 || n >= FilterWidthHz(1, am)) {
        row = 1;
    } else {
        for (int i = 2; i <= count; ++i)
            if (FilterWidthHz(i, am) <= n && FilterWidthHz(i - 1, am) > n) {
                row = i;
                break;
            }
    }
    return FilterCaption(row, am);
}

// Bank and Clear lines are rejected before any field is read. Otherwise s is overwritten, even
// when the frequency then fails the coverage check and false is returned. The mode is read before
// the filter because the filter's table depends on the mode.
bool ParseCdfLine(const std::string& line, CStation& s) {
    if (line.compare(0, 4, "Bank") == 0 || line.compare(0, 5, "Clear") == 0) return false;
    const std::vector<std::string> f = SplitCdfFields(line);
    auto field = [&f](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
    s = CStation{};
    s.language.clear();
    s.mode.clear();
    s.frequency = 0;
    s.name = field(0);
    // A radio-memory file's "Memory…" line carries the station name in the fifth field, which a
    // plain station file uses for the country.
    const bool radioMemory = s.name.compare(0, 6, "Memory") == 0;
    s.frequency = std::atof(field(1).c_str());
    if (CheckCoverage(s.frequency) != 0) return false;
    s.mode = field(2);
    s.filter = ImportFilterWord(field(3), s.mode);
    if (radioMemory && ModelCap(g_hasmembanks))
        s.name = field(4);
    else
        s.country = field(4);
    s.language = field(5);
    s.frequency2 = std::atof(field(6).c_str());
    return true;
}

std::string SkippedLinesText(const std::vector<int>& lines, int stoppedAt) {
    const std::string stopped =
        stoppedAt > 0 ? "The read stopped at line " + std::to_string(stoppedAt) + ": it is too long." : "";
    if (lines.empty()) return stopped;
    constexpr std::size_t kShown = 5;
    std::string text = std::to_string(lines.size()) + (lines.size() == 1 ? " line was" : " lines were") +
                       " skipped: " + (lines.size() == 1 ? "line " : "lines ");
    // At most the first five numbers are listed; the text says "and more" after them.
    for (std::size_t i = 0; i < lines.size() && i < kShown; ++i) text += (i ? ", " : "") + std::to_string(lines[i]);
    if (lines.size() > kShown) text += " and more";
    text += ".\nA line is skipped when its frequency is missing or outside the radio's range.";
    return stopped.empty() ? text : text + "\n" + stopped;
}

// Traces the counts as well as showing the box.
void ReportSkippedLines(const std::string& caption, const std::vector<int>& lines, int stoppedAt) {
    if (lines.empty() && stoppedAt <= 0) return;
    WriteTracef("%s: %zu lines skipped, stopped at %d", caption.c_str(), lines.size(), stoppedAt);
    plat::MessageBox(g_memoryowner, SkippedLinesText(lines, stoppedAt), caption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

std::optional<std::string> ReadCdfFile(const std::string& path, std::size_t bound, const std::string& caption,
                                       bool& told) {
    std::string why;
    // ReadBoundedFile reports through why and told; when told is set here, the operator is shown
    // why, so callers must not show a second box.
    auto text = plat::ReadBoundedFile(path, bound, &why, &told);
    if (told) {
        WriteTrace("not read: " + path + ": " + why);
        plat::MessageBox(g_memoryowner, "Unable to read file: " + path + "\n" + why + "; nothing was read.", caption,
                         plat::MB_OK | plat::MB_ICONEXCLAMATION);
    }
    return text;
}

// Nothing is written until the whole text is built; a failed write shows a box and leaves the
// memory file name as it was.
bool ExportCdf(int mode, const std::string& typed) {
    std::string path;
    if (!PickFileName(mode, false, "cdf", kCdfFilter, typed, path, kOpExport)) return false;
    std::string text;
    for (const CStation& s : g_stationlist) text += CdfLine(s) + "\n";
    if (!plat::WriteFileAtomic(MemoryFilePath(path), text)) {
        plat::MessageBox(g_memoryowner, "ERROR: Access to File Denied\n" + path, "CFileException",
                         plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// A modified list must be closed first, and a refused close cancels the import. The current list
// is replaced only after the file is read and every line is parsed, so a failed read keeps it.
bool ImportCdf(int mode, const std::string& typed) {
    WriteTrace("import 1");
    if (g_memmodified && !CloseMemoryFile()) return false;
    std::string path;
    if (!PickFileName(mode, true, "cdf", kCdfFilter, typed, path, kOpImport)) return false;
    WriteTrace("import 2");
    bool told = false;
    auto text = ReadCdfFile(MemoryFilePath(path), kStationImportMaxBytes, "Import", told);
    if (!text) {
        if (!told)
            plat::MessageBox(g_memoryowner, "Unable to locate file: " + path, "Error- File Not Found", plat::MB_OK);
        return false;
    }
    WriteTrace("import 3");
    StationList list;
    std::vector<int> skipped;
    std::size_t start = 0;
    int lineNo = 0;
    while (start < text->size()) {
        // A CR, an LF or a CR LF pair ends a line; LF CR counts as two line ends.
        std::size_t end = text->find_first_of("\r\n", start);
        if (end == std::string::npos) end = text->size();
        const std::string line = text->substr(start, end - start);
        // CR LF is one line end.
        start = end + (text->compare(end, 2, "\r\n") == 0 ? 2 : 1);
        // Line numbers are counted before empty lines are passed over, so the reported numbers
        // match the file's lines.
        ++lineNo;
        CStation s;
        if (line.empty()) continue;
        if (ParseCdfLine(line, s)) list.push_back(std::move(s));
        // Bank and clear lines of a radio-memory file hold no station.
        else if (line.compare(0, 4, "Bank") != 0 && line.compare(0, 5, "Clear") != 0) skipped.push_back(lineNo);
    }
    ClearStationList();
    g_stationlist = std::move(list);
    SetMemoryFileName(kNoName);  // the list is no longer an .rmy file
    WriteTracef("import 23 %zu stations", g_stationlist.size());
    StationListChanged(true);
    FillStationList();
    ReportSkippedLines("Import", skipped);
    return true;
}

// On named-filter models the word must equal a caption exactly, blanks included, or the result is
// 0; OnRecallEntry raises 0 to 1. On numbered models FIL1 gives 1, FIL3 gives 3, and every other
// word gives 2.
int GetMemoryFilterIndex(const std::string& word, bool amTable) {
    WriteTrace("mem Filter");
    WriteTracef("text %s, length %d", word.c_str(), int(word.size()));
    int index;
    if (HasNamedFilters()) {
        WriteTrace("mem Filter1");
        index = 0;
        for (int i = 1; i <= NamedCount(); ++i)
            if (FilterCaption(i, amTable) == word) {
                index = i;
                break;
            }
    } else {
        WriteTrace("mem Filter2");
        index = word == "FIL1" ? 1 : word == "FIL3" ? 3 : 2;
    }
    WriteTracef("Mem filter %d", index);
    return index;
}

// n commas give n + 1 fields: "a,b," gives "a", "b" and "", and an empty line gives one empty
// field.
std::vector<std::string> SplitCdfFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return fields;
}
