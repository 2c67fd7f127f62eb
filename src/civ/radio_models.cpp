/*
 * Holds the running radio type, the CI-V addresses and one capability byte per type for every
 * feature, all indexed by the type number. ModelCap reads a table for the running type, so every
 * lookup depends on g_radiotype. Start-up must run FixRadioType, SetRadioAddress and
 * SetFrequencyCommandFlag in that order: the later steps read tables through the remapped type and
 * the g_model7610 and g_perseus flags set by the first.
 */
#include "civ/radio_models.h"

#include "civ/filter_widths.h"

#include <cstdio>

#include "base/settings_store.h"

// Rewritten by FixRadioType: out-of-range values become 0, and 24 and 19 become 18 and 13.
int g_radiotype = 0;
int g_myaddr = 0xE0;
// 207 equals kDefaultIndex, so by default SetRadioAddress takes the address from g_civaddrtable.
int g_civindex = 207;
// Only a starting value; SetRadioAddress always overwrites it.
int g_radioadr = 0x5C;
int g_7600fw2 = 0;
int g_model7610 = 0;
int g_perseus = 0;
int g_oldradio = 0;

// Indexed by type number. Entries 19 and 24 are not reached through g_radiotype after the fix-up,
// because RadioModelName returns their names from the flags.
constexpr std::array<const char*, kRadioTypes> g_modelnames = {
    "IC-756PRO",    "IC-756PROII", "IC-746",  "IC-746PRO", "IC-706MKIIG", "IC-7800", "IC-756",
    "IC-718",       "IC-781",      "IC-775",  "IC-GEN",    "IC-703",      "IC-756PROIII",
    "IC-7000",      "IC-736",      "IC-738",  "IC-7700",   "IC-7200",     "IC-7600", "Perseus",
    "IC-9100",      "IC-7410",     "IC-7100", "IC-7300",   "IC7610",      "IC-705",
};

// Types:                      0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25
constexpr ModelTable g_hasmainsub = {1, 1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0};
constexpr ModelTable g_hasnotch = {1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1};
constexpr ModelTable g_hassweep = {1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1};
constexpr ModelTable g_hasmetersel = {0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1};
constexpr ModelTable g_preampcount = {2, 2, 2, 2, 1, 2, 0, 1, 0, 0, 0, 2, 2, 1, 0, 0, 2, 1, 2, 0, 2, 2, 1, 2, 0, 2};
constexpr ModelTable g_hasdualpanel = {1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0};
constexpr ModelTable g_has2m = {0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
// Types 19 and 24 hold 0 here because SetRadioAddress puts in kPerseusAddress or kIc7610Address
// instead. The generic type 10 also holds 0, so it gets a real address only from "CIV".
constexpr ModelTable g_civaddrtable = {0x5C, 0x64, 0x56, 0x66, 0x58, 0x6A, 0x50, 0x5E, 0x26, 0x46, 0x00, 0x68, 0x6E,
                                       0x70, 0x40, 0x44, 0x74, 0x76, 0x7A, 0x00, 0x7C, 0x80, 0x88, 0x94, 0x00, 0xA4};
constexpr ModelTable g_haslevels = {1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1};
constexpr ModelTable g_menudialect = {0, 1, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 2, 1, 2, 0, 2, 1, 1, 1, 0, 1};
constexpr ModelTable g_hasvsc = {0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0};
constexpr ModelTable g_hasfilterwidth = {0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1};
constexpr ModelTable g_hasamfmwidth = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0, 1};
constexpr ModelTable g_filterbase = {0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr ModelTable g_hastxfilter = {0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0, 0};
constexpr ModelTable g_hastone = {1, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1};
constexpr ModelTable g_hasdigisel = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0};
// 0 on every type with DSP filters, since ModelFilterCount answers those with kFilterCount before
// it reads this table.
constexpr ModelTable g_fixedfilters = {3, 0, 3, 0, 3, 0, 3, 3, 2, 2, 2, 3, 0, 0, 3, 3, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0};

constexpr ModelTable g_hassubreceiver = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr ModelTable g_subafonvfob = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
constexpr ModelTable g_hassubrfgain = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
constexpr ModelTable g_hasdualmenu = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr ModelTable g_hasagcvr = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr ModelTable g_txwatts = {100, 100, 100, 100, 100, 200, 100, 100, 100, 100, 100, 10, 100, 100, 100, 100, 200, 100, 100, 100, 100, 100, 100, 100, 100, 10};
constexpr ModelTable g_hasnblevel = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0};
constexpr ModelTable g_hasapflevel = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1};
constexpr ModelTable g_hastwinpeak = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0};
constexpr ModelTable g_hastwinpbt = {1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1};
constexpr ModelTable g_hasspeechqsk = {1, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1};
constexpr ModelTable g_speechbymenu = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr ModelTable g_hasmonitor = {1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 0, 1};
constexpr ModelTable g_oldmenuitems = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr ModelTable g_newvox = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0};
constexpr ModelItems g_voxdelayitem = {0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0184, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0182, 0x0000, 0x0167, 0x0000, 0x0184, 0x0000, 0x0000, 0x0191, 0x0000, 0x0000};
constexpr ModelItems g_sidetoneitem = {0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0017, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0023, 0x0000, 0x0024, 0x0000, 0x0017, 0x0000, 0x0000, 0x0158, 0x0000, 0x0000};
constexpr ModelTable g_sidetoneraw = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
constexpr ModelTable g_hasipplus = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
constexpr ModelTable g_hasnotchwidth = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
constexpr ModelTable g_agctwospeed = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Every type sends 3 for Slow AGC except type 17, which sends 0.
constexpr ModelTable g_agcslowcode = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 3, 3, 3, 3, 3, 3, 3, 3};
constexpr ModelTable g_hasagcoff = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
constexpr ModelTable g_lowerwidthcmds = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr ModelTable g_memorychannels = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 200, 100, 100, 100, 100, 100, 100, 100, 100};
constexpr ModelTable g_hasmembanks = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr ModelTable g_hasantennaset = {1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1};
constexpr ModelTable g_antennaonebyte = {0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
constexpr ModelTable g_hasantennaread = {1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1};
constexpr ModelTable g_antennaupkeep = {1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1};
constexpr ModelTable g_dualby1659 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
constexpr ModelTable g_mainsubbyband = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
constexpr ModelTable g_hasdstar = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
constexpr ModelTable g_tunerstart = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0};
constexpr ModelTable g_oldmainsub = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr ModelTable g_hasritread = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr ModelTable g_hasdataread = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr ModelTable g_hastxread = {1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr ModelTable g_hastransverterbands = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr ModelTable g_savesamfilters = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0};
constexpr ModelTable g_haspoweronoff = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0};
constexpr ModelTable g_restorefilters2 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr ModelTable g_hasinternaltuner = {0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0};
constexpr ModelTable g_haswfm = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr ModelTable g_txpowerprefix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
constexpr ModelTable g_atten3db = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr ModelTable g_fw2choice = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr ModelTable g_always25 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};

// The checks go in order: DSP widths first, then the old-radio dialect, then the fixed count. Type
// 10 with oldradio 2 gives 9; with oldradio 0 it falls through to its fixed count of 2.
int ModelFilterCount(int type, int oldradio) {
    if (ModelCap(g_hasfilterwidth, type)) return kFilterCount;
    if (oldradio == 1) return 5;
    if (oldradio == 2) return 9;
    return ModelCap(g_fixedfilters, type);
}

namespace {
constexpr int kPerseusAddress = 0xE1;
constexpr int kIc7610Address = 0x98;
constexpr int kDefaultIndex = 207;  // "CIV" at or above this: the type's default
// Index 127 counts as an explicit address only on this type. 127 + 1 = 0x80, which is also type
// 21's own table address.
constexpr int kIc7410 = 21;
constexpr int kGeneric = 10;

// The types on which "7600 FW2" is an operator's choice.
bool ReadsFw2Key() { return ModelCap(g_fw2choice) != 0; }
}  // namespace

// Any type outside 0..25 reads 0 from every table, so it appears to have no capabilities and
// address 0.
int ModelCap(const ModelTable& table, int type) {
    if (type < 0 || type >= kRadioTypes) return 0;
    return table[std::size_t(type)];
}

int ModelCap(const ModelItems& table, int type) {
    if (type < 0 || type >= kRadioTypes) return 0;
    return table[std::size_t(type)];
}

// Must run before the other set-up steps. Until the type is inside the list and 24 and 19 are
// remapped, their table lookups would read the wrong column.
void FixRadioType() {
    if (g_radiotype >= kRadioTypes || g_radiotype < 0) {
        // Said, not hidden: the saved number stays as it is until the
        // operator picks a model.
        std::fprintf(stderr, "qarv: \"QARV\" %d is no radio model: running as %s (0)\n", g_radiotype,
                     g_modelnames[0]);
        g_radiotype = 0;
    }
    // Both flags are cleared first, so running this again with another type does not keep a flag
    // left from an earlier type.
    g_model7610 = 0;
    g_perseus = 0;
    // The IC-7610 runs on type 18's tables. Setting g_7600fw2 here does not decide the result:
    // SetFrequencyCommandFlag assigns it again and forces 1 through g_model7610.
    if (g_radiotype == 24) {
        g_radiotype = 18;
        g_model7610 = 1;
        g_7600fw2 = 1;
    } else if (g_radiotype == 19) {
        g_radiotype = 13;
        g_perseus = 1;
    }
}

// An index below 207 gives the address index + 1; for example, 0x6F gives 0x70. A negative index,
// or 207 and above, uses the type's table address instead.
void SetRadioAddress(long baud) {
    int v = g_civindex;
    // On every type except 21, index 127 is treated as the default.
    if (v == 127 && g_radiotype != kIc7410) v = kDefaultIndex;
    if (v < kDefaultIndex && v >= 0) {
        g_radioadr = v + 1;
    } else {
        g_radioadr = ModelCap(g_civaddrtable);
        // The IC-7610 address replaces the table value only in the default branch, so an explicit
        // "CIV" index still applies.
        if (g_model7610) g_radioadr = kIc7610Address;
    }
    // The Perseus address always wins, even over an explicit "CIV" index.
    if (g_perseus) g_radioadr = kPerseusAddress;

    // The dialect is reset on every call and can be set only for the generic type. With its table
    // address of 0, that needs an explicit index; for example, index 3 gives address 0x04 and
    // dialect 1 at any baud rate.
    g_oldradio = 0;
    if (g_radiotype == kGeneric) {
        if (g_radioadr == 0x04) g_oldradio = 1;
        // Addresses 0x2C and 0x1E pick a dialect only at 1200 baud; at any other rate they keep
        // dialect 0.
        if (baud == 1200 && g_radioadr == 0x2C) g_oldradio = 1;
        if (baud == 1200 && g_radioadr == 0x1E) g_oldradio = 2;
    }
}

// The key value is kept only on types 5, 16 and 18; every other type starts from 0. Type 23 and
// the IC-7610 (which runs as 18, so its key is read) then always end at 1.
void SetFrequencyCommandFlag(int keyValue) {
    g_7600fw2 = ReadsFw2Key() ? keyValue : 0;
    if (ModelCap(g_always25) || g_model7610) g_7600fw2 = 1;
}

void SetupRadioModel(const std::string& path, long baud) {
    FixRadioType();
    SetRadioAddress(baud);
    // The settings file is read only on types where the key counts; every other type passes 0,
    // which the next step may still raise to 1.
    SetFrequencyCommandFlag(ReadsFw2Key() ? ReadIniInt("OPERATING STATUS", "7600 FW2", "0", path) : 0);
}

// The flags are checked before the index because after FixRadioType these models run as types 13
// and 18, whose names would otherwise be shown.
const char* RadioModelName() {
    if (g_perseus) return "Perseus";
    if (g_model7610) return "IC7610";
    // Guards against a call made before FixRadioType has brought the type into range.
    if (g_radiotype < 0 || g_radiotype >= kRadioTypes) return g_modelnames[0];
    return g_modelnames[std::size_t(g_radiotype)];
}
