// Whoever keys the transmitter and however the program then ends, the radio
// is let go: a seeded random run of the whole program against the simulated
// radio and clock. Keying comes from Space, a logger's CAT "TX;"/"RX;", the
// CW keyboard, a CW memory (what a keyer button runs), the automatic
// identification and a logged-on remote client's frames and key messages;
// in between come faults (the radio's line full, the radio silent, its port
// lost and back, the CAT port lost, the remote link dropped, transmit-offs
// garbled on the bus or answered NG); then one
// ending (close, a termination signal, a fault, the display lost). Once the
// ending has begun nothing is keyed anew, and the radio's last keying frame
// is the transmit-off, or the program says it could not be released.
//
// QARV_RELEASE_ROUNDS and QARV_RELEASE_SEED run more rounds or one seed
// again (bench/release_rounds.sh).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/close_sequence.h"
#include "app/commands.h"
#include "app/main_frame.h"
#include "civ/civ_options.h"
#include "civ/civ_setters.h"
#include "civ/civ_timers.h"
#include "civ/frequency_options.h"
#include "civ/frequency_state.h"
#include "civ/radio_port.h"
#include "civ/transmit_record.h"
#include "common/sim_steps.h"
#include "common/test_dir.h"
#include "devices/cw_keyboard.h"
#include "devices/keying.h"
#include "devices/remote_link.h"
#include "platform/event_loop.h"
#include "platform/input_synth.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "sim/pty_pair.h"
#include "sim/sim_radio.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// The link of a logged-on client, without a socket: what the server sends
// goes nowhere, nothing arrives but what the test dispatches.
const PartnerTransport kQuietLink{
    [](plat::SocketHandle, std::uint8_t*, int) { return -1; },
    [](plat::SocketHandle, const std::uint8_t*, int len) { return len; },
    [](plat::SockAddr*) { return plat::SocketHandle(-1); },
};

enum class Ending { Close, Signal, Fault, DisplayLost };
// How long the radio may take, in real time, to read what reached its line.
constexpr int kSettleBoundMs = 20000;
const char* const kEndingNames[] = {"close", "signal", "fault", "display lost"};

struct Round {
    std::mt19937 rng;
    std::ostringstream steps;  // what was done, shown with a failure
    TestDir dir;
    std::unique_ptr<sim::SimRadio> radio;
    PtyPair cat;
    bool catUp = true, stalled = false, client = false, spaceDown = false;
    std::vector<Bytes> keying;  // every 1C 00 xx the radio took, across its plug cycles
    CApp app;

    explicit Round(unsigned seed) : rng(seed) {
        plug();
        EXPECT_TRUE(cat.link(dir.file("ports/com2")));
        dir.write("qarv.ini",
                  "[INTERFACE]\nCOMPORT=COM1\nBAUD=19200\nTHP COMPORT=COM2\n"
                  "[OPERATING STATUS]\nQARV=23\nTHP=1\nCWID=1\nCALLSIGN=W1AW\nMEMORY1=CQ TEST\n"
                  "VFO-A FREQUENCY=14.074000\nVFO-B FREQUENCY=14.074000\n"
                  "[SPECIAL]\nTRACE=1\n");  // the keying lines, and no rotation
        plat::message_box_script::Enable();
        SetPartnerTransport(&kQuietLink);
        EXPECT_TRUE(app.InitInstance());
        for (int i = 0; i < 30 && !g_mainwin->HasTimer(TIMER_METER_CYCLE); ++i) run(500);
        run(2000);
    }
    ~Round() {
        // What this round left held or half-sent must not carry into the
        // next one in this process: the key, the identification, the CW.
        if (spaceDown) plat::synth::KeyUp(g_mainwin, plat::VK_SPACE);
        g_doingcwid = 0;
        g_idrestorepending = 0;
        StopCwSending();
        endClient();
        SetPartnerTransport(nullptr);
        app.ExitInstance();
        if (radio) radio->stop();
    }
    int pick(int n) { return int(rng() % unsigned(n)); }
    // The end of the program's trace, to show with a failure.
    std::string traceEnd() const {
        // The log may have moved on to a rotation file.
        std::string t;
        long newest = -1;
        for (const char* name : {"comms.txt", "comms2.txt", "comms3.txt"}) {
            struct stat st {};
            if (::stat(dir.file(name).c_str(), &st) != 0) continue;
            const long at = long(st.st_mtim.tv_sec) * 1000000000L + st.st_mtim.tv_nsec;
            if (at > newest) {
                newest = at;
                t = dir.read(name);
            }
        }
        return t.substr(t.size() > 6000 ? t.size() - 6000 : 0);
    }
    // Keying on twice as often as off, so that faults and endings often
    // meet a keyed transmitter.
    bool on() { return pick(3) != 0; }

    void plug() {
        radio = std::make_unique<sim::SimRadio>(0x94, 19200);
        ::unlink(dir.file("ports/com1").c_str());
        EXPECT_TRUE(radio->link(dir.file("ports/com1")));
        radio->start();
    }
    void collect() {
        if (!radio) return;
        for (const Bytes& f : radio->takeFrames())
            if (f.size() == 8 && f[4] == 0x1C && f[5] == 0x00) keying.push_back(f);
    }
    void run(int ms) {
        const sim::SimRadio* r = radio && !stalled ? radio.get() : nullptr;
        simsteps::Run(ms, {r});
        collect();
    }
    void cw(const char* text) {
        SetModeA('3', '3');
        if (!CwKeyboardOn()) OnShowCwKeyboard();
        for (const char* p = text; *p; ++p) g_mainwin->SendMessage(plat::WM_CHAR, plat::WPARAM(*p), 0);
    }
    void fromClient(std::initializer_list<std::uint8_t> msg) {
        if (!client) {
            g_radioserver = 1;
            g_linkstate = 3;
            g_remotelogon = 1;
            client = true;
        }
        const Bytes m(msg);
        DispatchPartnerMessage(m.data(), int(m.size()));
    }
    void endClient() {
        if (!client) return;
        DropConnection(-1);
        g_radioserver = 0;
        g_linkstate = 0;
        client = false;
    }

    void source() {
        switch (pick(9)) {
        case 0:
        case 1:
            if (on()) {
                steps << "space-down ";
                plat::synth::KeyDown(g_mainwin, plat::VK_SPACE, spaceDown);
                spaceDown = true;
            } else {
                steps << "space-up ";
                plat::synth::KeyUp(g_mainwin, plat::VK_SPACE);
                spaceDown = false;
            }
            break;
        case 2:
        case 3: {
            if (!catUp) break;
            const bool tx = on();
            steps << (tx ? "TX; " : "RX; ");
            cat.write(tx ? Bytes{'T', 'X', ';'} : Bytes{'R', 'X', ';'});
            break;
        }
        case 4: steps << "cw "; cw("cq de w1aw "); break;
        case 5: steps << "memory1 "; SetModeA('3', '3'); if (!CwKeyboardOn()) OnShowCwKeyboard(); RunMacroKey(1); break;
        case 6:
            steps << "autoid ";
            if (CwKeyboardOn()) OnShowCwKeyboard();
            SetModeA('0', '0');
            OnCwIdNow();
            break;
        case 7:
            steps << "client-frame ";
            fromClient({1, 0xFE, 0xFE, 0x94, 0xE0, 0x1C, 0x00, std::uint8_t(on()), 0xFD});
            break;
        default: steps << "client-key "; fromClient({5, std::uint8_t(on())}); break;
        }
    }
    void fault() {
        // A line that fills stays full until the radio is replaced or the
        // program ends.
        switch (pick(6)) {
        case 0:
            if (stalled || !radio) break;
            steps << "line-full ";
            collect();
            stalled = radio->stallLine();
            break;
        case 1:
            if (!radio || stalled) break;
            steps << "silent ";
            radio->setAnswering(false);
            run(300);
            radio->setAnswering(true);
            break;
        case 2:
            steps << "port-lost-and-back ";
            collect();
            radio.reset();
            stalled = false;
            ::unlink(dir.file("ports/com1").c_str());
            run(1500);
            plug();
            run(6000);  // the upkeep tries the port again every few seconds
            break;
        case 3:
            if (!catUp) break;
            steps << "cat-lost ";
            cat.closeMaster();
            catUp = false;
            break;
        case 4:
            if (!client) break;
            steps << "link-dropped ";
            endClient();
            break;
        default: offsNotTaken(); break;
        }
    }

    // ---- transmit-offs the radio does not take ----------------------------
    // Garbled on the bus or answered NG: a few, or every one.
    void offsNotTaken() {
        if (!radio) return;
        const bool collide = pick(2) != 0;
        const int count = pick(4) == 0 ? 1000 : 1 + pick(3);
        steps << (collide ? "offs-collide-" : "offs-refused-") << count << " ";
        radio->spoilTransmitOffs(count, collide);
    }
    // A fault or a lost display cannot wait for the radio's word on its one
    // write, nor can anyone hear it on a full line read after the program.
    void cleanBusForTheLastWrite() { if (radio) radio->spoilTransmitOffs(0, false); }

    // The ending; false when the program said it could not release the
    // transmitter.
    bool end(Ending e) {
        steps << "| " << kEndingNames[int(e)];
        const std::size_t traced = dir.read("comms.txt").size();
        bool released = true;
        switch (e) {
        case Ending::Close:
            OnQuit();
            break;
        case Ending::Signal:
            // What a termination signal delivers (in-process, where the
            // signal itself would close only once).
            g_mainwin->SendMessage(plat::WM_CLOSE, plat::kCloseBySignal);
            break;
        case Ending::Fault: {
            // What the fault handler does, without dying of it.
            cleanBusForTheLastWrite();
            std::string why;
            released = plat::fatal_release::ReleaseArmed(why);
            break;
        }
        case Ending::DisplayLost:
            cleanBusForTheLastWrite();
            released = EndOnDisplayLost();
            break;
        }
        if (e == Ending::Close || e == Ending::Signal) {
            for (int i = 0; i < 300 && !g_mainwin->Closed(); ++i) run(100);
            EXPECT_TRUE(g_mainwin->Closed()) << steps.str();
            released = !TransmitterLeftKeyed();
        }
        // Nothing was put on the line to key the radio once the close (or
        // the display-lost ending) began.
        std::string after = dir.read("comms.txt").substr(traced);
        const std::size_t began = std::min(after.find("close1"), after.find("display lost"));
        after = began == std::string::npos ? std::string() : after.substr(began);
        const std::size_t keyed = after.find("transmitter keyed on the line");
        EXPECT_EQ(keyed, std::string::npos)
            << steps.str() << "\n" << after.substr(0, keyed == std::string::npos ? 0 : keyed + 200);
        // The verdict waits until the radio has taken in every byte put on
        // its line (a line that was full is read once more), whatever the
        // machine's load: the program no longer reads the echoes, so the
        // settle counts only what went towards the radio. The bound is there
        // for a radio that hangs, not for timing.
        if (radio) {
            if (stalled) {
                cleanBusForTheLastWrite();
                radio->start();
            }
            stalled = false;
            EXPECT_TRUE(radio->settleTaken(kSettleBoundMs)) << steps.str();
        }
        collect();
        return released;
    }
};

Ending RandomEnding(Round& r) { return Ending(r.pick(4)); }

void PlayRound(unsigned seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Round r(seed);
    // Sources and faults at random; a fault comes often last, so that the
    // ending meets the transmitter as the fault left it.
    const int actions = 3 + r.pick(8);
    for (int k = 0; k < actions; ++k) {
        if (r.pick(3) == 0 || (k == actions - 1 && r.pick(2) == 0))
            r.fault();
        else
            r.source();
        r.run(50 + r.pick(400));
    }
    const bool released = r.end(RandomEnding(r));
    if (std::getenv("QARV_RELEASE_SHOW"))
        std::printf("%u: %s -> %s, %zu keying frames, last %s\n", seed, r.steps.str().c_str(),
                    released ? "released" : "said keyed", r.keying.size(),
                    r.keying.empty() ? "none" : r.keying.back()[6] ? "on" : "off");
    if (!released) return;  // said on stderr and in the exit status
    const Bytes off{0xFE, 0xFE, 0x94, 0xE0, 0x1C, 0x00, 0x00, 0xFD};
    if (!r.keying.empty()) {
        EXPECT_EQ(r.keying.back(), off) << r.steps.str() << "\n" << r.traceEnd();
    }
    EXPECT_EQ(KeyedLines(), 0u) << r.steps.str();
}

unsigned EnvOr(const char* name, unsigned fallback) {
    const char* v = std::getenv(name);
    return v && *v ? unsigned(std::strtoul(v, nullptr, 10)) : fallback;
}
}  // namespace

TEST(TransmitterRelease, EveryEndingLetsGoOfWhateverKeyedTheRadio) {
    const unsigned first = EnvOr("QARV_RELEASE_SEED", 51000);
    const unsigned rounds = EnvOr("QARV_RELEASE_ROUNDS", std::getenv("QARV_RELEASE_SEED") ? 1 : 40);
    for (unsigned seed = first; seed < first + rounds; ++seed) {
        PlayRound(seed);
        if (HasFailure()) {
            std::printf("TransmitterRelease failed with seed %u (QARV_RELEASE_SEED=%u)\n", seed, seed);
            std::fflush(stdout);
            return;
        }
    }
}
